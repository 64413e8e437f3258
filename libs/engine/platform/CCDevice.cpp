#include "platform/CCDevice.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/CCCommon.h"

namespace engine {
namespace {

int g_dpi = -1;

// Real screens have 1 to 3 pixels per point; the bound keeps the product an int.
constexpr float kLargestScale = 16.0f;

// The screen scale the configuration gives; 2 when it is not set, 1 (as for a
// screen that does not answer the scale query) when it is not a number in
// (0, kLargestScale].
float configuredScale() {
    const char* text = std::getenv("CLIENT_SCREEN_SCALE");
    if (!text || !*text) {
        return 2.0f;
    }
    char* end = nullptr;
    errno = 0;
    const float scale = std::strtof(text, &end);
    if (errno != 0 || *end != '\0' || !(scale > 0.0f && scale <= kLargestScale)) {
        CCLog("CLIENT_SCREEN_SCALE \"%s\" is not a scale from 0 to 16; using 1", text);
        return 1.0f;
    }
    return scale;
}

}  // namespace

CCDeviceIdiom CCDevice::getIdiom() {
    const char* text = std::getenv("CLIENT_DEVICE_IDIOM");
    if (!text || !*text || std::strcmp(text, "phone") == 0) {
        return CCDeviceIdiom::Phone;
    }
    return std::strcmp(text, "pad") == 0 ? CCDeviceIdiom::Pad : CCDeviceIdiom::Other;
}

int CCDevice::getDPI() {
    if (g_dpi != -1) {
        return g_dpi;
    }
    float base = 160.0f;
    switch (getIdiom()) {
        case CCDeviceIdiom::Pad: base = 132.0f; break;
        case CCDeviceIdiom::Phone: base = 163.0f; break;
        case CCDeviceIdiom::Other: base = 160.0f; break;
    }
    g_dpi = static_cast<int>(configuredScale() * base);
    return g_dpi;
}

}  // namespace engine
