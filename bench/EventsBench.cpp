// Events screen costs, warm caches, headless 640x960: an 11960 of 100
// level-race units decoded into the store (each with a name, two currency
// amounts, an item and a general); opening the screen with every fixed panel
// the game builds (level race, worship, energy, coin exchange, gift money)
// and 30 configurable activities; a frame while a finger drags the pager
// across the pages (the median frame); and a frame while the level-race
// table scrolls through its 100 rows (the median frame). Requests go to a
// closed port.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/QD_RoleData.h"
#include "model/activities/QD_GiftMoneyManager.h"
#include "features/activities/QD_LayerAllEvent.h"
#include "features/activities/QD_LayerLevelMatch.h"
#include "model/activities/QD_LevelMatchManager.h"
#include "model/activities/QD_MoneyEevntManager.h"
#include "touch_dispatcher/CCTouch.h"

namespace {
const int kDescribed = benchsupport::describe(
    "time per decode of a 100-unit level-race push into the store (microseconds); time per opening of the events "
    "screen with its five fixed panels and 30 configurable activities (ms); time per frame while the pager is "
    "dragged across the pages, of an empty stage and while the level-race table scrolls through 100 rows (ms, mean; "
    "median_frame_ms the median frame)");
}  // namespace

namespace {

/// The frame clock: 1/60 s a frame.
double g_clock = 1000.0;
void readClock(engine::cc_timeval* now, void*)
{
    now->tv_sec = static_cast<int32_t>(g_clock);
    now->tv_usec = static_cast<int32_t>((g_clock - static_cast<double>(now->tv_sec)) * 1e6);
}

SocketResponse* newReply(uint16_t id)
{
    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* data = response->getData();
    data->WriteUINT16(0);
    data->WriteUINT8(0);
    data->WriteUINT16(id);
    return response;
}

void writeText(SerBuffer* data, const std::string& text)
{
    data->WriteUINT16(static_cast<uint16_t>(text.size()));
    for (char c : text) data->WriteUINT8(static_cast<uint8_t>(c));
}

/// 11960 of `count` units, the race ending a day after `now`.
SocketResponse* racePush(uint16_t count, uint32_t now = 1400000000u)
{
    SocketResponse* response = newReply(QD_LevelMatchManager::kPush);
    SerBuffer* data = response->getData();
    data->WriteUINT32(now + 3600);
    data->WriteUINT32(now + 86400);
    data->WriteUINT16(count);
    for (uint16_t i = 0; i < count; ++i) {
        data->WriteUINT64(1000000u - i * 100u);
        data->WriteUINT8(static_cast<uint8_t>(i));
        std::string name(8, 'a');
        for (int c = 0; c < 8; ++c) name[c] = static_cast<char>('a' + (i + c) % 26);
        writeText(data, name);
        const uint32_t amounts[] = {500, 0, 0, 50, 0};
        for (uint32_t amount : amounts) data->WriteUINT32(amount);
        data->WriteUINT16(1);
        data->WriteUINT16(1001);
        data->WriteUINT8(1);
        data->WriteUINT8(1);
        data->WriteUINT16(2);
        data->WriteUINT16(1);
        data->WriteUINT16(1);
        data->WriteUINT16(1);
        data->WriteUINT16(1201);
    }
    return response;
}

void RacePushOf100UnitsDecoded(benchmark::State& state)
{
    SocketResponse* push = racePush(100);
    QD_LevelMatchManager* races = QD_LevelMatchManager::getInstance();
    for (auto _ : state) {
        engine::CCPoolManager::sharedPoolManager()->push();
        races->onServerMsgRecv(nullptr, push);
        benchmark::DoNotOptimize(races->getArray()->count());
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    QD_LevelMatchManager::destroy();
    push->release();
}
BENCHMARK(RacePushOf100UnitsDecoded)->Unit(benchmark::kMicrosecond);

void deliver(engine::CCObject* store, void (*call)(engine::CCObject*, SocketResponse*), SocketResponse* reply)
{
    call(store, reply);
    reply->release();
}

void toEvents(engine::CCObject* o, SocketResponse* r) { static_cast<QD_MoneyEevntManager*>(o)->onServerMsgRecv(nullptr, r); }
void toRace(engine::CCObject* o, SocketResponse* r) { static_cast<QD_LevelMatchManager*>(o)->onServerMsgRecv(nullptr, r); }
void toGift(engine::CCObject* o, SocketResponse* r) { static_cast<QD_GiftMoneyManager*>(o)->onServerMsgRecv(nullptr, r); }

/// The director on the frame clock, the sample resources, and the stores of
/// a level-40 role under an emperor, a running level race of 100 units, an
/// open gift-money event of three activities and 30 configurable
/// activities. False without a GL context.
bool startStage()
{
    static const bool started = [] {
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        if (!benchsupport::startHeadlessDirector(&readClock, nullptr)) return false;
        SocketClient::setScheduler(engine::CCDirector::sharedDirector()->getScheduler());
        SocketClient::getInstance()->setServerIP("127.0.0.1");
        SocketClient::getInstance()->setServerPort(1);
        SocketClient::getInstance()->canAutoConnect(0);
        QD_RoleData* role = QD_RoleData::getInstance();
        role->setLevel(40);
        role->setRoleEmperorLimit(20);
        role->setCoin(123456);
        QD_MoneyEevntManager* events = QD_MoneyEevntManager::getInstance();
        SocketResponse* list = newReply(QD_MoneyEevntManager::kListReply);
        list->getData()->WriteUINT16(30);
        for (uint16_t i = 0; i < 30; ++i) {
            list->getData()->WriteUINT16(static_cast<uint16_t>(100 + i));
            writeText(list->getData(), i % 2 ? "evt_icon_exchange" : "evt_icon_recharge");
            writeText(list->getData(), "活动" + std::to_string(i));
        }
        deliver(events, toEvents, list);
        SocketResponse* sign = newReply(QD_MoneyEevntManager::kSignEmperorInfoReply);
        for (uint8_t v : {0, 2, 0, 0}) sign->getData()->WriteUINT8(v);
        writeText(sign->getData(), "Orla");
        deliver(events, toEvents, sign);
        deliver(QD_LevelMatchManager::getInstance(), toRace,
                racePush(100, SocketClient::getInstance()->getServerTime()));
        SocketResponse* gift = newReply(QD_GiftMoneyManager::kInfoReply);
        SerBuffer* g = gift->getData();
        const uint32_t now = SocketClient::getInstance()->getServerTime();
        g->WriteUINT8(1);
        writeText(g, "红包返利");
        writeText(g, "活动期间充值可获返利");
        writeText(g, "evt_icon_recharge");
        g->WriteUINT32(now - 3600);
        g->WriteUINT32(now + 86400);
        g->WriteUINT16(3);
        for (uint8_t id = 1; id <= 3; ++id) {
            g->WriteUINT8(id);
            writeText(g, "返利");
            g->WriteUINT8(id + 1);
            for (uint32_t t : {now - 3600, now + 86400, now + 90000}) g->WriteUINT32(t);
            g->WriteUINT16(3);
            for (uint8_t type = 1; type <= 3; ++type) {
                g->WriteUINT8(type);
                g->WriteUINT8(15);
                g->WriteUINT32(1000);
            }
        }
        deliver(QD_GiftMoneyManager::getInstance(), toGift, gift);
        return true;
    }();
    return started;
}

double median(const std::vector<double>& values)
{
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
}

void frame()
{
    g_clock += 1.0 / 60;
    engine::CCDirector::sharedDirector()->mainLoop();
}

/// Times each frame of a benchmark's loop, so it can report the median frame
/// (the loop's mean hides it).
class FrameTimes {
public:
    explicit FrameTimes(benchmark::State& state) { m_ms.reserve(static_cast<size_t>(state.max_iterations)); }
    void frame()
    {
        const auto start = std::chrono::steady_clock::now();
        ::frame();
        m_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    void report(benchmark::State& state) const
    {
        if (!m_ms.empty()) state.counters["median_frame_ms"] = median(m_ms);
    }

private:
    std::vector<double> m_ms;
};

/// A screen built and shown for one frame, so that every layout, image and
/// frame it reads is cached.
QD_LayerAllEvent* openScreen()
{
    QD_LayerAllEvent* screen = QD_LayerAllEvent::create(6);
    if (screen) engine::CCDirector::sharedDirector()->getRunningScene()->addChild(screen);
    return screen;
}

void EventsScreenOpenedWith30Activities(benchmark::State& state)
{
    if (!startStage()) {
        state.SkipWithError("no GL context");
        return;
    }
    QD_LayerAllEvent* warm = openScreen();
    if (!warm || warm->getPanelCount() != 35) {
        state.SkipWithError("the screen did not build with its 35 pages");
        return;
    }
    frame();
    warm->removeFromParentAndCleanup(true);
    for (auto _ : state) {
        engine::CCPoolManager::sharedPoolManager()->push();
        QD_LayerAllEvent* screen = openScreen();
        frame();
        state.PauseTiming();
        screen->removeFromParentAndCleanup(true);
        engine::CCPoolManager::sharedPoolManager()->pop();
        QD_Message::sharedQD_Message()->removeALLMessage();
        state.ResumeTiming();
    }
}
BENCHMARK(EventsScreenOpenedWith30Activities)->Unit(benchmark::kMillisecond);

void PagerDraggedAcrossThePages(benchmark::State& state)
{
    if (!startStage()) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::CCPoolManager::sharedPoolManager()->push();
    QD_LayerAllEvent* screen = openScreen();
    if (!screen) {
        state.SkipWithError("the screen did not build");
        return;
    }
    for (int i = 0; i < 10; ++i) frame();
    // A cycle of 40 frames: down at the page's right, 24 moves of 20 points
    // to the left (a page's worth less a fifth), up, and the slide's frames;
    // back to the right at the last page.
    engine::CCTouch touch;
    int step = 0, direction = -1, pages = 0;
    const float y = 500;  // view coordinates, inside the page area
    float x = 0;
    FrameTimes times(state);
    for (auto _ : state) {
        if (step == 0) {
            if (screen->getCurrentIndex() >= screen->getPanelCount() - 1) direction = 1;
            if (screen->getCurrentIndex() == 0) direction = -1;
            x = direction < 0 ? 560.0f : 80.0f;
            touch.setTouchInfo(0, x, y);
            screen->ccTouchBegan(&touch, nullptr);
        } else if (step <= 24) {
            x += direction * 20.0f;
            touch.setTouchInfo(0, x, y);
            screen->ccTouchMoved(&touch, nullptr);
        } else if (step == 25) {
            screen->ccTouchEnded(&touch, nullptr);
            ++pages;
        }
        step = (step + 1) % 40;
        times.frame();
    }
    times.report(state);
    state.counters["page_changes"] = pages;
    state.counters["pages"] = screen->getPanelCount();
    screen->removeFromParentAndCleanup(true);
    engine::CCPoolManager::sharedPoolManager()->pop();
    QD_Message::sharedQD_Message()->removeALLMessage();
}
BENCHMARK(PagerDraggedAcrossThePages)->Unit(benchmark::kMillisecond)->ComputeStatistics("median", median);

/// The same frame with nothing on the stage: what drawing costs the machine
/// under its present load, to read the two frame figures against.
void EmptyStageFrame(benchmark::State& state)
{
    if (!startStage()) {
        state.SkipWithError("no GL context");
        return;
    }
    FrameTimes times(state);
    for (auto _ : state) times.frame();
    times.report(state);
}
BENCHMARK(EmptyStageFrame)->Unit(benchmark::kMillisecond);

void LevelRaceTableScrolledThrough100Rows(benchmark::State& state)
{
    if (!startStage()) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::CCPoolManager::sharedPoolManager()->push();
    QD_LayerLevelMatch* panel = QD_LayerLevelMatch::create(0);
    if (!panel || !panel->getTable()) {
        state.SkipWithError("the level-race panel did not build");
        return;
    }
    engine::CCDirector::sharedDirector()->getRunningScene()->addChild(panel);
    for (int i = 0; i < 10; ++i) frame();
    engine::extension::CCTableView* table = panel->getTable();
    // The container's y runs from its lowest offset (the first rows shown)
    // up to 0 (the last rows shown).
    const float top = table->minContainerOffset().y;
    const float bottom = 0;
    // Through the 100 rows in 200 frames, then back.
    const float stride = (bottom - top) / 200;
    float offset = top;
    float direction = 1;
    FrameTimes times(state);
    for (auto _ : state) {
        offset += direction * stride;
        if (offset >= bottom || offset <= top) {
            offset = std::clamp(offset, top, bottom);
            direction = -direction;
        }
        table->setContentOffset(engine::CCPoint(0, offset));
        times.frame();
    }
    times.report(state);
    state.counters["rows"] = static_cast<double>(QD_LevelMatchManager::getInstance()->getArray()->count());
    panel->removeFromParentAndCleanup(true);
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(LevelRaceTableScrolledThrough100Rows)->Unit(benchmark::kMillisecond)->ComputeStatistics("median", median);

}  // namespace
