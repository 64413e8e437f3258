/*
 * Converts files to and from the scrambled byte form with plain stdio. The path overload of
 * encrypt_stream opens both files and hands them to the stream overload, which owns and closes
 * them from then on. decrypt_stream loads a complete file into one buffer and has decodeBuffer
 * work on it in place. Each byte is coded on its own with no state carried over, so the chunk size
 * used for reading has no effect on the result.
 */
#include "Common/QD_Aescypt.h"

#include "platform/CCCommon.h"

#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>

using engine::CCLog;

namespace {

// Encodes to 0x49: 0xFF ^ 0x6B is 0x94, and swapping the halves gives 0x49. A 0xFF in the plain
// data would end decoding at that point; UTF-8 text never contains that byte.
constexpr unsigned char kTerminator = 0xFF;

}  // namespace

int QD_Aescypt::encrypt_stream(const char* plainPath, const char* scrambledPath)
{
    if (plainPath == nullptr || scrambledPath == nullptr)
        return -1;
    FILE* in = std::fopen(plainPath, "rb");
    if (in == nullptr)
        return -1;
    // Opened second because "wb" truncates at once: a missing input must not wipe an existing
    // twin.
    FILE* out = std::fopen(scrambledPath, "wb");
    if (out == nullptr) {
        std::fclose(in);
        return -1;
    }
    return encrypt_stream(in, out);
}

int QD_Aescypt::encrypt_stream(FILE* in, FILE* out)
{
    if (in == nullptr || out == nullptr) {
        if (in != nullptr)
            std::fclose(in);
        if (out != nullptr)
            std::fclose(out);
        return -1;
    }
    bool ok = true;
    unsigned char chunk[4096];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, in);
        for (std::size_t i = 0; i < got; ++i)
            chunk[i] = encodeByte(chunk[i]);
        if (got > 0 && std::fwrite(chunk, 1, got, out) != got)
            ok = false;
        // A short read is either the end of the file or an error, which ferror tells apart below.
        // An input of exactly 4096 bytes takes a second pass with got == 0.
        if (got < sizeof chunk || !ok)
            break;
    }
    if (std::ferror(in))
        ok = false;
    const unsigned char terminator = encodeByte(kTerminator);
    if (ok && std::fwrite(&terminator, 1, 1, out) != 1)
        ok = false;
    std::fclose(in);
    // fclose flushes what stdio still buffers, so a full disk may show up only here.
    if (std::fclose(out) != 0)
        ok = false;
    if (!ok)
        CCLog("[scramble failed: read or write error]");
    return ok ? 1 : -1;
}

std::size_t QD_Aescypt::decodeBuffer(const unsigned char* in, std::size_t size, unsigned char* out)
{
    for (std::size_t i = 0; i < size; ++i) {
        // in[i] is read before out[i] is written, which is what allows both to be the same buffer.
        const unsigned char plain = decodeByte(in[i]);
        if (plain == kTerminator) {
            out[i] = 0;
            return i;
        }
        out[i] = plain;
    }
    return size;
}

unsigned char* QD_Aescypt::decrypt_stream(FILE* in, unsigned long* length, std::size_t* decoded)
{
    if (length != nullptr)
        *length = 0;
    if (decoded != nullptr)
        *decoded = 0;
    if (in == nullptr)
        return nullptr;
    // Only a regular file has a size to trust (a folder or a device does not).
    struct stat info {};
    // The seek makes decoding start at the first byte even when the caller has already read from
    // the file.
    if (::fstat(::fileno(in), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0
        || std::fseek(in, 0, SEEK_SET) != 0) {
        std::fclose(in);
        return nullptr;
    }
    const auto total = static_cast<std::size_t>(info.st_size);
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[total]);
    if (!buffer) {
        std::fclose(in);
        CCLog("[scrambled file too large: %zu bytes]", total);
        return nullptr;
    }
    const std::size_t got = std::fread(buffer.get(), 1, total, in);
    std::fclose(in);
    const std::size_t kept = decodeBuffer(buffer.get(), got, buffer.get());
    // Zero after the stored terminator (or a short read), so that all L bytes
    // the caller may hand on are defined.
    const std::size_t zeroFrom = kept < got ? kept + 1 : got;
    // With 10 bytes read and the terminator at index 4, kept is 4 and bytes 5 to 9 are cleared.
    // Without a terminator kept equals got, and only the bytes a short read left unset are
    // cleared.
    std::memset(buffer.get() + zeroFrom, 0, total - zeroFrom);
    if (length != nullptr)
        *length = static_cast<unsigned long>(total);
    if (decoded != nullptr)
        *decoded = kept;
    return buffer.release();
}
