/*
 * Loads the two audio libraries under right, missing and foreign names, and checks that the error
 * text and the entry pointers agree on the outcome.
 */
#include "platform/linux/AudioLibraries.h"

#include <gtest/gtest.h>

#include <string>

using engine::audio::AudioLibraries;

TEST(AudioLibraries, ALibraryThatIsMissingOrForeignLeavesItsEntriesEmptyWithTheReason) {
    struct Case {
        const char* openAl;
        const char* sndfile;
        bool openAlThere;
        bool sndfileThere;
        const char* reason;
    };
    // `libz.so.1` loads but lacks the audio entries, which sets it apart from a missing file. With
    // both names wrong, the OpenAL reason comes first.
    const Case cases[] = {
        {"libopenal-not-installed.so.1", AudioLibraries::kSndfileSoname, false, true,
         "cannot load libopenal-not-installed.so.1: "},
        {AudioLibraries::kOpenAlSoname, "libz.so.1", true, false, "libz.so.1 has no sf_"},
        {"libz.so.1", "libsndfile-not-installed.so.1", false, false, "libz.so.1 has no al"},
        {AudioLibraries::kOpenAlSoname, AudioLibraries::kSndfileSoname, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.openAl) + " " + c.sndfile);
        const AudioLibraries libraries(c.openAl, c.sndfile);
        // Position 0 means the error begins with the reason. An empty reason is found at 0 in any
        // text, so the next check settles the good case.
        EXPECT_EQ(0u, libraries.error().find(c.reason)) << libraries.error();
        EXPECT_EQ(c.openAlThere && c.sndfileThere, libraries.error().empty()) << libraries.error();
// The entry-point lists apply a macro to each name, so every pointer gets its own check.
#define EXPECT_ENTRY(name, there) EXPECT_EQ(there, libraries.name != nullptr) << #name;
#define EXPECT_OPENAL_ENTRY(name) EXPECT_ENTRY(name, c.openAlThere)
#define EXPECT_SNDFILE_ENTRY(name) EXPECT_ENTRY(name, c.sndfileThere)
        ENGINE_OPENAL_ENTRY_POINTS(EXPECT_OPENAL_ENTRY)
        ENGINE_SNDFILE_ENTRY_POINTS(EXPECT_SNDFILE_ENTRY)
#undef EXPECT_SNDFILE_ENTRY
#undef EXPECT_OPENAL_ENTRY
#undef EXPECT_ENTRY
    }
}
