// Feeds arbitrary bytes as the text of a bitmap-font file to the .fnt parser.
// Every defined character must be found again by its code.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "cocoa/CCPoolManager.h"
#include "label_nodes/CCBMFontConfiguration.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto* config = new engine::CCBMFontConfiguration();
    std::set<unsigned int>* set = config->parseConfigText(text, "fonts/fuzz.fnt");
    if (!set) std::abort();
    for (unsigned int code : *set) {
        if (!config->getFontDef(code)) std::abort();
    }
    delete set;
    config->release();
    // The atlas path is an autoreleased string.
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
