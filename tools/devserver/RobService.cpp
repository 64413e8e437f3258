#include "RobService.h"

#include "GameService.h"

namespace devserver {
namespace {

constexpr uint16_t kRobInfoRequest = 10901;
constexpr uint16_t kRobInfoReply = 10902;

}  // namespace

RobService::RobService(const World& world, LogSink log) : m_world(world), m_log(std::move(log)) {}

bool RobService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier) {
    if (frame.id != kRobInfoRequest) return false;
    if (!frame.body.empty()) {
        m_log("tcp " + std::to_string(frame.id) + " with a body of " + std::to_string(frame.body.size()) +
              " bytes where none belongs, not answered");
        return true;
    }
    const RobWorld& rob = m_world.rob;
    BodyWriter out;
    out.u32(rob.protection).u16(static_cast<uint16_t>(rob.states.size()));
    for (const RobComposeState& state : rob.states) out.u8(state.composeId).u8(state.state).u32(state.value);
    replier.send(kRobInfoReply, out.bytes());
    return true;
}

}  // namespace devserver
