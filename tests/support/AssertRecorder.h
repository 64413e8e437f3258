#pragma once

// Records failed CCAssert checks instead of aborting, while it lives.

#include <string>
#include <vector>

#include "platform/CCPlatformMacros.h"

namespace testsupport {

class AssertRecorder {
public:
    AssertRecorder() : previous_(engine::CCSetAssertHandler(&record)) { current() = this; }
    ~AssertRecorder() {
        engine::CCSetAssertHandler(previous_);
        current() = nullptr;
    }
    AssertRecorder(const AssertRecorder&) = delete;
    AssertRecorder& operator=(const AssertRecorder&) = delete;

    /// Messages of the failed checks, in order.
    const std::vector<std::string>& messages() const { return messages_; }

private:
    static AssertRecorder*& current() {
        static AssertRecorder* recorder = nullptr;
        return recorder;
    }
    static void record(const char* condition, const char* message, const char* file, int line) {
        if (current()) current()->messages_.push_back(message);
    }

    engine::CCAssertHandler previous_;
    std::vector<std::string> messages_;
};

}  // namespace testsupport
