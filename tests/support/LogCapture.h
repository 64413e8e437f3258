#pragma once

#include <string>
#include <vector>

namespace testsupport {

/// Collects every engine log line while it lives, then restores standard output.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Whole lines, "Engine: " prefix included.
    const std::vector<std::string>& lines() const { return lines_; }
    /// True when some line contains the text.
    bool contains(const std::string& text) const;
    void clear() { lines_.clear(); }

private:
    static void sink(const char* line, void* self);
    std::vector<std::string> lines_;
};

}  // namespace testsupport
