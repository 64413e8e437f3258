/*
 * Checks the client's AES Crypt code at three levels: whole files, the bare AES block cipher and
 * the passphrase conversion. File tests write through encryptWithClient and read through
 * decryptWithClient, which pass data through temporary files and turn the result into strings that
 * can be compared. The reference reader and writer stand on the other side in some tests, so that
 * a mistake shared by the client's two directions would still show. Altered and shortened files
 * are judged by the failure and, in most cases, by the exact text on stderr.
 */
#include "Common/aescrypt/aescrypt.h"

#include "Common/aescrypt/aes.h"

#include "ReferenceAesCrypt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The account code's passphrase handling: the text converted to UTF-16LE into
// a zeroed 512-byte buffer, all 512 bytes used whatever the text's length.
std::string passphraseOf(const char* text)
{
    // The 256 passed below counts two-byte units, which is why the buffer holds 512 bytes. Zeroing
    // matters because the unused tail is part of the passphrase too.
    std::string buffer(512, '\0');
    EXPECT_GE(passwd_to_utf16(text, static_cast<int>(std::strlen(text)), 256, buffer.data()), 0);
    return buffer;
}

const std::string& passphrase()
{
    static const std::string value = passphraseOf("Sesame42openUp");
    return value;
}

const unsigned char* bytes(const std::string& text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

std::string readAll(FILE* file)
{
    // The file was just written, so its position is at the end. C also requires a repositioning or
    // flush between writing and reading the same stream.
    std::rewind(file);
    std::string out;
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        out.append(chunk, got);
    return out;
}

std::string encryptWithClient(const std::string& plain, const std::string& pass = passphrase())
{
    File out(std::tmpfile());
    EXPECT_EQ(encrypt_buffer(bytes(plain), plain.size(), out.get(), bytes(pass), static_cast<int>(pass.size())), 0);
    return readAll(out.get());
}

struct Deciphered {
    bool ok = false;
    std::string plain;
    std::string errors;
};

// A null result from the client means failure, and length is used only when there is a result.
// Stderr is captured around this one call, so errors holds just its message. The returned buffer
// is released with free(), so the client has to allocate it with malloc or a relative.
Deciphered decryptWithClient(const std::string& file, const std::string& pass = passphrase())
{
    File in(std::tmpfile());
    std::fwrite(file.data(), 1, file.size(), in.get());
    std::rewind(in.get());
    testing::internal::CaptureStderr();
    size_t length = 0;
    char* plain = decrypt_streamTobuffer(in.get(), bytes(pass), static_cast<int>(pass.size()), &length);
    Deciphered result;
    result.errors = testing::internal::GetCapturedStderr();
    if (plain != nullptr) {
        result.ok = true;
        result.plain.assign(plain, length);
        EXPECT_EQ(plain[length], '\0') << "plaintext must be followed by a zero byte";
        std::free(plain);
    }
    return result;
}

// Letters repeat after 26 positions, and neighbouring 16-byte blocks differ because a step of 16
// shifts the letter by 112 % 26 = 8. Swapped or repeated blocks would therefore be noticed.
std::string sampleText(size_t size)
{
    std::string text;
    for (size_t i = 0; i < size; ++i)
        text.push_back(static_cast<char>('a' + (i * 7) % 26));
    return text;
}

// Fixed values make the reference writer produce the same file on each run. The key2 values wrap
// past 255: index 31 gives 346, stored as 90.
reference_aescrypt::Secrets fixedSecrets()
{
    reference_aescrypt::Secrets secrets{};
    for (int i = 0; i < 16; ++i) {
        secrets.iv1[i] = static_cast<unsigned char>(i * 3 + 1);
        secrets.iv2[i] = static_cast<unsigned char>(200 - i);
    }
    for (int i = 0; i < 32; ++i)
        secrets.key2[i] = static_cast<unsigned char>(i * 11 + 5);
    return secrets;
}

struct SizeCase {
    size_t plainSize;
    size_t fileSize;
    unsigned char modulo;
};

class AesCryptSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(AesCryptSizes, FileHasFormatSizeModuloAndRoundTrips)
{
    const SizeCase c = GetParam();
    const std::string plain = sampleText(c.plainSize);
    const std::string file = encryptWithClient(plain);

    ASSERT_EQ(file.size(), c.fileSize);
    // An empty text gives 293 bytes: 164 of header and extensions, 16 of IV, 48 of sealed IV and
    // key, 32 of their code, 1 of modulo and 32 of final code. Ciphertext thus starts at 260 and
    // the modulo byte follows it. For 17 bytes, (325 - 293) / 16 = 2 blocks put modulo at 292.
    const size_t blocks = (c.fileSize - 293) / 16;
    EXPECT_EQ(static_cast<unsigned char>(file[260 + 16 * blocks]), c.modulo);

    const Deciphered back = decryptWithClient(file);
    ASSERT_TRUE(back.ok) << back.errors;
    EXPECT_EQ(back.plain, plain);
}

// The sizes surround the block boundary. 1000 bytes need 63 blocks, or 1008 bytes, and leave
// modulo 1000 % 16 = 8.
INSTANTIATE_TEST_SUITE_P(Plaintexts, AesCryptSizes,
                         testing::Values(SizeCase{0, 293, 0}, SizeCase{16, 309, 0}, SizeCase{17, 325, 1},
                                         SizeCase{15, 309, 15}, SizeCase{1000, 293 + 16 * 63, 8}));

TEST(AesCrypt, HeaderAndExtensionsAreLaidOutAsVersionTwo)
{
    const std::string file = encryptWithClient("x");
    // Each piece is given its length because it contains zero bytes. 0x0019 is the 25-byte creator
    // extension, 0x0080 a 128-byte extension of zeros, and the zero length at the end closes the
    // list: 7 + 25 + 2 + 128 + 2 = 164.
    const std::string expected = std::string("AES\x02\x00\x00\x19", 7) + std::string("CREATED_BY\0aescrypt 3.06a", 25)
                                 + std::string("\x00\x80", 2) + std::string(128, '\0') + std::string("\x00\x00", 2);
    EXPECT_EQ(file.substr(0, 164), expected);
}

TEST(AesCrypt, TwoWritesOfOneTextDifferInEveryRandomPart)
{
    const std::string a = encryptWithClient("same text");
    const std::string b = encryptWithClient("same text");
    EXPECT_NE(a.substr(164, 16), b.substr(164, 16)) << "IV1 must be fresh";
    // Offset 180 holds the sealed second IV and key, and 260 starts the ciphertext. Both texts are
    // equal, so any difference has to come from fresh IVs and keys.
    EXPECT_NE(a.substr(180, 48), b.substr(180, 48));
    EXPECT_NE(a.substr(260), b.substr(260));
}

TEST(AesCrypt, ClientFilesReadWithTheIndependentReader)
{
    for (size_t size : {size_t{0}, size_t{1}, size_t{16}, size_t{17}, size_t{333}}) {
        std::string plain = sampleText(size);
        if (size > 3)
            plain[3] = '\0';  // binary content survives too
        const auto back = reference_aescrypt::decrypt(encryptWithClient(plain), passphrase());
        ASSERT_TRUE(back.has_value()) << "size " << size;
        EXPECT_EQ(*back, plain) << "size " << size;
    }
}

class AesCryptVersions : public testing::TestWithParam<int> {};

TEST_P(AesCryptVersions, IndependentWriterFilesReadBack)
{
    for (size_t size : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{100}}) {
        const std::string plain = sampleText(size);
        const std::string file = reference_aescrypt::encrypt(plain, passphrase(), GetParam(), fixedSecrets());
        // Checked first, so that a fault in the reference is not blamed on the client.
        ASSERT_EQ(reference_aescrypt::decrypt(file, passphrase()), plain) << "reference disagrees with itself";
        const Deciphered back = decryptWithClient(file);
        ASSERT_TRUE(back.ok) << "size " << size << ": " << back.errors;
        EXPECT_EQ(back.plain, plain) << "size " << size;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, AesCryptVersions, testing::Values(0, 1, 2));

TEST(AesCrypt, WrongPassphraseFailsAtTheKeyBlock)
{
    const std::string file = encryptWithClient("secret account");
    // Differs from the right passphrase in its last letter alone. The code over the sealed key
    // block already fails, so the text is never reached.
    const Deciphered back = decryptWithClient(file, passphraseOf("Sesame42openUq"));
    EXPECT_FALSE(back.ok);
    EXPECT_EQ(back.errors, "Error: Message has been altered or password is incorrect\n");
}

TEST(AesCrypt, WrongPassphraseOnVersionZeroFailsAtTheFinalCode)
{
    // Version 0 has no sealed key block, so a wrong passphrase can show only at the code after the
    // ciphertext. The message is the same as for the key block.
    const std::string file = reference_aescrypt::encrypt("abc", passphrase(), 0, fixedSecrets());
    const Deciphered back = decryptWithClient(file, passphraseOf("other"));
    EXPECT_FALSE(back.ok);
    EXPECT_EQ(back.errors, "Error: Message has been altered or password is incorrect\n");
}

TEST(AesCrypt, EveryFlippedCiphertextByteIsRejected)
{
    const std::string file = encryptWithClient(sampleText(40));
    // 40 bytes of text are padded to 48 bytes of ciphertext, at offsets 260 to 307. The key block
    // is intact, so the passphrase is known to be right and the message speaks of alteration
    // alone.
    for (size_t at = 260; at < 260 + 48; ++at) {
        std::string altered = file;
        altered[at] = static_cast<char>(altered[at] ^ 0x01);
        const Deciphered back = decryptWithClient(altered);
        EXPECT_FALSE(back.ok) << "byte " << at;
        EXPECT_EQ(back.errors, "Error: Message has been altered and should not be trusted\n") << "byte " << at;
    }
}

TEST(AesCrypt, FlippedFinalCodeOrKeyBlockIsRejected)
{
    const std::string file = encryptWithClient(sampleText(20));
    // These are the first and last bytes of the sealed block, the first byte of its code, and the
    // last byte of the final code.
    for (size_t at : {size_t{180}, size_t{227}, size_t{228}, file.size() - 1}) {
        std::string altered = file;
        altered[at] = static_cast<char>(altered[at] ^ 0x80);
        EXPECT_FALSE(decryptWithClient(altered).ok) << "byte " << at;
    }
}

struct MalformedCase {
    const char* name;
    std::string file;
    const char* error;
};

TEST(AesCrypt, MalformedFilesFailWithTheirOwnMessage)
{
    const std::string good = encryptWithClient(sampleText(17));  // 325 bytes
    std::string emptyWithModulo = encryptWithClient("");
    // With no ciphertext, the modulo byte sits directly at 260. In the 17-byte file below it
    // follows two blocks, at 292.
    emptyWithModulo[260] = 3;
    std::string moduloTooLarge = good;
    moduloTooLarge[260 + 32] = 16;
    // After the key block come ciphertext and a 33-byte trailer. Cut at 292, 32 bytes are left,
    // too few for the trailer. One byte short leaves 64 - 33 = 31, and 31 % 16 = 15 is the number
    // in the message; one byte extra leaves 33, which gives 1.
    const MalformedCase cases[] = {
        {"not AES", std::string("XYZ\x02\x00", 5), "Error: Bad file header (not aescrypt file or is corrupted? [58, 59, 5a])\n"},
        {"version 3", std::string("AES\x03\x00", 5), "Error: Unsupported AES file version: 3\n"},
        {"header cut", "AE", "Error: Input file is too short.\n"},
        {"empty", "", "Error: Input file is too short.\n"},
        {"inside extension", good.substr(0, 20), "Error: Input file is too short.\n"},
        {"inside key block", good.substr(0, 200), "Error: Input file is too short.\n"},
        {"no trailer", good.substr(0, 260 + 32), "Error: Input file is too short.\n"},
        {"trailer one byte short", good.substr(0, good.size() - 1), "Error: Input file is corrupt (1:15).\n"},
        {"one byte extra", good + "!", "Error: Input file is corrupt (1:1).\n"},
        {"empty plaintext, modulo 3", emptyWithModulo, "Error: Input file is corrupt (2).\n"},
        {"modulo 16", moduloTooLarge, "Error: Input file is corrupt (2).\n"},
    };
    for (const MalformedCase& c : cases) {
        const Deciphered back = decryptWithClient(c.file);
        EXPECT_FALSE(back.ok) << c.name;
        EXPECT_EQ(back.errors, c.error) << c.name;
    }
}

TEST(AesCrypt, NoPrefixOfAFileDeciphers)
{
    const std::string file = encryptWithClient(sampleText(17));
    // Steps of 13 cut at changing places within the 16-byte blocks. The file has 325 bytes, which
    // is 25 steps, so the strict comparison is what keeps the complete file out.
    for (size_t length = 0; length < file.size(); length += 13)
        EXPECT_FALSE(decryptWithClient(file.substr(0, length)).ok) << "length " << length;
}

TEST(AesCrypt, StreamInputMatchesBufferInput)
{
    const std::string plain = sampleText(4100);  // spans several reads
    File in(std::tmpfile());
    std::fwrite(plain.data(), 1, plain.size(), in.get());
    std::rewind(in.get());
    File out(std::tmpfile());
    // 512 is the full size of the zero-filled passphrase buffer, matching the size() that
    // decryptWithClient passes.
    ASSERT_EQ(encrypt_stream(in.get(), out.get(), bytes(passphrase()), 512), 0);
    const Deciphered back = decryptWithClient(readAll(out.get()));
    ASSERT_TRUE(back.ok) << back.errors;
    EXPECT_EQ(back.plain, plain);
}

TEST(Aes, AcceptsOnlyTheThreeStandardKeySizes)
{
    // 32 bytes are enough for the largest accepted size, 256 bits.
    const unsigned char key[32] = {};
    for (int bits : {128, 192, 256}) {
        aes_context ctx;
        EXPECT_EQ(aes_set_key(&ctx, key, bits), 0) << bits;
    }
    for (int bits : {0, 64, 100, 255, 512}) {
        aes_context ctx;
        EXPECT_EQ(aes_set_key(&ctx, key, bits), 1) << bits;
    }
}

TEST(Aes, Aes256BlockMatchesTheFips197Example)
{
    unsigned char key[32];
    unsigned char plain[16];
    for (int i = 0; i < 32; ++i)
        key[i] = static_cast<unsigned char>(i);
    for (int i = 0; i < 16; ++i)
        plain[i] = static_cast<unsigned char>(i * 0x11);
    const unsigned char expected[16] = {0x8e, 0xa2, 0xb7, 0xca, 0x51, 0x67, 0x45, 0xbf,
                                        0xea, 0xfc, 0x49, 0x90, 0x4b, 0x49, 0x60, 0x89};
    aes_context ctx;
    ASSERT_EQ(aes_set_key(&ctx, key, 256), 0);
    unsigned char block[16];
    aes_encrypt(&ctx, plain, block);
    EXPECT_EQ(std::memcmp(block, expected, 16), 0);
    // Deciphers in place, so input and output may be the same buffer. The one aes_set_key call
    // above has to prepare the context for both directions.
    aes_decrypt(&ctx, block, block);
    EXPECT_EQ(std::memcmp(block, plain, 16), 0);
}

TEST(PasswdToUtf16, ConvertsToLittleEndianWithoutMark)
{
    char out[16] = {};
    // The result counts bytes, while the limit of 8 counts two-byte units and so matches the
    // 16-byte buffer.
    EXPECT_EQ(passwd_to_utf16("aZ", 2, 8, out), 4);
    EXPECT_EQ(std::string(out, 4), std::string("a\0Z\0", 4));

    const char han[] = "\xe6\xb1\x89";  // U+6C49
    // Three UTF-8 bytes become one unit, with the low byte 49 stored before 6c.
    EXPECT_EQ(passwd_to_utf16(han, 3, 8, out), 2);
    EXPECT_EQ(std::string(out, 2), std::string("\x49\x6c", 2));
}

TEST(PasswdToUtf16, RejectsOverflowAndBrokenSequences)
{
    char out[8] = {};
    testing::internal::CaptureStderr();
    // Five letters need five units, one more than the limit of 4 that fits the 8-byte buffer.
    EXPECT_EQ(passwd_to_utf16("abcde", 5, 4, out), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: password too long\n");

    testing::internal::CaptureStderr();
    // The byte ff never occurs in UTF-8, so the conversion fails after the valid letter before it.
    EXPECT_EQ(passwd_to_utf16("a\xff", 2, 4, out), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Invalid or incomplete multibyte sequence\n");
}

}  // namespace
