#pragma once

// A private X server (Xvfb) for tests of the windowed backend. While the
// object lives, DISPLAY names its screen; the destructor stops the server it
// started and restores DISPLAY.

#include <sys/types.h>

#include <string>

namespace testsupport {

class XvfbDisplay {
public:
    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    /// True when an Xvfb program is on the PATH.
    static bool installed();

    /// Starts a server with one screen of width x height pixels at 24 bits and
    /// waits (up to ten seconds) until it accepts clients. False, with the
    /// reason in error(), when it does not come up.
    bool start(int width, int height);

    /// ":<n>" once started.
    const std::string& name() const { return name_; }
    const std::string& error() const { return error_; }

private:
    pid_t pid_ = -1;
    std::string name_;
    std::string error_;
    bool hadDisplay_ = false;
    std::string previousDisplay_;
};

}  // namespace testsupport
