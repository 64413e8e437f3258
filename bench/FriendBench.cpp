// The friends: the friend store reading a list of 200 friends and sorting an
// add list of 200 players; the friend window switching tabs over 100 friends
// (the tab's table reloaded, its visible rows built); the all-in-one window
// rebuilding its 100 friend rows (a new scroll view, one row layout read per
// friend). Over the sample tables and layouts.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCDirector.h"
#include "ReplyFrames.h"
#include "cocoa/CCPoolManager.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "features/social/JN_LayerFriend.h"
#include "model/social/QD_FriendManager.h"
#include "features/social/QD_LayerFriend.h"

namespace {
// Frames laid out by hand are delivered to the QD_FriendManager singleton, and the benchmarks time
// either that reading or the windows built over the stored friends. The window cases begin with
// sceneWithFriends, which fills the store before a window is created, and close with finish, which
// takes the window down before the store. Their loops call the window's handlers directly and
// drain the autorelease pool without running a frame, so drawing is not in the figures.
const int kDescribed = benchsupport::describe(
    "time of an 11702 of 200 friends read with an add list of 200 sorted; of a friend window tab switch "
    "over 100 friends with its reload; of the all-in-one window's rebuild of 100 friend rows (ms)");

using benchframes::deliver;
using benchframes::useSampleResources;
using benchframes::Writer;

// Writes the fields that open a row in both lists, so a change of order here alters both frames.
// The 64-bit value jumps about instead of rising with n: 1 gives 17919 and 12 gives 15028. The
// last field is 0 unless the player is offline, and then a different time for each n.
void playerHead(Writer& body, int n, bool offline)
{
    body.u32(30000 + n).u8(n % 2).u8(10 + n % 50).u8(1).str("旅人" + std::to_string(n));
    body.u64(10000 + (n * 7919) % 90000).u32(offline ? 1400000000u - n : 0);
}

// The count written first has to match the rows that follow. Every third friend is offline, 67 of
// 200, and every fifth carries the non-zero value in its last group.
std::vector<uint8_t> friendList(int count)
{
    Writer body;
    body.u8(1).u16(count);
    for (int n = 0; n < count; ++n) {
        playerHead(body, n, n % 3 == 0);
        body.str("临水").u32(10000005).u32(0).u32(10).u16(n % 21).u8(n % 2).u8(1).u32(0);
        body.u32(0).u32(n % 5 == 0 ? 2000000000u : 0).u32(0).u32(0);
    }
    body.u8(5).u8(5);
    return benchframes::frame(11702, body);
}

// Unlike the friend list, this body starts straight with the count and has a shorter tail per row;
// every second player is offline.
std::vector<uint8_t> addList(int count)
{
    Writer body;
    body.u16(count);
    for (int n = 0; n < count; ++n) {
        playerHead(body, n, n % 2 == 0);
        body.str("北岭").u32(10000005).u8(1);
    }
    return benchframes::frame(11707, body);
}

void BM_FriendListAndAddListRead(benchmark::State& state)
{
    // Both frames are built ahead of the loop, so composing them is not timed.
    const std::vector<uint8_t> friends = friendList(200);
    const std::vector<uint8_t> players = addList(200);
    QD_FriendManager* store = QD_FriendManager::getInstance();
    for (auto _ : state) {
        // The same bytes go into the same store each time, so from the second iteration on it
        // reads over a list it already holds.
        deliver(store, friends);
        deliver(store, players);
        benchmark::DoNotOptimize(store->getAddList().size());
    }
    QD_FriendManager::destroyInstance();
}
BENCHMARK(BM_FriendListAndAddListRead)->Unit(benchmark::kMillisecond);

/// The director on a fresh scene with 100 friends in the store; null without GL.
engine::CCScene* sceneWithFriends(benchmark::State& state)
{
    engine::CCDirector* director = benchsupport::startHeadlessDirector();
    if (!director) {
        state.SkipWithError("no headless GL context");
        return nullptr;
    }
    useSampleResources();
    // The friends have to be in the store before the caller creates its window, so that its first
    // build already has 100 rows.
    deliver(QD_FriendManager::getInstance(), friendList(100));
    engine::CCScene* scene = engine::CCScene::create();
    director->replaceScene(scene);
    // replaceScene only names the next scene; this frame makes it the running one.
    director->mainLoop();
    return scene;
}

// Order matters: the frame after replaceScene swaps the old scene out while the store still
// exists, then the store is destroyed, and the drain frees what was autoreleased on the way.
void finish()
{
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->replaceScene(engine::CCScene::create());
    director->mainLoop();
    QD_FriendManager::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
}

void BM_FriendWindowTabSwitch(benchmark::State& state)
{
    engine::CCScene* scene = sceneWithFriends(state);
    if (!scene) return;
    JN_LayerFriend* window = JN_LayerFriend::create();
    if (!window) {
        state.SkipWithError("no friend window");
        return;
    }
    scene->addChild(window);
    // One frame before the loop keeps the window's first showing out of the measured time.
    engine::CCDirector::sharedDirector()->mainLoop();
    // Flipped after each call, so consecutive iterations ask for different tabs: the first goes to
    // the delete tab, the second to the friend tab.
    bool toDelete = true;
    for (auto _ : state) {
        if (toDelete)
            window->onDeleteFriendClicked(nullptr);
        else
            window->onFriendClicked(nullptr);
        toDelete = !toDelete;
        benchmark::DoNotOptimize(window->getCurrentTab());
        // Objects autoreleased by a switch are freed within its own iteration, so memory does not
        // grow with the iteration count.
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    finish();
}
BENCHMARK(BM_FriendWindowTabSwitch)->Unit(benchmark::kMillisecond);

void BM_AllInOneWindowRebuild(benchmark::State& state)
{
    engine::CCScene* scene = sceneWithFriends(state);
    if (!scene) return;
    QD_LayerFriend* window = QD_LayerFriend::create(false);
    if (!window) {
        state.SkipWithError("no all-in-one friend window");
        return;
    }
    scene->addChild(window);
    engine::CCDirector::sharedDirector()->mainLoop();
    for (auto _ : state) {
        // Called directly on the same window each time, so the rebuild replaces existing rows and
        // creating the window is not counted.
        window->onResetWnd();
        benchmark::DoNotOptimize(window->getRows()->count());
        // The frame's end: the rows the rebuild let go are released.
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    finish();
}
BENCHMARK(BM_AllInOneWindowRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
