#pragma once

// A CCObject that notes its destruction, for tests of ownership and order.

#include <vector>

#include "cocoa/CCObject.h"

namespace testsupport {

class TrackedObject : public engine::CCObject {
public:
    /// `log` (may be null, not owned) receives `tag` when the object dies.
    explicit TrackedObject(int tag = 0, std::vector<int>* log = nullptr) : tag_(tag), log_(log) {}
    ~TrackedObject() override {
        if (log_) log_->push_back(tag_);
    }

    int tag() const { return tag_; }

private:
    int tag_;
    std::vector<int>* log_;
};

}  // namespace testsupport
