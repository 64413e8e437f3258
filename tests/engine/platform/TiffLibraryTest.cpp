#include "platform/linux/image/TiffLibrary.h"

#include <gtest/gtest.h>

#include <string>

using engine::platform::TiffLibrary;

TEST(TiffLibrary, AnObjectThatIsMissingOrNotLibtiffIsRefusedWithTheReason) {
    struct Case {
        const char* soname;
        const char* reason;
    };
    const Case cases[] = {
        {"libtiff-not-installed.so.6", "cannot load libtiff-not-installed.so.6: "},
        // A real library without libtiff's entry points.
        {"libz.so.1", "libz.so.1 has no TIFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soname);
        std::string error;
        EXPECT_EQ(nullptr, TiffLibrary::open(c.soname, error));
        EXPECT_EQ(0u, error.find(c.reason)) << error;
    }
}

TEST(TiffLibrary, TheProcessLibraryResolvesEveryEntryPoint) {
    std::string error;
    const TiffLibrary* library = TiffLibrary::shared(&error);
    ASSERT_NE(nullptr, library) << error;
    EXPECT_EQ(library, TiffLibrary::shared());
#define EXPECT_RESOLVED(name) EXPECT_NE(nullptr, library->name) << #name;
    ENGINE_TIFF_ENTRY_POINTS(EXPECT_RESOLVED)
#undef EXPECT_RESOLVED
}
