#pragma once

// The World King side of the game server: per account while the server
// runs, whether it has signed up and its attempts left. It answers the
// event's open flag (13642), the entrance's request (13601: the sign-up
// conditions while the account has not signed up, the battlefield with the
// data's ladder once it has), the sign-up (13621, refused with its codes 1
// to 4 outside the data's conditions), the attempt purchase (13640) and the
// view of a ladder fighter's team (13637). A body that is cut, carries bytes
// where none belong or names a value out of range is logged and left
// unanswered.

#include "Log.h"
#include "WorldState.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace devserver {

class BodyWriter;

class WorldKingService {
public:
    /// `world` is not owned and outlives the service; `now` gives the server's seconds (the wall clock when null).
    WorldKingService(const World& world, LogSink log, std::function<uint32_t()> now = nullptr);

    /// Answers 13642, 13601, 13621, 13640, 13637, 13604, 13619 (with the
    /// pushes 13629, 13634 and 13636), 13617, 13607, 13610, 13613, 13615,
    /// 13623, 13625, 13630 and 13632, and logs 13635, for the logged-in
    /// account. False for an id it does not handle.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);

private:
    struct Entry {
        bool signedUp = false;
        uint8_t attempts = 0;
        /// Role ids in ladder order (rank 1 first), the account's own among them.
        std::vector<uint32_t> order;
        /// Server seconds before which no tactical reset is allowed.
        uint32_t resetTime = 0;
        /// Server seconds of the next free attempt while attempts are short
        /// of the total (0: none due yet).
        uint32_t restoreTime = 0;
        /// The placed guess: its stake (0: none) and side.
        uint32_t guessStake = 0;
        uint8_t guessSide = 0;
        /// The account's own fights, the data's first, newest last, with their server seconds.
        std::vector<std::pair<WorldKingRecordLine, uint32_t>> ownRecords;
        /// The account's wins in this run (every fight is won, so also its streak).
        uint16_t kills = 0;
        /// The data's fighters it beat: their streaks are broken.
        std::vector<uint32_t> beaten;
    };

    /// The account's state, made from the data at its first request.
    Entry& entry(const AccountEntry& account);
    void info(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void sign(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void buyTimes(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void viewOther(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void firstFive(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    /// The attack: refused with its result code, or the recorded fight, won.
    void fight(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void reset(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    /// A page request's u8 start and u8 count, from an account with a role;
    /// false (and a log line) otherwise.
    bool pageRequest(const peernet::Frame& frame, const AccountEntry* account, uint8_t& start, uint8_t& count);
    void rankPage(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account,
                  uint16_t answerId);
    void guessInfo(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    /// 13615: refused with its code (1 a stake not in the data, 3 closed, 5 a
    /// second guess), else placed.
    void guess(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    /// 13623 (own) or 13625 (global): a page of record lines.
    void records(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    /// 13630 (own) or 13632 (global): the recorded fight of a known replay id.
    void replay(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    /// The data's fighter of `roleId`, or null (the account's own role).
    const WorldKingFighter* fighter(uint32_t roleId) const;
    /// The nine head fields of a data fighter or of the account's own role.
    void writeFighterHead(BodyWriter& w, const AccountEntry& account, uint32_t roleId, uint32_t rank);
    /// The ladder page as `account` sees it.
    void writeLadder(BodyWriter& w, const AccountEntry& account);
    /// The battlefield (13602) as `account` sees it.
    Bytes infoBody(const AccountEntry& account);
    /// The next free attempt's server seconds: the one due, or a new one a
    /// restore period from now once the last has passed.
    uint32_t restoreTime(Entry& e);
    /// True (and a log line) when the request carries a body it should not.
    bool refuseBody(const peernet::Frame& frame);

    const World& m_world;
    LogSink m_log;
    std::function<uint32_t()> m_now;
    /// The server's start: the event and the sign-up end counted from it.
    uint32_t m_started = 0;
    std::map<uint32_t, Entry> m_entries;
};

}  // namespace devserver
