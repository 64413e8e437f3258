#include "ComposeService.h"

#include "GameService.h"
#include "SystemClock.h"

namespace devserver {
namespace {

constexpr uint16_t kInfoRequest = 13207;
constexpr uint16_t kInfoReply = 13208;

void writeStars(BodyWriter& out, const std::vector<uint8_t>& stars) {
    out.u16(stars.size());
    for (uint8_t star : stars) out.u8(star);
}

}  // namespace

ComposeService::ComposeService(const World& world, LogSink log, std::function<uint32_t()> now)
    : m_world(world), m_log(std::move(log)), m_started(now ? now() : systemNow()) {}

bool ComposeService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier) {
    if (frame.id != kInfoRequest) return false;
    if (!frame.body.empty()) {
        m_log("tcp " + std::to_string(frame.id) + " with a body of " + std::to_string(frame.body.size()) +
              " bytes where none belongs, not answered");
        return true;
    }
    const ComposeEvent& event = m_world.compose;
    BodyWriter out;
    out.u32(event.luckySeconds != 0 ? m_started + event.luckySeconds : 0).string(event.content);
    writeStars(out, event.luckyGeneralStars);
    writeStars(out, event.luckyEquipmentStars);
    replier.send(kInfoReply, out.bytes());
    return true;
}

}  // namespace devserver
