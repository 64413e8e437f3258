/*
 * Turns a saved card picture into the forms an image share needs. Pixels pass between the steps as
 * a Picture with four bytes each: loading undoes premultiplied alpha, the JPEG round trip drops
 * the alpha, and the thumbnail averages the centred square. The functions share no state, and an
 * empty thumbnail is refused by the PNG step.
 */
#include "model/publisher/ShareImage.h"

#include <algorithm>
#include <cmath>

#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "platform/linux/image/ImageCodec.h"

namespace shareimage {

bool loadFile(const std::string& path, Picture* out)
{
    unsigned long size = 0;
    unsigned char* bytes = engine::CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size);
    if (bytes == nullptr || size == 0) {
        delete[] bytes;
        engine::CCLog("share: the card picture cannot be read");
        return false;
    }
    engine::CCImage* image = new engine::CCImage();
    const bool ok = image->initWithImageData(bytes, static_cast<int>(size));
    delete[] bytes;
    if (ok) {
        out->width = image->getWidth();
        out->height = image->getHeight();
        const uint8_t* data = image->getData();
        out->rgba.assign(data, data + image->getDataLen());
        if (image->isPremultipliedAlpha()) {
            for (size_t i = 0; i + 3 < out->rgba.size(); i += 4) {
                const unsigned a = out->rgba[i + 3];
                // Straight colour is the stored one times 255 over alpha: 64 at alpha 128 becomes
                // 127. Alpha 0 would divide by zero and 255 changes nothing, so both are skipped;
                // the cap covers a colour larger than its alpha.
                if (a == 0 || a == 255) continue;
                for (int c = 0; c < 3; ++c) out->rgba[i + c] = static_cast<uint8_t>(std::min(255u, out->rgba[i + c] * 255u / a));
            }
        }
    }
    image->release();
    return ok;
}

bool jpegRoundTrip(const Picture& in, float quality, Picture* out)
{
    if (in.width == 0 || in.height == 0) return false;
    std::vector<uint8_t> rgb(size_t(in.width) * in.height * 3);
    for (size_t p = 0, n = size_t(in.width) * in.height; p < n; ++p)
        std::copy_n(&in.rgba[p * 4], 3, &rgb[p * 3]);
    std::vector<uint8_t> jpeg;
    // A quality of 0.8 becomes 80, and 0 is raised to 1.
    const int q = std::clamp(static_cast<int>(std::lround(quality * 100)), 1, 100);
    if (!engine::platform::encodeJpeg(rgb.data(), in.width, in.height, q, jpeg)) return false;
    engine::platform::DecodedImage decoded;
    if (!engine::platform::decodeJpeg(jpeg.data(), jpeg.size(), decoded)) return false;
    out->width = decoded.width;
    out->height = decoded.height;
    out->rgba.assign(decoded.pixels.get(), decoded.pixels.get() + size_t(decoded.width) * decoded.height * 4);
    return true;
}

Square centredSquare(unsigned width, unsigned height)
{
    // A 100 x 60 picture gives x 20, y 0, side 60; an odd surplus leaves its extra pixel on the
    // right or at the bottom.
    if (width > height) return {(width - height) / 2, 0, height};
    return {0, (height - width) / 2, width};
}

Picture thumbnail(const Picture& in, unsigned side)
{
    Picture out;
    const Square square = centredSquare(in.width, in.height);
    if (square.side == 0 || side == 0) return out;
    out.width = out.height = side;
    out.rgba.assign(size_t(side) * side * 4, 0);
    for (unsigned oy = 0; oy < side; ++oy) {
        const unsigned y0 = square.y + oy * square.side / side;
        // For a square of 100 and a side of 64, output row 1 covers source rows 1 and 2 (100 / 64
        // = 1 up to 200 / 64 = 3, exclusive). When enlarging, both ends can fall on one row, so at
        // least one is kept and the count below is never 0.
        const unsigned y1 = std::max(y0 + 1, square.y + (oy + 1) * square.side / side);
        for (unsigned ox = 0; ox < side; ++ox) {
            const unsigned x0 = square.x + ox * square.side / side;
            const unsigned x1 = std::max(x0 + 1, square.x + (ox + 1) * square.side / side);
            uint64_t sum[4] = {0, 0, 0, 0};
            for (unsigned y = y0; y < y1; ++y) {
                const uint8_t* row = &in.rgba[(size_t(y) * in.width + x0) * 4];
                for (unsigned x = x0; x < x1; ++x, row += 4)
                    for (int c = 0; c < 4; ++c) sum[c] += row[c];
            }
            const uint64_t count = uint64_t(y1 - y0) * (x1 - x0);
            uint8_t* pixel = &out.rgba[(size_t(oy) * side + ox) * 4];
            // Adding half the count rounds to nearest: a sum of 7 over 2 pixels gives 4.
            for (int c = 0; c < 4; ++c) pixel[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
        }
    }
    return out;
}

bool encodePng(const Picture& in, std::vector<uint8_t>* out)
{
    if (in.width == 0 || in.height == 0) return false;
    return engine::platform::encodePng(in.rgba.data(), in.width, in.height, 4, *out);
}

}  // namespace shareimage
