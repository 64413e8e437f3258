/*
 * Reads a PVR file, inflating it first if it is packed, and uploads its mipmap levels into one GL
 * texture. The version 2 parser runs first and the version 3 parser only if it refuses; each
 * checks the whole file before it stores the size, a row of the format table and the address of
 * each level. Those addresses point into the file buffer, so createGLTexture has to run before the
 * buffer is freed. A failed load also releases the object, so a caller must not use it after a
 * false result unless it holds another reference.
 */
#include "textures/CCTexturePVR.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/CCCommon.h"
#include "platform/CCConfiguration.h"
#include "platform/CCFileUtils.h"
#include "shaders/ccGLStateCache.h"
#include "support/ZipUtils.h"

namespace engine {
namespace {

// Fills the format and type of compressed rows, which glCompressedTexImage2D does not take.
constexpr GLenum kNoGLEnum = 0xFFFFFFFFu;
constexpr GLenum kGLBGRA = 0x80E1;
constexpr GLenum kPVRTC2RGB = 0x8C01;
constexpr GLenum kPVRTC2RGBA = 0x8C03;
constexpr GLenum kPVRTC4RGB = 0x8C00;
constexpr GLenum kPVRTC4RGBA = 0x8C02;

// Rows are addressed by position from kV2Types and kV3Formats, and unpackPVRv3Data takes row 0 for
// BGRA, so a row inserted or moved here means renumbering there. The columns are the internal
// format, format, type, bits per pixel, compressed, alpha and the engine's own format.
const ccPVRTexturePixelFormatInfo kPixelFormats[] = {
    {GL_RGBA, kGLBGRA, GL_UNSIGNED_BYTE, 32, false, true, kCCTexture2DPixelFormat_RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true, kCCTexture2DPixelFormat_RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true, kCCTexture2DPixelFormat_RGBA4444},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true, kCCTexture2DPixelFormat_RGB5A1},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false, kCCTexture2DPixelFormat_RGB565},
    {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false, kCCTexture2DPixelFormat_RGB888},
    {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, false, kCCTexture2DPixelFormat_A8},
    {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false, kCCTexture2DPixelFormat_I8},
    {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true,
     kCCTexture2DPixelFormat_AI88},
    {kPVRTC2RGB, kNoGLEnum, kNoGLEnum, 2, true, false, kCCTexture2DPixelFormat_PVRTC2},
    {kPVRTC2RGBA, kNoGLEnum, kNoGLEnum, 2, true, true, kCCTexture2DPixelFormat_PVRTC2},
    {kPVRTC4RGB, kNoGLEnum, kNoGLEnum, 4, true, false, kCCTexture2DPixelFormat_PVRTC4},
    {kPVRTC4RGBA, kNoGLEnum, kNoGLEnum, 4, true, true, kCCTexture2DPixelFormat_PVRTC4},
};

enum : unsigned {
    kPVR2TexturePixelTypeBGRA8888 = 0x1A,
    kPVR2TexturePixelTypePVRTC2 = 0x18,
    kPVR2TexturePixelTypePVRTC4 = 0x19,
};

// Links the type byte of a version 2 header to a row of kPixelFormats. The two PVRTC types lead to
// rows 10 and 12, the variants with alpha.
struct V2Type {
    unsigned type;
    unsigned row;
};

/// Version 2 pixel types in search order.
const V2Type kV2Types[] = {
    {0x1A, 0}, {0x12, 1}, {0x10, 2}, {0x11, 3}, {0x13, 4}, {0x15, 5},
    {0x1B, 6}, {0x16, 7}, {0x17, 8}, {0x18, 10}, {0x19, 12},
};

// Letters and bits are compared with bytes 8 to 15 of a version 3 header. None of the rows named
// below is compressed, so a version 3 file is always uploaded as plain pixels.
struct V3Format {
    unsigned char letters[4];
    unsigned char bits[4];
    unsigned row;
};

/// Version 3 pixel formats in search order: channel letters, then the bits
/// of each channel, both padded with zero bytes.
const V3Format kV3Formats[] = {
    {{'b', 'g', 'r', 'a'}, {8, 8, 8, 8}, 0},
    {{'r', 'g', 'b', 'a'}, {8, 8, 8, 8}, 1},
    {{'r', 'g', 'b', 'a'}, {4, 4, 4, 4}, 2},
    {{'r', 'g', 'b', 'a'}, {5, 5, 5, 1}, 3},
    {{'r', 'g', 'b', 0}, {5, 6, 5, 0}, 4},
    {{'r', 'g', 'b', 0}, {8, 8, 8, 0}, 5},
    {{'a', 0, 0, 0}, {8, 0, 0, 0}, 6},
    {{'l', 0, 0, 0}, {8, 0, 0, 0}, 7},
    {{'l', 'a', 0, 0}, {8, 8, 0, 0}, 8},
};

// Both versions are read with a header of this size; the pixels follow it, in version 3 after the
// metadata.
constexpr unsigned kHeaderSize = 52;
/// Larger sides than any GL accepts are refused before any size arithmetic.
constexpr std::uint32_t kMaxSide = 1u << 16;
const unsigned char kV3Version[4] = {0x50, 0x56, 0x52, 0x03};
constexpr unsigned kV3FlagPremultiplied = 2;

// While set, g_supportOverride answers in place of the GL configuration.
bool g_supportOverridden = false;
CCTexturePVRSupport g_supportOverride;

CCTexturePVRSupport currentSupport() {
    if (g_supportOverridden) {
        return g_supportOverride;
    }
    CCConfiguration* configuration = CCConfiguration::sharedConfiguration();
    CCTexturePVRSupport support;
    support.pvrtc = configuration->isSupportsPVRTC();
    support.bgra8888 = configuration->isSupportsBGRA8888();
    return support;
}

// Assembled byte by byte, so neither the alignment of p nor the byte order of the machine matters:
// 34 00 00 00 in hex gives 52.
std::uint32_t readLE32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

/// Bytes a plain (uncompressed) upload of a w x h level reads.
std::uint64_t plainUploadBytes(std::uint64_t w, std::uint64_t h, unsigned bpp) {
    // 64-bit arithmetic is needed: the largest sides allowed, 65536 x 65536 at 32 bits, make 2^37
    // before the division.
    return w * h * bpp / 8;
}

void drainGLErrors() {
    // Bounded, because a GL that keeps reporting an error, for example without a current context,
    // would otherwise hold the loader here for good.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

// Null returns to the real configuration. The values are copied, so the caller's struct need not
// outlive the call.
void CCTexturePVR::overrideSupport(const CCTexturePVRSupport* support) {
    g_supportOverridden = support != nullptr;
    if (support) {
        g_supportOverride = *support;
    }
}

CCTexturePVR::~CCTexturePVR() {
    // With m_bRetainName set, the GL texture outlives this object.
    if (m_uName != 0 && !m_bRetainName) {
        ccGLDeleteTexture(m_uName);
    }
}

// Clears what the parsers fill in, since they write only on success. m_uName stays, and
// createGLTexture deletes the old texture once it has a new one to upload.
void CCTexturePVR::reset() {
    m_uNumberOfMipmaps = 0;
    m_uWidth = m_uHeight = 0;
    m_pPixelFormatInfo = nullptr;
    m_bHasAlpha = m_bHasPremultipliedAlpha = m_bForcePremultipliedAlpha = false;
    m_bRetainName = false;
    m_eFormat = kCCTexture2DPixelFormat_RGBA8888;
}

bool CCTexturePVR::initWithContentsOfFile(const char* path) {
    if (!path) {
        release();
        return false;
    }
    // The lower-case copy serves only to pick the reader; the file is opened by the path as given.
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

    unsigned char* data = nullptr;
    long length = 0;
    bool fromMalloc = false;
    if (lower.find(".ccz") != std::string::npos) {
        length = ZipUtils::ccInflateCCZFile(path, &data);
        fromMalloc = true;
    } else if (lower.find(".gz") != std::string::npos) {
        length = ZipUtils::ccInflateGZipFile(path, &data);
        fromMalloc = true;
    } else {
        unsigned long size = 0;
        data = CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
        // The parsers take a 32-bit length, so a larger file is turned into a failure here.
        length = size > 0xFFFFFFFFul ? -1 : static_cast<long>(size);
    }
    // ZipUtils hands out malloc'd memory and getFileData an array from new[], so each must go back
    // its own way.
    auto freeData = [&] {
        if (fromMalloc) {
            std::free(data);
        } else {
            delete[] data;
        }
    };
    // A reader may report failure and still have set data, hence the separate check before
    // freeing.
    if (length < 0 || !data) {
        if (data) {
            freeData();
        }
        release();
        return false;
    }

    reset();
    const auto size = static_cast<unsigned int>(length);
    const bool parsed = unpackPVRv2Data(data, size) || unpackPVRv3Data(data, size);
    if (!parsed) {
        CCLog("CCTexturePVR: %s is not a PVR texture this loader can read", path);
    }
    // Uploads while the buffer still exists; the level addresses kept in m_asMipmaps are stale
    // after freeData.
    const bool ok = parsed && createGLTexture();
    freeData();  // the GL texture holds the pixels now
    if (!ok) {
        if (parsed) {
            CCLog("CCTexturePVR: %s could not be uploaded", path);
        }
        release();
        return false;
    }
    return true;
}

bool CCTexturePVR::unpackPVRv2Data(unsigned char* data, unsigned int length) {
    // The length test comes first, so that the reads of header fields below stay inside the
    // buffer.
    if (!data || length < kHeaderSize || std::memcmp(data + 44, "PVR!", 4) != 0) {
        return false;
    }
    // Non-power-of-two sizes are always supported by this engine's GL.
    const std::uint32_t height = readLE32(data + 4);
    // Height comes before width in the header, in version 3 as well.
    const std::uint32_t width = readLE32(data + 8);
    // Only the low byte of this field names the pixel type; the other bits are ignored.
    const unsigned pixelType = readLE32(data + 16) & 0xFF;
    const std::uint32_t dataLength = readLE32(data + 20);
    const std::uint32_t alphaMask = readLE32(data + 40);

    const V2Type* found = nullptr;
    for (const V2Type& entry : kV2Types) {
        if (entry.type == pixelType) {
            found = &entry;
            break;
        }
    }
    if (!found) {
        CCLog("CCTexturePVR: unsupported PVR pixel type 0x%02X", pixelType);
        return false;
    }
    // The subtraction cannot wrap, as length is at least kHeaderSize here.
    if (dataLength > length - kHeaderSize) {
        CCLog("CCTexturePVR: PVR data length %u exceeds the %u bytes present", dataLength,
              length - kHeaderSize);
        return false;
    }
    if (dataLength > 0 && (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)) {
        CCLog("CCTexturePVR: PVR texture of size %ux%u", width, height);
        return false;
    }
    const ccPVRTexturePixelFormatInfo* info = &kPixelFormats[found->row];

    // Walk the levels before anything is stored, so a refusal leaves the
    // previous state for the version 3 attempt.
    ccPVRMipmap levels[CC_PVRMIPMAP_MAX];
    unsigned count = 0;
    std::uint64_t w = width;
    std::uint64_t h = height;
    std::uint32_t consumed = 0;
    // The number of levels is not read from the header: levels are cut off the data until it is
    // used up. A full level takes at least 4 bytes and a shortened one takes all that is left, so
    // the loop ends.
    while (consumed < dataLength) {
        std::uint64_t blockSize = 1;
        std::uint64_t widthBlocks = w;
        std::uint64_t heightBlocks = h;
        if (pixelType == kPVR2TexturePixelTypeBGRA8888) {
            if (!currentSupport().bgra8888) {
                CCLog("CCTexturePVR: BGRA8888 textures are not supported by this GL");
                return false;
            }
        } else if (pixelType == kPVR2TexturePixelTypePVRTC4) {
            // PVRTC stores blocks of 8 bytes: 4 x 4 pixels at 4 bits, or 8 x 4 pixels at 2 bits. A
            // 64 x 64 level at 4 bits is 16 x 16 blocks, 2048 bytes.
            blockSize = 4 * 4;
            widthBlocks = w / 4;
            heightBlocks = h / 4;
        } else if (pixelType == kPVR2TexturePixelTypePVRTC2) {
            blockSize = 8 * 4;
            widthBlocks = w / 8;
            heightBlocks = h / 4;
        }
        // PVRTC levels hold at least 2 x 2 blocks, so a 4 x 4 level at 4 bits takes 32 bytes
        // rather than 8. The same minimum applies to plain formats, where a block is one pixel.
        widthBlocks = std::max<std::uint64_t>(widthBlocks, 2);
        heightBlocks = std::max<std::uint64_t>(heightBlocks, 2);
        // Checked before the write below, which would otherwise run past the end of levels.
        if (count == CC_PVRMIPMAP_MAX) {
            CCLog("CCTexturePVR: PVR data holds more than %u levels", CC_PVRMIPMAP_MAX);
            return false;
        }
        const std::uint64_t levelSize = widthBlocks * heightBlocks * (blockSize * info->bpp / 8);
        const std::uint32_t left = dataLength - consumed;
        const auto levelLength = static_cast<std::uint32_t>(std::min<std::uint64_t>(levelSize, left));
        // A plain level may be shorter than levelSize but must cover what glTexImage2D reads: a
        // final 1 x 1 level at 32 bits counts as 16 bytes, yet 4 are enough. The length of a
        // compressed level is passed to GL, which refuses a wrong one.
        if (!info->compressed && levelLength < plainUploadBytes(w, h, info->bpp)) {
            CCLog("CCTexturePVR: PVR level %u is cut short (%u bytes)", count, levelLength);
            return false;
        }
        levels[count].address = data + kHeaderSize + consumed;
        levels[count].len = levelLength;
        ++count;
        consumed += levelLength;
        w = std::max<std::uint64_t>(w / 2, 1);
        h = std::max<std::uint64_t>(h / 2, 1);
    }

    m_pPixelFormatInfo = info;
    m_uWidth = width;
    m_uHeight = height;
    // Taken from the header's mask, not from the alpha column of the table as in version 3.
    m_bHasAlpha = alphaMask != 0;
    m_eFormat = info->ccPixelFormat;
    m_uNumberOfMipmaps = count;
    std::copy(levels, levels + count, m_asMipmaps);
    return true;
}

bool CCTexturePVR::unpackPVRv3Data(unsigned char* data, unsigned int length) {
    if (!data || length < kHeaderSize || std::memcmp(data, kV3Version, 4) != 0) {
        return false;
    }
    const V3Format* found = nullptr;
    for (const V3Format& entry : kV3Formats) {
        // Both the letters and the bit counts must match, since three rows share the letters r, g,
        // b, a.
        if (std::memcmp(data + 8, entry.letters, 4) == 0 &&
            std::memcmp(data + 12, entry.bits, 4) == 0) {
            found = &entry;
            break;
        }
    }
    if (!found) {
        CCLog("CCTexturePVR: unsupported PVR version 3 pixel format");
        return false;
    }
    const ccPVRTexturePixelFormatInfo* info = &kPixelFormats[found->row];
    const std::uint32_t flags = readLE32(data + 4);
    const std::uint32_t height = readLE32(data + 24);
    const std::uint32_t width = readLE32(data + 28);
    const std::uint32_t mipmapCount = readLE32(data + 44);
    const std::uint32_t metadataSize = readLE32(data + 48);
    // Bounds the loop below, which writes one entry of levels for each declared level.
    if (mipmapCount > CC_PVRMIPMAP_MAX) {
        CCLog("CCTexturePVR: PVR file declares %u levels (at most %u)", mipmapCount,
              CC_PVRMIPMAP_MAX);
        return false;
    }
    // Keeps the first offset within the file, so that length - offset below cannot wrap.
    if (metadataSize > length - kHeaderSize) {
        CCLog("CCTexturePVR: PVR metadata of %u bytes exceeds the file", metadataSize);
        return false;
    }
    if (mipmapCount > 0 && (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)) {
        CCLog("CCTexturePVR: PVR texture of size %ux%u", width, height);
        return false;
    }
    // Row 0 is the BGRA row of kPixelFormats.
    if (found->row == 0 && mipmapCount > 0 && !currentSupport().bgra8888) {
        CCLog("CCTexturePVR: BGRA8888 textures are not supported by this GL");
        return false;
    }

    ccPVRMipmap levels[CC_PVRMIPMAP_MAX];
    std::uint64_t w = width;
    std::uint64_t h = height;
    std::uint32_t offset = kHeaderSize + metadataSize;
    for (unsigned i = 0; i < mipmapCount; ++i) {
        const std::uint64_t widthBlocks = std::max<std::uint64_t>(w, 2);
        const std::uint64_t heightBlocks = std::max<std::uint64_t>(h, 2);
        // Each side counts as at least 2 pixels: at 32 bits a 4 x 4 level takes 64 bytes, 2 x 2
        // takes 16, and 1 x 1 also counts as 16.
        const std::uint64_t levelSize = widthBlocks * heightBlocks * info->bpp / 8;
        const std::uint32_t left = length - offset;
        const auto levelLength = static_cast<std::uint32_t>(std::min<std::uint64_t>(levelSize, left));
        // Also catches a file that ends before its declared levels do: with nothing left,
        // levelLength is 0 and the level is refused.
        if (levelLength < plainUploadBytes(w, h, info->bpp)) {
            CCLog("CCTexturePVR: PVR level %u is cut short (%u bytes)", i, levelLength);
            return false;
        }
        levels[i].address = data + offset;
        levels[i].len = levelLength;
        offset += levelLength;
        w = std::max<std::uint64_t>(w / 2, 1);
        h = std::max<std::uint64_t>(h / 2, 1);
    }

    m_pPixelFormatInfo = info;
    m_bHasAlpha = info->alpha;
    // Set for version 3 alone, whose header states whether the colours are premultiplied; after a
    // version 2 file both flags stay false.
    m_bForcePremultipliedAlpha = true;
    m_bHasPremultipliedAlpha = (flags & kV3FlagPremultiplied) != 0;
    m_uWidth = width;
    m_uHeight = height;
    m_eFormat = info->ccPixelFormat;
    m_uNumberOfMipmaps = mipmapCount;
    std::copy(levels, levels + mipmapCount, m_asMipmaps);
    return true;
}

bool CCTexturePVR::createGLTexture() {
    // A file without levels is accepted, and no GL texture is made for it.
    if (m_uNumberOfMipmaps == 0 || !m_pPixelFormatInfo) {
        return true;
    }
    const ccPVRTexturePixelFormatInfo& info = *m_pPixelFormatInfo;
    // The parsers check support for BGRA only; PVRTC is checked here, before any GL object is
    // touched.
    if (info.compressed && !currentSupport().pvrtc) {
        CCLog("CCTexturePVR: PVRTC textures are not supported by this GL");
        return false;
    }
    if (m_uName != 0) {
        ccGLDeleteTexture(m_uName);
        m_uName = 0;
    }
    drainGLErrors();  // only this upload's errors count
    // Rows are packed without padding. A row of 3 pixels at 24 bits has 9 bytes, but GL's default
    // alignment of 4 would step 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &m_uName);
    ccGLBindTexture2D(m_uName);
    // A mipmap filter on a texture with one level would leave it incomplete, and GL would not
    // sample its pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    m_uNumberOfMipmaps == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Plain OpenGL ES 2 samples textures whose sides are not powers of two only with clamped
    // edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    GLsizei w = static_cast<GLsizei>(m_uWidth);
    GLsizei h = static_cast<GLsizei>(m_uHeight);
    for (unsigned i = 0; i < m_uNumberOfMipmaps; ++i) {
        const ccPVRMipmap& level = m_asMipmaps[i];
        if (info.compressed) {
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), info.internalFormat, w, h,
                                   0, static_cast<GLsizei>(level.len), level.address);
        } else {
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), static_cast<GLint>(info.internalFormat),
                         w, h, 0, info.format, info.type, level.address);
        }
        // Asked after each level, so the log names the one refused. On failure m_uName stays set,
        // and the destructor deletes the partly filled texture.
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR) {
            CCLog("CCTexturePVR: level %u (%dx%d) was refused by GL: 0x%04X", i, w, h, error);
            return false;
        }
        // Halves as the parsers do, so that each size fits the length stored for its level: 5 goes
        // to 2, then 1, and stays at 1.
        w = std::max<GLsizei>(w / 2, 1);
        h = std::max<GLsizei>(h / 2, 1);
    }
    return true;
}

}  // namespace engine
