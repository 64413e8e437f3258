/*
 * Checks the byte scrambling of data files and the round trip through encrypt_stream() and
 * decrypt_stream(). Each byte is coded by itself, and the encoder adds one coded 0xFF as a
 * terminator. The decoder reports the file's size and the number of text bytes before the first
 * 0xFF, and fills the rest with zeros. Files are made in a temporary folder for each test.
 */
#include "Common/QD_Aescypt.h"

#include "support/TempDirs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace {

using testsupport::readFile;
using testsupport::TempDir;

// Codes the text alone, without the terminator, so tests can add it or leave it out.
std::string scramble(const std::string& plain)
{
    std::string out;
    for (char c : plain)
        out.push_back(static_cast<char>(QD_Aescypt::encodeByte(static_cast<unsigned char>(c))));
    return out;
}

// The length is the file's size with any terminator, kept the text before it; ok tells whether a
// buffer came back at all.
struct Decoded {
    bool ok = false;
    unsigned long length = 0;
    size_t kept = 0;
    std::string bytes;  // all `length` bytes of the buffer
};

Decoded decodeFile(const std::string& path)
{
    Decoded result;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return result;
    // The caller owns the buffer, which is an array and so needs the array form of unique_ptr.
    std::unique_ptr<unsigned char[]> buffer(QD_Aescypt::decrypt_stream(file, &result.length, &result.kept));
    if (buffer) {
        result.ok = true;
        // Copied by length, not as a C string, so that zeros behind a cut are compared too.
        result.bytes.assign(reinterpret_cast<const char*>(buffer.get()), result.length);
    }
    return result;
}

TEST(QD_Aescypt, ByteCodingIsABijectionAndDecodingUndoesIt)
{
    std::set<unsigned char> images;
    for (int b = 0; b < 256; ++b) {
        const auto plain = static_cast<unsigned char>(b);
        images.insert(QD_Aescypt::encodeByte(plain));
        EXPECT_EQ(QD_Aescypt::decodeByte(QD_Aescypt::encodeByte(plain)), plain);
    }
    EXPECT_EQ(images.size(), 256u);
    // XOR with the key, then the two halves swapped.
    const unsigned char mixed = 0x12 ^ QD_Aescypt::kScrambleKey;
    // Swapping turns 0x3C into 0xC3: the shifts give 0x3C3 as an int, and the cast drops the bits
    // above the low byte.
    EXPECT_EQ(QD_Aescypt::encodeByte(0x12), static_cast<unsigned char>((mixed << 4) | (mixed >> 4)));
}

TEST(QD_Aescypt, EncodedFileIsOneLongerAndDecodesToTextAndZero)
{
    TempDir dir;
    const std::string plain = "<root a=\"1\">\xe6\xb1\x89</root>\n";
    const std::string plainPath = dir.write("t.xml", plain);
    const std::string twin = dir.path() + "t.xb";
    ASSERT_EQ(QD_Aescypt::encrypt_stream(plainPath.c_str(), twin.c_str()), 1);

    const std::string scrambled = readFile(twin);
    ASSERT_EQ(scrambled.size(), plain.size() + 1);
    EXPECT_EQ(scrambled, scramble(plain) + static_cast<char>(QD_Aescypt::encodeByte(0xFF)));

    const Decoded back = decodeFile(twin);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.length, plain.size() + 1);
    EXPECT_EQ(back.kept, plain.size());
    // The terminator's place holds a zero after decoding, so length is one more than the text.
    EXPECT_EQ(back.bytes, plain + std::string(1, '\0'));
}

// The values run from 0 to 254. Zero bytes must pass through as data, while a 0xFF would end the
// decoded text early.
TEST(QD_Aescypt, EncodesFilesLargerThanOneChunk)
{
    TempDir dir;
    std::string plain;
    for (int i = 0; i < 10000; ++i)
        plain.push_back(static_cast<char>(i % 255));  // never 0xFF
    const std::string plainPath = dir.write("big.xml", plain);
    const std::string twin = dir.path() + "big.xb";
    ASSERT_EQ(QD_Aescypt::encrypt_stream(plainPath.c_str(), twin.c_str()), 1);
    const Decoded back = decodeFile(twin);
    EXPECT_EQ(back.bytes, plain + std::string(1, '\0'));
}

// Seven bytes and the terminator make a length of 8. The first 0xFF, at offset 3, wins over the
// real terminator, which leaves abc and five zeros.
TEST(QD_Aescypt, ByteFFInThePlainTextCutsItThere)
{
    TempDir dir;
    const std::string plain = std::string("abc") + '\xff' + "def";
    const std::string plainPath = dir.write("cut.xml", plain);
    const std::string twin = dir.path() + "cut.xb";
    ASSERT_EQ(QD_Aescypt::encrypt_stream(plainPath.c_str(), twin.c_str()), 1);
    const Decoded back = decodeFile(twin);
    EXPECT_EQ(back.kept, 3u);
    EXPECT_EQ(back.length, 8u);
    EXPECT_EQ(back.bytes, std::string("abc\0\0\0\0\0", 8)) << "the rest of the buffer is zero, not stale";
}

// With no terminator, kept equals length and no zero lies within the counted bytes, so a reader
// has to go by the count.
TEST(QD_Aescypt, TwinWithoutTerminatorDecodesToItsFullLength)
{
    TempDir dir;
    const std::string path = dir.write("open.xb", scramble("<a/>"));
    const Decoded back = decodeFile(path);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.length, 4u);
    EXPECT_EQ(back.kept, 4u);
    EXPECT_EQ(back.bytes, "<a/>");
}

TEST(QD_Aescypt, EmptyTwinDecodesToNothing)
{
    TempDir dir;
    const Decoded back = decodeFile(dir.write("empty.xb", ""));
    EXPECT_FALSE(back.ok);
    EXPECT_EQ(back.length, 0u);
}

// On Linux fopen() succeeds on a folder and only reading fails, so decrypt_stream() itself has to
// refuse it.
TEST(QD_Aescypt, FolderIsNoTwin)
{
    TempDir dir;
    dir.write("folder.xb/inside", "x");
    const Decoded back = decodeFile(dir.path() + "folder.xb");
    EXPECT_FALSE(back.ok);
    EXPECT_EQ(back.length, 0u);
}

TEST(QD_Aescypt, UnopenableFilesProduceNoTwin)
{
    TempDir dir;
    const std::string missing = dir.path() + "missing.xml";
    const std::string twin = dir.path() + "missing.xb";
    EXPECT_EQ(QD_Aescypt::encrypt_stream(missing.c_str(), twin.c_str()), -1);
    // A leftover empty twin would do harm: QD_XmlReader prefers a twin and does not fall back to
    // the plain file.
    EXPECT_FALSE(std::filesystem::exists(twin));

    const std::string plain = dir.write("p.xml", "<a/>");
    const std::string intoMissingFolder = dir.path() + "no/such/folder/p.xb";
    EXPECT_EQ(QD_Aescypt::encrypt_stream(plain.c_str(), intoMissingFolder.c_str()), -1);
}

}  // namespace
