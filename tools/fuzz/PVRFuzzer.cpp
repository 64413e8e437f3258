// Feeds arbitrary bytes to the PVR version 2 and 3 header parsers. A parse
// that succeeds must describe levels that lie wholly inside the bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "textures/CCTexturePVR.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Both branches of the BGRA and PVRTC checks.
    engine::CCTexturePVRSupport support;
    support.bgra8888 = size > 0 && (data[0] & 1);
    support.pvrtc = size > 0 && (data[0] & 2);
    engine::CCTexturePVR::overrideSupport(&support);

    // An exact-size copy so that reads past the end are caught.
    std::vector<unsigned char> bytes(data, data + size);
    const auto length = static_cast<unsigned>(bytes.size());
    for (int version = 2; version <= 3; ++version) {
        auto* pvr = new engine::CCTexturePVR;
        const bool parsed = version == 2 ? pvr->unpackPVRv2Data(bytes.data(), length)
                                         : pvr->unpackPVRv3Data(bytes.data(), length);
        if (parsed) {
            if (pvr->getNumberOfMipmaps() > engine::CC_PVRMIPMAP_MAX) std::abort();
            unsigned long long total = 0;
            for (unsigned i = 0; i < pvr->getNumberOfMipmaps(); ++i) total += pvr->getMipmapLength(i);
            if (total > length) std::abort();
        }
        pvr->release();
    }
    return 0;
}
