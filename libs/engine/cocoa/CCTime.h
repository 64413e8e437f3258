#pragma once

#include <cstdint>

namespace engine {

/// Time of day as the platform reports it.
struct cc_timeval {
    int32_t tv_sec = 0;
    /// Microseconds within the second.
    int32_t tv_usec = 0;
};

class CCTime {
public:
    /// Fills `time` (when not null) with the current time of day; the zone is
    /// ignored. Always 0.
    static int gettimeofdayEngine(cc_timeval* time, void* zone);
};

}  // namespace engine
