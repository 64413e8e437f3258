// One headless frame of the director's main loop (time step, scheduler,
// clear, visit, present, autorelease drain) on the 640x960 offscreen surface:
// an empty scene, a tree of 1,000 plain nodes whose transforms stay cached,
// and the same tree with every node moving each frame so all 1,000
// transforms are rebuilt. Presenting waits for the GL to finish (glFinish).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "BenchDescription.h"
#include "EngineBenchSupport.h"
#include "CCDirector.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "layers_scenes_transitions_nodes/CCScene.h"

namespace {
const int kDescribed = benchsupport::describe(
    "wall and CPU time per headless director frame: empty, 1,000 still nodes, 1,000 moving nodes (us); counter fps: frames per second");
}  // namespace

namespace {

using namespace engine;

constexpr int kTopNodes = 10;
constexpr int kChildrenPerTop = 99;  // 10 + 10 x 99 = 1,000 nodes

/// A scene with 10 nodes of 99 children each, spread over the window.
CCScene* makeTree() {
    CCScene* scene = CCScene::create();
    for (int i = 0; i < kTopNodes; ++i) {
        CCNode* top = CCNode::create();
        top->setPosition(CCPoint(64.0f * i, 96.0f * i));
        top->setRotation(3.0f * i);
        top->setContentSize(CCSize(50, 50));
        scene->addChild(top, i);
        for (int j = 0; j < kChildrenPerTop; ++j) {
            CCNode* child = CCNode::create();
            child->setPosition(CCPoint(static_cast<float>(j % 10) * 6, static_cast<float>(j / 10) * 9));
            child->setScale(0.5f + 0.01f * j);
            child->setContentSize(CCSize(10, 10));
            top->addChild(child, j % 3 - 1);
        }
    }
    return scene;
}

void runFrames(benchmark::State& state, CCScene* scene, bool moveEveryNode) {
    CCDirector* director = benchsupport::startHeadlessDirector();
    if (!director) {
        state.SkipWithError("no headless GL context");
        return;
    }
    if (scene) {
        director->replaceScene(scene);
        director->mainLoop();
    }
    float phase = 0.0f;
    for (auto _ : state) {
        if (moveEveryNode && scene) {
            phase += 1.0f;
            for (CCObject* topObject : *scene->getChildren()) {
                auto* top = static_cast<CCNode*>(topObject);
                top->setPositionX(top->getPositionX() + (static_cast<int>(phase) % 2 ? 1.0f : -1.0f));
                for (CCObject* childObject : *top->getChildren()) {
                    auto* child = static_cast<CCNode*>(childObject);
                    child->setRotation(phase);
                }
            }
        }
        director->mainLoop();
    }
    // Frames per second of wall time (the GL works on its own threads).
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}

void BM_FrameEmptyScene(benchmark::State& state) {
    CCDirector* director = benchsupport::startHeadlessDirector();
    runFrames(state, director ? CCScene::create() : nullptr, false);
}
BENCHMARK(BM_FrameEmptyScene)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FrameTreeOf1000Nodes(benchmark::State& state) {
    CCDirector* director = benchsupport::startHeadlessDirector();
    runFrames(state, director ? makeTree() : nullptr, false);
}
BENCHMARK(BM_FrameTreeOf1000Nodes)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FrameTreeOf1000MovingNodes(benchmark::State& state) {
    CCDirector* director = benchsupport::startHeadlessDirector();
    runFrames(state, director ? makeTree() : nullptr, true);
}
BENCHMARK(BM_FrameTreeOf1000MovingNodes)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
