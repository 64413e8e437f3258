// Feeds arbitrary bytes to the image decoders: by content (PNG, JPEG, TIFF)
// and as WebP. A decoded image must have a size and every one of its pixel
// bytes must be readable.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/CCImage.h"
#include "FuzzSupport.h"

using engine::CCImage;

namespace {

void decodeAs(std::vector<std::uint8_t>& bytes, CCImage::EImageFormat format) {
    CCImage* image = new CCImage;
    if (image->initWithImageData(bytes.data(), static_cast<int>(bytes.size()), format)) {
        if (image->getWidth() == 0 || image->getHeight() == 0 || !image->getData()) std::abort();
        unsigned sum = 0;
        const unsigned char* p = image->getData();
        for (int i = 0; i < image->getDataLen(); ++i) sum += p[i];
        if (sum == 0xFFFFFFFFu) std::abort();
    }
    image->release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 24)) return 0;
    std::vector<std::uint8_t> bytes(data, data + size);
    decodeAs(bytes, CCImage::kFmtUnKnown);
    decodeAs(bytes, CCImage::kFmtWebp);
    return 0;
}
