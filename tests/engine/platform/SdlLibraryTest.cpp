#include "platform/linux/gl/sdl/SdlLibrary.h"

#include <gtest/gtest.h>

#include <string>

using engine::platform::SdlLibrary;

TEST(SdlLibrary, AnObjectThatIsMissingOrNotSdlIsRefusedWithTheReason) {
    struct Case {
        const char* soname;
        const char* reason;
    };
    const Case cases[] = {
        {"libSDL2-not-installed.so.0", "cannot load libSDL2-not-installed.so.0: "},
        // A real library without SDL's entry points.
        {"libz.so.1", "libz.so.1 has no SDL_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soname);
        std::string error;
        EXPECT_EQ(nullptr, SdlLibrary::open(c.soname, error));
        EXPECT_EQ(0u, error.find(c.reason)) << error;
    }
}

TEST(SdlLibrary, TheProcessLibraryResolvesEveryEntryPoint) {
    std::string error;
    const SdlLibrary* library = SdlLibrary::shared(&error);
    ASSERT_NE(nullptr, library) << error;
    EXPECT_EQ(library, SdlLibrary::shared());
#define EXPECT_RESOLVED(name) EXPECT_NE(nullptr, library->name) << "SDL_" #name;
    ENGINE_SDL_ENTRY_POINTS(EXPECT_RESOLVED)
#undef EXPECT_RESOLVED
    // The table's calls reach the library the test program links: a hint set
    // through one is read back through the other.
    EXPECT_EQ(SDL_TRUE, library->SetHint("ENGINE_SDL_LIBRARY_TEST", "opened"));
    EXPECT_STREQ("opened", SDL_GetHint("ENGINE_SDL_LIBRARY_TEST"));
}
