// Endless-dungeon costs over the compiled sample resources (headless,
// 640x960): opening the lobby; opening the dungeon node with its three
// stages, their drops and generals; filling the rank panel from a 10-row list
// and switching its star tab; and building the entrance of every function
// type the registry holds.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "Common/SocketClient.h"
#include "features/endless/JN_AbssyInterface.h"
#include "features/endless/QD_LayerHuaRong.h"
#include "features/endless/QD_NodeHuaRong.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "model/raid/QD_EventData2.h"
#include "model/raid/QD_EventManager.h"
#include "model/raid/QD_EventRole.h"
#include "ui/frame/QD_LayerWindow.h"
#include "ui/nav/JN_FunctionManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/QD_RoleData.h"

namespace {
// Four benchmarks share one scene and one set of game data, which stage() prepares on its first
// call and hands back afterwards. The lobby and node benchmarks time creation plus addChild and
// tear down with the clock paused. The rank benchmark keeps a single node open and refills its
// panel, while the entrance benchmark fills one host node and empties it between iterations. Model
// changes persist from one benchmark to the next, as nothing resets the singletons.
const int kDescribed = benchsupport::describe(
    "time to open the endless dungeon's lobby and its node with three stages, to fill the rank panel from ten rows "
    "and switch its tab, and to build the entrance of every registered function (ms)");
}  // namespace

namespace {

/// The sample resources, a temporary writable folder, the director, the
/// registry and a dungeon run at stage 3 (requests go to a closed port).
engine::CCScene* stage()
{
    // The static initialiser runs once, so a failed director start is remembered as null and later
    // benchmarks skip without trying again.
    static engine::CCScene* scene = []() -> engine::CCScene* {
        char made[] = "/tmp/dungeon_bench_XXXXXX";
        // mkdtemp fills in the X characters of the array in place, so made holds the real folder
        // name when it succeeds; otherwise plain /tmp/ is used.
        const std::string folder = mkdtemp(made) ? std::string(made) + "/" : "/tmp/";
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, folder.c_str());
        // Drops the shared file utilities so that the next use creates them with the roots set
        // just above; it has to come before the layouts load.
        engine::CCFileUtils::purgeFileUtils();
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        if (!benchsupport::startHeadlessDirector()) return nullptr;
        SocketClient::setScheduler(engine::CCDirector::sharedDirector()->getScheduler());
        SocketClient::getInstance()->setServerIP("127.0.0.1");
        SocketClient::getInstance()->setServerPort(1);
        SocketClient::getInstance()->canAutoConnect(0);
        QD_RoleData::getInstance()->setLevel(40);
        QD_RoleData::getInstance()->setName("Rower");
        JN_FunctionManager::getInstance();
        QD_EventData2* dungeon = QD_EventManager::getInstence()->endlessDungeon();
        dungeon->setBeginTime(0);
        dungeon->setChallengeTimes(3);
        dungeon->setStar(2);
        dungeon->setCurDungeonNum(3);
        dungeon->setMorale(24);
        dungeon->setDungeonID1(30001);
        dungeon->setDungeonID2(30004);
        dungeon->setDungeonID3(30005);
        engine::CCArray* today = dungeon->curRankList();
        // Row 4 carries the role name set above, so the list includes the player's own entry. The
        // numbers fall from 30 to 21 while the last argument rises from 1000 to 1009.
        for (int i = 0; i < 10; ++i)
            today->addObject(QD_EventRole::create(i == 4 ? std::string("Rower") : "Player" + std::to_string(i),
                                                  static_cast<uint16_t>(30 - i), 1000 + i));
        dungeon->setCurStar(2);
        return engine::CCDirector::sharedDirector()->getRunningScene();
    }();
    return scene;
}

void BM_OpenLobby(benchmark::State& state)
{
    engine::CCScene* scene = stage();
    if (!scene) {
        state.SkipWithError("no GL context");
        return;
    }
    // Looked up once before the loop, so the timing covers building the dialog and adding it to
    // the scene, not the registry search.
    auto* abyss = JN_FunctionManager::getInstance()->queryFunctionByType<JN_AbssyInterface>(203);
    for (auto _ : state) {
        QD_LayerWindow* lobby = abyss->createFunctionDialog();
        if (!lobby) {
            state.SkipWithError("no lobby");
            // Once SkipWithError is called the loop must be left by hand; the benchmark library
            // does not stop the current pass itself.
            break;
        }
        // The scene is already running, so addChild also runs the dialog's enter step, and that is
        // part of the measured time.
        scene->addChild(lobby);
        state.PauseTiming();
        lobby->removeFromParentAndCleanup(true);
        // Removal drops the scene's reference and the pop drops the pool's; both happen while
        // paused, so destruction is not timed.
        engine::CCPoolManager::sharedPoolManager()->pop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLobby)->Unit(benchmark::kMillisecond);

void BM_OpenDungeonNodeWithThreeStages(benchmark::State& state)
{
    engine::CCScene* scene = stage();
    if (!scene) {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state) {
        // A new node is made in each iteration from the dungeon data set in stage(), so the cost
        // of building the stages is paid again each time.
        QD_NodeHuaRong* node = QD_NodeHuaRong::create();
        if (!node) {
            state.SkipWithError("no node");
            break;
        }
        scene->addChild(node);
        state.PauseTiming();
        node->removeFromParentAndCleanup(true);
        engine::CCPoolManager::sharedPoolManager()->pop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDungeonNodeWithThreeStages)->Unit(benchmark::kMillisecond);

void BM_RankPanelFillAndTabSwitch(benchmark::State& state)
{
    engine::CCScene* scene = stage();
    if (!scene) {
        state.SkipWithError("no GL context");
        return;
    }
    QD_NodeHuaRong* node = QD_NodeHuaRong::create();
    if (!node) {
        state.SkipWithError("no node");
        return;
    }
    scene->addChild(node);
    // The panel is held by reference from the node, so it may be used only while the node lives;
    // that is why it is closed before the node is removed.
    boss_detail::HuarongRankPanel& rank = node->rankPanel();
    rank.open();
    QD_EventData2* dungeon = QD_EventManager::getInstence()->endlessDungeon();
    unsigned char star = 1;
    for (auto _ : state) {
        dungeon->setCurStar(star);
        rank.fill();
        // Steps through the tabs 1, 2, 3, 4 and back to 1: 1 % 4 + 1 = 2, and 4 % 4 + 1 = 1.
        // Successive fills therefore always see a different star.
        star = static_cast<unsigned char>(star % 4 + 1);
    }
    rank.close();
    node->removeFromParentAndCleanup(true);
    // The loop has no pop of its own, so autoreleased objects from the fills may wait until here.
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_RankPanelFillAndTabSwitch)->Unit(benchmark::kMillisecond);

void BM_EveryFunctionsEntrance(benchmark::State& state)
{
    engine::CCScene* scene = stage();
    if (!scene) {
        state.SkipWithError("no GL context");
        return;
    }
    JN_FunctionManager* registry = JN_FunctionManager::getInstance();
    // A copy of the order, taken before timing, so the loop walks a fixed list whatever binding
    // does to the registry.
    const std::vector<int> types = registry->creationOrder();
    engine::CCNode* host = engine::CCNode::create();
    // The scene's reference keeps the host alive when the loop pops the pool that create() put it
    // in.
    scene->addChild(host);
    for (auto _ : state) {
        // One iteration binds the whole list, so the reported time is for all types together, not
        // per entrance.
        for (int type : types) registry->bindEntry2Target(type, host);
        state.PauseTiming();
        // Emptying the host makes the next iteration start from a bare node instead of stacking
        // entrances on the old ones.
        host->removeAllChildrenWithCleanup(true);
        engine::CCPoolManager::sharedPoolManager()->pop();
        state.ResumeTiming();
    }
    // Counts the types asked for, not the children that binding added; divide the time by it for
    // an average per type.
    state.counters["entrances"] = static_cast<double>(types.size());
    host->removeFromParentAndCleanup(true);
}
BENCHMARK(BM_EveryFunctionsEntrance)->Unit(benchmark::kMillisecond);

}  // namespace
