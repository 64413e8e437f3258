// The loading barrier against a fake game server that answers every counted
// request at once: from the barrier's start to the login notice on screen, in
// frames of 1/60 s on a fake clock (counter "frames") and in wall time with
// unthrottled frames; and the barrier's set-up alone (the 34 releases, the
// stores made again and about 50 requests written), the replies to each
// set-up delivered (untimed) before the next, so that the client's bound on
// undelivered replies is never reached. Counter "connections": connections
// the fake server saw during the case (1: no reconnect).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "Common/SocketClient.h"
#include "model/battle/QD_ActionData.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "features/login/QD_LoginNotice.h"
#include "shell/login/QD_SceneLoading.h"
#include "model/base/LoginMusic.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "support/FakeGameServer.h"
#include "support/RoadScenario.h"

namespace {

const int kDescribed = benchsupport::describe(
    "time from the barrier's start to the login notice (ms; counter frames: frames of 1/60 s it took) and per barrier set-up (us; counter connections: 1 when no reconnect happened, counter requests_per_set_up)");

/// The frame clock: advanced by exactly one frame per main loop.
double g_now = 1000.0;
void fakeClock(engine::cc_timeval* now, void*)
{
    now->tv_sec = static_cast<int32_t>(g_now);
    now->tv_usec = static_cast<int32_t>((g_now - static_cast<double>(now->tv_sec)) * 1e6);
}

struct Stage {
    testsupport::FakeGameServer game;
    testsupport::RoadScenario scenario{game};
    bool ok = false;
};

Stage* stage()
{
    static Stage* s = [] {
        auto* made = new Stage();
        char folder[] = "/tmp/loading_barrier_bench.XXXXXX";
        if (!mkdtemp(folder)) return made;
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, folder);
        engine::CCFileUtils::purgeFileUtils();
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        if (!benchsupport::startHeadlessDirector(&fakeClock, nullptr) || !made->game.listening()) return made;
        LoginMusic::Player silent;
        silent.playBackground = [](const std::string&, bool, bool) {};
        silent.pauseAll = [] {};
        silent.resume = [](bool, bool) {};
        LoginMusic::setPlayer(silent);
        SocketClient::setScheduler(engine::CCDirector::sharedDirector()->getScheduler());
        SocketClient::getInstance()->setServerIP(testsupport::FakeGameServer::host());
        SocketClient::getInstance()->setServerPort(made->game.port());
        made->scenario.script({});
        made->ok = true;
        return made;
    }();
    return s;
}

bool noticeRunning()
{
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    engine::CCArray* children = scene ? scene->getChildren() : nullptr;
    return children && children->count() > 0 &&
           dynamic_cast<QD_LoginNotice*>(static_cast<engine::CCNode*>(children->objectAtIndex(0)));
}

/// Runs the barrier to the notice; the frames it took, or -1 after 10000.
int runBarrier(double frameSeconds, bool yieldBetweenFrames)
{
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    SocketClient::getInstance()->canAutoConnect(0);
    engine::CCScene* scene = engine::CCScene::create();
    director->replaceScene(scene);
    g_now += frameSeconds;
    director->mainLoop();
    QD_SceneLoading* barrier = QD_SceneLoading::create();
    scene->addChild(barrier);
    for (int frames = 1; frames <= 10000; ++frames) {
        g_now += frameSeconds;
        director->mainLoop();
        if (noticeRunning()) return frames;
        if (yieldBetweenFrames) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return -1;
}

void BarrierToNoticeInFrames(benchmark::State& state)
{
    if (!stage()->ok) {
        state.SkipWithError("no GL context or no fake server");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        frames = runBarrier(1.0 / 60, true);
        if (frames < 0) {
            state.SkipWithError("the barrier did not complete");
            return;
        }
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BarrierToNoticeInFrames)->Unit(benchmark::kMillisecond)->Iterations(20);

void BarrierToNoticeUnthrottled(benchmark::State& state)
{
    if (!stage()->ok) {
        state.SkipWithError("no GL context or no fake server");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        frames = runBarrier(1.0 / 60, false);
        if (frames < 0) {
            state.SkipWithError("the barrier did not complete");
            return;
        }
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BarrierToNoticeUnthrottled)->Unit(benchmark::kMillisecond)->Iterations(20);

/// Delivers the replies to what was sent, one per dispatcher step as frames
/// would, until for a few milliseconds no request has reached the server and
/// no reply has been waiting (the server answers a request as soon as it
/// reads it).
void deliverReplies(testsupport::FakeGameServer& game)
{
    SocketClient* client = SocketClient::getInstance();
    size_t seen = game.received().size();
    auto quietSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - quietSince < std::chrono::milliseconds(3)) {
        const size_t count = game.received().size();
        if (client->getPendingResponseCount() > 0 || count != seen) {
            client->dispatchResponseCallbacks(1.0f / 60);
            seen = count;
            quietSince = std::chrono::steady_clock::now();
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
}

void ClearDataAndInitData(benchmark::State& state)
{
    if (!stage()->ok) {
        state.SkipWithError("no GL context or no fake server");
        return;
    }
    testsupport::FakeGameServer& game = stage()->game;
    SocketClient::getInstance()->canAutoConnect(0);
    const int connectionsBefore = game.connectionCount();
    const size_t sentBefore = game.received().size();
    for (auto _ : state) {
        QD_SceneLoading* barrier = QD_SceneLoading::create();
        benchmark::DoNotOptimize(barrier);
        state.PauseTiming();
        deliverReplies(game);
        // Its tick is scheduled (the scheduler keeps it alive): unscheduled,
        // the barrier goes with the pool and takes its registrations along.
        barrier->cleanup();
        engine::CCPoolManager::sharedPoolManager()->pop();
        state.ResumeTiming();
    }
    state.counters["requests_per_set_up"] =
        static_cast<double>(game.received().size() - sentBefore) / static_cast<double>(state.iterations());
    state.counters["connections"] = game.connectionCount() - connectionsBefore + 1;
}
BENCHMARK(ClearDataAndInitData)->Unit(benchmark::kMicrosecond);

}  // namespace
