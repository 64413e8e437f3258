// The perfect race, warm caches, headless 640x960: a 13413 with fifteen
// positions decoded by the interface and followed by the fresh main window
// it builds while a race window lives (eight heads and the champion), the
// main window's refresh alone, a history page of 20 matches answered into a
// list of 100 entries with the reload that keeps the view, and a pushed
// match into the group's live feed at its cap with its refresh (requests to
// a closed port).

#include <benchmark/benchmark.h>

#include <string>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "features/race/JN_LayerGroupHistoryRecord.h"
#include "features/race/JN_LayerGroupRecordLive.h"
#include "features/race/JN_LayerPerfectRaceMain.h"
#include "features/race/JN_PerfectRaceInterface.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/QD_RoleData.h"

namespace {

// Drives the race windows by calling their handlers with hand-built messages. race() sets up
// resources, director, socket client and one JN_PerfectRaceInterface on first use, and all four
// benchmarks share that interface. infoReply builds a whole frame for the interface's own handler,
// while writeMatch builds bare match records that go directly to the history and feed windows. No
// main loop runs in the timed parts, so each pass pops the autorelease pool itself, and a window
// that must outlive a pass is retained.
const int kDescribed = benchsupport::describe(
        "time per 13413 of fifteen positions decoded with the fresh main window it builds (ms), time per "
        "refresh of that main window (ms), time per 13405 page of 20 matches into a list of 100 entries (ms), and "
        "time per 13401 push into the group feed at its cap (ms)");

// Nothing here advances this value, so the director reads the same time on every call.
double g_clock = 1000.0;
void readClock(engine::cc_timeval* now, void*)
{
    // Splits seconds into whole and micro parts: 1000.25 would give 1000 and 250000.
    now->tv_sec = static_cast<int32_t>(g_clock);
    now->tv_usec = static_cast<int32_t>((g_clock - static_cast<double>(now->tv_sec)) * 1e6);
}

/// The info (13413) at the final's waiting step with fifteen positions, as
/// the socket dispatcher hands it over.
SocketResponse* infoReply()
{
    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer body;
    // The body is built in a buffer of its own because the frame's length field comes before it
    // and needs its size.
    body.WriteUINT8(22);
    // Relative to the client's server time, so race() must have set up the socket client before
    // this is called.
    body.WriteUINT32(SocketClient::getInstance()->getServerTime() + 600);
    body.WriteUINT16(3);
    body.WriteUINT8(1);
    body.WriteUINT16(15);
    for (int pos = 1; pos <= 15; ++pos) {
        // Every match goes to its first player: 9-12 to players 1, 3, 5 and 7,
        // 13 and the title to player 1, 14 to player 3.
        const int player = pos <= 8 ? pos : pos <= 12 ? 2 * (pos - 9) + 1 : pos == 14 ? 3 : 1;
        // Id and name both derive from the player, so a winner appears with the same pair in every
        // position reached: player 1 is 101 at positions 1, 9, 13 and 15.
        body.WriteUINT32(100u + static_cast<uint32_t>(player));
        const std::string name = "选手" + std::to_string(player);
        body.Write(name.data(), static_cast<uint32_t>(name.size()));
        body.WriteUINT8(1);
        body.WriteUINT8(1);
        body.WriteUINT32(0);
        body.WriteUINT8(static_cast<uint8_t>(pos));
    }
    const std::string king = "岚峰";
    body.Write(king.data(), static_cast<uint32_t>(king.size()));
    body.WriteUINT8(3);
    body.WriteUINT8(0);
    SerBuffer* data = response->getData();
    // The length counts the flag byte and the two id bytes besides the body, but not its own two
    // bytes.
    data->WriteUINT16(static_cast<uint16_t>(body.m_vecData.size() + 3));
    data->WriteUINT8(0);
    data->WriteUINT16(13413);
    // Appended as raw bytes, since the fields in it are already encoded.
    data->m_vecData.insert(data->m_vecData.end(), body.m_vecData.begin(), body.m_vecData.end());
    return response;
}

JN_PerfectRaceInterface* race()
{
    // Runs once per process. A null result is kept too, so without a GL context every benchmark
    // here skips and none tries the setup again.
    static JN_PerfectRaceInterface* interface = []() -> JN_PerfectRaceInterface* {
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        if (!benchsupport::startHeadlessDirector(&readClock, nullptr)) return nullptr;
        // The client is given the director's scheduler before its first getInstance.
        SocketClient::setScheduler(engine::CCDirector::sharedDirector()->getScheduler());
        SocketClient::getInstance()->setServerIP("127.0.0.1");
        SocketClient::getInstance()->setServerPort(1);
        // With auto-connect off and a closed port, requests made by the windows reach no server.
        SocketClient::getInstance()->canAutoConnect(0);
        QD_RoleData::getInstance()->setUID(1);
        return new JN_PerfectRaceInterface();
    }();
    return interface;
}

/// The decoded info and the fresh main window, as a race window living asks.
void BM_InfoWithFreshMainWindow(benchmark::State& state)
{
    JN_PerfectRaceInterface* r = race();
    if (!r) {
        state.SkipWithError("no GL context");
        return;
    }
    SocketResponse* info = infoReply();
    for (auto _ : state) {
        r->onServerMsgRecv(nullptr, info);
        // The cast gives null both for a missing dialog and for one of another type, and either
        // ends the run with an error.
        auto* window = dynamic_cast<JN_LayerPerfectRaceMain*>(r->createFunctionDialog());
        if (!window) {
            state.SkipWithError("the main window did not build");
            break;
        }
        benchmark::DoNotOptimize(window->getHolder(9)->getChildrenCount());
        // The window is not retained, so this pop lets it go. Its destruction is part of the
        // measured time, and the next pass has to build a new one.
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    info->release();
}
BENCHMARK(BM_InfoWithFreshMainWindow)->Unit(benchmark::kMillisecond);

void BM_MainWindowRefresh(benchmark::State& state)
{
    JN_PerfectRaceInterface* r = race();
    if (!r) {
        state.SkipWithError("no GL context");
        return;
    }
    SocketResponse* info = infoReply();
    // The info is decoded before the window is created, so the window is built from the fifteen
    // positions.
    r->onServerMsgRecv(nullptr, info);
    info->release();
    auto* window = dynamic_cast<JN_LayerPerfectRaceMain*>(r->createFunctionDialog());
    if (!window) {
        state.SkipWithError("the main window did not build");
        return;
    }
    // Without this reference the first pop in the loop would destroy the window.
    window->retain();
    for (auto _ : state) {
        window->onResetWnd();
        // Frees what each refresh autoreleased, so that it does not pile up over the passes.
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    window->release();
}
BENCHMARK(BM_MainWindowRefresh)->Unit(benchmark::kMillisecond);

/// One group match of round `step`, as the server writes it.
void writeMatch(SerBuffer& body, int index, int step)
{
    const std::string atk = "选手" + std::to_string(index);
    body.Write(atk.data(), static_cast<uint32_t>(atk.size()));
    // The length is in bytes, not characters: two characters of three UTF-8 bytes each.
    body.Write("对手", 6);
    body.WriteUINT16(1);
    // This number and the two after it grow with index, so the 20 matches of a page differ from
    // each other.
    body.WriteUINT64(5000u + static_cast<uint64_t>(index));
    body.WriteUINT32(100u + static_cast<uint32_t>(index));
    body.WriteUINT32(200u + static_cast<uint32_t>(index));
    body.WriteUINT64(50000);
    body.WriteUINT64(48000);
    body.WriteUINT8(static_cast<uint8_t>(step));
    body.WriteUINT8(2);
    for (int i = 0; i < 4; ++i) body.WriteUINT8(1);
    body.WriteUINT32(0);
    body.WriteUINT32(0);
    body.WriteUINT16(1);
    body.WriteUINT8(1);
}

void BM_HistoryPageIntoAHundredEntries(benchmark::State& state)
{
    JN_PerfectRaceInterface* r = race();
    if (!r) {
        state.SkipWithError("no GL context");
        return;
    }
    auto* window = dynamic_cast<JN_LayerGroupHistoryRecord*>(r->createGroupRecordDialogByGroupID(2));
    if (!window) {
        state.SkipWithError("the history did not build");
        return;
    }
    window->retain();
    SerBuffer page;
    page.WriteUINT8(3);
    page.WriteUINT8(2);
    // The count must equal the number of writeMatch calls that follow.
    page.WriteUINT16(20);
    for (int i = 0; i < 20; ++i) writeMatch(page, i, 3);
    for (auto _ : state) {
        state.PauseTiming();
        // Every pass starts over from the group's selection. Four untimed pages then bring 4 * 20
        // = 80 matches, and the timed fifth page makes the list 100.
        window->selectGroup(2);
        for (int i = 0; i < 4; ++i) {
            SerBuffer fill = page;
            window->sc_race_history(&fill);
        }
        state.ResumeTiming();
        // The handler reads from the buffer it is given, so it gets a copy and page keeps its read
        // position at the start for the next pass.
        SerBuffer next = page;
        window->sc_race_history(&next);
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    window->release();
}
BENCHMARK(BM_HistoryPageIntoAHundredEntries)->Unit(benchmark::kMillisecond);

void BM_GroupFeedPushAtItsCap(benchmark::State& state)
{
    JN_PerfectRaceInterface* r = race();
    if (!r) {
        state.SkipWithError("no GL context");
        return;
    }
    auto* window = dynamic_cast<JN_LayerGroupRecordLive*>(r->createGroupLivingDialog());
    if (!window) {
        state.SkipWithError("the feed did not build");
        return;
    }
    window->retain();
    SerBuffer push;
    // A push is one bare match record with no count before it, unlike a history page.
    writeMatch(push, 1, 4);
    // Twelve untimed pushes fill the feed first, so that the timed ones measure the steady state
    // at the cap and not a growing list.
    for (int i = 0; i < 12; ++i) {
        SerBuffer fill = push;
        window->sc_race_new_fight(&fill);
    }
    for (auto _ : state) {
        SerBuffer next = push;
        window->sc_race_new_fight(&next);
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    window->release();
}
BENCHMARK(BM_GroupFeedPushAtItsCap)->Unit(benchmark::kMillisecond);

}  // namespace
