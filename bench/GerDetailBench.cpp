// Opening the general detail window of an owned general over the sample
// tables (layout read and bound, card, destinies, skill list, attribute lines,
// experience bar) and adding it to the running scene, then taking it down.

#include <benchmark/benchmark.h>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/QD_GerManager.h"
#include "features/player/QD_LayerGerDetail.h"

namespace {
const int kDescribed = benchsupport::describe(
    "time per general detail window opened and taken down (ms)");
}  // namespace

namespace {

bool startWithSampleResources()
{
    static const bool started = [] {
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        return benchsupport::startHeadlessDirector() != nullptr;
    }();
    return started;
}

/// One owned general of kind 10 (uid 7, rank 13, level 2) through a 10402.
void ownOneGeneral()
{
    auto* routing = new SocketRequest();
    auto* reply = new SocketResponse(routing);
    routing->release();
    SerBuffer* data = reply->getData();
    data->WriteUINT16(0);
    data->WriteUINT8(0);
    data->WriteUINT16(10402);
    data->WriteUINT16(1);
    data->WriteUINT64(7);
    data->WriteUINT16(10);
    data->WriteUINT16(13);
    data->WriteUINT16(2);
    data->WriteUINT32(500);
    data->WriteUINT32(3000);
    data->WriteUINT64(0);
    data->WriteUINT64(200);
    QD_GerManager::getInstance()->onServerMsgRecv(nullptr, reply);
    reply->release();
}

void OpenOwnedGeneralDetailWindow(benchmark::State& state)
{
    if (!startWithSampleResources()) {
        state.SkipWithError("no GL context");
        return;
    }
    ownOneGeneral();
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    // Warm-up: the tables, sheets and textures load once.
    if (QD_LayerGerDetail* warm = QD_LayerGerDetail::createWithGerID(7)) scene->addChild(warm);
    scene->removeAllChildrenWithCleanup(true);
    for (auto _ : state) {
        QD_LayerGerDetail* window = QD_LayerGerDetail::createWithGerID(7);
        if (!window) {
            state.SkipWithError("the window could not be opened");
            break;
        }
        scene->addChild(window);
        window->removeFromParentAndCleanup(true);
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
}
BENCHMARK(OpenOwnedGeneralDetailWindow)->Unit(benchmark::kMillisecond);

}  // namespace
