// The World King battlefield, warm caches, headless 640x960: a frame of the
// ladder page with six cells counting their protection down (the median
// frame, and the allocations of the six cells' ticks while the shown second
// holds), and building the own-record page's 20 lines, each a sentence from
// the record templates in a rich box (requests to a closed port).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "model/base/QD_Message.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/QD_RoleData.h"
#include "features/worldking/JN_LayerWorldKingMain.h"
#include "features/worldking/JN_NodeWorldKingFighter.h"
#include "features/worldking/JN_NodeWorldKingRecord.h"
#include "features/worldking/JN_WorldKingInterface.h"
#include "model/worldking/JN_WorldKingRecordData.h"
#include "model/worldking/JN_WorldKingSelfRecord.h"

namespace {
unsigned long g_allocations = 0;
}  // namespace

// Counts every allocation of the program, so a benchmark can report the ones
// its loop makes. Kept out of line, so the compiler does not pair a call's
// malloc with another call's free.
__attribute__((noinline)) void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

const int kDescribed = benchsupport::describe(
    "time per frame of the ladder page with six counting cells (ms, median), the allocations of the cells' ticks "
    "while the shown second holds, and time per build of the own-record page's 20 lines (ms)");

/// The frame clock: 1/60 s a frame.
double g_clock = 1000.0;
void readClock(engine::cc_timeval* now, void*)
{
    now->tv_sec = static_cast<int32_t>(g_clock);
    now->tv_usec = static_cast<int32_t>((g_clock - static_cast<double>(now->tv_sec)) * 1e6);
}

SerBuffer& str(SerBuffer& b, const std::string& text)
{
    b.Write(text.data(), static_cast<uint32_t>(text.size()));
    return b;
}

/// `body` as the socket dispatcher hands reply `id` over.
SocketResponse* reply(uint16_t id, const SerBuffer& body)
{
    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* data = response->getData();
    data->WriteUINT16(static_cast<uint16_t>(body.m_vecData.size() + 3));
    data->WriteUINT8(0);
    data->WriteUINT16(id);
    data->m_vecData.insert(data->m_vecData.end(), body.m_vecData.begin(), body.m_vecData.end());
    return response;
}

/// The battlefield info (13602): six fighters, every one protected for an hour.
SerBuffer ladderInfo(uint32_t now)
{
    SerBuffer b;
    b.WriteUINT8(1);
    b.WriteUINT32(now + 7200);
    b.WriteUINT8(2);
    b.WriteUINT8(1);
    b.WriteUINT8(5);
    b.WriteUINT16(6);
    for (int i = 0; i < 6; ++i) {
        b.WriteUINT32(600u + static_cast<uint32_t>(i));
        b.WriteUINT64(90000u + static_cast<uint64_t>(i));
        b.WriteUINT8(1);
        b.WriteUINT8(2);
        b.WriteUINT32(10);
        b.WriteUINT16(50);
        str(b, "斗士" + std::to_string(i));
        b.WriteUINT32(static_cast<uint32_t>(i + 1));
        b.WriteUINT16(3);
        b.WriteUINT8(static_cast<uint8_t>(100 - 15 * i));
        b.WriteUINT32(now + 3600);
    }
    b.WriteUINT32(0);
    b.WriteUINT16(20);
    b.WriteUINT8(10);
    b.WriteUINT8(8);
    return b;
}

/// The own records (13624): `rows` fights of every kind.
SerBuffer ownRecords(uint32_t now, int rows)
{
    SerBuffer b;
    b.WriteUINT16(static_cast<uint16_t>(rows));
    for (int i = 0; i < rows; ++i) {
        b.WriteUINT8(static_cast<uint8_t>(i % 2));
        b.WriteUINT8(static_cast<uint8_t>((i / 2) % 2));
        str(b, "对手" + std::to_string(i));
        b.WriteUINT16(static_cast<uint16_t>(i + 1));
        b.WriteUINT64(1000u + static_cast<uint64_t>(i));
        b.WriteUINT32(now - static_cast<uint32_t>(i) * 50000u);
    }
    return b;
}

/// The sample resources, the director on a headless surface, the socket
/// client aimed at a closed port and the World King interface with its
/// ladder and own records. Null without a GL context.
JN_WorldKingInterface* battlefield()
{
    static JN_WorldKingInterface* king = []() -> JN_WorldKingInterface* {
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        if (!benchsupport::startHeadlessDirector(&readClock, nullptr)) return nullptr;
        SocketClient::setScheduler(engine::CCDirector::sharedDirector()->getScheduler());
        SocketClient::getInstance()->setServerIP("127.0.0.1");
        SocketClient::getInstance()->setServerPort(1);
        SocketClient::getInstance()->canAutoConnect(0);
        QD_RoleData::getInstance()->setUID(1);
        auto* interface = new JN_WorldKingInterface();
        const uint32_t now = SocketClient::getInstance()->getServerTime();
        interface->setDirection(kWorldKingRefresh);
        SocketResponse* info = reply(13602, ladderInfo(now));
        interface->onServerMsgRecv(nullptr, info);
        info->release();
        SocketResponse* records = reply(13624, ownRecords(now, 20));
        interface->onServerMsgRecv(nullptr, records);
        records->release();
        engine::CCPoolManager::sharedPoolManager()->pop();
        return interface;
    }();
    return king;
}

double median(const std::vector<double>& values)
{
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
}

void BM_LadderPageFrame(benchmark::State& state)
{
    JN_WorldKingInterface* king = battlefield();
    if (!king) {
        state.SkipWithError("no GL context");
        return;
    }
    auto* window = dynamic_cast<JN_LayerWorldKingMain*>(king->createFunctionDialog());
    if (!window) {
        state.SkipWithError("the battlefield did not build");
        return;
    }
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->getRunningScene()->addChild(window);
    SocketResponse* info = reply(13602, ladderInfo(SocketClient::getInstance()->getServerTime()));
    window->onServerMsgRecv(nullptr, info);
    info->release();
    QD_Message::sharedQD_Message()->removeALLMessage();
    for (int i = 0; i < 30; ++i) {
        g_clock += 1.0 / 60;
        director->mainLoop();
    }
    int counting = 0;
    for (int i = 0; i < JN_LayerWorldKingMain::kCells; ++i)
        counting += window->getCell(i) && window->getCell(i)->isVisible();
    for (auto _ : state) {
        g_clock += 1.0 / 60;
        director->mainLoop();
    }
    // The six ticks of one frame, a hundred times over, within one second.
    const unsigned long before = g_allocations;
    for (int frame = 0; frame < 100; ++frame)
        for (int i = 0; i < JN_LayerWorldKingMain::kCells; ++i)
            if (JN_NodeWorldKingFighter* cell = window->getCell(i)) cell->tick(1.0f / 60);
    state.counters["cells"] = counting;
    state.counters["tick_allocations"] = static_cast<double>(g_allocations - before);
    window->removeFromParentAndCleanup(true);
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_LadderPageFrame)->Unit(benchmark::kMillisecond)->ComputeStatistics("median", median);

void BM_BuildOwnRecordLines(benchmark::State& state)
{
    JN_WorldKingInterface* king = battlefield();
    if (!king) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::CCArray* rows = king->getSelfRecord()->getRecords();
    if (!rows || rows->count() != 20) {
        state.SkipWithError("the records did not decode");
        return;
    }
    // Warm: the layout, the templates and the glyphs are cached by a first build.
    JN_NodeWorldKingRecord::create(dynamic_cast<JN_WorldKingRecordData*>(rows->objectAtIndex(0)));
    engine::CCPoolManager::sharedPoolManager()->pop();
    size_t built = 0;
    for (auto _ : state) {
        for (unsigned int i = 0; i < rows->count(); ++i) {
            auto* line = JN_NodeWorldKingRecord::create(dynamic_cast<JN_WorldKingRecordData*>(rows->objectAtIndex(i)));
            built += line && !line->getText().empty();
        }
        state.PauseTiming();
        engine::CCPoolManager::sharedPoolManager()->pop();
        state.ResumeTiming();
    }
    state.counters["sentences"] = static_cast<double>(built) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BuildOwnRecordLines)->Unit(benchmark::kMillisecond);

}  // namespace
