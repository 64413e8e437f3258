#pragma once

// The treasure house and the firecracker of the game server, for the
// accounts the world's "treasure_events" names (every other account finds
// both closed).
//
// Treasure house (130xx): the state (13001/13003), one and ten explorations
// (13006/13007, 13009/13010), the board's refresh (13011/13012), the
// milestone boxes (13013/13014, 13020/13021) and the rank list and its
// reward (13016/13017, 13018/13019). Each account keeps its board, free
// explorations, mark, opened boxes and a pending double while the server
// runs. An exploration hits one card chosen by the account's exploration
// count (a lamp burst hits two more); each hit card is replaced by the next
// card of the data's pool, and the prizes in diamonds, coins and badges are
// paid (doubled after a double card) and pushed.
//
// Firecracker (131xx): the state (13101/13102), set-offs of one or ten
// blessings at the current tier's price (13106/13107, followed by the push
// 13104 of the server-wide count), the rank list (13108/13109) and its
// reward in the reward period (13111/13112); the panel's close (13105) is
// logged.
//
// Neither event's open state is asked for: the client's managers exist only
// once the events screen is built, and that screen asks for the activity
// list (11901). After the list's reply the open events announce themselves
// (13005 {1}, 13102), as the game server does to a player who looks at the
// events. A request whose body is not the layout it should be is logged and
// left unanswered.

#include "Log.h"
#include "WorldState.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <functional>
#include <map>

namespace devserver {

class TreasureService {
public:
    using Clock = std::function<uint32_t()>;

    /// `world` is not owned and outlives the service; `clock` gives the
    /// server's seconds (the wall clock when null).
    TreasureService(const World& world, LogSink log, Clock clock = nullptr);

    /// Answers the 130xx and 131xx requests; false for an id it does not handle.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    /// After the frame `id` was answered: the announcements that follow the
    /// activity list's reply.
    void afterAnswer(uint16_t id, peernet::FrameServer::Replier& replier, AccountEntry* account);

    /// The treasure house's times (seconds since the epoch).
    uint32_t houseStop() const;
    uint32_t houseEnd() const;
    /// The firecracker's times.
    uint32_t fireStart() const;
    uint32_t fireReward() const;
    uint32_t fireClose() const;

private:
    struct House {
        TreasureCard board[16];
        size_t dealt = 0;
        uint8_t freeTimes = 0;
        uint32_t mark = 0;
        uint32_t explored = 0;
        bool opened[6] = {};
        bool rankTaken = false;
        bool doubleNext = false;
    };
    struct Fire {
        uint32_t own = 0;
        size_t drawn = 0;
        bool got = false;
    };

    /// The role of an account the events are open for, or null.
    Role* member(AccountEntry* account) const;
    House& house(const AccountEntry& account);
    Fire& fire(const AccountEntry& account);

    bool answerHouse(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    bool answerFire(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    Bytes houseState(AccountEntry* account);
    /// One or ten explorations (13007 or 13010 with their pushes).
    void explore(bool ten, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void refresh(peernet::FrameServer::Replier& replier, AccountEntry* account);
    Bytes openBox(uint8_t box, peernet::FrameServer::Replier& replier, AccountEntry* account);
    Bytes houseRanks(AccountEntry* account);
    Bytes houseRankReward(peernet::FrameServer::Replier& replier, AccountEntry* account);
    Bytes houseBoxes() const;
    /// The own 1-based place among the data's rankers by mark.
    static uint32_t placeOf(const std::vector<EventRanker>& others, uint32_t mark);
    uint8_t boxProgress(uint32_t mark) const;

    Bytes fireState(AccountEntry* account);
    void setOff(uint8_t kind, peernet::FrameServer::Replier& replier, AccountEntry* account);
    Bytes fireRanks(AccountEntry* account);
    Bytes fireReward(peernet::FrameServer::Replier& replier, AccountEntry* account);
    uint8_t tradedPrice() const;
    /// 1 when the role may take its rank reward now.
    uint8_t couldGetReward(const AccountEntry& account);

    /// Adds the reward's diamonds, coins and badges to the role and pushes
    /// the counts that changed.
    void pay(Role& role, const EventReward& reward, peernet::FrameServer::Replier& replier) const;
    /// True (and a log line) when the body is not `size` bytes.
    bool refuse(const peernet::Frame& frame, size_t size);

    const World& m_world;
    LogSink m_log;
    Clock m_clock;
    uint32_t m_started = 0;
    /// The server-wide set-offs.
    uint32_t m_serverCount = 0;
    std::map<uint32_t, House> m_houses;
    std::map<uint32_t, Fire> m_fires;
};

}  // namespace devserver
