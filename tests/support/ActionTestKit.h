#pragma once

// Fixtures for tests of nodes and actions: an interval action that records
// what the manager does to it, and the scheduler/action-manager pair that a
// director would give every node.

#include <functional>
#include <string>
#include <vector>

#include "CCScheduler.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionManager.h"
#include "base_nodes/CCNode.h"

namespace testsupport {

/// Records every progress value, stop() and its own destruction; optional
/// hooks run inside update() and stop().
class ProbeAction : public engine::CCActionInterval {
public:
    /// Autoreleased. `log` (may be null, not owned) gets `name` on each update
    /// and `name + ".stop"` on each stop.
    static ProbeAction* create(float duration, std::vector<std::string>* log = nullptr,
                               std::string name = "") {
        auto* action = new ProbeAction(log, std::move(name));
        action->initWithDuration(duration);
        action->autorelease();
        return action;
    }

    ~ProbeAction() override {
        if (destroyed) *destroyed = true;
    }

    void update(float time) override {
        progress.push_back(time);
        if (log_) log_->push_back(name_);
        if (onUpdate) onUpdate(time);
    }

    void stop() override {
        ++stops;
        if (log_) log_->push_back(name_ + ".stop");
        if (onStop) onStop();
        engine::CCActionInterval::stop();
    }

    std::vector<float> progress;
    int stops = 0;
    std::function<void(float)> onUpdate;
    std::function<void()> onStop;
    /// Set to true when the action is destroyed; not owned.
    bool* destroyed = nullptr;

private:
    ProbeAction(std::vector<std::string>* log, std::string name)
        : log_(log), name_(std::move(name)) {}

    std::vector<std::string>* log_;
    std::string name_;
};

/// A scheduler with an action manager registered ahead of every other
/// per-frame update, as the director sets them up.
class FrameDriver {
public:
    FrameDriver() {
        scheduler->scheduleUpdateForTarget(actionManager, engine::kCCPrioritySystem, false);
    }
    ~FrameDriver() {
        scheduler->unscheduleAll();
        actionManager->release();
        scheduler->release();
    }
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    /// Hands this driver's scheduler and manager to the node; answers it.
    template <typename Node>
    Node* adopt(Node* node) {
        node->setScheduler(scheduler);
        node->setActionManager(actionManager);
        return node;
    }

    /// `times` scheduler steps of dt seconds each.
    void tick(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) scheduler->update(dt);
    }

    engine::CCScheduler* const scheduler = new engine::CCScheduler();
    engine::CCActionManager* const actionManager = new engine::CCActionManager();
};

}  // namespace testsupport
