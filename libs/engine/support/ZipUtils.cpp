#include "support/ZipUtils.h"

#include <zlib.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/CCCommon.h"
#include "platform/CCConfiguration.h"
#include "platform/CCFileUtils.h"

namespace engine {
namespace {

constexpr unsigned long kCCZHeaderSize = 16;
/// zlib's deflate never shrinks data by more than about 1032:1; a declared
/// length beyond that for the compressed bytes present cannot be genuine.
constexpr unsigned long long kMaxDeflateRatio = 1032;
constexpr unsigned kGZipFirstChunk = 524288;
/// Side used for the cap while no GL has reported its own.
constexpr unsigned long long kFallbackMaxTextureSide = 16384;

unsigned readBigEndian16(const unsigned char* p) {
    return (static_cast<unsigned>(p[0]) << 8) | p[1];
}

unsigned long readBigEndian32(const unsigned char* p) {
    return (static_cast<unsigned long>(p[0]) << 24) | (static_cast<unsigned long>(p[1]) << 16) |
           (static_cast<unsigned long>(p[2]) << 8) | p[3];
}

}  // namespace

unsigned long ZipUtils::maxInflatedLength() {
    const int reported = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    const unsigned long long side =
        reported > 0 ? static_cast<unsigned long long>(reported) : kFallbackMaxTextureSide;
    unsigned long long cap = side * side * 4 * 4 / 3;
    if (cap > static_cast<unsigned long long>(INT_MAX)) {
        cap = INT_MAX;  // the readers answer an int
    }
    return static_cast<unsigned long>(cap);
}

int ZipUtils::ccInflateCCZFile(const char* path, unsigned char** out) {
    if (!path || !out) {
        return -1;
    }
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
    if (!data || size < kCCZHeaderSize) {
        if (data) {
            CCLog("ZipUtils: %s is too short for a CCZ header", path);
        }
        delete[] data;
        return -1;
    }
    const char* refusal = nullptr;
    if (std::memcmp(data, "CCZ!", 4) != 0) {
        refusal = "not a CCZ file";
    } else if (readBigEndian16(data + 6) > 2) {
        refusal = "an unsupported CCZ version";
    } else if (readBigEndian16(data + 4) != 0) {
        refusal = "an unsupported CCZ compression type";
    }
    const unsigned long declared = readBigEndian32(data + 12);
    const unsigned long long compressed = size - kCCZHeaderSize;
    if (!refusal && (declared > maxInflatedLength() ||
                     declared > compressed * kMaxDeflateRatio + 64)) {
        refusal = "a CCZ length larger than its data or the largest texture allows";
    }
    if (refusal) {
        CCLog("ZipUtils: %s has %s", path, refusal);
        delete[] data;
        return -1;
    }

    // One byte more than declared, so that a stream longer than the header
    // says is told apart from one of exactly that length.
    auto* buffer = static_cast<unsigned char*>(std::malloc(declared + 1));
    if (!buffer) {
        CCLog("ZipUtils: no memory to inflate %s (%lu bytes)", path, declared);
        delete[] data;
        return -1;
    }
    uLongf produced = declared + 1;
    const int status = uncompress(buffer, &produced, data + kCCZHeaderSize,
                                  static_cast<uLong>(compressed));
    delete[] data;
    if (status != Z_OK || produced != declared) {
        CCLog("ZipUtils: %s does not inflate to its declared %lu bytes", path, declared);
        std::free(buffer);
        return -1;
    }
    *out = buffer;
    return static_cast<int>(declared);
}

int ZipUtils::ccInflateGZipFile(const char* path, unsigned char** out) {
    if (!path || !out) {
        return -1;
    }
    // Callers pass a full path; a relative one would be read from whatever the
    // current directory happens to be.
    if (!CCFileUtils::sharedFileUtils()->isAbsolutePath(path)) {
        CCLog("ZipUtils: %s is not a full path", path);
        return -1;
    }
    gzFile file = gzopen(path, "rb");
    if (!file) {
        CCLog("ZipUtils: cannot open %s", path);
        return -1;
    }
    const unsigned long cap = maxInflatedLength();
    unsigned long chunk = kGZipFirstChunk;
    unsigned long total = kGZipFirstChunk;
    unsigned long offset = 0;
    auto* buffer = static_cast<unsigned char*>(std::malloc(total));
    if (!buffer) {
        gzclose(file);
        return -1;
    }
    for (;;) {
        const int read = gzread(file, buffer + offset, static_cast<unsigned>(chunk));
        if (read < 0) {
            CCLog("ZipUtils: %s is not a readable gzip file", path);
            std::free(buffer);
            gzclose(file);
            return -1;
        }
        if (read == 0) {
            break;
        }
        offset += static_cast<unsigned long>(read);
        if (static_cast<unsigned long>(read) < chunk) {
            break;
        }
        // A full chunk: more may follow. The last growth stops one byte past
        // the cap, so output beyond it shows as an offset above the cap.
        if (offset > cap) {
            CCLog("ZipUtils: %s inflates to more than %lu bytes", path, cap);
            std::free(buffer);
            gzclose(file);
            return -1;
        }
        chunk *= 2;
        if (chunk > cap + 1 - offset) {
            chunk = cap + 1 - offset;
        }
        total += chunk;
        auto* grown = static_cast<unsigned char*>(std::realloc(buffer, total));
        if (!grown) {
            CCLog("ZipUtils: no memory to inflate %s", path);
            std::free(buffer);
            gzclose(file);
            return -1;
        }
        buffer = grown;
    }
    // zlib hands out what it recovered from a file cut short and reports the
    // missing end only as the stream's error state (and again at close).
    int streamError = Z_OK;
    const char* reason = gzerror(file, &streamError);
    if (streamError != Z_OK) {
        CCLog("ZipUtils: %s is cut short or damaged (%s)", path, reason ? reason : "gzip error");
        std::free(buffer);
        gzclose(file);
        return -1;
    }
    if (gzclose(file) != Z_OK) {
        CCLog("ZipUtils: %s is cut short or damaged", path);
        std::free(buffer);
        return -1;
    }
    if (offset > cap) {
        CCLog("ZipUtils: %s inflates to more than %lu bytes", path, cap);
        std::free(buffer);
        return -1;
    }
    *out = buffer;
    return static_cast<int>(offset);
}

}  // namespace engine
