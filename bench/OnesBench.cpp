// The cross-server championship, warm caches, headless at 640x960, requests
// to a closed port: a state reply of 15 fights and two lists of 8 names read
// by the store, followed by the finals window's refresh (bracket, heads and
// lines); and a preliminary page of 64 fights under 7 round headers put into
// the report window, with its visible rows built.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "features/championship/QD_LayerOnesFight.h"
#include "features/championship/QD_LayerOnesReport.h"
#include "model/championship/QD_OnesData.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace {

const int kDescribed = benchsupport::describe(
        "time per state reply of 15 fights and 16 names read with the finals window's refresh; per report "
        "window showing a page of 64 fights with its visible rows (ms)");

// Writes a 16-bit byte count and then the bytes, with no terminator. The count is cut to 16 bits
// while the loop writes the whole string, so names must stay under 65,536 bytes.
void text(SerBuffer& out, const std::string& s)
{
    out.WriteUINT16(static_cast<uint16_t>(s.size()));
    for (char c : s) out.WriteUINT8(static_cast<uint8_t>(c));
}

/// One fight of a best-of-three won 2:1 by the first player.
void fight(SerBuffer& out, uint32_t a, uint32_t b, uint8_t round)
{
    // The fields carry no tags, so their order and widths are the format: a write added, dropped
    // or resized here shifts what is read after it, in this fight and the following ones.
    text(out, "Fighter" + std::to_string(a));
    text(out, "Rival" + std::to_string(b));
    out.WriteUINT16(3);
    // The product is computed in 32 bits before it is widened: a = 101 gives 10100000 to 10100002,
    // and it would wrap from a = 42950. The ids used here stop at 1063.
    for (int g = 0; g < 3; ++g) out.WriteUINT64(100000u * a + g);
    out.WriteUINT32(a);
    out.WriteUINT32(b);
    out.WriteUINT64(90000);
    out.WriteUINT64(80000);
    out.WriteUINT8(round);
    out.WriteUINT8(1);
    out.WriteUINT8(0);
    out.WriteUINT8(1);
    out.WriteUINT8(1);
    out.WriteUINT16(7);
    out.WriteUINT16(8);
    out.WriteUINT16(3);
    out.WriteUINT8(1);
    out.WriteUINT8(1);
    out.WriteUINT8(1);
}

/// A 12921 body of status 13: eight place fights, four quarter-finals, two
/// semi-finals and the final, and eight names in each list.
SerBuffer state()
{
    SerBuffer body;
    body.WriteUINT8(13);
    body.WriteUINT32(0);
    body.WriteUINT16(4);
    body.WriteUINT8(1);
    // Must equal the number of fight() calls below: 8 + 4 + 2 + 1 = 15.
    body.WriteUINT16(15);
    for (uint32_t k = 1; k <= 8; ++k) fight(body, 100 + k, 200 + k, 4);
    // Pairs 101-102, 103-104, 105-106 and 107-108. The first player wins, so 101, 103, 105 and 107
    // go on to the two calls for round 2, and 101 and 105 to the last one.
    for (uint32_t k = 0; k < 4; ++k) fight(body, 101 + 2 * k, 102 + 2 * k, 3);
    fight(body, 101, 103, 2);
    fight(body, 105, 107, 2);
    fight(body, 101, 105, 1);
    text(body, "Fighter101");
    body.WriteUINT32(500);
    body.WriteUINT32(7);
    body.WriteUINT8(0);
    body.WriteUINT8(1);
    body.WriteUINT8(1);
    for (int list = 0; list < 2; ++list) {
        body.WriteUINT16(8);
        for (int i = 0; i < 8; ++i) text(body, "Entrant" + std::to_string(list * 8 + i));
    }
    return body;
}

/// A 12904 page of 64 preliminary fights over rounds 7 down to 1.
SerBuffer page()
{
    SerBuffer body;
    body.WriteUINT8(0);
    body.WriteUINT16(64);
    // Integer division keeps equal rounds together: i = 0 to 9 gives 7, i = 10 gives 6 (70 / 64 =
    // 1) and i = 63 gives 1 (441 / 64 = 6). Round 7 gets ten fights, the others nine.
    for (int i = 0; i < 64; ++i) fight(body, 1000 + i, 2000 + i, static_cast<uint8_t>(7 - i * 7 / 64));
    return body;
}

bool startStage()
{
    engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
    engine::CCFileUtils::purgeFileUtils();
    engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
    if (!benchsupport::startHeadlessDirector()) return false;
    // Has to follow the director's start, since the scheduler is taken from the director.
    SocketClient::setScheduler(engine::CCDirector::sharedDirector()->getScheduler());
    SocketClient::getInstance()->setServerIP("127.0.0.1");
    SocketClient::getInstance()->setServerPort(1);
    SocketClient::getInstance()->canAutoConnect(0);
    return true;
}

void BM_StateAndFinalsRefresh(benchmark::State& st)
{
    if (!startStage()) {
        st.SkipWithError("no GL context");
        return;
    }
    QD_OnesData* ones = QD_OnesData::getInstance();
    QD_LayerOnesFight* window = QD_LayerOnesFight::create();
    if (!window) {
        st.SkipWithError("the finals window did not build");
        return;
    }
    // The loop pops the autorelease pool, which would free the window if this function held no
    // reference of its own.
    window->retain();
    SerBuffer body = state();
    for (auto _ : st) {
        // The same buffer is read in every iteration, so it is rewound first; otherwise the second
        // read would start at the end of the data.
        body.m_nReadPos = 0;
        ones->sc_cross_info(&body);
        window->onResetWnd();
        // No director frame runs in this loop to empty the pool, so objects autoreleased by the
        // refresh are freed here, and their release is part of the measured time.
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    st.counters["records"] = ones->getArray()->count();
    int heads = 0;
    // Places are numbered from 1 to kPlaces inclusive; a null place adds nothing to the count.
    for (int place = 1; place <= QD_LayerOnesFight::kPlaces; ++place)
        heads += window->getPlace(place) ? static_cast<int>(window->getPlace(place)->getChildrenCount()) : 0;
    st.counters["heads"] = heads;
    window->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
    QD_OnesData::destroyInstance();
}
BENCHMARK(BM_StateAndFinalsRefresh)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReportWindowPage(benchmark::State& st)
{
    if (!startStage()) {
        st.SkipWithError("no GL context");
        return;
    }
    QD_OnesData::getInstance();
    QD_LayerOnesReport* window = QD_LayerOnesReport::create(0);
    if (!window) {
        st.SkipWithError("the report window did not build");
        return;
    }
    window->retain();
    SerBuffer body = page();
    // Skips the page's own header, one byte and the 16-bit fight count, to stand at the first
    // fight. It must change along with the start of page().
    body.m_nReadPos = 3;
    auto* records = new engine::CCArray();
    records->init();
    // The records are decoded once, before timing. A create() call goes on reading where the last
    // one stopped, so the 64 calls must run in page order.
    for (int i = 0; i < 64; ++i) QD_OnesRec::addDescribe(records, QD_OnesRec::create(&body));
    for (auto _ : st) {
        window->setPos(0);
        window->onResetData(records);
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    st.counters["rows"] = records->count();
    // Gives back the reference that came with new; the window's own is dropped next, before the
    // data singleton is destroyed.
    records->release();
    window->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
    QD_OnesData::destroyInstance();
}
BENCHMARK(BM_ReportWindowPage)->Unit(benchmark::kMillisecond);

}  // namespace
