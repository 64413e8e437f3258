// Treasure robbing, warm caches: opening the rob tab with eight treasures
// (the compose page's scroller, the show and eight slots with their
// attribute texts) headless at 640x960, requests to a closed port.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "Common/SocketClient.h"
#include "features/arena/QD_LayerComposeScrollView.h"
#include "features/arena/QD_LayerComposeShow.h"
#include "features/arena/QD_TreasureRobTable.h"
#include "model/arena/QD_TreasureScrambleManager.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace {

// Times the creation of the rob tab against a compose table written to a temporary folder for the
// run. That folder goes ahead of the other search paths, the store is checked to hold eight
// entries, and each tab is then built inside the timed part but inspected and freed outside it.
// The paths have to be in place before the store is first asked for. The store and the folder are
// dropped at the end.
const int kDescribed = benchsupport::describe("time per opening of the rob tab with eight treasures (ms)");

/// A downloaded folder whose compose table names eight treasures of the
/// sample items; empty when it cannot be written.
std::string eightTreasures()
{
    char pattern[] = "/tmp/rob_bench_XXXXXX";
    if (!mkdtemp(pattern)) return "";
    const std::string root = pattern;
    std::error_code error;
    std::filesystem::create_directories(root + "/xml/item", error);
    if (error) return "";
    std::ofstream table(root + "/xml/item/compose.xml");
    table << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ComposeTable>\n";
    for (int id = 1; id <= 8; ++id) {
        // Four treasures serve twice, as the remainder runs from 0 to 3: id 6 gives 1, so treasure
        // 4102 with pieces 4206 to 4210, the same as id 2.
        const int treasure = 4101 + (id - 1) % 4;
        const int piece = 4201 + 5 * ((id - 1) % 4);
        table << "<Compose Composeid=\"" << id << "\" GenerateItemId=\"" << treasure << "\"";
        for (int m = 0; m < 5; ++m) table << " Material" << m + 1 << "=\"" << piece + m << "\"";
        table << "/>\n";
    }
    table << "</ComposeTable>\n";
    // A failed stream gives the empty string that the caller tests for; the file is closed on
    // return, before anything reads it.
    return table ? root : "";
}

void BM_OpenRobTab(benchmark::State& state)
{
    const std::string downloaded = eightTreasures();
    engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, downloaded.c_str());
    engine::CCFileUtils::purgeFileUtils();
    engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
    std::vector<std::string> paths = files->getSearchPaths();
    // Search paths are tried in order, so in front this table wins over one of the same name
    // further down.
    paths.insert(paths.begin(), downloaded + "/");
    files->setSearchPaths(paths);
    engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
    if (downloaded.empty() || !benchsupport::startHeadlessDirector()) {
        state.SkipWithError("no GL context or no table");
        return;
    }
    SocketClient::setScheduler(engine::CCDirector::sharedDirector()->getScheduler());
    SocketClient::getInstance()->setServerIP("127.0.0.1");
    SocketClient::getInstance()->setServerPort(1);
    SocketClient::getInstance()->canAutoConnect(0);
    if (QD_TreasureScrambleManager::getInstance()->getComposeMap().size() != 8) {
        state.SkipWithError("the eight treasures did not load");
        return;
    }
    int slots = 0;
    for (auto _ : state) {
        QD_TreasureRobTable* tab = QD_TreasureRobTable::create();
        if (!tab) {
            state.SkipWithError("the rob tab did not build");
            // Leaves the loop instead of returning, so the store and the folder are still cleaned
            // up below.
            break;
        }
        state.PauseTiming();
        engine::CCArray* pages = tab->getContainer()->getChildren();
        auto* scroller = pages ? dynamic_cast<QD_LayerComposeScrollView*>(pages->objectAtIndex(0)) : nullptr;
        // Reset on each pass, so the counter reports the last tab and not a sum over passes.
        slots = 0;
        for (int i = 0; scroller && i < QD_LayerComposeShow::kPlaces; ++i)
            slots += scroller->getShow()->getPlace(i)->getChildrenCount() == 1 ? 1 : 0;
        // No main loop runs here to empty the autorelease pool; without this pop the tabs would
        // pile up from pass to pass.
        engine::CCPoolManager::sharedPoolManager()->pop();
        state.ResumeTiming();
    }
    state.counters["slots"] = slots;
    // The benchmark library may call this function several times, each with a new folder, so no
    // store may carry over.
    QD_TreasureScrambleManager::destroyInstance();
    std::error_code error;
    std::filesystem::remove_all(downloaded, error);
}
BENCHMARK(BM_OpenRobTab)->Unit(benchmark::kMillisecond);

}  // namespace
