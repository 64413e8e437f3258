// One headless frame of the director's main loop with 500 unbatched sprites
// from one texture on the 640x960 offscreen surface: standing still, and all
// moving and turning every frame. Each sprite is one draw call; program,
// blending and texture stay bound from one sprite to the next. Presenting
// waits for the GL to finish.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BenchDescription.h"
#include "EngineBenchSupport.h"
#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"

namespace {
// Both benchmarks go through runFrames, which differs between them only in whether the sprites are
// changed before each frame. makeScene adds the sprites to the scene and also lists them in a
// vector of plain pointers, valid while that scene lives, so the loop can move them without
// searching the children. The engine's global draw counter, read around the loop, gives the draws
// per frame.
const int kDescribed = benchsupport::describe(
    "wall and CPU time per headless frame of 500 unbatched sprites, still and moving (us); counter fps: frames per second");
}  // namespace

namespace {

using namespace engine;

constexpr int kSprites = 500;
constexpr int kSide = 64;

/// A 64x64 texture with a soft alpha edge, shared by every sprite.
CCTexture2D* makeTexture() {
    std::vector<unsigned char> pixels(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            unsigned char* p = &pixels[(y * kSide + x) * 4];
            // Distance to the nearest border, 0 on the outermost pixels.
            const int edge = std::min(std::min(x, y), std::min(kSide - 1 - x, kSide - 1 - y));
            // Alpha climbs by 32 a pixel, from 0 at the border to 224 at distance 7. At distance 8
            // the product would be 256, too big for a byte, hence the switch to 255.
            p[3] = static_cast<unsigned char>(edge >= 8 ? 255 : edge * 32);
            // Colours are premultiplied, so alpha has to be set first. At x = 4, y = 30 alpha is
            // 128 and red is 16 * 128 / 255 = 8.
            p[0] = static_cast<unsigned char>(x * 4 * p[3] / 255);
            p[1] = static_cast<unsigned char>(y * 4 * p[3] / 255);
            p[2] = static_cast<unsigned char>(128 * p[3] / 255);
        }
    }
    return benchsupport::textureFromPremultipliedRgba(pixels, kSide);
}

CCScene* makeScene(std::vector<CCSprite*>& sprites) {
    CCScene* scene = CCScene::create();
    scene->addChild(CCLayerColor::create(ccColor4B{20, 40, 60, 255}));
    CCTexture2D* texture = makeTexture();
    for (int i = 0; i < kSprites; ++i) {
        CCSprite* sprite = CCSprite::createWithTexture(texture);
        // Fixed strides scatter the sprites the same way in every run: sprite 20 lands at (740 %
        // 640, 1060 % 960) = (100, 100).
        sprite->setPosition(CCPoint(static_cast<float>((i * 37) % 640), static_cast<float>((i * 53) % 960)));
        sprite->setOpacity(static_cast<unsigned char>(128 + i % 128));
        // Z orders 0 to 4 alternate, so drawing order differs from the order of adding.
        scene->addChild(sprite, i % 5);
        sprites.push_back(sprite);
    }
    return scene;
}

void runFrames(benchmark::State& state, bool move) {
    CCDirector* director = benchsupport::startHeadlessDirector();
    if (!director) {
        state.SkipWithError("no headless GL context");
        return;
    }
    std::vector<CCSprite*> sprites;
    director->replaceScene(makeScene(sprites));
    // The director switches to a replaced scene in its next loop, so this untimed frame takes the
    // switch and the first draw.
    director->mainLoop();
    float phase = 0.0f;
    const unsigned int drawsBefore = g_uNumberOfDraws;
    for (auto _ : state) {
        if (move) {
            phase += 1.0f;
            // The step alternates between +1 and -1, so sprites sway by one point and do not drift
            // off the surface in a long run.
            const float step = static_cast<int>(phase) % 2 ? 1.0f : -1.0f;
            for (CCSprite* sprite : sprites) {
                sprite->setPositionX(sprite->getPositionX() + step);
                sprite->setRotation(phase);
            }
        }
        director->mainLoop();
    }
    if (state.iterations() > 0) {
        state.counters["draws/frame"] = static_cast<double>(g_uNumberOfDraws - drawsBefore) /
                                        static_cast<double>(state.iterations());
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Frame500StillSprites(benchmark::State& state) {
    runFrames(state, false);
}
// Wall time is used because a frame includes waiting for the GL, which CPU time can miss.
BENCHMARK(BM_Frame500StillSprites)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Frame500MovingSprites(benchmark::State& state) {
    runFrames(state, true);
}
BENCHMARK(BM_Frame500MovingSprites)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
