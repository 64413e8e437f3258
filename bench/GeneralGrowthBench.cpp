// The general growth windows over 500 owned generals and the sample tables:
// the food list and the sale window built and drawn once, a rank-up window's
// refresh that picks its automatic food, and the level-up window's auto-fill.

#include <benchmark/benchmark.h>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "model/growth/GeneralGrowthRules.h"
#include "features/growth/QD_LayerGerEnhance.h"
#include "features/growth/QD_LayerGerSell.h"
#include "features/growth/QD_NodeUpdateGerList.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"

namespace {
// Times four growth operations against one shared roster held in the player singletons. The two
// window cases hand a factory to buildAndDraw, which does one untimed build and frame before the
// timed ones, while the rank-up and auto-fill cases run their own loops and draw nothing. Each
// case starts the engine first and fills the roster second, and skips itself if the start fails.
// Windows are reference-counted and autoreleased, so the order of retain, release and pool pop
// decides when they are destroyed.
const int kDescribed = benchsupport::describe(
    "time per food list or sale window built and drawn, rank-up refresh and auto-fill over 500 generals (ms)");
}  // namespace

namespace {

// Written to the reply as a 16-bit count, so it must stay at or below 65535.
constexpr unsigned int kGenerals = 500;

bool startWithSampleResources()
{
    // The static runs the lambda on the first call only; a failed start is remembered too, and
    // every later caller then skips.
    static const bool started = [] {
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        return benchsupport::startHeadlessDirector() != nullptr;
    }();
    return started;
}

/// 500 owned generals of every sample kind through a 10402; uid 1 is a kind-10
/// trainee of level 1.
void ownGenerals()
{
    constexpr uint16_t kTypes[] = {10, 3, 11, 12, 20, 13, 14};
    auto* routing = new SocketRequest();
    auto* reply = new SocketResponse(routing);
    // Drops this function's own reference to the request; the reply built on it is released
    // separately after delivery.
    routing->release();
    SerBuffer* data = reply->getData();
    data->WriteUINT16(0);
    data->WriteUINT8(0);
    data->WriteUINT16(10402);
    data->WriteUINT16(kGenerals);
    for (unsigned int i = 0; i < kGenerals; ++i) {
        data->WriteUINT64(i + 1);
        // The seven kinds repeat, so uids 1, 8, 15 and so on up to 498 are kind 10, 72 generals in
        // all. Uid 5 (i = 4) becomes kind 20, rank 4, level 5.
        data->WriteUINT16(kTypes[i % (sizeof kTypes / sizeof kTypes[0])]);
        data->WriteUINT16(static_cast<uint16_t>(i == 0 ? 0 : i % 9));
        data->WriteUINT16(static_cast<uint16_t>(1 + i % 30));
        data->WriteUINT32(0);
        data->WriteUINT32(0);
        data->WriteUINT64(0);
        data->WriteUINT64(i * 10);
    }
    QD_GerManager::getInstance()->onServerMsgRecv(nullptr, reply);
    reply->release();
    QD_RoleData::getInstance()->setLevel(40);
}

/// Builds a window with `make`, adds it to the running scene, draws a frame,
/// and takes it down.
template <typename Make>
void buildAndDraw(benchmark::State& state, Make make)
{
    if (!startWithSampleResources()) {
        state.SkipWithError("no GL context");
        return;
    }
    ownGenerals();
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    engine::CCScene* scene = director->getRunningScene();
    // This first build and frame stay outside the timing, so one-time loading does not count
    // against the first iteration.
    if (engine::CCNode* warm = make()) scene->addChild(warm);
    director->mainLoop();
    scene->removeAllChildrenWithCleanup(true);
    for (auto _ : state) {
        engine::CCNode* window = make();
        if (!window) {
            state.SkipWithError("the window could not be built");
            break;
        }
        scene->addChild(window);
        director->mainLoop();
        // The scene's reference goes here; the pop that follows clears what is still autoreleased,
        // so nothing carries over into the next iteration.
        window->removeFromParentAndCleanup(true);
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
}

void FoodListOf500BuiltAndDrawn(benchmark::State& state)
{
    auto* chosen = new engine::CCArray();
    // The array is captured by reference and released only after buildAndDraw returns, so it
    // outlives the factory calls.
    buildAndDraw(state, [&] { return QD_NodeUpdateGerList::create(chosen, 1); });
    chosen->release();
}

void SaleWindowOf500BuiltAndDrawn(benchmark::State& state)
{
    buildAndDraw(state, [] { return QD_LayerGerSell::create(); });
}

void RankUpRefreshPickingItsFoodAmong500(benchmark::State& state)
{
    if (!startWithSampleResources()) {
        state.SkipWithError("no GL context");
        return;
    }
    ownGenerals();
    QD_LayerGerEnhance* window = QD_LayerGerEnhance::create(1, 5);
    if (!window) {
        state.SkipWithError("the window could not be built");
        return;
    }
    // The window is never added to a scene, so this reference is what holds it beyond the
    // autorelease pool.
    window->retain();
    for (auto _ : state) {
        // Both choices are put back before each refresh: general 5 as the subject and no food.
        // Otherwise a later pass would start from the food picked by the one before.
        window->resetGerID(5);
        window->resetCostGerID(0);
        window->onResetWnd();
    }
    window->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
}

void AutoFillOver500(benchmark::State& state)
{
    if (!startWithSampleResources()) {
        state.SkipWithError("no GL context");
        return;
    }
    ownGenerals();
    auto* foods = new engine::CCArray();
    for (auto _ : state) {
        // Emptied each time so that every call fills from nothing; a list left full would give the
        // later calls different work.
        foods->removeAllObjects();
        benchmark::DoNotOptimize(generalgrowth::autoFill(1, foods, 40));
    }
    foods->release();
}

BENCHMARK(FoodListOf500BuiltAndDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(SaleWindowOf500BuiltAndDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(RankUpRefreshPickingItsFoodAmong500)->Unit(benchmark::kMillisecond);
BENCHMARK(AutoFillOver500)->Unit(benchmark::kMillisecond);

}  // namespace
