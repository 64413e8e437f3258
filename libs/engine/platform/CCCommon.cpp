#include "platform/CCCommon.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace engine {
namespace {

constexpr char kPrefix[] = "Engine: ";

// The network and HTTP worker threads log too: the sink and the writes are
// serialised so lines never interleave and a sink never runs twice at once.
std::mutex g_logMutex;
CCLogSink g_sink = nullptr;
void* g_sinkUser = nullptr;

}  // namespace

void CCLog(const char* format, ...) {
    // Prefix and message share one buffer so a sink sees the whole line.
    char line[sizeof(kPrefix) - 1 + kMaxLogLength + 1];
    std::memcpy(line, kPrefix, sizeof(kPrefix) - 1);
    va_list args;
    va_start(args, format);
    std::vsnprintf(line + sizeof(kPrefix) - 1, kMaxLogLength + 1, format, args);
    va_end(args);

    std::lock_guard<std::mutex> lock(g_logMutex);
    if (g_sink) {
        g_sink(line, g_sinkUser);
        return;
    }
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void CCLogSetSink(CCLogSink sink, void* user) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_sink = sink;
    g_sinkUser = user;
}

}  // namespace engine
