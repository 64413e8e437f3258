// Actions: 5,000 running actions (a third moves, a third fades, a third
// three-step sequences) on 5,000 nodes, stepped one frame per iteration by the
// action manager through the scheduler, as the frame loop does; and the cost
// of starting 5,000 short actions and running them to their end.

#include <benchmark/benchmark.h>

#include "BenchDescription.h"
#include "CCScheduler.h"
#include "actions/CCActionManager.h"
#include "actions/CCDelayTime.h"
#include "actions/CCFadeTo.h"
#include "actions/CCMoveBy.h"
#include "actions/CCScaleTo.h"
#include "actions/CCSequence.h"
#include "base_nodes/CCNodeRGBA.h"
#include "cocoa/CCPoolManager.h"

#include <vector>

namespace {
const int kDescribed = benchsupport::describe(
    "time per frame step of 5,000 running actions (us) and per start-and-run of 5,000 short actions (ms); counter actions: actions stepped per second");
}  // namespace

namespace {

using namespace engine;

constexpr int kActions = 5000;
constexpr float kFrame = 1.0f / 60.0f;

/// A scheduler with the action manager registered first, and nodes on stage.
struct Stage {
    explicit Stage(int count) {
        scheduler->scheduleUpdateForTarget(manager, kCCPrioritySystem, false);
        nodes.reserve(count);
        for (int i = 0; i < count; ++i) {
            auto* node = new CCNodeRGBA();
            node->init();
            node->setScheduler(scheduler);
            node->setActionManager(manager);
            node->onEnter();
            nodes.push_back(node);
        }
    }
    ~Stage() {
        for (CCNodeRGBA* node : nodes) {
            node->cleanup();
            node->onExit();
            node->release();
        }
        scheduler->unscheduleAll();
        manager->release();
        scheduler->release();
        CCPoolManager::sharedPoolManager()->pop();
    }

    /// One of the three kinds, lasting `seconds`.
    static CCAction* makeAction(int i, float seconds) {
        switch (i % 3) {
            case 0:
                return CCMoveBy::create(seconds, CCPoint(100, 50));
            case 1:
                return CCFadeTo::create(seconds, 0);
            default:
                return CCSequence::create(CCMoveBy::create(seconds / 3, CCPoint(10, 0)),
                                          CCScaleTo::create(seconds / 3, 0.8f),
                                          CCDelayTime::create(seconds / 3), nullptr);
        }
    }

    CCScheduler* scheduler = new CCScheduler();
    CCActionManager* manager = new CCActionManager();
    std::vector<CCNodeRGBA*> nodes;
};

void BM_StepRunningActions(benchmark::State& state) {
    Stage stage(kActions);
    // Long enough never to finish during the run.
    for (int i = 0; i < kActions; ++i) stage.nodes[i]->runAction(Stage::makeAction(i, 1.0e6f));
    CCPoolManager::sharedPoolManager()->pop();
    for (auto _ : state) stage.scheduler->update(kFrame);
    state.SetItemsProcessed(state.iterations() * kActions);
    state.counters["actions"] = kActions;
}
BENCHMARK(BM_StepRunningActions)->Unit(benchmark::kMicrosecond);

void BM_StartAndFinishShortActions(benchmark::State& state) {
    Stage stage(kActions);
    for (auto _ : state) {
        // 0.1 s each: started, stepped over 7 frames, stopped and released.
        for (int i = 0; i < kActions; ++i) stage.nodes[i]->runAction(Stage::makeAction(i, 0.1f));
        for (int frame = 0; frame < 7; ++frame) stage.scheduler->update(kFrame);
        CCPoolManager::sharedPoolManager()->pop();
    }
    state.SetItemsProcessed(state.iterations() * kActions);
}
BENCHMARK(BM_StartAndFinishShortActions)->Unit(benchmark::kMillisecond);

}  // namespace
