// One headless frame of the director's main loop with 2,000 sprites of one
// texture moving every frame on the 640x960 offscreen surface: all in one
// sprite batch node (one draw call, dirty quads recomputed and uploaded
// once), against the same sprites drawn one by one. The argument is the
// sprites' side in pixels: the software rasteriser's fill cost grows with it
// while the engine's own (CPU) cost does not. Presenting waits for the GL to
// finish.

#include <benchmark/benchmark.h>

#include <vector>

#include "BenchDescription.h"
#include "EngineBenchSupport.h"
#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "textures/CCTexture2D.h"

namespace {
const int kDescribed = benchsupport::describe(
    "wall and CPU time per headless frame of 2,000 moving sprites, batched and one by one, by sprite side (ms); counter fps: frames per second");
}  // namespace

namespace {

using namespace engine;

constexpr int kSprites = 2000;

CCTexture2D* makeTexture(int side) {
    std::vector<unsigned char> pixels(side * side * 4);
    for (int i = 0; i < side * side; ++i) {
        pixels[i * 4 + 0] = static_cast<unsigned char>(i % 251);
        pixels[i * 4 + 1] = static_cast<unsigned char>(i / side * 8);
        pixels[i * 4 + 2] = 128;
        pixels[i * 4 + 3] = 255;
    }
    auto* texture = new CCTexture2D;
    texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, side, side,
                          CCSize(static_cast<float>(side), static_cast<float>(side)));
    texture->autorelease();
    return texture;
}

CCSprite* makeSprite(CCTexture2D* texture, int i) {
    CCSprite* sprite = CCSprite::createWithTexture(texture);
    sprite->setPosition(CCPoint(static_cast<float>((i * 37) % 640), static_cast<float>((i * 53) % 960)));
    return sprite;
}

void runFrames(benchmark::State& state, bool batched) {
    const int side = static_cast<int>(state.range(0));
    CCDirector* director = benchsupport::startHeadlessDirector();
    if (!director) {
        state.SkipWithError("no headless GL context");
        return;
    }
    CCScene* scene = CCScene::create();
    CCTexture2D* texture = makeTexture(side);
    std::vector<CCSprite*> sprites;
    CCNode* parent = scene;
    if (batched) {
        parent = CCSpriteBatchNode::createWithTexture(texture, kSprites);
        scene->addChild(parent);
    }
    for (int i = 0; i < kSprites; ++i) {
        CCSprite* sprite = makeSprite(texture, i);
        parent->addChild(sprite);
        sprites.push_back(sprite);
    }
    director->replaceScene(scene);
    director->mainLoop();
    float step = 1.0f;
    for (auto _ : state) {
        step = -step;
        for (CCSprite* sprite : sprites) {
            const CCPoint& p = sprite->getPosition();
            sprite->setPosition(CCPoint(p.x + step, p.y - step));
        }
        director->mainLoop();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}

void BM_Frame2000MovingSpritesBatched(benchmark::State& state) { runFrames(state, true); }
BENCHMARK(BM_Frame2000MovingSpritesBatched)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Frame2000MovingSpritesUnbatched(benchmark::State& state) { runFrames(state, false); }
BENCHMARK(BM_Frame2000MovingSpritesUnbatched)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
