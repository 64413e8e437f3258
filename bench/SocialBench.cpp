// The settings window built and shown for a role of seven setting kinds
// (six rows: kind 8 is a guest's only), warm: the layouts read once before
// timing.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "CCDirector.h"
#include "cocoa/CCPoolManager.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/QD_RoleData.h"
#include "features/social/QD_LayerSettingMain.h"

namespace {
const int kDescribed = benchsupport::describe("time to build and show the settings window of seven setting kinds, warm (ms)");
}  // namespace

namespace {

/// The role's setting kinds (10125): seven of them.
void sevenKinds()
{
    auto* routing = new SocketRequest();
    auto* reply = new SocketResponse(routing);
    routing->release();
    SerBuffer* data = reply->getData();
    data->WriteUINT16(0);
    data->WriteUINT8(0);
    data->WriteUINT16(10125);
    const uint8_t kinds[] = {1, 2, 3, 6, 7, 8, 9};
    data->WriteUINT16(sizeof kinds);
    for (uint8_t kind : kinds) data->WriteUINT8(kind);
    QD_RoleData::getInstance()->onServerMsgRecv(nullptr, reply);
    reply->release();
}

void BM_SettingsWindowBuilt(benchmark::State& state)
{
    if (!benchsupport::startWithSampleResources(CLIENT_SAMPLE_RESOURCES)) {
        state.SkipWithError("no GL context");
        return;
    }
    sevenKinds();
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    engine::CCScene* scene = engine::CCScene::create();
    director->replaceScene(scene);
    director->mainLoop();
    engine::CCPoolManager* pool = engine::CCPoolManager::sharedPoolManager();
    // Built and shown as the role detail shows it: the rows come on entering.
    auto show = [scene]() -> int {
        QD_LayerSettingMain* window = QD_LayerSettingMain::create();
        if (window == nullptr) return 0;
        scene->addChild(window);
        const int rows = window->getRowCount();
        window->removeFromParentAndCleanup(true);
        return rows;
    };
    pool->push();
    const int rows = show();
    pool->pop();
    if (rows == 0) {
        state.SkipWithError("no settings window");
        return;
    }
    state.counters["rows"] = rows;
    for (auto _ : state) {
        pool->push();
        benchmark::DoNotOptimize(show());
        pool->pop();
    }
    director->replaceScene(engine::CCScene::create());
    director->mainLoop();
}
BENCHMARK(BM_SettingsWindowBuilt)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
