#pragma once

// The frame workload shared by the headless and the windowed sprite
// benchmarks: N sprites of 32x32 pixels from one texture (soft alpha edge,
// blended) moving every frame on a 640x960 surface, bouncing off its edges;
// drawn one by one (one draw call each) or from one sprite batch node (one
// draw call for all). Positions and velocities are fixed per sprite index
// (MovingSpritesWorkload.h), so every run draws the same frames.

#include <benchmark/benchmark.h>

#include <vector>

#include "EngineBenchSupport.h"
#include "MovingSpritesWorkload.h"
#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/CCEGLView.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "textures/CCTexture2D.h"

namespace movingsprites {

/// The workload's 32x32 premultiplied texture (texturePixels()).
inline engine::CCTexture2D* makeTexture() {
    return benchsupport::textureFromPremultipliedRgba(texturePixels(), kSide);
}

struct Stage {
    std::vector<engine::CCSprite*> sprites;
    std::vector<engine::CCPoint> velocity;  // points per frame
};

/// A scene with an opaque background layer and `count` sprites, in one batch
/// node when `batched`. The sprites stay owned by the scene.
inline engine::CCScene* makeScene(int count, bool batched, Stage& stage) {
    using namespace engine;
    CCScene* scene = CCScene::create();
    scene->addChild(CCLayerColor::create(ccColor4B{20, 40, 60, 255}));
    CCTexture2D* texture = makeTexture();
    CCNode* parent = scene;
    if (batched) {
        parent = CCSpriteBatchNode::createWithTexture(texture, static_cast<unsigned int>(count));
        scene->addChild(parent);
    }
    stage.sprites.clear();
    stage.velocity.clear();
    for (int i = 0; i < count; ++i) {
        CCSprite* sprite = CCSprite::createWithTexture(texture);
        CCPoint position;
        startPosition(i, position.x, position.y);
        sprite->setPosition(position);
        parent->addChild(sprite);
        stage.sprites.push_back(sprite);
        CCPoint velocity;
        startVelocity(i, velocity.x, velocity.y);
        stage.velocity.push_back(velocity);
    }
    return scene;
}

/// Moves every sprite one frame on, turning back at the surface's edges.
inline void step(Stage& stage) {
    for (std::size_t i = 0; i < stage.sprites.size(); ++i) {
        engine::CCSprite* sprite = stage.sprites[i];
        engine::CCPoint& v = stage.velocity[i];
        engine::CCPoint p = sprite->getPosition();
        advance(p.x, p.y, v.x, v.y);
        sprite->setPosition(p);
    }
}

/// Frames of the director's main loop (scheduler, clear, visit, present,
/// autorelease drain) with the sprites moving, window events delivered each
/// frame as the driver loop does. state.range(0) is the sprite count. The
/// CPU column is the main thread's; "cpu_all_ms" counts every thread of the
/// process per frame (a software GL rasterises on worker threads), which a
/// shared machine disturbs far less than wall time.
inline void runFrames(benchmark::State& state, engine::CCDirector* director, bool batched,
                      const char* noDirector) {
    if (!director) {
        state.SkipWithError(noDirector);
        return;
    }
    engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
    Stage stage;
    director->replaceScene(makeScene(static_cast<int>(state.range(0)), batched, stage));
    director->mainLoop();
    const unsigned int drawsBefore = engine::g_uNumberOfDraws;
    const double cpuBefore = processCpuMs();
    for (auto _ : state) {
        view->pollInputEvents();
        step(stage);
        director->mainLoop();
    }
    const double cpuAll = processCpuMs() - cpuBefore;
    if (state.iterations() > 0) {
        state.counters["cpu_all_ms"] = cpuAll / static_cast<double>(state.iterations());
        state.counters["draws/frame"] =
            static_cast<double>(engine::g_uNumberOfDraws - drawsBefore) /
            static_cast<double>(state.iterations());
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace movingsprites
