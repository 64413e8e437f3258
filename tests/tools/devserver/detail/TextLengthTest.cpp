#include "detail/TextLength.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using devserver::detail::characters;

struct LengthCase {
    const char* what;
    std::string text;
    size_t characters;
};

// Whole sequences count one each; a byte outside one counts one on its own,
// so padding a character with continuation bytes makes it no shorter.
TEST(TextLength, CountsWholeSequencesOnceAndEveryOtherByteOnItsOwn) {
    const std::vector<LengthCase> cases = {
        {"empty", "", 0},
        {"ascii", "Ivo", 3},
        {"two-byte", "\xC3\xA9t\xC3\xA9", 3},
        {"three-byte", "林汐", 2},
        {"four-byte", "\xF0\x9F\x90\x89!", 2},
        {"a lead padded with continuation bytes", "\xC3" + std::string(200, '\x80'), 200},
        {"stray continuation bytes", std::string(5, '\xBF'), 5},
        {"a cut sequence, then text", "\xE6\x9E" "ab", 4},
        {"a sequence cut at the end", "a\xF0\x9F\x90", 4},
        {"bytes no sequence starts with", "\xF8\xFF" "a", 3},
    };
    for (const LengthCase& c : cases) EXPECT_EQ(c.characters, characters(c.text)) << c.what;
}

}  // namespace
