// The ladder arena, warm caches: decoding a 10802 of 200 entries into the
// ladder manager (the challenge rule applied to each, the player's own row
// appended); reloading the ranking list, whose visible cells are rebuilt on
// every reload; and building the front page of function 204 with its
// challenge list (headless, 640x960, requests to a closed port).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "features/arena/JN_Championship.h"
#include "model/arena/QD_DataPVPManager.h"
#include "features/arena/QD_LayerPVPRanking.h"
#include "ui/frame/QD_LayerWindow.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/player/QD_RoleData.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace {
const int kDescribed = benchsupport::describe(
    "time per decoding of a 10802 list reply of 200 entries (us), per reload of the ranking list with its visible "
    "cells and per build of the front page with its challenge list (ms)");
}  // namespace

namespace {

SerBuffer listReply(int entries)
{
    SerBuffer buffer;
    buffer.WriteUINT16(16);
    buffer.WriteUINT16(static_cast<uint16_t>(entries));
    for (int i = 0; i < entries; ++i) {
        const std::string name = "Rival" + std::to_string(i);
        buffer.WriteUINT32(1000u + static_cast<uint32_t>(i));
        buffer.WriteUINT8(static_cast<uint8_t>(i & 1));
        buffer.WriteUINT8(40);
        buffer.WriteUINT8(1);
        buffer.Write(name.data(), static_cast<uint32_t>(name.size()));  // u16 length and the bytes
        buffer.WriteUINT64(50000u + static_cast<uint64_t>(i));
        buffer.WriteUINT16(static_cast<uint16_t>(1 + i));
        buffer.WriteUINT32(i % 3 == 0 ? 0u : 20000010u);
    }
    return buffer;
}

void BM_DecodeLadderList(benchmark::State& state)
{
    // The player's own row reads the role record and the line-up, whose
    // tables come from the sample resources.
    engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
    engine::CCFileUtils::purgeFileUtils();
    SerBuffer reply = listReply(200);
    QD_DataPVPManager* ladder = QD_DataPVPManager::getInstance();
    for (auto _ : state) {
        reply.m_nReadPos = 0;
        benchmark::DoNotOptimize(ladder->sc_pvp_get_list(&reply));
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    if (ladder->getRankList()->count() != 201) state.SkipWithError("the list did not decode");
    QD_DataPVPManager::destroyInstance();
}
BENCHMARK(BM_DecodeLadderList)->Unit(benchmark::kMicrosecond);

/// The sample resources, the director on a headless surface, the socket
/// client aimed at a closed port and a ladder list of 13 entries around rank
/// 16. False without a GL context.
bool ladderScreens()
{
    static const bool ready = [] {
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        if (!benchsupport::startHeadlessDirector()) return false;
        SocketClient::setScheduler(engine::CCDirector::sharedDirector()->getScheduler());
        SocketClient::getInstance()->setServerIP("127.0.0.1");
        SocketClient::getInstance()->setServerPort(1);
        SocketClient::getInstance()->canAutoConnect(0);
        QD_RoleData::getInstance()->setLevel(40);
        SerBuffer reply = listReply(12);
        reply.m_nReadPos = 0;
        QD_DataPVPManager::getInstance()->sc_pvp_get_list(&reply);
        engine::CCPoolManager::sharedPoolManager()->pop();
        return true;
    }();
    return ready;
}

double median(const std::vector<double>& values)
{
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
}

void BM_ReloadRankingList(benchmark::State& state)
{
    if (!ladderScreens()) {
        state.SkipWithError("no GL context");
        return;
    }
    // A view eight cells high.
    QD_LayerPVPRanking* probe = QD_LayerPVPRanking::create(engine::CCSize(600, 470));
    if (!probe) {
        state.SkipWithError("the ranking list did not build");
        return;
    }
    const float cellHeight = probe->cellSizeForTable(probe->getTable()).height;
    QD_LayerPVPRanking* ranking = QD_LayerPVPRanking::create(engine::CCSize(600, 8 * cellHeight));
    if (!ranking) {
        state.SkipWithError("the ranking list did not build");
        return;
    }
    engine::CCDirector::sharedDirector()->getRunningScene()->addChild(ranking);
    engine::CCPoolManager::sharedPoolManager()->pop();
    for (auto _ : state) {
        ranking->onResetWnd();
        state.PauseTiming();
        engine::CCPoolManager::sharedPoolManager()->pop();
        state.ResumeTiming();
    }
    state.counters["cells"] = ranking->getTable()->getContainer()->getChildrenCount();
    ranking->removeFromParentAndCleanup(true);
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_ReloadRankingList)->Unit(benchmark::kMillisecond)->ComputeStatistics("median", median);

void BM_BuildFrontPage(benchmark::State& state)
{
    if (!ladderScreens()) {
        state.SkipWithError("no GL context");
        return;
    }
    JN_Championship* arena = JN_FunctionManager::getInstance()->queryFunctionByType<JN_Championship>(204);
    if (!arena) {
        state.SkipWithError("no function 204");
        return;
    }
    for (auto _ : state) {
        QD_LayerWindow* page = arena->createFunctionDialog();
        if (!page) {
            state.SkipWithError("the front page did not build");
            break;
        }
        state.PauseTiming();
        engine::CCPoolManager::sharedPoolManager()->pop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildFrontPage)->Unit(benchmark::kMillisecond);

}  // namespace
