/*
 * Checks the one-shot MD5 call and the streaming context against known digests. The RFC table
 * drives the first test, and its last row is fed in pieces in the second, so both routes must
 * reach the same digest.
 */
#include "Common/md5.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Md5Case {
    const char* input;
    const char* digest;
};

// The test suite of RFC 1321, appendix A.5.
const Md5Case kRfcSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5, ReproducesTheRfcSuiteInLowerCaseHex)
{
    for (const Md5Case& c : kRfcSuite) {
        char out[40];
        // The fill exposes stray writes: 32 hex digits and the terminator take out[0] to out[32],
        // so out[33] must keep its 'X'.
        std::memset(out, 'X', sizeof out);
        GetMD5Code(c.input, static_cast<int>(std::strlen(c.input)), out);
        EXPECT_STREQ(out, c.digest) << '"' << c.input << '"';
        EXPECT_EQ(out[32], '\0');
        EXPECT_EQ(out[33], 'X') << "nothing written past the terminator";
    }
}

TEST(Md5, StreamingContextMatchesOneShotAndRestarts)
{
    // The byte checks below belong to row 6, so reordering the table breaks them.
    const std::string text = kRfcSuite[6].input;
    MD5_CTX2 context;
    // The 80 bytes go in as eleven pieces of 7 and one of 3; the piece at 63 straddles MD5's
    // 64-byte block boundary.
    for (size_t at = 0; at < text.size(); at += 7)
        MD5_Update2(&context, reinterpret_cast<const unsigned char*>(text.data()) + at,
                    std::min<size_t>(7, text.size() - at));
    unsigned char digest[16];
    MD5_Final2(&context, digest);
    EXPECT_EQ(digest[0], 0x57);
    EXPECT_EQ(digest[15], 0x7a);

    MD5_Final2(&context, digest);  // a finished context starts afresh: digest of nothing
    EXPECT_EQ(digest[0], 0xd4);
    EXPECT_EQ(digest[15], 0x7e);
}

TEST(Md5, DigestsBinaryDataWithZeroBytes)
{
    const unsigned char data[] = {0, 0, 0};
    char out[33];
    // The length is passed explicitly because strlen would stop at the first zero byte.
    GetMD5Code(data, 3, out);
    EXPECT_STREQ(out, "693e9af84d3dfcc71e640e005bdc5e2e");
}

}  // namespace
