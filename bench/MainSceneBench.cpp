// Main-scene costs: building the scene (command bar, main scene with home,
// headers and chat strip) with cold caches (no texture, sheet or font of it
// loaded yet; the stores the loading barrier made already exist), alone and
// with its first drawn frame, and again with its textures cached, each build
// cleaned up after; decoding the
// scene's images alone, by the engine and by libpng itself; one idle frame
// with a broadcast crossing the strip; rendering one template broadcast with
// six parameters.

#include <benchmark/benchmark.h>

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "Common/SerBuffer.h"
#include "cocoa/CCPoolManager.h"
#include "label_nodes/CCLabelBMFont.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/CCGL.h"
#include "platform/CCImage.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"
#include "model/main/QD_HeadMessage.h"
#include "features/main/QD_LayerWarningHeader.h"
#include "shell/main/QD_SceneMain.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace {

bool startWithSampleResources()
{
    static const bool started = [] {
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        if (!benchsupport::startHeadlessDirector()) return false;
        benchsupport::makeMainSceneStores();
        return true;
    }();
    return started;
}

const int kDescribed = benchsupport::describe(
    "time per main-scene build, cold and warm caches, and per decode or upload of its images (ms); per idle frame (ms); per broadcast rendered (us)");

/// Builds the scene and lets it go again, unscheduling what it scheduled
/// (its particle systems), as the director does with a scene it replaces.
void buildAndDrop()
{
    engine::CCPoolManager::sharedPoolManager()->push();
    engine::CCScene* scene = QD_SceneMain::scene();
    benchmark::DoNotOptimize(scene);
    if (scene) scene->cleanup();
    engine::CCPoolManager::sharedPoolManager()->pop();
}

/// Forgets every texture, sheet, animation and bitmap font loaded so far, as
/// before the first build of a run. As after a scene switch, the GL storage
/// of the textures let go is kept for the next textures of the same shapes
/// (TextureStoragePool); a memory purge would delete it.
void emptyCaches()
{
    engine::CCAnimationCache::purgeSharedAnimationCache();
    engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    engine::CCTextureCache::sharedTextureCache()->removeAllTextures();
    engine::CCLabelBMFont::purgeCachedData();
}

void BuildMainSceneCold(benchmark::State& state)
{
    if (!startWithSampleResources()) {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        emptyCaches();
        state.ResumeTiming();
        buildAndDrop();
    }
}
// Two run lengths: the figure must not depend on how many builds came before.
BENCHMARK(BuildMainSceneCold)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BuildMainSceneCold)->Unit(benchmark::kMillisecond)->Iterations(100);

// What a player waits for: the cold build and its first drawn frame, which
// decodes and uploads the images the frame shows (a texture's pixels go to
// GL when it is first drawn).
void BuildAndDrawMainSceneCold(benchmark::State& state)
{
    if (!startWithSampleResources()) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    for (auto _ : state) {
        state.PauseTiming();
        director->replaceScene(engine::CCScene::create());
        director->mainLoop();
        emptyCaches();
        state.ResumeTiming();
        director->replaceScene(QD_SceneMain::scene());
        director->mainLoop();
        glFinish();
    }
    director->replaceScene(engine::CCScene::create());
    director->mainLoop();
}
BENCHMARK(BuildAndDrawMainSceneCold)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BuildAndDrawMainSceneCold)->Unit(benchmark::kMillisecond)->Iterations(100);

void BuildMainSceneWarm(benchmark::State& state)
{
    if (!startWithSampleResources()) {
        state.SkipWithError("no GL context");
        return;
    }
    buildAndDrop();
    for (auto _ : state) buildAndDrop();
}
BENCHMARK(BuildMainSceneWarm)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BuildMainSceneWarm)->Unit(benchmark::kMillisecond)->Iterations(100);

/// The images the main scene's first build loads (each decoded once).
const char* const kMainSceneImages[] = {
    "images/main/main.png",      "images/function/particle.png", "images/function/function.png",
    "images/role/header_bg.png", "pic_2.png",                    "images/role/bar_back.png",
    "images/role/bar_exp.png",   "images/role/bar_energy.png",   "images/role/face_hit.png",
    "images/role/btn_plus.png",  "number1.png",
};

/// The bytes of those images' files; none, with the case skipped, when the
/// set-up fails or an image is missing.
std::vector<std::vector<unsigned char>> mainSceneImageFiles(benchmark::State& state)
{
    std::vector<std::vector<unsigned char>> files;
    if (!startWithSampleResources()) {
        state.SkipWithError("no GL context");
        return files;
    }
    for (const char* name : kMainSceneImages) {
        const std::string path = engine::CCFileUtils::sharedFileUtils()->fullPathForFilename(name);
        unsigned long size = 0;
        unsigned char* data = engine::CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size);
        if (!data) {
            state.SkipWithError("an image is missing");
            return {};
        }
        files.emplace_back(data, data + size);
        delete[] data;
    }
    return files;
}

/// A new image decoded from `file` by the engine (the caller releases it).
engine::CCImage* decodeWithEngine(const std::vector<unsigned char>& file)
{
    auto* image = new engine::CCImage;
    // CCImage copies what it decodes; it never writes through the pointer.
    image->initWithImageData(const_cast<unsigned char*>(file.data()), static_cast<int>(file.size()),
                             engine::CCImage::kFmtPng, 0, 0, 8);
    return image;
}

/// The engine's decode of the scene's images (PNG to premultiplied RGBA),
/// without the upload.
void DecodeMainSceneImagesWithEngine(benchmark::State& state)
{
    const auto files = mainSceneImageFiles(state);
    if (files.empty()) return;
    for (auto _ : state) {
        for (const auto& file : files) {
            engine::CCImage* image = decodeWithEngine(file);
            benchmark::DoNotOptimize(image->getData());
            image->release();
        }
    }
}
BENCHMARK(DecodeMainSceneImagesWithEngine)->Unit(benchmark::kMillisecond);

/// The upload of the scene's decoded images into new textures, as the
/// texture cache does after decoding.
void UploadMainSceneImages(benchmark::State& state)
{
    const auto files = mainSceneImageFiles(state);
    if (files.empty()) return;
    std::vector<engine::CCImage*> images;
    for (const auto& file : files) {
        images.push_back(decodeWithEngine(file));
    }
    for (auto _ : state) {
        for (engine::CCImage* image : images) {
            auto* texture = new engine::CCTexture2D;
            texture->initWithImage(image);
            texture->release();
        }
    }
    for (engine::CCImage* image : images) image->release();
}
BENCHMARK(UploadMainSceneImages)->Unit(benchmark::kMillisecond);

/// libpng's own decode of the same files to straight RGBA (its simplified
/// reader): the floor for any decode of them.
void DecodeMainSceneImagesWithLibpng(benchmark::State& state)
{
    const auto files = mainSceneImageFiles(state);
    if (files.empty()) return;
    std::vector<unsigned char> pixels;
    for (auto _ : state) {
        for (const auto& file : files) {
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
                state.SkipWithError("libpng cannot read an image");
                return;
            }
            image.format = PNG_FORMAT_RGBA;
            pixels.resize(PNG_IMAGE_SIZE(image));
            png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
            benchmark::DoNotOptimize(pixels.data());
        }
    }
}
BENCHMARK(DecodeMainSceneImagesWithLibpng)->Unit(benchmark::kMillisecond);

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
