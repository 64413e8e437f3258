// The king tournament, warm caches, headless at 640x960, requests to a closed
// port: a live fight pushed and the king page's refresh after it (the live
// table reloaded with its visible rows and the offset rule), over runs of 500
// pushes; reading a report list of 64 fights; and the report window's visible
// rows built for that list.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "model/arena/QD_KingDataManager.h"
#include "features/arena/QD_LayerKing.h"
#include "features/arena/QD_LayerKingReport.h"
#include "model/arena/detail/KingLists.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace {

// Builds message bodies in memory and passes them straight to the code that parses them, so no
// server takes part. The live case pushes into the king manager and refreshes a page built on it;
// the two report cases share one body, one timing the parse and the other the rows made from the
// parsed list. Bodies are reused, which means their read position must be rewound before every
// read. The cases with a window call startStage first and destroy the manager last, once the
// window has gone.
const int kDescribed = benchsupport::describe(
        "time per live push with the page's refresh; per report list of 64 fights read; per report window "
        "rows built (ms)");

constexpr int kRun = 500;

// Byte count in 16 bits followed by the bytes, the string form used in both kinds of body.
void text(SerBuffer& out, const std::string& s)
{
    out.WriteUINT16(static_cast<uint16_t>(s.size()));
    for (char c : s) out.WriteUINT8(static_cast<uint8_t>(c));
}

/// 12130 bodies of a bracket's fights, stage by stage down to the final.
std::vector<SerBuffer> pushes()
{
    std::vector<SerBuffer> bodies(kRun);
    for (int i = 0; i < kRun; ++i) {
        SerBuffer& body = bodies[i];
        text(body, "Fighter" + std::to_string(i));
        text(body, "Rival" + std::to_string(i));
        // The stage falls as i rises: i = 0 gives 2 + 500 / 64 = 9, i = 436 gives 3, and from i =
        // 437 the division yields 0 and the stage is 2. The last push is 0x81, stage 1 with the
        // top bit set.
        body.WriteUINT8(static_cast<uint8_t>(i < kRun - 1 ? 2 + (kRun - i) / 64 : 0x81));
        body.WriteUINT64(1000u + i);
    }
    return bodies;
}

/// A 12151 body of 64 fights from the final upwards.
SerBuffer reports()
{
    SerBuffer body;
    body.WriteUINT16(64);
    for (int i = 0; i < 64; ++i) {
        text(body, "Fighter" + std::to_string(i));
        text(body, "Rival" + std::to_string(i));
        // Finds the smallest stage with 2^stage above i + 1, so each stage holds twice as many
        // fights as the one before: i = 0 is stage 1, i = 1 and 2 are stage 2, i = 3 to 6 stage 3.
        // The list stops at i = 63, the only fight of stage 7.
        int stage = 1;
        while ((1 << stage) <= i + 1) ++stage;
        // The stage sits in the low bits and the top bit is set on odd rows, so both values of the
        // flag occur.
        body.WriteUINT8(static_cast<uint8_t>(stage | (i % 2 ? 0x80 : 0)));
        body.WriteUINT64(5000u + i);
    }
    return body;
}

bool startStage()
{
    engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
    engine::CCFileUtils::purgeFileUtils();
    engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
    if (!benchsupport::startHeadlessDirector()) return false;
    // The scheduler is the director's, so this has to follow a successful start.
    SocketClient::setScheduler(engine::CCDirector::sharedDirector()->getScheduler());
    SocketClient::getInstance()->setServerIP("127.0.0.1");
    SocketClient::getInstance()->setServerPort(1);
    SocketClient::getInstance()->canAutoConnect(0);
    return true;
}

void BM_LivePushAndRefresh(benchmark::State& state)
{
    if (!startStage()) {
        state.SkipWithError("no GL context");
        return;
    }
    QD_KingDataManager* king = QD_KingDataManager::getInstance();
    // Set before the page is created, so that the page is built in the fighting state.
    king->setState(QD_KingDataManager::kFighting);
    QD_LayerKing* page = QD_LayerKing::create();
    if (!page || !page->getLiveTable()) {
        state.SkipWithError("the king page did not build");
        return;
    }
    // Each iteration pops the pool, which would otherwise destroy the page after the first one.
    page->retain();
    std::vector<SerBuffer> bodies = pushes();
    int next = 0;
    for (auto _ : state) {
        // After 500 pushes the list is emptied and the page refreshed with the clock stopped, so
        // the list never grows beyond one run and the reset is not measured.
        if (next == kRun) {
            state.PauseTiming();
            king->getFightList()->removeAllObjects();
            page->onResetWnd();
            engine::CCPoolManager::sharedPoolManager()->pop();
            next = 0;
            state.ResumeTiming();
        }
        SerBuffer& body = bodies[next++];
        // Rewinds the body; from the second run on it has already been read to its end.
        body.m_nReadPos = 0;
        king->sc_king_new_fight(&body);
        page->onResetWnd();
        // The frame's end: the rows replaced go.
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    state.counters["rows"] = page->getLiveRowCount();
    // The page goes before the manager it was working with is destroyed; the pop drops what is
    // still autoreleased.
    page->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
    QD_KingDataManager::destroyInstance();
}
BENCHMARK(BM_LivePushAndRefresh)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReadReportList(benchmark::State& state)
{
    SerBuffer body = reports();
    unsigned int rows = 0;
    for (auto _ : state) {
        body.m_nReadPos = 0;
        engine::CCArray* list = engine::CCArray::create();
        kinglists::readHistory(&body, list);
        // Counted before the pop, which frees the list and its entries.
        rows = list->count();
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ReadReportList)->Unit(benchmark::kMillisecond);

void BM_ReportWindowRows(benchmark::State& state)
{
    if (!startStage()) {
        state.SkipWithError("no GL context");
        return;
    }
    QD_LayerKingReport* window = QD_LayerKingReport::create();
    if (!window) {
        state.SkipWithError("the report window did not build");
        return;
    }
    window->retain();
    SerBuffer body = reports();
    // Created with new, not autoreleased, because the list must survive the pop in every
    // iteration.
    auto* list = new engine::CCArray();
    list->init();
    kinglists::readHistory(&body, list);
    for (auto _ : state) {
        // The same parsed list is given each time, so only the window's work is timed, not the
        // parsing.
        window->reSetData(list, 2, 1, 0);
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    state.counters["rows"] = window->getRowCount();
    list->release();
    window->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
    QD_KingDataManager::destroyInstance();
}
BENCHMARK(BM_ReportWindowRows)->Unit(benchmark::kMillisecond);

}  // namespace
