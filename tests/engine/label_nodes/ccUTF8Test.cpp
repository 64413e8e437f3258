/*
 * Checks the text helpers that count UTF-8 characters, decode them to 16-bit units and classify or
 * trim white space. Most tests walk a table of inputs, with emphasis on malformed bytes, null
 * pointers and texts cut off inside a character. Decoded text is an array ending in a 0 unit that
 * the caller must free, and toUnits turns it into a vector so that whole results can be compared.
 */
#include "label_nodes/ccUTF8.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

using Units = std::vector<unsigned short>;

Units toUnits(const char* text)
{
    // The array comes from new[] and belongs to the caller, hence the array form of unique_ptr.
    // The length stops at the first 0 unit.
    std::unique_ptr<unsigned short[]> units(cc_utf8_to_utf16(text));
    return Units(units.get(), units.get() + cc_wcslen(units.get()));
}

// "a", U+4E2D (3 bytes), "b": five bytes.
const char kMixed[] = "a\xE4\xB8\xAD" "b";

TEST(Utf8Strlen, CountsOnlyCharactersEndingWithinTheByteLimit)
{
    struct Case { int max; long expected; };
    // The limit is in bytes. U+4E2D takes up bytes 2 to 4, so a limit of 3 still counts only "a"
    // and 4 counts both. -1 means no limit, and 10 runs past the end and stops at the terminator.
    const Case cases[] = {{-1, 3}, {0, 0}, {1, 1}, {3, 1}, {4, 2}, {5, 3}, {10, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(cc_utf8_strlen(kMixed, c.max), c.expected) << "max " << c.max;
    }
}

TEST(Utf8Strlen, NullAndEmptyTextsHaveNoCharacters)
{
    EXPECT_EQ(cc_utf8_strlen(nullptr, -1), 0);
    EXPECT_EQ(cc_utf8_strlen(nullptr, 0), 0);
    EXPECT_EQ(cc_utf8_strlen("", -1), 0);
    EXPECT_EQ(cc_utf8_strlen("", 5), 0);
}

TEST(Utf8Strlen, InvalidAndStrayBytesCountAsOneCharacterEach)
{
    // 0x80 and 0xBF are continuation bytes without a lead byte, and 0xFE and 0xFF never occur in
    // UTF-8. Each still moves the count on by one.
    EXPECT_EQ(cc_utf8_strlen("\x80\xBF\xFE\xFF", -1), 4);
}

TEST(Utf8Strlen, CutOffLastCharacterCountsOnceAndStopsAtTheTerminator)
{
    // The lead byte announces 3 bytes, only 1 follows; the bytes after the
    // terminator must never be read (ASan would report it).
    const char text[] = {'a', '\xE4', '\xB8', '\0', 'x', 'y', 'z'};
    EXPECT_EQ(cc_utf8_strlen(text, -1), 2);
    EXPECT_EQ(cc_utf8_strlen(text, 100), 2);
    // Two bytes reach only into the unfinished character, so just "a" is counted.
    EXPECT_EQ(cc_utf8_strlen(text, 2), 1);
    // 0xFC announces six bytes, but the terminator follows at once.
    const char sixByteLead[] = "\xFC";
    EXPECT_EQ(cc_utf8_strlen(sixByteLead, -1), 1);
}

TEST(Utf8ToUtf16, DecodesOneUnitPerCharacter)
{
    struct Case { const char* text; Units expected; };
    // Some literals are split because a hex escape swallows every hex digit after it: "\x80A"
    // would be a single escape. 0x1F600 loses its upper bits and becomes the one unit 0xF600, not
    // a surrogate pair.
    const Case cases[] = {
        {"AZ", {0x41, 0x5A}},
        {kMixed, {0x61, 0x4E2D, 0x62}},
        {"\xC3\xA9", {0xE9}},
        // U+1F600 keeps its low 16 bits.
        {"\xF0\x9F\x98\x80", {0xF600}},
        // An invalid first byte gives 0xFFFF and the walk goes on with the next byte.
        {"\x80" "A", {0xFFFF, 0x41}},
        {"\xFE\xFF", {0xFFFF, 0xFFFF}},
        // A missing continuation byte ends the character; the walk still steps 3 bytes.
        {"\xE4" "AB" "C", {0xFFFF, 0x43}},
        // Cut off by the terminator: one unit 0xFFFF.
        {"x\xE4\xB8", {0x78, 0xFFFF}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toUnits(c.text), c.expected) << "text " << ::testing::PrintToString(c.text);
    }
}

TEST(Utf8ToUtf16, NullTextGivesOnlyTheTerminator)
{
    std::unique_ptr<unsigned short[]> units(cc_utf8_to_utf16(nullptr));
    // Null input still yields an allocated array, so callers can free the result in the same way
    // as any other.
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units[0], 0);
}

TEST(Utf16Vector, HoldsEveryUnitWithoutTheTerminator)
{
    const unsigned short text[] = {0x41, 0x4E2D, 0x0A, 0};
    EXPECT_EQ(cc_utf16_vec_from_utf16_str(text), (Units{0x41, 0x4E2D, 0x0A}));
    EXPECT_TRUE(cc_utf16_vec_from_utf16_str(nullptr).empty());
    EXPECT_EQ(cc_wcslen(text), 3);
    EXPECT_EQ(cc_wcslen(nullptr), 0);
}

TEST(IsSpaceUnicode, MatchesExactlyTheListedCharacters)
{
    const unsigned short spaces[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000,
                                     0x2005, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    for (unsigned short ch : spaces) EXPECT_TRUE(isspace_unicode(ch)) << std::hex << ch;
    // Many of these sit right beside a listed character or range, such as 0x08 and 0x0E around
    // 0x09 to 0x0D, or 0x200B after 0x200A. A bound that is off by one would show up here.
    const unsigned short others[] = {0x00, 0x08, 0x0E, 0x1F, 0x21, 0x41, 0x84, 0x86, 0x9F, 0x1FFF,
                                     0x200B, 0x2027, 0x202A, 0x205E, 0x2FFF, 0x3001, 0xFEFF, 0xFFFF};
    for (unsigned short ch : others) EXPECT_FALSE(isspace_unicode(ch)) << std::hex << ch;
}

TEST(TrimWhiteSpace, ErasesOnlyTheTrailingRun)
{
    struct Case { Units in; Units expected; };
    // Trimming knows the Unicode spaces as well as the ASCII ones, leaves leading space alone and
    // may empty the whole text.
    const Case cases[] = {
        {{'a', ' ', '\n'}, {'a'}},
        {{' ', 'a'}, {' ', 'a'}},
        {{'a', 0x3000, '\t', 0x2028}, {'a'}},
        {{' ', '\n'}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // Trimming works in place, so it gets a copy of the constant table entry.
        Units units = c.in;
        cc_utf8_trim_ws(&units);
        EXPECT_EQ(units, c.expected);
    }
}

TEST(FindLastNotChar, GivesTheLastDifferingIndexOrMinusOne)
{
    // -1 stands both for a text made up entirely of the character and for an empty one. Otherwise
    // the index counts from 0, so the 'b' in the third case is at 2.
    EXPECT_EQ(cc_utf8_find_last_not_char({' ', ' ', ' '}, ' '), -1);
    EXPECT_EQ(cc_utf8_find_last_not_char({}, ' '), -1);
    EXPECT_EQ(cc_utf8_find_last_not_char({'a', ' ', 'b', ' ', ' '}, ' '), 2);
    EXPECT_EQ(cc_utf8_find_last_not_char({'a', 'b'}, ' '), 1);
}

}  // namespace
}  // namespace engine
