// Treasure-house costs: a 13010 of ten turns, each of sixteen hit cards and
// sixteen new cards, decoded into the store and its turns taken; a 13010 of
// ten turns of three hit cards played through by the panel on fixed 1/60 s
// frames with one frame in 30 drawn (how much faster than its simulated
// time, and the allocations of the highlight steps); and the panel built
// with its 16 cells and 16 highlight nodes, warm caches.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "ReplyFrames.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "Common/SocketClient.h"
#include "model/treasurehouse/QD_KingTreasuresEventManager.h"
#include "features/activities/QD_LayerEventKingTreasure.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"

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
    "time per decode of a ten-exploration reply of ten 16-card turns into the store, turns taken (microseconds); "
    "time per play-through of ten three-card turns at 1/60 s frames, one in 30 drawn (ms), with its simulated "
    "seconds, the speed-up over them and the allocations of the highlight steps; time per build of the panel (ms)");
}  // namespace

namespace {

void writeCards(SerBuffer* data, uint16_t count, uint32_t value)
{
    data->WriteUINT16(count);
    for (uint16_t p = 1; p <= count; ++p) {
        data->WriteUINT8(static_cast<uint8_t>(p));
        data->WriteUINT8(1);
        data->WriteUINT8(4);
        data->WriteUINT8(0);
        data->WriteUINT32(value + p);
    }
}

/// 13010 with `turns` turns of 16 hit cards and 16 new cards.
SocketResponse* tenExplorations(uint16_t turns)
{
    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* data = response->getData();
    data->WriteUINT16(0);
    data->WriteUINT8(0);
    data->WriteUINT16(13010);
    data->WriteUINT8(1);
    data->WriteUINT8(0);
    data->WriteUINT8(2);
    data->WriteUINT16(turns);
    for (uint16_t t = 0; t < turns; ++t) {
        writeCards(data, 16, t * 100u);
        writeCards(data, 16, t * 100u + 50u);
    }
    return response;
}

void TenTurnsOfSixteenCardsDecoded(benchmark::State& state)
{
    SocketResponse* reply = tenExplorations(10);
    QD_KingTreasuresEventManager* store = QD_KingTreasuresEventManager::getInstance();
    std::vector<p_treaHouse_card> hit;
    hit.reserve(160);
    for (auto _ : state) {
        engine::CCPoolManager::sharedPoolManager()->push();
        store->onServerMsgRecv(nullptr, reply);
        hit.clear();
        while (store->getFrontOneTimeExplore(hit)) {
        }
        benchmark::DoNotOptimize(hit.size());
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    QD_KingTreasuresEventManager::destroyInstance();
    reply->release();
}
BENCHMARK(TenTurnsOfSixteenCardsDecoded)->Unit(benchmark::kMicrosecond);

/// The frame clock: moved on only for the frames the director draws.
double g_clock = 1000.0;
void readClock(engine::cc_timeval* now, void*)
{
    now->tv_sec = static_cast<int32_t>(g_clock);
    now->tv_usec = static_cast<int32_t>((g_clock - static_cast<double>(now->tv_sec)) * 1e6);
}

void writeCard(benchframes::Writer& w, uint8_t position, uint32_t coins)
{
    w.u8(position).u8(1).u8(4).u8(0).u32(coins);
}

/// The sample resources, the director on a headless surface with the frame
/// clock, the socket client aimed at a closed port, and the store open with
/// a board of sixteen coin prizes. False without a GL context.
bool openHouse()
{
    static const bool ready = [] {
        benchframes::useSampleResources();
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        if (!benchsupport::startHeadlessDirector(&readClock, nullptr)) return false;
        SocketClient::setScheduler(engine::CCDirector::sharedDirector()->getScheduler());
        SocketClient::getInstance()->setServerIP("127.0.0.1");
        SocketClient::getInstance()->setServerPort(1);
        SocketClient::getInstance()->canAutoConnect(0);
        return true;
    }();
    if (!ready) return false;
    const uint32_t now = SocketClient::getInstance()->getServerTime();
    benchframes::Writer state;
    state.u8(1).u8(0).u8(0).u16(0).u32(now + 7200).u16(16);
    for (uint8_t p = 1; p <= 16; ++p) writeCard(state, p, 100u * p);
    state.u16(20).u16(1000).u32(now + 3600);
    benchframes::deliver(QD_KingTreasuresEventManager::getInstance(), benchframes::frame(13003, state));
    return true;
}

/// 13010 of ten turns, each hitting three cells and dealing three new cards.
std::vector<uint8_t> tenThreeCardTurns()
{
    benchframes::Writer w;
    w.u8(1).u8(0).u8(0).u16(10);
    for (uint8_t t = 0; t < 10; ++t)
        for (int part = 0; part < 2; ++part) {
            w.u16(3);
            for (uint8_t k = 0; k < 3; ++k)
                writeCard(w, static_cast<uint8_t>((t * 5 + k * 6) % 16 + 1), 10u * t + k + part);
        }
    return benchframes::frame(13010, w);
}

void TenThreeCardTurnsPlayedThrough(benchmark::State& state)
{
    if (!openHouse()) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    engine::CCScheduler* scheduler = director->getScheduler();
    engine::CCPoolManager* pool = engine::CCPoolManager::sharedPoolManager();
    QD_LayerEventKingTreasure* panel = QD_LayerEventKingTreasure::create();
    if (!panel) {
        state.SkipWithError("the panel did not build");
        return;
    }
    engine::CCScene* scene = director->getRunningScene();
    scene->addChild(panel);
    // The once-a-second countdown is not a highlight step.
    panel->unschedule(static_cast<engine::ScheduleSelector>(&QD_LayerEventKingTreasure::updateEndTime));
    g_clock += 1.0 / 60;
    director->mainLoop();
    const std::vector<uint8_t> reply = tenThreeCardTurns();
    constexpr float kFrame = 1.0f / 60;
    long frames = 0, stepFrames = 0;
    unsigned long stepAllocations = 0;
    double simulated = 0, played = 0;
    for (auto _ : state) {
        const auto begun = std::chrono::steady_clock::now();
        // The store reads the reply first, then the panel, as the socket
        // client hands it over.
        benchframes::deliver(QD_KingTreasuresEventManager::getInstance(), reply);
        benchframes::deliver(panel, reply);
        long frame = 0;
        for (; panel->isAnimating() && frame < 60 * 600; ++frame) {
            if (frame % 30 == 29) {
                g_clock += kFrame;
                director->mainLoop();
                continue;
            }
            // A frame not drawn: the scheduler alone, and the frame's
            // autoreleased objects let go as the director does.
            const uint32_t stepsBefore = panel->getStepsDone();
            const unsigned long before = g_allocations;
            scheduler->update(kFrame);
            const unsigned long made = g_allocations - before;
            pool->pop();
            if (panel->getStepsDone() > stepsBefore) {
                ++stepFrames;
                stepAllocations += made;
            }
        }
        played += std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        frames += frame;
        simulated += frame * static_cast<double>(kFrame);
        state.PauseTiming();
        // The reward lists of the turns go; the panel stays.
        while (scene->getChildrenCount() > 1) {
            engine::CCNode* last = static_cast<engine::CCNode*>(scene->getChildren()->lastObject());
            if (last == panel) break;
            last->removeFromParentAndCleanup(true);
        }
        pool->pop();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["simulated_s"] = simulated / runs;
    state.counters["speedup"] = played > 0 ? simulated / played : 0;
    state.counters["step_frames"] = static_cast<double>(stepFrames) / runs;
    state.counters["step_allocations"] = static_cast<double>(stepAllocations);
    state.counters["frames"] = static_cast<double>(frames) / runs;
    panel->removeFromParentAndCleanup(true);
    pool->pop();
}
BENCHMARK(TenThreeCardTurnsPlayedThrough)->Unit(benchmark::kMillisecond);

void PanelBuiltWithItsCells(benchmark::State& state)
{
    if (!openHouse()) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::CCPoolManager* pool = engine::CCPoolManager::sharedPoolManager();
    // Warm caches: the layouts, tables and textures read once.
    if (QD_LayerEventKingTreasure* warm = QD_LayerEventKingTreasure::create()) (void)warm;
    pool->pop();
    int cells = 0, highlights = 0;
    for (auto _ : state) {
        QD_LayerEventKingTreasure* panel = QD_LayerEventKingTreasure::create();
        state.PauseTiming();
        cells = highlights = 0;
        for (int k = 0; panel && k < QD_LayerEventKingTreasure::kCells; ++k) {
            cells += panel->getCell(k) != nullptr;
            highlights += panel->getHighlight(k) != nullptr;
        }
        pool->pop();
        state.ResumeTiming();
    }
    state.counters["cells"] = cells;
    state.counters["highlights"] = highlights;
}
BENCHMARK(PanelBuiltWithItsCells)->Unit(benchmark::kMillisecond);

}  // namespace
