#include "KingService.h"

#include "GameService.h"
#include "SystemClock.h"

namespace devserver {
namespace {

constexpr uint16_t kEnterRequest = 12101;
constexpr uint16_t kStateReply = 12102;
constexpr uint16_t kQuitRequest = 12106;

}  // namespace

KingService::KingService(const World& world, LogSink log, std::function<uint32_t()> now)
    : m_world(world), m_log(std::move(log)), m_now(now ? std::move(now) : std::function<uint32_t()>(systemNow)) {}

bool KingService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier) {
    if (frame.id != kEnterRequest && frame.id != kQuitRequest) return false;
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
    BodyWriter out;
    out.u32(m_now() + king.beginIn).u8(king.state).u8(king.round).u16(king.score).u32(king.lastPeriod);
    out.string(king.champion).u16(king.lastRank).u8(king.bufferLevel).u8(king.joined ? 1 : 2).u16(king.currentRank);
    replier.send(kStateReply, out.bytes());
    return true;
}

}  // namespace devserver
