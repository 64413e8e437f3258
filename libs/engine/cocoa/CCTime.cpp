/*
 * Copies the system clock into the engine's own struct, narrowing both fields to 32 bits.
 */
#include "cocoa/CCTime.h"

#include <sys/time.h>

namespace engine {

int CCTime::gettimeofdayEngine(cc_timeval* time, void* zone) {
    if (time) {
        timeval now{};
        gettimeofday(&now, nullptr);
        time->tv_sec = static_cast<int32_t>(now.tv_sec);
        time->tv_usec = static_cast<int32_t>(now.tv_usec);
    }
    return 0;
}

}  // namespace engine
