/*
 * Checks how libcurl is opened at run time: a bad soname must give null and a reason, while the
 * shared instance must have its function pointers filled and be able to parse a URL through them.
 */
#include "network/detail/CurlLibrary.h"

#include <gtest/gtest.h>

#include <string>

#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"
#include "network/detail/CurlTransfer.h"

using engine::extension::CurlLibrary;

TEST(CurlLibrary, AnObjectThatIsMissingOrNotLibcurlIsRefusedWithTheReason) {
    struct Case {
        const char* soname;
        const char* reason;
    };
    const Case cases[] = {
        {"libcurl-not-installed.so.4", "cannot load libcurl-not-installed.so.4: "},
        // A real library without libcurl's entry points.
        {"libz.so.1", "libz.so.1 has no curl_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soname);
        std::string error;
        EXPECT_EQ(nullptr, CurlLibrary::open(c.soname, error));
        // A find result of 0 makes the reason a prefix, so the text after it may vary by system.
        EXPECT_EQ(0u, error.find(c.reason)) << error;
    }
}

TEST(CurlLibrary, TheProcessLibraryResolvesEveryEntryPointAndIsSetUpOnce) {
    std::string error;
    const CurlLibrary* library = CurlLibrary::shared(&error);
    ASSERT_NE(nullptr, library) << error;
    EXPECT_EQ(library, CurlLibrary::shared());
    EXPECT_TRUE(engine::extension::curlGlobalInit());
// The macro carries its own semicolon because the list call below has none.
#define EXPECT_RESOLVED(name) EXPECT_NE(nullptr, library->name) << "curl_" #name;
    ENGINE_CURL_ENTRY_POINTS(EXPECT_RESOLVED)
#undef EXPECT_RESOLVED
    // The table's calls reach the library: a URL is parsed and read back.
    CURLU* url = library->url();
    ASSERT_NE(nullptr, url);
    EXPECT_EQ(CURLUE_OK, library->url_set(url, CURLUPART_URL, "http://a.example:8080/x", 0));
    char* host = nullptr;
    ASSERT_EQ(CURLUE_OK, library->url_get(url, CURLUPART_HOST, &host, 0));
    EXPECT_STREQ("a.example", host);
    // libcurl allocated this string, so it goes back through curl_free rather than the program's
    // own free.
    library->free(host);
    library->url_cleanup(url);
}
