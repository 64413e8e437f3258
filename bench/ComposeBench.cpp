// Composition over the sample tables and layouts: reading a formula table of
// 1,000 formulas with a full random-cost table, one auto input on an empty
// random table with 500 owned generals (seven passes at most), and the
// formula list of 200 formula items built and first drawn.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "ReplyFrames.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_GerManager.h"
#include "model/compose/JN_ComposeMgr.h"
#include "features/compose/JN_LayerComposePlatform.h"
#include "features/compose/JN_LayerFormulaList.h"

namespace {
const int kDescribed = benchsupport::describe(
    "time per read of a 1,000-formula table with a full random-cost table, per auto input on an empty "
    "random table over 500 owned generals, and per formula list of 200 formula items built and drawn (ms)");
}  // namespace

namespace {

/// A writable folder of this program's own, whose "Res/xml/item" tables are
/// read before the sample ones.
const std::string& writable()
{
    static const std::string path = [] {
        char pattern[] = "/tmp/compose-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return path;
}

bool start()
{
    static const bool started = [] {
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, writable());
        engine::CCFileUtils::purgeFileUtils();
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        return benchsupport::startHeadlessDirector() != nullptr;
    }();
    return started;
}

engine::CCScene* scene() { return engine::CCDirector::sharedDirector()->getRunningScene(); }

void FormulaTablesRead(benchmark::State& state)
{
    if (!start()) return state.SkipWithError("no GL context");
    const std::string folder = writable() + "/Res/xml/item";
    std::system(("mkdir -p " + folder).c_str());
    {
        std::ofstream formulas(folder + "/combine.xml");
        formulas << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Composes>\n";
        for (int id = 3001; id <= 4000; ++id)
            formulas << "<compose id=\"" << id << "\" type=\"" << (id % 2 + 1) << "\" coin=\"" << id * 10
                     << "\" material=\"10,11,12,10,11\" target=\"20\"/>\n";
        formulas << "</Composes>\n";
        std::ofstream costs(folder + "/RandomCombine.xml");
        costs << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RandomCombine>\n<Monster>";
        for (int star = 1; star <= 7; ++star) costs << "<Combine star=\"" << star << "\" cost=\"" << star * 1000 << "\"/>";
        costs << "</Monster>\n<Item>";
        for (int star = 1; star <= 7; ++star) costs << "<Combine star=\"" << star << "\" cost=\"" << star * 900 << "\"/>";
        costs << "</Item>\n</RandomCombine>\n";
    }
    for (auto _ : state) {
        JN_ComposeMgr::destroyInstance();
        benchmark::DoNotOptimize(JN_ComposeMgr::getInstance()->getComposeTemplateByID(4000));
    }
    // The tables stay: the file lookup keeps where it found them, and the
    // formula list below reads its formulas (ids 3001 to 4000) from them.
    JN_ComposeMgr::destroyInstance();
}
BENCHMARK(FormulaTablesRead)->Unit(benchmark::kMillisecond);

void AutoInputOn500Generals(benchmark::State& state)
{
    if (!start()) return state.SkipWithError("no GL context");
    // Four of each of the lower stars, the rest of star 4: the search walks
    // stars 1 to 3 before it fills.
    const uint16_t kinds[] = {51, 52, 12};
    benchframes::Writer generals;
    generals.u16(500);
    for (int i = 0; i < 500; ++i)
        generals.u64(static_cast<uint64_t>(i + 1))
            .u16(i < 12 ? kinds[i / 4] : (i % 2 ? 10 : 11))
            .u16(static_cast<uint16_t>(i % 10))
            .u16(static_cast<uint16_t>(1 + i % 40))
            .u32(100)
            .u32(1000)
            .u64(0)
            .u64(0);
    benchframes::deliver(QD_GerManager::getInstance(), benchframes::frame(10402, generals));
    JN_LayerComposePlatform* table = JN_LayerComposePlatform::create(0, 1);
    if (!table) return state.SkipWithError("the table could not be built");
    scene()->addChild(table);
    for (auto _ : state) {
        table->onAutoInputClicked(nullptr);
        state.PauseTiming();
        if (table->getInputedCount() != 5) return state.SkipWithError("the table was not filled");
        table->cleanAll();
        state.ResumeTiming();
    }
    scene()->removeAllChildrenWithCleanup(true);
    engine::CCPoolManager::sharedPoolManager()->pop();
    JN_ComposeMgr::destroyInstance();
}
BENCHMARK(AutoInputOn500Generals)->Unit(benchmark::kMillisecond);

void FormulaListOf200(benchmark::State& state)
{
    if (!start()) return state.SkipWithError("no GL context");
    benchframes::Writer formulas;
    formulas.u16(200);
    for (int i = 0; i < 200; ++i)
        formulas.u64(static_cast<uint64_t>(10000 + i)).u16(i % 2 ? 3701 : 3702).u8(0).u8(0).u16(1).u32(0).u16(0);
    benchframes::deliver(ItemManager::getInstance(), benchframes::frame(10602, formulas));
    for (auto _ : state) {
        JN_LayerFormulaList* list = JN_LayerFormulaList::create(engine::CCSize(580, 134));
        if (!list) return state.SkipWithError("the list could not be built");
        scene()->addChild(list);
        engine::CCDirector::sharedDirector()->mainLoop();
        list->removeFromParentAndCleanup(true);
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    JN_ComposeMgr::destroyInstance();
}
BENCHMARK(FormulaListOf200)->Unit(benchmark::kMillisecond);

}  // namespace
