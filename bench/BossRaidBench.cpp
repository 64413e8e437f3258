// Boss-raid costs over the sample resources: an 11221 broadcast of 50 hits
// decoded by an open tower raid window and turned into 50 floating damage
// nodes; one frame of the window with 100 floating hits animating and the HP
// bar moving, and one without hits (headless, 640x960); writing and reading
// back a raid report of 11 rows and 20 lucky names in a temporary folder.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "features/raid/QD_NodeHuLao.h"
#include "features/raid/QD_NodeHulaoDamage.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "cocoa/CCString.h"
#include "model/raid/QD_EventData.h"
#include "model/raid/QD_EventHarm.h"
#include "model/raid/QD_EventLastReport.h"
#include "model/raid/QD_EventManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/QD_RoleData.h"

namespace {
const int kDescribed = benchsupport::describe(
    "time per 50-hit broadcast handled by a raid window, per frame of the window with 100 hits and without, and "
    "per report cache write and read (ms)");
}  // namespace

namespace {

std::string& folder()
{
    static std::string path;
    return path;
}

/// The sample resources, a temporary writable folder, the director and an
/// open tower raid window on it (requests go to a closed port).
QD_NodeHuLao* raidWindow()
{
    static QD_NodeHuLao* window = [] () -> QD_NodeHuLao* {
        char made[] = "/tmp/boss_bench_XXXXXX";
        folder() = mkdtemp(made) ? std::string(made) + "/" : "/tmp/";
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, folder().c_str());
        engine::CCFileUtils::purgeFileUtils();
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        if (!benchsupport::startHeadlessDirector()) return nullptr;
        SocketClient::setScheduler(engine::CCDirector::sharedDirector()->getScheduler());
        SocketClient::getInstance()->setServerIP("127.0.0.1");
        SocketClient::getInstance()->setServerPort(1);
        SocketClient::getInstance()->canAutoConnect(0);
        QD_EventData* tower = QD_EventManager::getInstence()->towerRaid();
        tower->setIsOpen(true);
        tower->setMaxHp(80000000);
        tower->setCurHp(60000000);
        QD_NodeHuLao* built = QD_NodeHuLao::create();
        if (!built) return nullptr;
        engine::CCDirector::sharedDirector()->getRunningScene()->addChild(built);
        return built;
    }();
    return window;
}

SocketResponse* hitBroadcast(int hits)
{
    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* data = response->getData();
    data->WriteUINT16(0);
    data->WriteUINT8(0);
    data->WriteUINT16(11221);
    data->WriteUINT16(static_cast<uint16_t>(hits));
    for (int i = 0; i < hits; ++i) {
        const std::string name = "Attacker" + std::to_string(i);
        data->WriteUINT16(static_cast<uint16_t>(name.size()));
        for (char c : name) data->WriteUINT8(static_cast<uint8_t>(c));
        data->WriteUINT64(3500u + static_cast<uint64_t>(i));
    }
    return response;
}

void BM_HitBroadcastOf50(benchmark::State& state)
{
    QD_NodeHuLao* window = raidWindow();
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::CCNode* zone = window->raid().member(boss_detail::RaidWindow::kDamageZone);
    SocketResponse* response = hitBroadcast(50);
    for (auto _ : state) {
        window->onRaidReply(nullptr, response);
        state.PauseTiming();
        zone->removeAllChildrenWithCleanup(true);
        engine::CCPoolManager::sharedPoolManager()->pop();
        state.ResumeTiming();
    }
    response->release();
}
BENCHMARK(BM_HitBroadcastOf50)->Unit(benchmark::kMillisecond);

/// Frames of the window with 100 floating hits and the HP bar moving; the
/// hits' names and digits drawn grouped by texture (as the window does) or in
/// visiting order.
void frameWith100Hits(benchmark::State& state, bool grouped)
{
    QD_NodeHuLao* window = raidWindow();
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::CCNode* zone = window->raid().member(boss_detail::RaidWindow::kDamageZone);
    zone->setGroupsQuadsByTexture(grouped);
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    float percent = 100;
    unsigned long draws = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Hits end their timeline and leave: the zone is kept at 100.
        while (zone->getChildrenCount() < 100)
            if (QD_NodeHulaoDamage* hit = QD_NodeHulaoDamage::create(3500, "Attacker"))
                zone->addChild(hit);
        percent = percent <= 1 ? 100 : percent - 0.5f;
        state.ResumeTiming();
        window->raid().setBloodCorlorByProgress(percent);
        const unsigned int drawsBefore = engine::g_uNumberOfDraws;
        director->mainLoop();
        // The director's stats display resets the count when shown.
        if (engine::g_uNumberOfDraws > drawsBefore) draws += engine::g_uNumberOfDraws - drawsBefore;
    }
    zone->setGroupsQuadsByTexture(true);
    state.counters["draws/frame"] =
            static_cast<double>(draws) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

double median(const std::vector<double>& v)
{
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s[s.size() / 2];
}

void BM_FrameWith100Hits(benchmark::State& state) { frameWith100Hits(state, true); }
BENCHMARK(BM_FrameWith100Hits)->Unit(benchmark::kMillisecond)->ComputeStatistics("median", median);

// The same frame with the zone's grouping off: a draw call per name and per
// number, what grouping saves.
void BM_FrameWith100HitsInVisitingOrder(benchmark::State& state) { frameWith100Hits(state, false); }
BENCHMARK(BM_FrameWith100HitsInVisitingOrder)->Unit(benchmark::kMillisecond)->ComputeStatistics("median", median);

// The same window with no hits: what the 100 hits add to a frame.
void BM_FrameWithoutHits(benchmark::State& state)
{
    QD_NodeHuLao* window = raidWindow();
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::CCNode* zone = window->raid().member(boss_detail::RaidWindow::kDamageZone);
    zone->removeAllChildrenWithCleanup(true);
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    unsigned long draws = 0;
    for (auto _ : state) {
        const unsigned int drawsBefore = engine::g_uNumberOfDraws;
        director->mainLoop();
        if (engine::g_uNumberOfDraws > drawsBefore) draws += engine::g_uNumberOfDraws - drawsBefore;
    }
    state.counters["draws/frame"] =
            static_cast<double>(draws) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_FrameWithoutHits)->Unit(benchmark::kMillisecond);

void BM_ReportCacheWriteAndRead(benchmark::State& state)
{
    if (!raidWindow()) {
        state.SkipWithError("no GL context");
        return;
    }
    QD_EventData* tower = QD_EventManager::getInstence()->towerRaid();
    QD_EventLastReport* report = tower->getEventLastReport();
    report->getHuaInfoList()->removeAllObjects();
    report->getLuckyRoleList()->removeAllObjects();
    for (int i = 0; i < 11; ++i)
        report->getHuaInfoList()->addObject(QD_EventHarm::create("Ranked" + std::to_string(i), 9000000000ull - i));
    for (int i = 0; i < 20; ++i)
        report->getLuckyRoleList()->addObject(engine::CCString::create("Lucky" + std::to_string(i)));
    report->setBossMaxHp(80000000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tower->saveRank());
        tower->loadRank();
    }
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_ReportCacheWriteAndRead)->Unit(benchmark::kMillisecond);

}  // namespace
