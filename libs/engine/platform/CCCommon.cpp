#include "platform/CCCommon.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

constexpr char kPrefix[] = "Engine: ";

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

    if (g_sink) {
        g_sink(line, g_sinkUser);
        return;
    }
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void CCLogSetSink(CCLogSink sink, void* user) {
    g_sink = sink;
    g_sinkUser = user;
}

}  // namespace engine
