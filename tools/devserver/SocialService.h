#pragma once

// The social side of the game server: chat (a sent line relayed to every
// role in the game, the scripted speaker, recent chat, each account's mute
// list), the worship sign-in's emperor name, player feedback with its own
// ten-minute rule, and the friends with their replies and timed pushes.
// State is kept per account while the server runs; times are the server
// clock in seconds.

#include "Log.h"
#include "SocialInvites.h"
#include "PlayerPush.h"
#include "WorldState.h"
#include "net/FrameServer.h"

#include <cstdint>

namespace devserver {
class BodyWriter;
}
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

class SocialService {
public:
    using Clock = std::function<uint32_t()>;
    /// The connections whose role is in the game, each with its account.
    using InGame = std::vector<std::pair<int, const AccountEntry*>>;

    /// 12602's results.
    static constexpr uint8_t kTalkOk = 1;
    static constexpr uint8_t kTalkTooFast = 3;
    static constexpr uint8_t kTalkTooLong = 4;
    static constexpr uint8_t kTalkLocked = 5;
    static constexpr uint8_t kTalkRefused = 0;
    /// The longest chat line accepted, in bytes.
    static constexpr size_t kMaxTalk = 300;
    /// Seconds from one role's accepted line to its next (the client waits
    /// as long between two lines): a line sooner is answered kTalkTooFast and
    /// not relayed, so no player fills every other player's chat.
    static constexpr uint32_t kTalkInterval = 10;
    /// 10135's results.
    static constexpr uint8_t kFeedbackOk = 0;
    static constexpr uint8_t kFeedbackClosed = 1;
    static constexpr uint8_t kFeedbackTooSoon = 2;
    static constexpr uint8_t kFeedbackNoTitle = 3;
    static constexpr uint8_t kFeedbackTitleLong = 4;
    static constexpr uint8_t kFeedbackNoContent = 5;
    static constexpr uint8_t kFeedbackContentLong = 6;
    /// Seconds between two accepted feedbacks of one account.
    static constexpr uint32_t kFeedbackInterval = 600;
    static constexpr size_t kMaxFeedbackTitle = 60;
    static constexpr size_t kMaxFeedbackContent = 400;
    /// Names one account's mute list keeps at most (the latest; the oldest
    /// goes), and the longest name it takes, in bytes: longer is no role's.
    static constexpr size_t kMaxMutes = 100;
    static constexpr size_t kMaxMutedName = 64;

    SocialService(const World& world, LogSink log, Clock clock = nullptr);

    /// Answers a social request of the logged-in account (null before login:
    /// refusals and empty lists). False for an id it does not handle.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, const AccountEntry* account,
                const InGame& inGame);
    /// Where one player in the game is in the scripted speaker's lines.
    struct SpeakerTurn {
        size_t next = 0;
        uint32_t at = 0;  // 0: the player has not heard the first yet
        /// The second each line heard so far was said, by line.
        std::vector<uint32_t> heardAt;
    };
    /// One second of the scripted speaker for one player: when a line is due,
    /// its 12603 body; false otherwise. Each player hears every line once, in
    /// turn, one interval apart, from an interval after entering the game.
    bool speakerDue(SpeakerTurn& turn, Bytes& body);
    /// speakerDue for the account's own turn, which it keeps across its
    /// logins: a line heard once is not said again, and the recent lines
    /// (12609) hold it at the second it was said.
    bool speakerDue(const AccountEntry* account, Bytes& body);
    /// Lines said in chat that the recent lines keep, newest last.
    static constexpr size_t kKeptLines = 100;
    /// 11709's results; 11742's; 11745's refusals.
    static constexpr uint8_t kInviteSent = 1;
    static constexpr uint8_t kAlreadyFriend = 2;
    static constexpr uint8_t kInviteFailed = 3;
    static constexpr uint8_t kEnergySent = 1;
    static constexpr uint8_t kNotAFriend = 2;
    static constexpr uint8_t kCannotSend = 3;
    static constexpr uint8_t kEnergyFull = 1;
    static constexpr uint8_t kWrongTarget = 2;
    static constexpr uint8_t kNothingToTake = 3;
    static constexpr uint8_t kNoTakesLeft = 4;

    // ---- Friend pushes
    /// Seconds from a gift taken until that friend sends another (11743).
    static constexpr uint32_t kGiftAgainDelay = 60;
    /// Seconds between two Home Land turns of the friends with a general.
    static constexpr uint32_t kHomeLandTurn = 90;
    /// Seconds a friend's general rests and his gold window stays open after his turn.
    static constexpr uint32_t kHomeLandRest = 30;
    static constexpr uint32_t kGoldWindow = 60;
    /// Every second, each player's due friend pushes: a friend whose gift
    /// was taken sends another (11743); on a new server day every friend may be sent energy again
    /// (11746); and in turn one friend with a Home Land general rests it
    /// (20230), sees it grow a rank (20231) and opens his gold window (20232).
    void friendTick(const std::vector<const AccountEntry*>& players, std::vector<PlayerPush>& out);
    /// A role entered the game on a connection: its friends' Home Land
    /// turns start a full turn from now, so a session never opens on one.
    void roleEntered(const AccountEntry* account);
    /// The account agreed to a friend request of the role `role` (`name`):
    /// the role joins its friends, with the world's record of that player
    /// when there is one.
    void befriend(const AccountEntry& account, uint32_t role, const std::string& name);

    /// The feedback texts accepted so far, {title, content}, oldest first.
    const std::vector<std::pair<std::string, std::string>>& feedbacks() const { return m_feedbacks; }

private:
    struct Player {
        bool started = false;
        std::vector<std::string> mutes;
        uint32_t lastFeedback = 0;
        /// When the account's last line was accepted; none yet while unset.
        std::optional<uint32_t> lastTalk;
        /// The account's friends (from the world's book) and the gifts it
        /// may still take today.
        std::vector<FriendEntry> friends;
        uint8_t giftsLeft = 0;
        /// When each gift was taken; the server day the send states belong
        /// to; the friends' Home Land turns.
        std::map<uint32_t, uint32_t> takenAt;
        uint32_t day = 0;
        uint32_t nextHomeLandAt = 0;
        size_t homeLandTurn = 0;
        std::map<uint32_t, uint32_t> restUntil;
        /// Where the account is in the scripted speaker's lines.
        SpeakerTurn speaker;
    };
    Player& player(const AccountEntry* account);
    void talk(const Bytes& body, const AccountEntry* account, peernet::FrameServer::Replier& replier,
              const InGame& inGame);
    /// The recent lines of a channel as the account has seen them: the
    /// world's, the lines said while the server runs and the scripted
    /// speaker's lines it heard, each at the second it was said.
    Bytes recent(const Bytes& body, const AccountEntry* account);
    Bytes feedback(const Bytes& body, const AccountEntry* account);
    /// The friend replies.
    Bytes friendList(const Bytes& body, const AccountEntry* account);
    Bytes playersToAdd(Player& p, const std::string& name, bool search) const;
    /// 11709's answer. The sample world's players accept an invitation at
    /// once: `accepted` then holds the new friend, whom 11740 tells after
    /// the answer.
    Bytes invite(const Bytes& body, const AccountEntry* account, std::optional<FriendEntry>& accepted);
    Bytes removeFriend(const Bytes& body, const AccountEntry* account);
    Bytes sendEnergy(const Bytes& body, const AccountEntry* account);
    /// 11744 (`all` false: the listed role ids) or 11747 (every waiting gift).
    void takeEnergy(const Bytes& body, AccountEntry* account, bool all, peernet::FrameServer::Replier& replier);
    void writeFriend(BodyWriter& out, const FriendEntry& f, uint32_t restUntil = 0) const;
    /// The friend pushes of one player.
    void friendPushes(Player& p, size_t index, uint32_t now, std::vector<PlayerPush>& out);

    const World& m_world;
    LogSink m_log;
    Clock m_clock;
    uint32_t m_start;
    std::map<uint32_t, Player> m_players;
    /// Lines the players said, oldest first, at most kKeptLines.
    std::deque<ChatLine> m_said;
    /// When each line of m_said was said.
    std::deque<uint32_t> m_saidAt;
    std::vector<std::pair<std::string, std::string>> m_feedbacks;
    /// The settings window's rows, gift codes and invitations.
    SocialInvites m_invites;
};

}  // namespace devserver
