#pragma once

// The engine's debug log. Every line goes to standard output as
// "Engine: <message>\n"; a message is cut at 16383 characters.

namespace engine {

#if defined(__GNUC__)
#define CC_FORMAT_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define CC_FORMAT_PRINTF(fmt, args)
#endif

/// Largest number of message characters one CCLog call keeps.
constexpr int kMaxLogLength = 16383;

void CCLog(const char* format, ...) CC_FORMAT_PRINTF(1, 2);

/// Receives each whole log line ("Engine: " + message, without the newline).
using CCLogSink = void (*)(const char* line, void* user);

/// Routes log lines to a sink instead of standard output (tests capture the
/// log this way); a null sink restores standard output. Any thread may log;
/// the sink is called under a lock, one line at a time, and must not log.
void CCLogSetSink(CCLogSink sink, void* user);

}  // namespace engine
