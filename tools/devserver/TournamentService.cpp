#include "TournamentService.h"

#include "GameService.h"
#include "SystemClock.h"

namespace devserver {
namespace {

constexpr uint16_t kOpenTimeRequest = 12801;
constexpr uint16_t kOpenTimeReply = 12802;
constexpr uint16_t kEmperorEnterRequest = 12803;
constexpr uint16_t kEmperorStateReply = 12804;
constexpr uint16_t kEmperorQuitRequest = 12809;
constexpr uint16_t kCrossRequest = 12920;
constexpr uint16_t kCrossReply = 12921;

}  // namespace

TournamentService::TournamentService(const World& world, LogSink log, std::function<uint32_t()> now)
    : m_world(world), m_log(std::move(log)), m_now(std::move(now)), m_started(m_now ? m_now() : systemNow()) {}

bool TournamentService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier) {
    if (frame.id == kOpenTimeRequest) {
        if (!frame.body.empty()) {
            m_log("tcp 12801 with a body of " + std::to_string(frame.body.size()) +
                  " bytes where none belongs, not answered");
            return true;
        }
        replier.send(kOpenTimeReply,
                     BodyWriter().u64(uint64_t(m_started) + m_world.tournaments.emperorOpensIn).bytes());
        // The client asks for the state only when a countdown it holds runs
        // out, so the server tells a running edition's state at log-in.
        if (m_world.tournaments.emperor.open) replier.send(kEmperorStateReply, emperorState());
        return true;
    }
    if (frame.id == kEmperorEnterRequest) {
        if (!frame.body.empty()) {
            m_log("tcp 12803 with a body of " + std::to_string(frame.body.size()) +
                  " bytes where none belongs, not answered");
            return true;
        }
        replier.send(kEmperorStateReply, emperorState());
        return true;
    }
    if (frame.id == kEmperorQuitRequest) {
        if (!frame.body.empty()) {
            m_log("tcp 12809 with a body of " + std::to_string(frame.body.size()) +
                  " bytes where none belongs, not answered");
            return true;
        }
        // The leave names itself as its reply: an empty one acknowledges it.
        m_log("tcp 12809: the emperor page left");
        replier.send(kEmperorQuitRequest, {});
        return true;
    }
    if (frame.id != kCrossRequest) return false;
    if (frame.body.size() != 1 || frame.body[0] > 1) {
        m_log("tcp 12920 needs one list byte (0 sky, 1 earth), not answered");
        return true;
    }
    // The data's stage (status 0, not open, without it); no fights, nobody
    // supported, the list asked for viewed.
    const Championship& ch = m_world.tournaments.championship;
    const uint32_t now = m_now ? m_now() : systemNow();
    const uint32_t end = ch.endsIn == 0 ? 0 : now + ch.endsIn;
    BodyWriter out;
    out.u8(ch.status).u32(end).u16(ch.session).u8(ch.signedUp ? 1 : 0).u16(0).string("").u32(0).u32(0);
    out.u8(frame.body[0]).u8(ch.preOver ? 1 : 0).u8(ch.allServersOk ? 1 : 0);
    out.u16(static_cast<uint16_t>(ch.sky.size()));
    for (const std::string& name : ch.sky) out.string(name);
    out.u16(static_cast<uint16_t>(ch.earth.size()));
    for (const std::string& name : ch.earth) out.string(name);
    replier.send(kCrossReply, out.bytes());
    return true;
}

std::vector<uint8_t> TournamentService::emperorState() const {
    const EmperorEdition& e = m_world.tournaments.emperor;
    // Result 2: no edition open yet.
    if (!e.open) return BodyWriter().u8(2).bytes();
    const uint32_t now = m_now ? m_now() : systemNow();
    BodyWriter out;
    // No guess of this player: not betting (0), no stake, nobody guessed on.
    out.u8(1).u8(e.session).u8(e.round).u8(e.lround).u16(0).u32(0).u32(0).u32(e.champion);
    out.u16(static_cast<uint16_t>(e.players.size()));
    for (const EmperorPlayer& p : e.players) out.u32(p.roleId).string(p.name).u8(p.title).u8(p.reached).u8(p.male);
    out.u64(uint64_t(now) + e.nextIn);
    return out.bytes();
}

}  // namespace devserver
