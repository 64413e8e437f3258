#include "KingService.h"

#include "GameService.h"
#include "RoleWallet.h"
#include "SystemClock.h"

namespace devserver {
namespace {

constexpr uint16_t kEnterRequest = 12101;
constexpr uint16_t kStateReply = 12102;
constexpr uint16_t kQuitRequest = 12106;
constexpr uint16_t kSignRequest = 12110;
constexpr uint16_t kSignReply = 12111;
constexpr uint8_t kSignedUp = 1;
constexpr uint8_t kSignUpOver = 3;
constexpr uint8_t kSignUpOpen = 1;
constexpr uint16_t kReplayRequest = 12140;
constexpr uint16_t kReplayReply = 12141;
constexpr uint16_t kHistoryRequest = 12150;
constexpr uint16_t kHistoryReply = 12151;
constexpr uint16_t kRankRequest = 12160;
constexpr uint16_t kRankReply = 12161;
constexpr uint16_t kBuffRequest = 12120;
constexpr uint16_t kBuffReply = 12121;
/// 12121's results: bought, the encouragement is full, too little to pay, not signed up.
constexpr uint8_t kBuffBought = 1;
constexpr uint8_t kBuffFull = 2;
constexpr uint8_t kBuffTooPoor = 3;
constexpr uint8_t kBuffNotSigned = 4;
/// What one level costs: kind 1 in coins, kind 2 in diamonds (the prices the
/// encouragement window's buttons name).
constexpr uint32_t kBuffCoins = 5000;
constexpr uint32_t kBuffDiamonds = 20;
/// Encouragement levels one round allows (+10 % fight power each).
constexpr uint8_t kBuffLevels = 10;

}  // namespace

KingService::KingService(const World& world, LogSink log, std::function<uint32_t()> now)
    : m_world(world), m_log(std::move(log)), m_now(now ? std::move(now) : std::function<uint32_t()>(systemNow)) {}

bool KingService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, uint32_t accid,
                         Role* role) {
    if (frame.id == kHistoryRequest) {
        // No round of this edition has been fought: no reports.
        if (frame.body.size() != 5) {
            m_log("tcp 12150 needs {u8 type, u8 round, u16 start, u8 count}, not answered");
            return true;
        }
        replier.send(kHistoryReply, BodyWriter().u16(0).bytes());
        return true;
    }
    if (frame.id == kReplayRequest) {
        // Any report replays as the data's recorded replay fight.
        if (frame.body.size() != 8 || m_world.arena.replay.empty()) {
            m_log("tcp 12140 needs a replay id alone and a recorded replay fight, not answered");
            return true;
        }
        replier.send(kReplayReply, m_world.arena.replay);
        return true;
    }
    if (frame.id == kRankRequest) {
        // No round of this edition has been fought: the rankings are empty.
        if (frame.body.size() != 4) {
            m_log("tcp 12160 needs {u8 type, u16 start, u8 count}, not answered");
            return true;
        }
        replier.send(kRankReply, BodyWriter().u8(frame.body[0]).u16(0).bytes());
        return true;
    }
    if (frame.id == kBuffRequest) {
        if (frame.body.size() != 1) {
            m_log("tcp 12120 needs one kind byte, not answered");
            return true;
        }
        const bool joined = m_world.king.joined || (accid != 0 && m_signed.count(accid) != 0);
        uint8_t& level = m_buff[accid];
        if (level == 0) level = m_world.king.bufferLevel;
        const uint8_t kind = frame.body[0];
        if (!joined) {
            replier.send(kBuffReply, BodyWriter().u8(kBuffNotSigned).bytes());
        } else if (level >= kBuffLevels) {
            replier.send(kBuffReply, BodyWriter().u8(kBuffFull).bytes());
        } else if (!role || (kind != 1 && kind != 2) || !pay(*role, kind, replier)) {
            replier.send(kBuffReply, BodyWriter().u8(kBuffTooPoor).bytes());
        } else {
            ++level;
            replier.send(kBuffReply, BodyWriter().u8(kBuffBought).u8(kind).u8(level).bytes());
        }
        return true;
    }
    if (frame.id != kEnterRequest && frame.id != kQuitRequest && frame.id != kSignRequest) return false;
    if (!frame.body.empty()) {
        m_log("tcp " + std::to_string(frame.id) + " with a body of " + std::to_string(frame.body.size()) +
              " bytes where none belongs, not answered");
        return true;
    }
    if (frame.id == kQuitRequest) {
        // The leave names itself as its reply: an empty one acknowledges it.
        m_log("tcp 12106: the king page left");
        replier.send(kQuitRequest, {});
        return true;
    }
    const KingEvent& king = m_world.king;
    if (frame.id == kSignRequest) {
        const bool open = king.state == kSignUpOpen && accid != 0;
        if (open) m_signed.insert(accid);
        m_log("tcp 12110: " + std::string(open ? "signed up for the king tournament" : "sign-up closed"));
        replier.send(kSignReply, BodyWriter().u8(open ? kSignedUp : kSignUpOver).bytes());
        return true;
    }
    const bool joined = king.joined || (accid != 0 && m_signed.count(accid) != 0);
    BodyWriter out;
    out.u32(m_now() + king.beginIn).u8(king.state).u8(king.round).u16(king.score).u32(king.lastPeriod);
    out.string(king.champion).u16(king.lastRank).u8(m_buff.count(accid) ? m_buff[accid] : king.bufferLevel).u8(joined ? 1 : 2).u16(king.currentRank);
    replier.send(kStateReply, out.bytes());
    return true;
}

bool KingService::pay(Role& role, uint8_t kind, peernet::FrameServer::Replier& replier) {
    if (kind == 2) return spendDiamonds(role, kBuffDiamonds, replier);
    if (role.coin < kBuffCoins) return false;
    role.coin -= kBuffCoins;
    replier.send(10109, BodyWriter().u32(role.coin).bytes());
    return true;
}

}  // namespace devserver
