#pragma once

// A callback target for tests of actions, menus and transitions: records
// each call (with its argument) in order, optionally into a shared log.

#include <string>
#include <vector>

#include "base_nodes/CCNode.h"
#include "cocoa/CCObject.h"

namespace testsupport {

class CallRecorder : public engine::CCObject {
public:
    /// `log` (may be null, not owned) also gets `name` for each call.
    explicit CallRecorder(std::vector<std::string>* log = nullptr, std::string name = "call")
        : log_(log), name_(std::move(name)) {}

    void call() { record(nullptr); }
    void callWithNode(engine::CCNode* node) { record(node); }
    void callWithObject(engine::CCObject* object) { record(object); }

    /// Arguments of the calls in order (null for call()).
    std::vector<engine::CCObject*> arguments;
    int count() const { return static_cast<int>(arguments.size()); }

    static constexpr engine::CallFuncSelector kCall =
        static_cast<engine::CallFuncSelector>(&CallRecorder::call);
    static constexpr engine::CallFuncNSelector kCallN =
        static_cast<engine::CallFuncNSelector>(&CallRecorder::callWithNode);
    static constexpr engine::CallFuncOSelector kCallO =
        static_cast<engine::CallFuncOSelector>(&CallRecorder::callWithObject);

private:
    void record(engine::CCObject* argument) {
        arguments.push_back(argument);
        if (log_) log_->push_back(name_);
    }

    std::vector<std::string>* log_;
    std::string name_;
};

}  // namespace testsupport
