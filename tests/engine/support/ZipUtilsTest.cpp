/*
 * Tests the inflaters for CCZ and gzip files on files built from generated text. Every case goes
 * through inflateWith, which turns the C-style result, a length and a malloc'ed buffer, into a
 * value that is easy to compare, and frees the buffer. Success means the right length and bytes.
 * Failure means a length of -1, which several tests pair with a missing buffer, an unchanged
 * number of open descriptors or a log line.
 */
#include "support/ZipUtils.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/CCConfiguration.h"
#include "support/LogCapture.h"
#include "support/TempDirs.h"
#include "support/TextureFiles.h"

using engine::ZipUtils;
using testsupport::Bytes;

namespace {

Bytes pattern(std::size_t size) {
    Bytes bytes(size);
    // The fixed seed gives the same bytes for the same size on each run, so a failure can be
    // repeated.
    unsigned state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        // The unsigned arithmetic wraps by design. The letter is taken from bit 16 upwards because
        // the lowest bits of such a generator repeat after a few steps.
        state = state * 1103515245u + 12345u;
        // Low-entropy text so the streams stay small.
        bytes[i] = static_cast<std::uint8_t>('a' + ((state >> 16) % 4));
    }
    return bytes;
}

/// Result of one inflate: the length and the bytes (when it succeeded).
struct Inflated {
    int length = -1;
    Bytes bytes;
    // Kept apart from bytes, which is empty both for a failure and for an empty file.
    bool hadBuffer = false;
};

/// Runs one of the file inflaters and frees the buffer it hands back.
Inflated inflateWith(int (*inflateFile)(const char*, unsigned char**), const std::string& path) {
    // Starts as null, so an inflater that never sets it counts as having handed back no buffer.
    unsigned char* out = nullptr;
    Inflated result;
    result.length = inflateFile(path.c_str(), &out);
    result.hadBuffer = out != nullptr;
    // A negative length would make an invalid range, so bytes stays empty on failure.
    if (out && result.length >= 0) result.bytes.assign(out, out + result.length);
    // The inflaters must allocate with malloc or its relatives for this to be valid; a null
    // pointer is fine.
    std::free(out);
    return result;
}

Inflated inflateCCZ(const std::string& path) { return inflateWith(&ZipUtils::ccInflateCCZFile, path); }

Inflated inflateGZip(const std::string& path) { return inflateWith(&ZipUtils::ccInflateGZipFile, path); }

// The count includes "." and ".." and the descriptor opendir itself uses. These are the same on
// each call, so only a comparison of two counts means something.
int openDescriptors() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir)) ++count;
        closedir(dir);
    }
    return count;
}

/// The readers consult the GL configuration for their cap; without a context
/// it reads as empty, which must not outlive these tests.
class ZipUtilsTest : public ::testing::Test {
protected:
    void TearDown() override { engine::CCConfiguration::purgeConfiguration(); }
};

struct CCZCase {
    const char* name;
    std::uint16_t version;
    std::uint16_t type;
    bool accepted;
};

}  // namespace

TEST_F(ZipUtilsTest, CCZVersionsAndCompressionTypesAreAcceptedOrRefused) {
    testsupport::LogCapture log;
    testsupport::TempDir dir;
    const Bytes payload = pattern(5000);
    // Each refused row has one value out of range: version 3 comes with type 0, and the other
    // types come with version 2, which is accepted. A refusal therefore points at that one value.
    const CCZCase cases[] = {
        {"version 0", 0, 0, true},   {"version 1", 1, 0, true},   {"version 2", 2, 0, true},
        {"version 3", 3, 0, false},  {"type 1", 2, 1, false},     {"type 2", 2, 2, false},
        {"type 3", 2, 3, false},
    };
    for (const CCZCase& c : cases) {
        const std::string path =
            dir.write("t.ccz", testsupport::toString(testsupport::encodeCCZ(payload, c.version, c.type)));
        const Inflated result = inflateCCZ(path);
        if (c.accepted) {
            EXPECT_EQ(result.length, 5000) << c.name;
            EXPECT_EQ(result.bytes, payload) << c.name;
        } else {
            EXPECT_EQ(result.length, -1) << c.name;
            EXPECT_FALSE(result.hadBuffer) << c.name;
        }
    }
}

TEST_F(ZipUtilsTest, CCZLengthThatDisagreesWithTheDataGivesMinusOne) {
    testsupport::LogCapture log;
    testsupport::TempDir dir;
    const Bytes payload = pattern(3000);
    // The data really holds 3000 bytes. The header claims one too few, one too many, none, and the
    // most a 32-bit field can hold.
    for (long long declared : {2999LL, 3001LL, 0LL, 0xFFFFFFFFLL}) {
        const std::string path = dir.write(
            "t.ccz", testsupport::toString(testsupport::encodeCCZ(payload, 2, 0, declared)));
        EXPECT_EQ(inflateCCZ(path).length, -1) << "declared " << declared;
    }
}

TEST_F(ZipUtilsTest, DamagedOrShortCCZFilesAreRefused) {
    testsupport::LogCapture log;
    testsupport::TempDir dir;
    Bytes good = testsupport::encodeCCZ(pattern(100));
    Bytes badSignature = good;
    badSignature[3] = '?';
    Bytes truncated(good.begin(), good.end() - 5);
    // A CCZ header takes 16 bytes, so 15 leave it one short.
    Bytes headerOnly(good.begin(), good.begin() + 15);
    for (const Bytes* file : {&badSignature, &truncated, &headerOnly}) {
        const std::string path = dir.write("t.ccz", testsupport::toString(*file));
        EXPECT_EQ(inflateCCZ(path).length, -1);
    }
    EXPECT_EQ(inflateCCZ(dir.path() + "missing.ccz").length, -1);
}

TEST_F(ZipUtilsTest, GZipFilesOfEverySizeInflateWhole) {
    testsupport::TempDir dir;
    // Exactly the first read block, just over it, and several growths.
    for (std::size_t size : {std::size_t{0}, std::size_t{524288}, std::size_t{600000},
                             std::size_t{1700000}}) {
        const Bytes payload = pattern(size);
        const std::string path =
            dir.write("t.gz", testsupport::toString(testsupport::gzipCompress(payload)));
        const Inflated result = inflateGZip(path);
        EXPECT_EQ(result.length, static_cast<int>(size));
        // With length 0, the buffer is what shows that a file was read and found empty.
        EXPECT_TRUE(result.hadBuffer) << "an allocated buffer even for an empty file";
        EXPECT_TRUE(result.bytes == payload) << size << " bytes";
    }
}

TEST_F(ZipUtilsTest, DamagedGZipGivesMinusOneAndClosesTheFile) {
    testsupport::LogCapture log;
    testsupport::TempDir dir;
    Bytes gz = testsupport::gzipCompress(pattern(100000));
    // Starts past the ten-byte gzip header and stops before the eight-byte trailer, so the file
    // still opens as gzip and only the compressed data is wrong. XOR with a non-zero value changes
    // each byte it hits.
    for (std::size_t i = 20; i < gz.size() - 8; i += 7) gz[i] ^= 0x5A;
    const std::string path = dir.write("t.gz", testsupport::toString(gz));
    // Counted after the file is written, so a difference can come only from the inflater.
    const int before = openDescriptors();
    const Inflated result = inflateGZip(path);
    EXPECT_EQ(result.length, -1);
    EXPECT_FALSE(result.hadBuffer);
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(inflateGZip(dir.path() + "missing.gz").length, -1);
}

TEST_F(ZipUtilsTest, GZipCutShortIsRefusedWithALogLine) {
    testsupport::TempDir dir;
    const Bytes payload = pattern(300000);
    const Bytes whole = testsupport::gzipCompress(payload);
    // The gzip trailer is a four-byte checksum and a four-byte length. In the second and third
    // cases all the compressed data is still there, yet the file must be refused because its end
    // cannot be verified.
    const struct {
        const char* name;
        std::size_t keep;  ///< bytes of the file left
        bool reads;
    } cases[] = {
        {"whole", whole.size(), true},
        {"one byte short", whole.size() - 1, false},
        {"trailer gone", whole.size() - 8, false},
        {"half", whole.size() / 2, false},
        {"header only", 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path =
            dir.write("cut.gz", testsupport::toString(Bytes(whole.begin(), whole.begin() + c.keep)));
        // A new capture for each case keeps one case's messages out of the next, which matters for
        // the check that a good file logs nothing.
        testsupport::LogCapture log;
        const int before = openDescriptors();
        const Inflated result = inflateGZip(path);
        EXPECT_EQ(openDescriptors(), before);
        if (c.reads) {
            EXPECT_EQ(result.length, static_cast<int>(payload.size()));
            EXPECT_TRUE(result.bytes == payload);
            EXPECT_FALSE(log.contains("cut.gz")) << ::testing::PrintToString(log.lines());
        } else {
            EXPECT_EQ(result.length, -1);
            EXPECT_FALSE(result.hadBuffer);
            EXPECT_TRUE(log.contains("cut.gz is cut short or damaged"));
        }
    }
}

TEST_F(ZipUtilsTest, RelativeNameIsNeverReadFromTheCurrentFolder) {
    testsupport::TempDir elsewhere;
    const struct {
        const char* name;
        Inflated (*inflate)(const std::string&);
        Bytes contents;
    } cases[] = {
        {"stray.ccz", &inflateCCZ, testsupport::encodeCCZ(pattern(64))},
        {"stray.gz", &inflateGZip, testsupport::gzipCompress(pattern(64))},
    };
    // The current folder belongs to the whole process, so it is saved here and put back at the
    // end.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(elsewhere.path().c_str()), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string absolute = elsewhere.write(c.name, testsupport::toString(c.contents));
        // Shows that the file is good, so the refusal below can only come from the relative name.
        EXPECT_EQ(c.inflate(absolute).length, 64) << "the same file by its full path";
        testsupport::LogCapture log;
        const Inflated relative = c.inflate(c.name);
        EXPECT_EQ(relative.length, -1);
        EXPECT_FALSE(relative.hadBuffer);
    }
    // The loop uses only EXPECT checks, which do not leave the function, so a failed one still
    // gets here. It also moves out of the temporary folder before that goes away.
    ASSERT_EQ(chdir(previous), 0);
}
