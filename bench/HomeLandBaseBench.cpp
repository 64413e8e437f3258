// The own Home Land base: six growing machines ticking their countdowns, the
// guardian pet's cell counting its fusion cool-down and the information
// pop-up of machine 1 redrawing every frame, one headless frame per
// iteration; and the main window built from a 20206 stead (warm: the
// layouts read once before timing).

#include <benchmark/benchmark.h>

#include <vector>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "Common/SocketClient.h"
#include "Common/SocketClientHeartbeat.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCPoolManager.h"
#include "ui/frame/QD_LayerWindow.h"
#include "features/home/JN_HomeLandInterface.h"
#include "model/home/JN_HomeSteadData.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/QD_GerManager.h"

namespace {
// Feeds a home object with hand-written server frames and times it in two ways: whole frames of a
// live scene, and bare construction of the main window with no drawing. Both cases start the
// engine, deliver the guardian general, then deliver the stead that refers to it by uid. Time
// comes from BenchClock, whose frame counter is advanced only by the frame case, so countdowns
// move at a rate fixed by frames and not by the machine's speed.
const int kDescribed =
        benchsupport::describe("time per frame of the own Home Land base with six growing machines, the pet cell "
                               "counting down and the information pop-up open; building the base's window (ms)");
}  // namespace

namespace {

// Base of the clock and of the times written in fillStead; both must use it, or the countdowns
// would start at arbitrary distances.
constexpr unsigned int kNow = 1000000u;

/// The server clock, one second on per hundred frames.
class BenchClock : public SocketClientHeartbeat {
public:
    // Integer division holds the second for 100 frames: frames 0 to 99 give 1000000, frame 100
    // gives 1000001.
    unsigned int getServerTime() const override { return kNow + s_frames / 100; }
    static unsigned int s_frames;
};
// Not reset between repetitions, so the clock keeps running on through all of them.
unsigned int BenchClock::s_frames = 0;

bool startWithSampleResources()
{
    // The clock factory is installed once, before the engine start below; the qualified
    // benchsupport call is a different function, not a recursion.
    static const bool installed = [] {
        SocketClient::setHeartbeatFactory([]() -> SocketClientHeartbeat* { return new BenchClock(); });
        return true;
    }();
    return installed && benchsupport::startWithSampleResources(CLIENT_SAMPLE_RESOURCES);
}

// Returns a reply holding the five header bytes (two zeros fields and the id). The caller appends
// the body, delivers it and must release it.
SocketResponse* frameOf(uint16_t id)
{
    auto* routing = new SocketRequest();
    auto* reply = new SocketResponse(routing);
    routing->release();
    SerBuffer* data = reply->getData();
    data->WriteUINT16(0);
    data->WriteUINT8(0);
    data->WriteUINT16(id);
    return reply;
}

/// One owned general, the guardian.
void ownGuardian()
{
    SocketResponse* reply = frameOf(10402);
    SerBuffer* data = reply->getData();
    data->WriteUINT16(1);
    // This uid, kind 10, rank 13 and level 40 are repeated in the stead's guardian fields, so
    // change both places together.
    data->WriteUINT64(9001);
    data->WriteUINT16(10);
    data->WriteUINT16(13);
    data->WriteUINT16(40);
    data->WriteUINT32(100);
    data->WriteUINT32(100);
    data->WriteUINT64(0);
    data->WriteUINT64(0);
    QD_GerManager::getInstance()->onServerMsgRecv(nullptr, reply);
    reply->release();
}

/// A 20206 of six machines growing for an hour and a guardian cooling down for a day.
void fillStead(JN_HomeLandInterface* home)
{
    SocketResponse* reply = frameOf(20206);
    SerBuffer* data = reply->getData();
    // The name's byte length goes first and must equal the count passed to the next call.
    data->WriteUINT16(2);
    data->Write("Me", 2);
    data->WriteUINT8(3);
    data->WriteUINT8(2);
    data->WriteUINT32(kNow + 86400);
    data->WriteUINT8(5);
    data->WriteUINT16(10);
    data->WriteUINT64(9001);
    data->WriteUINT16(13);
    data->WriteUINT16(40);
    data->WriteUINT32(0);
    // Must match the number of records the loop writes, since the reader has only this count to go
    // by.
    data->WriteUINT16(6);
    for (uint8_t number = 1; number <= 6; ++number) {
        data->WriteUINT8(number);
        data->WriteUINT16(number % 2 ? 30001 : 30101);
        // Staggered times: machine 1 gets 1000600 and machine 6 gets 1003600. The clock needs
        // 60000 counted frames to reach the first.
        data->WriteUINT32(kNow + 600u * number);
        data->WriteUINT32(0);
        data->WriteUINT32(5);
        data->WriteUINT32(number == 1 ? kNow + 3600 : 0);
        data->WriteUINT8(1);
    }
    home->onServerMsgRecv(nullptr, reply);
    reply->release();
}

void BM_HomeLandOwnBaseFrame(benchmark::State& state)
{
    if (!startWithSampleResources()) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    ownGuardian();
    auto* home = new JN_HomeLandInterface();
    fillStead(home);
    engine::CCScene* scene = engine::CCScene::create();
    QD_LayerWindow* window = home->createHomeStead(home->getSelfStead());
    // The pop-up is requested only when the window exists, so one test below covers both failures.
    QD_LayerWindow* popup = window ? home->createMachineInfoByNumber(home->getSelfStead(), 1) : nullptr;
    if (!window || !popup) {
        state.SkipWithError("the base could not be built");
        home->release();
        return;
    }
    scene->addChild(window);
    window->addChild(popup);
    director->replaceScene(scene);
    // replaceScene takes effect on the next frame, so this untimed one performs the switch and the
    // first draw.
    director->mainLoop();
    for (auto _ : state) {
        ++BenchClock::s_frames;
        director->mainLoop();
    }
    // Swapping in an empty scene and running a frame takes the window and pop-up down before the
    // home object they were built from is released.
    director->replaceScene(engine::CCScene::create());
    director->mainLoop();
    home->release();
}
BENCHMARK(BM_HomeLandOwnBaseFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HomeLandMainWindowBuilt(benchmark::State& state)
{
    if (!startWithSampleResources()) {
        state.SkipWithError("no GL context");
        return;
    }
    ownGuardian();
    auto* home = new JN_HomeLandInterface();
    fillStead(home);
    engine::CCPoolManager* pool = engine::CCPoolManager::sharedPoolManager();
    pool->push();
    // Only the result of the test is kept, because the pop destroys the autoreleased window.
    const bool built = home->createHomeStead(home->getSelfStead()) != nullptr;  // reads the layouts once
    pool->pop();
    // No return here, so a failed build still reaches the release at the end.
    if (!built) state.SkipWithError("the base could not be built");
    for (auto _ : state) {
        if (!built) break;
        // A pool of its own per iteration makes the window die at the pop, so the time covers
        // building and destroying it.
        pool->push();
        benchmark::DoNotOptimize(home->createHomeStead(home->getSelfStead()));
        pool->pop();
    }
    home->release();
}
BENCHMARK(BM_HomeLandMainWindowBuilt)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
