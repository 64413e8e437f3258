#pragma once

// Shared pieces of the control tests: a handler target that records the
// control events it gets, and touches placed at GL points.

#include <string>
#include <vector>

#include "CCDirector.h"
#include "cocoa/CCObject.h"
#include "touch_dispatcher/CCTouch.h"

namespace controltest {

/// Records "<name>:<event>" for each handler call into a shared log.
class EventRecorder : public engine::CCObject {
public:
    EventRecorder(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}

    void onEvent(engine::CCObject* sender, unsigned int event)
    {
        lastSender = sender;
        log_->push_back(name_ + ":" + std::to_string(event));
    }
    void onOther(engine::CCObject* sender, unsigned int event)
    {
        lastSender = sender;
        log_->push_back(name_ + "-other:" + std::to_string(event));
    }

    static constexpr engine::ControlSelector kOnEvent =
        static_cast<engine::ControlSelector>(&EventRecorder::onEvent);
    static constexpr engine::ControlSelector kOnOther =
        static_cast<engine::ControlSelector>(&EventRecorder::onOther);

    engine::CCObject* lastSender = nullptr;

private:
    std::vector<std::string>* log_;
    std::string name_;
};

/// A touch whose location is (x, y) in GL points (needs the director).
inline engine::CCTouch* touchAt(float x, float y)
{
    auto* touch = new engine::CCTouch;
    touch->autorelease();
    const float height = engine::CCDirector::sharedDirector()->getWinSize().height;
    touch->setTouchInfo(0, x, height - y);
    return touch;
}

}  // namespace controltest
