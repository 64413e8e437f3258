#pragma once

// A GL surface that draws into another one (the tests' shared headless
// surface) and writes "swap" into a log each time a frame is presented, so a
// view can own it and tests can see where in a frame the buffer swap falls.

#include <string>
#include <vector>

#include "platform/linux/gl/GLSurface.h"

namespace testsupport {

class BorrowedSurface : public engine::platform::GLSurface {
public:
    /// inner is not owned and must outlive this surface; log may be null.
    BorrowedSurface(engine::platform::GLSurface* inner, std::vector<std::string>* log)
        : inner_(inner), log_(log) {
        width_ = inner->width();
        height_ = inner->height();
    }

    engine::platform::GLBackendKind kind() const override { return inner_->kind(); }
    unsigned int defaultFramebuffer() const override { return inner_->defaultFramebuffer(); }
    bool makeCurrent() override { return inner_->makeCurrent(); }
    void present() override {
        ++presented_;
        if (log_) log_->push_back("swap");
        inner_->present();
    }
    void* getProcAddress(const char* name) const override { return inner_->getProcAddress(name); }

    int presented() const { return presented_; }

private:
    engine::platform::GLSurface* inner_;
    std::vector<std::string>* log_;
    int presented_ = 0;
};

}  // namespace testsupport
