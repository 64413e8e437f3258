// Main-scene costs: building the scene (command bar, main scene with home,
// headers and chat strip) the first time (the stores the loading barrier made
// already exist) and once its layouts and textures are cached; one idle frame with a broadcast crossing the strip; rendering
// one template broadcast with six parameters.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "Common/SerBuffer.h"
#include "cocoa/CCPoolManager.h"
#include "label_nodes/CCLabelTTF.h"
#include "shaders/CCShaderCache.h"
#include "main/QD_HeadMessage.h"
#include "main/QD_LayerWarningHeader.h"
#include "main/QD_SceneMain.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "main/JN_FunctionManager.h"
#include "player/ItemManager.h"
#include "player/QD_RoleData.h"
#include "team/QD_TeamData.h"

namespace {

bool startWithSampleResources()
{
    static const bool started = [] {
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        QD_RoleData::getInstance()->setName("训练师");
        QD_RoleData::getInstance()->setLevel(10);
        if (!benchsupport::startHeadlessDirector()) return false;
        // What the screens before it leave behind: the engine's shaders,
        // compiled by the first sprite of the login road, and the stores the
        // loading barrier made (the registry and the item and line-up stores).
        engine::CCShaderCache::sharedShaderCache();
        JN_FunctionManager::getInstance();
        ItemManager::getInstance();
        QD_TeamData::getInstance();
        return true;
    }();
    return started;
}

/// Builds the scene and lets it go again.
void buildAndDrop()
{
    engine::CCPoolManager::sharedPoolManager()->push();
    engine::CCScene* scene = QD_SceneMain::scene();
    benchmark::DoNotOptimize(scene);
    engine::CCPoolManager::sharedPoolManager()->pop();
}

void BuildMainSceneFirstCall(benchmark::State& state)
{
    if (!startWithSampleResources()) {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state) buildAndDrop();
}
// Registered first so that it runs on empty caches.
BENCHMARK(BuildMainSceneFirstCall)->Iterations(1)->Unit(benchmark::kMillisecond);

void BuildMainSceneCached(benchmark::State& state)
{
    if (!startWithSampleResources()) {
        state.SkipWithError("no GL context");
        return;
    }
    buildAndDrop();
    for (auto _ : state) buildAndDrop();
}
BENCHMARK(BuildMainSceneCached)->Unit(benchmark::kMillisecond);

/// A body of push 10301 or 10308 for the header's reader.
QD_HeadMessage* message(int id, const std::vector<uint8_t>& body)
{
    SerBuffer buffer;
    for (uint8_t byte : body) buffer.WriteUINT8(byte);
    return QD_LayerWarningHeader::readMessage(id, &buffer);
}

std::vector<uint8_t> text(const std::string& value)
{
    std::vector<uint8_t> out;
    out.reserve(value.size() + 2);
    out.push_back(static_cast<uint8_t>(value.size() >> 8));
    out.push_back(static_cast<uint8_t>(value.size()));
    for (char c : value) out.push_back(static_cast<uint8_t>(c));
    return out;
}

void IdleMainSceneFrameWithBroadcast(benchmark::State& state)
{
    if (!startWithSampleResources()) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->replaceScene(QD_SceneMain::scene());
    director->mainLoop();
    auto* main = dynamic_cast<QD_SceneMain*>(director->getRunningScene()->getChildByTag(QD_SceneMain::kTag));
    if (!main || !main->getWarningHeader()) {
        state.SkipWithError("no main scene");
        return;
    }
    const std::string line = "欢迎来到精灵世界，祝你游戏愉快！服务器将在今晚维护，请提前下线。";
    for (int i = 0; i < 50; ++i) main->getWarningHeader()->addMessage(message(10301, text(line)));
    for (auto _ : state) director->mainLoop();
    director->replaceScene(engine::CCScene::create());
    director->mainLoop();
}
BENCHMARK(IdleMainSceneFrameWithBroadcast)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void RenderTemplateWithSixParameters(benchmark::State& state)
{
    if (!startWithSampleResources()) {
        state.SkipWithError("no GL context");
        return;
    }
    QD_LayerWarningHeader* header = QD_LayerWarningHeader::create();
    if (!header) {
        state.SkipWithError("no header layout");
        return;
    }
    header->retain();
    std::vector<uint8_t> body{0, 5, 0, 6};
    auto append = [&body](std::vector<uint8_t> bytes) { body.insert(body.end(), bytes.begin(), bytes.end()); };
    append({246});
    append(text("小明"));
    append({246});
    append(text("竞技场"));
    append({246});
    append(text("石峻"));
    append({0x29, 0x78, 0x03, 0xEB, 1, 12, 0, 1});  // item record 10616: 1003, level 1, rank 12, one
    append({0x29, 0x78, 0x03, 0xE9, 1, 3, 0, 1});   // 1001, rank 3
    append({242, 0, 30});
    QD_HeadMessage* queued = message(10308, body);
    queued->retain();
    engine::CCPoolManager::sharedPoolManager()->pop();
    for (auto _ : state) {
        header->addMessage(queued);  // idle: renders at once
        header->onMoevMessageOver(header->getCurrentLabel());
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    queued->release();
    header->release();
}
BENCHMARK(RenderTemplateWithSixParameters)->Unit(benchmark::kMicrosecond);

}  // namespace
