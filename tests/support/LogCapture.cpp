/*
 * Registers a static function as the log sink with the instance as its context, so lines land in
 * that instance's list; the destructor unregisters it before the list goes.
 */
#include "support/LogCapture.h"

#include "platform/CCCommon.h"

namespace testsupport {

LogCapture::LogCapture() { engine::CCLogSetSink(&LogCapture::sink, this); }

LogCapture::~LogCapture() { engine::CCLogSetSink(nullptr, nullptr); }

bool LogCapture::contains(const std::string& text) const {
    for (const std::string& line : lines_) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

void LogCapture::sink(const char* line, void* self) {
    static_cast<LogCapture*>(self)->lines_.emplace_back(line);
}

}  // namespace testsupport
