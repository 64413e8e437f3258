// The server list window with 200 servers and 2 recent servers: building it
// (layouts read, table made, the rows in view built), and a drag through its
// table at one screen height per frame (rows are built as they come into view).
// Reading the list text: a text of lines without commas, up to the size cap,
// takes time in proportion to its length.

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <cstdlib>
#include <string>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "cocoa/CCPoolManager.h"
#include "features/login/QD_SceneServerList.h"
#include "model/login/QD_ServerList.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace {
const int kDescribed = benchsupport::describe(
    "time per server-list window built and per drag frame through its 200 rows (ms)");
}  // namespace

namespace {

bool startWithServers()
{
    static const bool started = [] {
        // The recent-servers file goes to a folder of this run's own.
        char folder[] = "/tmp/server_list_bench.XXXXXX";
        if (!mkdtemp(folder)) return false;
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, folder);
        engine::CCFileUtils::purgeFileUtils();
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        if (!benchsupport::startHeadlessDirector()) return false;
        std::string text;
        for (int id = 1; id <= 200; ++id)
            text += std::to_string(1 + id % 3) + ",Server " + std::to_string(id) + "," + std::to_string(id) +
                    ",127.0.0.1,9000\n";
        Json::Value reply;
        reply["server_list"] = text;
        QD_ServerList* list = QD_ServerList::getInstance();
        if (!list->initList(reply)) return false;
        list->addRecentlyServerId(7);
        list->addRecentlyServerId(9);
        return list->getRecentCount() == 2;
    }();
    return started;
}

void BuildServerListWindow(benchmark::State& state)
{
    if (!startWithServers()) {
        state.SkipWithError("no GL context or no servers");
        return;
    }
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    for (auto _ : state) {
        QD_SceneServerList* window = QD_SceneServerList::create();
        scene->addChild(window);
        window->removeFromParentAndCleanup(true);
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
}
BENCHMARK(BuildServerListWindow)->Unit(benchmark::kMillisecond);

void DragThroughServerList(benchmark::State& state)
{
    if (!startWithServers()) {
        state.SkipWithError("no GL context or no servers");
        return;
    }
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    QD_SceneServerList* window = QD_SceneServerList::create();
    director->getRunningScene()->addChild(window);
    engine::extension::CCTableView* table = window->getTableView();
    const float lowest = table->minContainerOffset().y;
    float y = lowest;
    for (auto _ : state) {
        y += 960.0f;
        if (y > 0) y = lowest;
        table->setContentOffset(engine::CCPoint(0, y));
        director->mainLoop();
    }
    window->removeFromParentAndCleanup(true);
}
BENCHMARK(DragThroughServerList)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void ParseLinesWithoutCommas(benchmark::State& state)
{
    // Empty lines and lines of one word: none of them holds a server.
    std::string text;
    while (text.size() < static_cast<std::size_t>(state.range(0))) text += (text.size() % 3 == 0) ? "\n" : "word\n";
    for (auto _ : state) benchmark::DoNotOptimize(QD_ServerList::parseServerList(text));
    state.SetComplexityN(static_cast<int64_t>(text.size()));
}
BENCHMARK(ParseLinesWithoutCommas)
    ->RangeMultiplier(4)
    ->Range(16 << 10, QD_ServerList::kMaxServerListBytes - 8)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
