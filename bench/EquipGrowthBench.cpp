// The equipment growth screens over the sample tables and layouts: one bag
// item cell of a four-attribute ring built and drawn, the refine food list
// over a 1,000-item bag built and first drawn, and a reinforce reply of 20
// level steps played to its end with fixed 1/60 s frames (the time of the
// worst frame is reported as a counter). Tables, layouts, sheets and
// textures are warm (one build before timing).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "features/growth/QD_NodeItemUnit.h"
#include "cocoa/CCPoolManager.h"
#include "features/growth/QD_LayerItemUpdate.h"
#include "features/growth/QD_LayerListItemEnhance.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"

namespace {
const int kDescribed = benchsupport::describe(
    "time per item cell built and drawn, per food list over a 1,000-item bag built and drawn, and per "
    "20-step reinforce reply played out (ms); worst_frame_ms and worst_own_work_ms: the longest frame of "
    "the reply, wall time and the main thread's own work; EmptyFrame: a frame "
    "of the empty scene, the drawing every figure includes");
}  // namespace

namespace {

/// The frame clock: fixed 1/60 s steps, advanced by `step()` before each frame.
double g_now = 1000.0;
void benchClock(engine::cc_timeval* now, void*)
{
    now->tv_sec = static_cast<decltype(now->tv_sec)>(g_now);
    now->tv_usec = static_cast<decltype(now->tv_usec)>((g_now - static_cast<double>(now->tv_sec)) * 1e6);
}

bool startWithSampleResources()
{
    static const bool started = [] {
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        return benchsupport::startHeadlessDirector(&benchClock, nullptr) != nullptr;
    }();
    return started;
}

/// One frame, 1/60 s after the last.
void step()
{
    g_now += 1.0 / 60;
    engine::CCDirector::sharedDirector()->mainLoop();
}

template <typename Owner, typename Fill>
void deliver(Owner* owner, uint16_t id, Fill fill)
{
    auto* routing = new SocketRequest();
    auto* reply = new SocketResponse(routing);
    routing->release();
    SerBuffer* data = reply->getData();
    data->WriteUINT16(0);
    data->WriteUINT8(0);
    data->WriteUINT16(id);
    fill(*data);
    owner->onServerMsgRecv(nullptr, reply);
    reply->release();
}

/// A bag of `count` sample swords (1001, uids 1..count) plus the ring 1103
/// (uid 5000) at level 10 rank 3; role level 255 with coin to spare.
void bag(int count)
{
    QD_RoleData::getInstance()->setLevel(255);
    QD_RoleData::getInstance()->setCoin(100000000);
    deliver(ItemManager::getInstance(), 10602, [&](SerBuffer& d) {
        d.WriteUINT16(static_cast<uint16_t>(count + 1));
        for (int i = 0; i <= count; ++i) {
            d.WriteUINT64(i == count ? 5000 : static_cast<uint64_t>(i + 1));
            d.WriteUINT16(i == count ? 1103 : 1001);
            d.WriteUINT8(static_cast<uint8_t>(i == count ? 10 : i % 50));
            d.WriteUINT8(static_cast<uint8_t>(i == count ? 3 : i % 4));
            d.WriteUINT16(1);
            d.WriteUINT32(0);
            d.WriteUINT16(0);
        }
    });
}

engine::CCScene* scene() { return engine::CCDirector::sharedDirector()->getRunningScene(); }

void ItemCellBuiltAndDrawn(benchmark::State& state)
{
    if (!startWithSampleResources()) return state.SkipWithError("no GL context");
    bag(10);
    if (QD_NodeItemUnit* warm = QD_NodeItemUnit::create(0, 5000, false)) scene()->addChild(warm);
    step();
    scene()->removeAllChildrenWithCleanup(true);
    for (auto _ : state) {
        QD_NodeItemUnit* cell = QD_NodeItemUnit::create(0, 5000, false);
        if (!cell) return state.SkipWithError("the cell could not be built");
        scene()->addChild(cell);
        step();
        cell->removeFromParentAndCleanup(true);
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
}
BENCHMARK(ItemCellBuiltAndDrawn)->Unit(benchmark::kMillisecond);

void FoodListOverAThousandItems(benchmark::State& state)
{
    if (!startWithSampleResources()) return state.SkipWithError("no GL context");
    bag(999);
    if (QD_LayerListItemEnhance* warm = QD_LayerListItemEnhance::create(1)) scene()->addChild(warm);
    step();
    scene()->removeAllChildrenWithCleanup(true);
    for (auto _ : state) {
        QD_LayerListItemEnhance* list = QD_LayerListItemEnhance::create(1);
        if (!list) return state.SkipWithError("the list could not be built");
        scene()->addChild(list);
        step();
        list->removeFromParentAndCleanup(true);
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
}
BENCHMARK(FoodListOverAThousandItems)->Unit(benchmark::kMillisecond);

/// The main thread's own processor time (ms): the frame's work without the
/// rasteriser's threads of a software GL.
double threadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Worst {
    double wall = 0;
    double own = 0;
};

/// Builds the reinforce window, hands it a 20-step reply and plays the steps
/// out; the longest frame of the steps, wall time and own work (ms); wall
/// below 0 when the window could not be built.
Worst playTwentySteps()
{
    QD_LayerItemUpdate* window = QD_LayerItemUpdate::create(5000);
    if (!window) return Worst{-1, -1};
    scene()->addChild(window);
    step();
    ItemManager::getInstance()->getItemDataByUID(5000)->setItemLevel(10);
    auto reply = [](SerBuffer& d) {
        d.WriteUINT8(1);
        d.WriteUINT64(5000);
        d.WriteUINT16(20);
        for (uint16_t level = 11; level <= 30; ++level) d.WriteUINT16(level);
    };
    deliver(ItemManager::getInstance(), 10623, reply);
    deliver(window, 10623, reply);
    Worst worst;
    for (int frame = 0; frame < 100000 && window->isAnimating(); ++frame) {
        const auto start = std::chrono::steady_clock::now();
        const double startOwn = threadMs();
        step();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        worst.wall = std::max(worst.wall, took.count());
        worst.own = std::max(worst.own, threadMs() - startOwn);
    }
    window->removeFromParentAndCleanup(true);
    engine::CCPoolManager::sharedPoolManager()->pop();
    return worst;
}

void EmptyFrame(benchmark::State& state)
{
    if (!startWithSampleResources()) return state.SkipWithError("no GL context");
    scene()->removeAllChildrenWithCleanup(true);
    for (auto _ : state) step();
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

void ReinforceReplyOfTwentySteps(benchmark::State& state)
{
    if (!startWithSampleResources()) return state.SkipWithError("no GL context");
    bag(10);
    playTwentySteps();  // the layout, sheets, sounds and textures load once
    Worst worst;
    for (auto _ : state) {
        const Worst frame = playTwentySteps();
        if (frame.wall < 0) return state.SkipWithError("the window could not be built");
        worst.wall = std::max(worst.wall, frame.wall);
        worst.own = std::max(worst.own, frame.own);
    }
    state.counters["worst_frame_ms"] = worst.wall;
    state.counters["worst_own_work_ms"] = worst.own;
}
BENCHMARK(ReinforceReplyOfTwentySteps)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
