// Feeds arbitrary bytes, cut at their first zero, to the UTF-8 walks: counting
// with and without a byte limit, conversion to 16-bit units, trimming.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "label_nodes/ccUTF8.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy: any read past the terminator hits the ASan redzone.
    std::unique_ptr<char[]> text(new char[size + 1]);
    std::memcpy(text.get(), data, size);
    text[size] = '\0';

    const long count = engine::cc_utf8_strlen(text.get(), -1);
    const int bytes = static_cast<int>(std::strlen(text.get()));
    if (count > bytes) std::abort();
    for (int max = 0; max <= bytes + 2; max += 1 + max / 4) {
        const long limited = engine::cc_utf8_strlen(text.get(), max);
        if (limited > count || limited > max) std::abort();
    }

    std::unique_ptr<unsigned short[]> units(engine::cc_utf8_to_utf16(text.get()));
    if (engine::cc_wcslen(units.get()) > count) std::abort();
    std::vector<unsigned short> vec = engine::cc_utf16_vec_from_utf16_str(units.get());
    const int lastNotSpace = engine::cc_utf8_find_last_not_char(vec, 0x20);
    engine::cc_utf8_trim_ws(&vec);
    if (!vec.empty() && engine::isspace_unicode(vec.back())) std::abort();
    if (lastNotSpace >= static_cast<int>(units ? engine::cc_wcslen(units.get()) : 0)) std::abort();
    return 0;
}
