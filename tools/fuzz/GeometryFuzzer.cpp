// Feeds arbitrary zero-terminated texts to the point, size and rectangle
// parsers of sprite-sheet files.

#include <cstddef>
#include <cstdint>
#include <string>

#include "cocoa/CCGeometry.h"
#include "FuzzSupport.h"

// Startup mutes the log once; each input then goes through all three parsers, whose results are
// not checked, so only a crash or hang fails.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The raw input has no terminator; the string copy supplies one for c_str().
    const std::string text(reinterpret_cast<const char*>(data), size);
    volatile float sink = 0;
    const engine::CCPoint point = engine::CCPointFromString(text.c_str());
    const engine::CCSize extent = engine::CCSizeFromString(text.c_str());
    const engine::CCRect rect = engine::CCRectFromString(text.c_str());
    // The volatile store keeps the parsed values in use, so the optimizer cannot discard them.
    sink = point.x + point.y + extent.width + extent.height + rect.origin.x + rect.size.height;
    (void)sink;
    return 0;
}
