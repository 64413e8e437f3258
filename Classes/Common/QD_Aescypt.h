#pragma once

#include <cstddef>
#include <cstdio>

// The scrambler of the XML data files' ".xb" twins. A twin holds each byte of
// the plain file encoded as (b XOR kScrambleKey) with its two 4-bit halves
// swapped, then the encoding of 0xFF as terminator: one byte longer than the
// plain file, no header, no checksum.
class QD_Aescypt {
public:
    /// The mixing constant shared by this code and every tool that makes twins.
    static constexpr unsigned char kScrambleKey = 0x6B;

    static unsigned char encodeByte(unsigned char plain)
    {
        const unsigned char mixed = plain ^ kScrambleKey;
        return static_cast<unsigned char>((mixed << 4) | (mixed >> 4));
    }

    static unsigned char decodeByte(unsigned char scrambled)
    {
        const unsigned char swapped = static_cast<unsigned char>((scrambled << 4) | (scrambled >> 4));
        return swapped ^ kScrambleKey;
    }

    /// Writes the twin of the file at `plainPath` to `scrambledPath` (created
    /// or truncated). Returns 1, or -1 when either file cannot be opened (then
    /// no twin is produced).
    static int encrypt_stream(const char* plainPath, const char* scrambledPath);

    /// Encodes every byte of `in` to `out`, then the terminator; closes both
    /// files. Returns 1, or -1 when a file is null or a read or write fails.
    static int encrypt_stream(FILE* in, FILE* out);

    /// Decodes a whole twin. Sets `*length` to the file's size L and returns a
    /// zero-filled buffer of L bytes (released with delete[]) holding the
    /// decoded bytes up to the terminator, which is stored as a zero byte;
    /// without a terminator all L bytes are decoded and no zero is added.
    /// `*decoded`, when not null, receives the number of bytes before the
    /// terminator (or L). Closes `in`. Returns null (length 0) for an empty
    /// file or anything but a regular file.
    static unsigned char* decrypt_stream(FILE* in, unsigned long* length, std::size_t* decoded = nullptr);

    /// Decodes `size` scrambled bytes into `out` (room for `size` bytes; may
    /// be `in` itself) up to the terminator, stored as a zero byte. Returns the number of bytes
    /// before the terminator (`size` when there is none).
    static std::size_t decodeBuffer(const unsigned char* in, std::size_t size, unsigned char* out);
};
