// Feeds arbitrary bytes, as a file, to the CCZ and gzip readers. Each must
// answer -1 or a length whose bytes are all readable, and never read or
// allocate past its cap.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/ZipUtils.h"
#include "FuzzSupport.h"

namespace {

std::string scratchPath(const char* suffix) {
    return "/tmp/compressed_fuzzer_" + std::to_string(getpid()) + suffix;
}

void check(int length, unsigned char* out) {
    if (length < 0) {
        if (out) std::abort();  // a failure hands out no buffer
        return;
    }
    if (!out) std::abort();
    volatile unsigned sum = 0;
    for (int i = 0; i < length; ++i) sum = sum + out[i];
    std::free(out);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string ccz = scratchPath(".ccz");
    static const std::string gz = scratchPath(".gz");
    for (const std::string* path : {&ccz, &gz}) {
        FILE* file = std::fopen(path->c_str(), "wb");
        if (!file) return 0;
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    unsigned char* out = nullptr;
    check(engine::ZipUtils::ccInflateCCZFile(ccz.c_str(), &out), out);
    out = nullptr;
    check(engine::ZipUtils::ccInflateGZipFile(gz.c_str(), &out), out);
    return 0;
}
