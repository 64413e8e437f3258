// Feeds arbitrary bodies to the Home Land windows' reply handlers over a
// populated own stead: the main window of the own base (every id it
// registers for) and the machine information pop-up of machine 1 (20212,
// 20224), each served after the interface as the socket client serves them.
// The first byte picks the id, the rest is the body. The stead is built
// afresh for every input from a fixed 20206 body: six machines (locked,
// empty, growing, ripe, charged, growing past its ripe time) and a guardian.
// No window's read may pass the body, and after the reply every widget
// still shows its own slot's machine.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "HeadlessStage.h"
#include "cocoa/CCPoolManager.h"
#include "ui/frame/QD_LayerWindow.h"
#include "ui/frame/JN_FunctionMainWnd.h"
#include "model/base/QD_Message.h"
#include "features/home/JN_HomeLandInterface.h"
#include "model/home/JN_HomeSteadData.h"
#include "model/home/JN_HomeSteadMachine.h"
#include "features/home/JN_LayerHomeLandMain.h"
#include "features/home/JN_NodeHomeLandMachine.h"
#include "layers_scenes_transitions_nodes/CCScene.h"

namespace {

constexpr int kPopupAnswers[] = {20212, 20224};
constexpr unsigned int kWindowIds = sizeof JN_LayerHomeLandMain::kReplies / sizeof JN_LayerHomeLandMain::kReplies[0];
constexpr unsigned int kIdCount = kWindowIds + 2;
constexpr uint16_t kInterfaceIds[] = {20206, 20208, 20221, 20222, 20224, 20225, 20227, 20219, 20210, 20217};

engine::CCScene* g_root = nullptr;

void require(bool condition)
{
    if (!condition) std::abort();
}

struct Writer {
    std::vector<uint8_t> bytes;
    Writer& u8(uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    Writer& u16(uint16_t v) { return u8(static_cast<uint8_t>(v >> 8)).u8(static_cast<uint8_t>(v)); }
    Writer& u32(uint32_t v) { return u16(static_cast<uint16_t>(v >> 16)).u16(static_cast<uint16_t>(v)); }
    Writer& u64(uint64_t v) { return u32(static_cast<uint32_t>(v >> 32)).u32(static_cast<uint32_t>(v)); }
};

/// The own stead: five machines of six (6 stays locked) and a guardian.
std::vector<uint8_t> ownStead()
{
    Writer w;
    w.u16(2).u8('M').u8('e');
    w.u8(3).u8(2).u32(0).u8(5).u16(10).u64(9001).u16(6).u16(40).u32(0);
    struct {
        uint8_t number;
        uint16_t seed;
        uint32_t end;
        uint32_t energy;
        uint32_t stop;
    } machines[] = {{1, 30002, 5000, 5, 0}, {2, 0, 0, 0, 0}, {3, 30001, 900, 0, 0},
                    {4, 30101, 3000, 10, 2000}, {5, 30002, 90000, 0, 0}};
    w.u16(5);
    for (const auto& m : machines) w.u8(m.number).u16(m.seed).u32(m.end).u32(0).u32(m.energy).u32(m.stop).u8(1);
    return w.bytes;
}

/// Hands the frame to `owner`; a window must not read past the body. (The
/// interface may skip past a cut reward list, so that what follows reads
/// as cut too; its readers have a fuzzer of their own.)
void deliver(engine::CCObject* owner, void (*call)(engine::CCObject*, SocketResponse*), uint16_t id,
             const uint8_t* body, size_t size, bool window = true)
{
    SocketResponse* response = fuzz::replyFrame(id, body, size);
    call(owner, response);
    if (window) require(response->getData()->m_nReadPos <= response->getData()->m_vecData.size());
    response->release();
}

void toInterface(engine::CCObject* owner, SocketResponse* response)
{
    static_cast<JN_HomeLandInterface*>(owner)->onServerMsgRecv(nullptr, response);
}

void toWindow(engine::CCObject* owner, SocketResponse* response)
{
    static_cast<JN_FunctionMainWnd*>(owner)->onServerMsgRecv(nullptr, response);
}

bool servedByInterface(uint16_t id)
{
    for (uint16_t own : kInterfaceIds)
        if (own == id) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::fillGameSeams();
    fuzz::silenceEngineLog();
    g_root = fuzz::startWindowStage("homeland-window-fuzzer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > SerBuffer::kMaxLength - 8) return 0;
    engine::CCPoolManager::sharedPoolManager()->push();
    auto* home = new JN_HomeLandInterface();
    const std::vector<uint8_t> stead = ownStead();
    deliver(home, toInterface, 20206, stead.data(), stead.size(), false);
    auto* window = dynamic_cast<JN_LayerHomeLandMain*>(home->createHomeStead(home->getSelfStead()));
    require(window != nullptr);
    g_root->addChild(window);
    auto* popup = dynamic_cast<JN_FunctionMainWnd*>(home->createMachineInfoByNumber(home->getSelfStead(), 1));
    require(popup != nullptr);
    g_root->addChild(popup);
    fuzz::stepStage();

    const unsigned int choice = data[0] % kIdCount;
    const uint16_t id = static_cast<uint16_t>(choice < kWindowIds ? JN_LayerHomeLandMain::kReplies[choice]
                                                                  : kPopupAnswers[choice - kWindowIds]);
    if (servedByInterface(id)) deliver(home, toInterface, id, data + 1, size - 1, false);
    deliver(window, toWindow, id, data + 1, size - 1);
    deliver(popup, toWindow, id, data + 1, size - 1);
    fuzz::stepStage();
    for (uint8_t slot = 0; slot < JN_LayerHomeLandMain::kSlots; ++slot) {
        const JN_NodeHomeLandMachine* widget = window->getMachineSlot(slot);
        if (widget == nullptr || widget->getMachine() == nullptr) continue;
        require(widget->getMachine()->getNumber() == widget->getNumber());
    }

    popup->removeFromParentAndCleanup(true);
    window->removeFromParentAndCleanup(true);
    QD_Message::sharedQD_Message()->removeALLMessage();
    fuzz::stepStage();
    home->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
