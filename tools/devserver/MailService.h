#pragma once

// The mail side of the game server: each role's letters (system, personal
// and union tables) and battle reports (ladder and treasure-robbery tables),
// their unread counts, taking attachments into the bag, deleting, agreeing
// to friend requests, letters sent between roles, and report replays.
// Mailboxes start from the world's data and are kept per account while the
// server runs; times are the server clock in seconds.

#include "WorldState.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

class BodyWriter;

class MailService {
public:
    /// The server clock; by default the system clock.
    using Clock = std::function<uint32_t()>;
    /// The open connection whose role is the account's, or 0 for none.
    using ConnectionOf = std::function<int(uint32_t accid)>;
    /// Told of an agreed friend request: the account that agreed and the
    /// letter's sender (role id and name), who become friends.
    using FriendAgreed = std::function<void(const AccountEntry& account, uint32_t role, const std::string& name)>;

    /// Letters and reports one list or page reply carries at most; fewer
    /// when they would not fit one frame.
    static constexpr size_t kPageSize = 10;
    /// The longest letter a role sends (bytes of its text): what the
    /// client's letter window lets a player write. A longer one is refused
    /// (11411 result 3).
    static constexpr size_t kMaxLetterBytes = 84;
    /// Letters from other roles one mailbox keeps at most: the latest; the
    /// oldest goes when another comes.
    static constexpr size_t kMaxRoleLetters = 100;
    /// Result codes of the mail replies.
    static constexpr uint8_t kOk = 1;
    static constexpr uint8_t kNoSuchMail = 2;
    static constexpr uint8_t kBadRequest = 3;
    /// 11411 only: no role has the name, or the letter is empty.
    static constexpr uint8_t kNoSuchRole = 2;
    static constexpr uint8_t kEmptyLetter = 4;

    explicit MailService(WorldState& state, Clock clock = nullptr);

    /// Answers a mail or battle-report request of the logged-in account
    /// (null before login: refusals and empty lists). False for an id it
    /// does not handle.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account,
                const ConnectionOf& connectionOf);

    /// Files `report` (its uid and time given here: now) as the newest of
    /// the account's reports, unread, and pushes its table's unread count
    /// (11531) through `replier`.
    void addReport(const AccountEntry& account, MailReport report, peernet::FrameServer::Replier& replier);
    /// Files `letter` (its uid and time given here: now) as the newest of the
    /// account's letters, unread, and pushes its table's unread count (11531).
    void addLetter(const AccountEntry& account, MailLetter letter, peernet::FrameServer::Replier& replier);
    /// Who hears of an agreed friend request (the friend list's keeper).
    void onFriendAgreed(FriendAgreed agreed) { m_friendAgreed = std::move(agreed); }

private:
    struct Box {
        bool started = false;
        std::vector<MailLetter> letters;
        std::vector<MailReport> reports;
        /// Sending time = start - ago.
        uint32_t start = 0;
    };

    Box& box(const AccountEntry* account);
    Bytes unreadCounts(const Box& b) const;
    void writeLetter(BodyWriter& out, const Box& b, const MailLetter& letter) const;
    void writeReport(BodyWriter& out, const Box& b, const MailReport& report) const;
    /// 11401 (the first page, replacing) or 11430 (`nextPage`: the letters
    /// older than the uid sent).
    Bytes letters(Box& b, const Bytes& body, bool nextPage);
    Bytes reportList(Box& b, const Bytes& body);
    Bytes reportPage(Box& b, const Bytes& body);
    /// A report list (`replace`: the first, 11502) or page (11511) of the
    /// reports below `below` (all when 0).
    Bytes reports(Box& b, uint8_t table, uint64_t below, bool replace);
    /// Takes the attachments into the bag, pushing the new items (10613)
    /// and generals (10406) before the reply.
    Bytes take(Box& b, Role* role, const Bytes& body, peernet::FrameServer::Replier& replier);
    Bytes remove(Box& b, const Bytes& body);
    Bytes agree(const AccountEntry* account, Box& b, const Bytes& body);
    Bytes send(const AccountEntry* from, const Bytes& body, peernet::FrameServer::Replier& replier,
               const ConnectionOf& connectionOf);
    Bytes replay(Box& b, const Bytes& body) const;

    WorldState& m_state;
    Clock m_clock;
    FriendAgreed m_friendAgreed;
    std::map<uint32_t, Box> m_boxes;
    uint64_t m_lastUid = 0;
};

}  // namespace devserver
