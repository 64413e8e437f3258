#pragma once

#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace testsupport {

/// A layer that, while it is on the stage, takes every touch reaching its
/// priority (lower numbers first); subclasses note what they take.
class TouchTakingLayer : public engine::CCLayer {
public:
    explicit TouchTakingLayer(int priority = 0) : m_priority(priority) {}
    void onEnter() override
    {
        engine::CCLayer::onEnter();
        engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_priority, true);
    }
    void onExit() override
    {
        engine::CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        engine::CCLayer::onExit();
    }
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }

private:
    int m_priority;
};

}  // namespace testsupport
