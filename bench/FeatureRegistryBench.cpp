// Feature registry costs: creating the registry with its 32 interfaces and
// reading a 200-row "xml/functions.xml"; refreshing 50 entrance windows after
// the role's level changes across their features' need level.

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionEntranceWnd.h"
#include "ui/nav/JN_FunctionManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/QD_RoleData.h"

namespace {
// Two benchmarks share the process-wide resource roots and the JN_FunctionConfigure and
// JN_FunctionManager singletons, so each sets its own roots before it uses either. The first
// writes a generated table to disk once, then builds and destroys both singletons in every
// iteration. The second keeps one registry over the sample resources, binds its windows to a
// single host node and flips the role's level between two values, so that only the refresh is
// timed. Both destroy the singletons at the end, so neither leaves its table behind for the other.
const int kDescribed = benchsupport::describe(
    "time per feature-registry creation with its table (ms) and per refresh of 50 entrance windows (us)");
}  // namespace

namespace {

// The shared file utilities are dropped after the roots change, so the next lookup starts from a
// new object instead of one set up for the earlier bundle.
void useRoots(const std::string& bundle)
{
    engine::CCFileUtilsLinux::setResourceRoots(bundle.c_str(), "/tmp");
    engine::CCFileUtils::purgeFileUtils();
}

/// A bundle folder holding only a 200-row "xml/functions.xml": 40 rows under
/// the root, then four pages of 40, and ten restrictions.
std::string twoHundredRowBundle()
{
    // The static runs the lambda once per process, so when the benchmark function is called again
    // it reuses the same folder. A failure is kept as well: the empty string then comes back on
    // each later call.
    static const std::string root = [] {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/function_bench_XXXXXX";
        const char* dir = mkdtemp(pattern);
        if (!dir) return std::string();
        const std::string bundle = dir;
        const std::string xmlDir = bundle + "/xml";
        if (mkdir(xmlDir.c_str(), 0700) != 0) return std::string();
        std::FILE* file = std::fopen((xmlDir + "/functions.xml").c_str(), "w");
        if (!file) return std::string();
        std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<functions resource=\"images/function/function.plist\">\n",
                   file);
        // Types run from 100 to 299 and levels repeat every 40 rows: row 45 becomes type 145 at
        // level 5.
        auto row = [file](int i) {
            const int type = 100 + i;
            std::fprintf(file,
                         "  <function type=\"%d\" level=\"%d\" name=\"功能%d\" enable=\"fn_%d_on.png\" "
                         "disable=\"fn_%d_off.png\" activateccbi=\"\" openlable=\"fn_%d_name_on.png\" "
                         "closelable=\"fn_%d_name_off.png\" des=\"功能%d的说明\"/>\n",
                         type, i % 40, type, type, type, type, type, type);
        };
        int i = 0;
        for (; i < 40; ++i) row(i);
        for (int page = 0; page < 4; ++page) {
            std::fprintf(file, "  <page name=\"p%d\">\n", page);
            // The bound is fixed when the loop starts while i carries on from the previous page,
            // so page 0 holds rows 40 to 79 and page 3 rows 160 to 199.
            for (int end = i + 40; i < end; ++i) row(i);
            std::fputs("  </page>\n", file);
        }
        std::fputs("  <restricts>\n", file);
        // These types belong to rows written above: r = 5 restricts type 205, which is row 105, at
        // level 25 and vip 1.
        for (int r = 0; r < 10; ++r)
            std::fprintf(file, "    <restrict type=\"%d\" level=\"%d\" vip=\"%d\"/>\n", 200 + r, 20 + r, r % 4);
        std::fputs("  </restricts>\n</functions>\n", file);
        // Closing flushes the buffered rows, so the whole table is on disk before the path is
        // handed out.
        std::fclose(file);
        return bundle;
    }();
    return root;
}

void CreateRegistryAndReadTwoHundredRows(benchmark::State& state)
{
    const std::string bundle = twoHundredRowBundle();
    if (bundle.empty()) {
        state.SkipWithError("cannot write the 200-row table");
        return;
    }
    useRoots(bundle);
    for (auto _ : state) {
        JN_FunctionManager::getInstance();
        JN_FunctionConfigure* config = JN_FunctionConfigure::getInstance();
        benchmark::DoNotOptimize(config->itemCount());
        // Both singletons go within the iteration, otherwise the next one would find them ready
        // and measure nothing but two lookups.
        JN_FunctionManager::destroyInstance();
        JN_FunctionConfigure::destroyInstance();
        // Draining the pool here keeps autoreleased objects from piling up over the iterations;
        // its cost is part of the figure.
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    state.counters["rows"] = 200;
}
BENCHMARK(CreateRegistryAndReadTwoHundredRows)->Unit(benchmark::kMillisecond);

void RefreshFiftyEntrancesAfterALevelUp(benchmark::State& state)
{
    useRoots(CLIENT_SAMPLE_RESOURCES);
    engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
    if (!benchsupport::startHeadlessDirector()) {
        state.SkipWithError("no GL context");
        return;
    }
    JN_FunctionConfigure::destroyInstance();  // the sample table, not the bench's
    JN_FunctionManager* registry = JN_FunctionManager::getInstance();
    QD_RoleData* role = QD_RoleData::getInstance();
    // Set before the windows are bound, so they start one level below the need level that the
    // first iteration reaches.
    role->setLevel(9);
    engine::CCNode* host = engine::CCNode::create();
    engine::CCDirector::sharedDirector()->getRunningScene()->addChild(host);
    // Features of the sample table, 109 opening at level 10 among them.
    const int types[] = {109, 112, 108, 105, 106, 102, 114, 103, 204, 110};
    std::vector<JN_FunctionEntranceWnd*> entrances;
    for (int i = 0; i < 50; ++i) {
        // Ten types over 50 windows give each type five windows on the same host.
        registry->bindEntry2Target(types[i % 10], host);
        // The new window is taken to be the host's last child, and the cast is unchecked. The
        // vector holds plain pointers, valid only while the host keeps its children.
        entrances.push_back(static_cast<JN_FunctionEntranceWnd*>(host->getChildren()->lastObject()));
    }
    // The host survives this drain because the running scene retains it.
    engine::CCPoolManager::sharedPoolManager()->pop();
    int level = 9;
    for (auto _ : state) {
        level = level == 9 ? 10 : 9;  // every iteration crosses a need level
        role->setLevel(level);
        // The windows are refreshed by direct calls and no frame is run, so drawing stays out of
        // the time.
        for (JN_FunctionEntranceWnd* entrance : entrances) entrance->onResetWnd();
    }
    // The host and its windows leave the scene before the registry they were bound through is
    // destroyed.
    host->removeFromParentAndCleanup(true);
    JN_FunctionManager::destroyInstance();
    JN_FunctionConfigure::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
    state.counters["entrances"] = 50;
}
BENCHMARK(RefreshFiftyEntrancesAfterALevelUp)->Unit(benchmark::kMicrosecond);

}  // namespace
