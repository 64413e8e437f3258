// The emperor tournament's page, warm caches, headless at 640x960 with
// requests to a closed port: the refresh run after every state reply and
// every return from a child window (eight heads, fourteen lines, the
// champion), and one more live fight pushed into a panel of 300 rows.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "ReplyFrames.h"
#include "model/arena/QD_EmperorDataManager.h"
#include "features/emperor/QD_LayerEmperor.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"

namespace {

// Two paths of the emperor page are timed by feeding hand-built frames straight into
// onServerMsgRecv, with no server involved. finishedState and liveFight write only message bodies;
// deliver adds the header and makes the call before it returns. startPage gives the finished state
// to the data manager first and creates the page afterwards. Both benchmarks then own a retained
// page, keep clean-up outside the timed part, and finish by releasing the page and destroying the
// manager, so the next run begins with a new one.
const int kDescribed = benchsupport::describe(
        "time per refresh of the emperor bracket with eight heads (ms); time per live push into 300 rows (ms)");

/// Hands `owner` frame `id` with `body` as the socket client's dispatcher does.
template <typename Owner>
void deliver(Owner* owner, uint16_t id, const SerBuffer& body)
{
    auto* request = new SocketRequest();
    auto* response = new SocketResponse(request);
    SerBuffer* data = response->getData();
    // The header is a zero byte and the 16-bit id, written ahead of the body; the body is copied
    // byte by byte, so one SerBuffer can be delivered many times.
    data->WriteBegin();
    data->WriteUINT8(0);
    data->WriteUINT16(id);
    for (uint8_t byte : body.m_vecData) data->WriteUINT8(byte);
    data->WriteEnd();
    owner->onServerMsgRecv(nullptr, response);
    response->release();
    request->release();
}

// Writes a 16-bit byte count and then the bytes, without a terminator: "Player1" becomes 7 and
// seven bytes. The text must stay below 65536 bytes for the count to match.
void writeText(SerBuffer& out, const std::string& text)
{
    out.WriteUINT16(static_cast<uint16_t>(text.size()));
    for (char c : text) out.WriteUINT8(static_cast<uint8_t>(c));
}

/// A finished tournament: eight players, the champion in place 3.
SerBuffer finishedState()
{
    SerBuffer out;
    out.WriteUINT8(1);
    out.WriteUINT8(3);
    out.WriteUINT8(4);
    out.WriteUINT8(3);
    out.WriteUINT16(1);
    out.WriteUINT32(5000);
    out.WriteUINT32(103);
    out.WriteUINT32(103);
    // This count has to equal the number of records the loop below writes.
    out.WriteUINT16(8);
    const uint8_t came[] = {2, 1, 3, 1, 1, 3, 1, 2};
    for (uint32_t k = 1; k <= 8; ++k) {
        // Ids run from 101 to 108, so the 103 written twice above is the record with k = 3,
        // "Player3", whose came value is came[2] = 3.
        out.WriteUINT32(100 + k);
        writeText(out, "Player" + std::to_string(k));
        out.WriteUINT8(1);
        out.WriteUINT8(came[k - 1]);
        out.WriteUINT8(static_cast<uint8_t>(k % 2));
    }
    out.WriteUINT64(86400);
    return out;
}

// The last field grows with the game number: game 1 gives 1001 and game 30 gives 1030.
SerBuffer liveFight(uint8_t pos, uint8_t game)
{
    SerBuffer out;
    writeText(out, "Player1");
    writeText(out, "Player2");
    out.WriteUINT8(1);
    out.WriteUINT8(pos);
    out.WriteUINT8(game);
    out.WriteUINT64(1000u + game);
    return out;
}

// Returns a page the caller must release, or null with the benchmark already marked as skipped, in
// which case the caller just returns.
QD_LayerEmperor* startPage(benchmark::State& state)
{
    benchframes::useSampleResources();
    engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
    if (!benchsupport::startHeadlessDirector()) {
        state.SkipWithError("no GL context");
        return nullptr;
    }
    // The scheduler belongs to the director, so this has to follow the successful start above.
    SocketClient::setScheduler(engine::CCDirector::sharedDirector()->getScheduler());
    SocketClient::getInstance()->setServerIP("127.0.0.1");
    SocketClient::getInstance()->setServerPort(1);
    SocketClient::getInstance()->canAutoConnect(0);
    deliver(QD_EmperorDataManager::getInstance(), QD_EmperorDataManager::kStateReply, finishedState());
    QD_LayerEmperor* page = QD_LayerEmperor::create();
    if (!page) state.SkipWithError("the page did not build");
    else page->retain();
    return page;
}

void BM_RefreshBracket(benchmark::State& state)
{
    QD_LayerEmperor* page = startPage(state);
    if (!page) return;
    for (auto _ : state) {
        page->onResetWnd();
        state.PauseTiming();
        // Autoreleased objects left by the refresh are freed while the clock is stopped, so they
        // neither pile up nor count.
        engine::CCPoolManager::sharedPoolManager()->pop();
        state.ResumeTiming();
    }
    state.counters["heads"] = page->getHolder(8)->getChildrenCount() + page->getEmperorHolder()->getChildrenCount();
    page->release();
    QD_EmperorDataManager::destoryInstance();
}
BENCHMARK(BM_RefreshBracket)->Unit(benchmark::kMillisecond);

void BM_LivePushInto300Rows(benchmark::State& state)
{
    QD_LayerEmperor* page = startPage(state);
    if (!page) return;
    // 300 rows: 30 games of nine fights, each game under its header.
    for (uint8_t game = 1; game <= 30; ++game)
        for (int fight = 0; fight < 9; ++fight) deliver(page, QD_EmperorDataManager::kLiveFightPush, liveFight(1, game));
    engine::CCPoolManager::sharedPoolManager()->pop();
    // Game 30 is also the last game of the set-up, so the push continues that group instead of
    // opening one with a new header. The body is built once, outside the timing.
    const SerBuffer next = liveFight(1, 30);
    unsigned int rows = 0, cells = 0;
    for (auto _ : state) {
        deliver(page, QD_EmperorDataManager::kLiveFightPush, next);
        state.PauseTiming();
        engine::CCArray* list = page->getLiveList();
        // Both figures are read before the trim, so the counter shows the list as the push left
        // it, not the restored 300. They keep the values of the last iteration.
        rows = list->count();
        cells = page->getLiveTable() ? page->getLiveTable()->getContainer()->getChildrenCount() : 0;
        // Back to 300 rows for the next push.
        while (list->count() > 300) list->removeLastObject();
        engine::CCPoolManager::sharedPoolManager()->pop();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["cells"] = cells;
    page->release();
    QD_EmperorDataManager::destoryInstance();
}
BENCHMARK(BM_LivePushInto300Rows)->Unit(benchmark::kMillisecond);

}  // namespace

