#include "SystemClock.h"

#include <chrono>

namespace devserver {

uint32_t systemNow() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

}  // namespace devserver
