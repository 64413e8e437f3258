// Shared UI operations without the stage: formats, value lists, markup
// conversion and escaping, the content filter and the small rules.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "Common/NSDataExchange.h"
#include "model/player/QD_RoleData.h"
#include "support/ScopedEnv.h"

namespace {

using namespace NSGameHelper;

// Values below 100000 are written in full; from there on they are divided by 10000 and cut, not
// rounded. 1234567 gives 123万, and the largest 64-bit value gives 922337203685477万 although the
// next digit is a 5. The prefix appears only when the flag is set and the pointer is not null.
TEST(NSGameHelperFormats, FormatNumberSwitchesToTenThousandsAt100000)
{
    struct Case {
        long long value;
        bool withPrefix;
        const char* prefix;
        const char* text;
    };
    const Case cases[] = {
        {99999, false, "x", "99999"},   {100000, true, "x", "x10万"}, {1234567, false, nullptr, "123万"},
        {5, true, "x", "x5"},           {5, true, nullptr, "5"},      {-42, false, nullptr, "-42"},
        {9223372036854775807LL, false, nullptr, "922337203685477万"},
    };
    for (const Case& c : cases) {
        // Old content shows whether the result replaces the string or is appended to it.
        std::string out = "old";
        EXPECT_TRUE(FormatNumber(out, c.value, c.withPrefix, c.prefix));
        EXPECT_EQ(out, c.text) << c.value;
    }
}

TEST(NSGameHelperFormats, TimesAndDurations)
{
    // 3725 = 1 * 3600 + 2 * 60 + 5.
    EXPECT_EQ(formatTimeStringHMS(3725), "01时02分05秒");
    EXPECT_EQ(formatTimeStringHMS_colon(3725), "01:02:05");
    // Negative times count as zero in the colon forms.
    EXPECT_EQ(formatTimeStringHMS_colon(-30), "00:00:00");
    EXPECT_EQ(formatTimeStringMS_colon(125), "02:05");
    // This form has no hours, so minutes run on past 59: 6000 / 60 = 100.
    EXPECT_EQ(formatTimeStringMS_colon(6000), "100:00");
    EXPECT_EQ(formatTimeStringMS_colon(-1), "00:00");
    // The seconds exceed 32 bits. 277777777 full hours leave 2800 seconds, which is 46 minutes and
    // 40 seconds.
    EXPECT_EQ(formatTimeStringHMS(1000000000000LL), "277777777时46分40秒");

    // Only the largest whole unit is named, rounded down: 3599 seconds are 59 minutes. Anything
    // under a minute, negative values included, reads as one minute.
    const std::pair<long long, const char*> ago[] = {
        {-5, "1分钟前"},   {0, "1分钟前"},      {59, "1分钟前"}, {60, "1分钟前"},
        {3599, "59分钟前"}, {3600, "1小时前"}, {86399, "23小时前"}, {86400, "1天前"},
        {100000000000LL, "1157407天前"},
    };
    for (const auto& [secs, text] : ago) EXPECT_EQ(convertDeltaTime2Data(secs), text) << secs;

    // Parts that are zero are left out, so 3600 gives hours alone, and zero or a negative time
    // gives an empty text.
    const std::pair<long long, const char*> durations[] = {
        {3661, "1小时1分钟1秒"}, {3600, "1小时"}, {59, "59秒"}, {60, "1分钟"}, {0, ""}, {-7, ""},
    };
    for (const auto& [secs, text] : durations) EXPECT_EQ(convertDeltaTime2String(secs), text) << secs;
}

TEST(NSGameHelperFormats, DateOfAUnixTimeInLocalTime)
{
    {
        // The expected texts hold for UTC only. tzset() makes the C library take up the changed
        // variable.
        testsupport::ScopedEnv zone("TZ", "UTC");
        tzset();
        // The clock part always has two digits each: a single-digit hour,
        // minute or second is led by a zero, never by a blank.
        const std::pair<long long, const char*> dates[] = {
            {0, "1970-1-1 00:00:00"},
            {1700000000, "2023-11-14 22:13:20"},
            {1797192380, "2026-12-13 20:06:20"},   // minute below ten
            {1797006780, "2026-12-11 16:33:00"},   // second zero
            {1796880305, "2026-12-10 05:25:05"},   // hour and second below ten
            {1796781841, "2026-12-9 02:04:01"},    // every part below ten
        };
        for (const auto& [when, text] : dates) EXPECT_EQ(getDataTimeByUnixStamp(when), text) << when;
    }
    // The block's end has restored TZ, and this second call brings the library back in line with
    // it for later tests.
    tzset();
}

// An empty location falls back to 中国. The same output string is reused throughout, so each call
// must replace its content.
TEST(NSGameHelperFormats, RoleNameWithLocation)
{
    QD_RoleData::getInstance()->setName("阿明");
    NSDataExchange::g_LocationName.clear();
    std::string out;
    getRoleNameWithLocation(out);
    EXPECT_EQ(out, "阿明[中国]");
    NSDataExchange::g_LocationName = "上海";
    getRoleNameWithLocation(out);
    EXPECT_EQ(out, "阿明[上海]");
    // Nothing is cut, however long the parts.
    const std::string longName(300, 'n');
    QD_RoleData::getInstance()->setName(longName.c_str());
    getRoleNameWithLocation(out);
    EXPECT_EQ(out, longName + "[上海]");
    // The location is a global and the role a singleton; both are reset so that later tests do not
    // inherit them.
    NSDataExchange::g_LocationName.clear();
    QD_RoleData::destroyInstance();
}

// A trailing comma adds no value, but an empty text or a lone comma yields one 0. Words that are
// not numbers count as 0, and numbers out of range stop at the int limits. Values beyond the room
// are dropped and the call still succeeds; a null text or no room makes it fail.
TEST(NSGameHelperValues, IntegerListsFromText)
{
    struct Case {
        const char* text;
        int room;
        bool result;
        std::vector<int> values;
    };
    const Case cases[] = {
        {"1,2,3", 5, true, {1, 2, 3}},
        {"1,2,", 5, true, {1, 2}},
        {"", 5, true, {0}},
        {"1,2,3", 2, true, {1, 2}},
        {",", 5, true, {0}},
        {" 7,x,-3", 5, true, {7, 0, -3}},
        {"99999999999,-99999999999", 5, true, {INT_MAX, INT_MIN}},
        {nullptr, 5, false, {}},
        {"1,2", 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        // The -1 marks reveal any write past the reported count.
        int values[5] = {-1, -1, -1, -1, -1};
        int count = -1;
        EXPECT_EQ(resolvIntValueFromString(c.text, values, count, c.room), c.result);
        EXPECT_EQ(std::vector<int>(values, values + (count > 0 ? count : 0)), c.values);
        // Nothing is written beyond the room.
        for (int i = std::max(count, 0); i < 5; ++i) EXPECT_EQ(values[i], -1);
    }
    unsigned short shorts[3] = {};
    int count = 0;
    // The 16-bit form wraps where the int form stops at its limit: 70000 - 65536 = 4464. The
    // fourth value, 11, has no room.
    EXPECT_TRUE(resolvInt16ValueFromString("70000,5,9,11", shorts, count, 3));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(shorts[0], 70000 % 65536);
    EXPECT_EQ(shorts[2], 9);
    EXPECT_FALSE(resolvInt16ValueFromString(nullptr, shorts, count, 3));
}

TEST(NSGameHelperText, BracesBecomeMarkupAndPlayerTextIsEscaped)
{
    std::string stored = "{prop ffff0000-20}red{/}x}";
    convertToRbfString(stored);
    // Each brace is exchanged on its own, without looking for its partner, so the stray one at the
    // end also becomes >.
    EXPECT_EQ(stored, "<prop ffff0000-20>red</>x>");
    // Replacing the opening signs with full-width ones is enough to keep player text from starting
    // a tag; closing signs stay as typed.
    EXPECT_EQ(escapeRichText("a<prop ff000000-99>{b}"), "a＜prop ff000000-99>｛b}");
    EXPECT_EQ(escapeRichText("plain"), "plain");
}

// One character outside the ranges refuses the whole text: 句号 alone would pass, but the full stop
// behind it does not. Bytes that are cut, overlong or not UTF-8 are refused too.
TEST(NSGameHelperText, ContentFilterAcceptsTheAllowedRangesOnly)
{
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"汉字Abc123", true},
        {"!?,.-_ ", true},
        {"\xCD\xAE", true},               // U+036E
        {"\xCD\xAF", false},              // U+036F
        {"“引号”…", true},               // U+2000-U+2BFF punctuation
        {"句号。", false},                // U+3002
        {"逗号，", false},                // U+FF0C
        {"かな", false},                  // kana
        {"\xF0\x9F\x98\x80", false},      // emoji: surrogate units
        {"\xE4\xB8", false},              // cut
        {"\xFF", false},                  // not UTF-8
        {"\xE0\x80\xA7", false},          // overlong "'" (U+0027 in three bytes)
        {"\xE0\x81\xBC", false},          // overlong '|'
        {"\xE0\x9F\xBF", false},          // overlong U+07FF, the last one
        {"\xE0\xA0\x80", false},          // U+0800, shortest form, outside the ranges
        {"\xE2\x80\x9C", true},           // U+201C, shortest form
        {"\xED\xA0\x80", false},          // a lone surrogate
    };
    for (const auto& [text, ok] : cases) EXPECT_EQ(safeContentChect(text), ok) << text;
    // Null counts as an empty text and is accepted.
    EXPECT_TRUE(safeContentChect(nullptr));
}

TEST(NSGameHelperRules, ShapesExperienceCardsAndShapeColours)
{
    // The shape is the rank divided by ten, rounded down, plus one: 35 gives 3 + 1 = 4.
    const std::pair<int, int> shapes[] = {{0, 1}, {9, 1}, {10, 2}, {19, 2}, {20, 3}, {35, 4}};
    for (const auto& [rank, shape] : shapes) EXPECT_EQ(getShapeTypeByRank(rank), shape) << rank;
    for (int id = 0; id < 9; ++id) EXPECT_EQ(checkIsExperienceCard(id), id >= 2 && id <= 6) << id;
    const engine::ccColor3B grey = getCorlorByShape(0);
    EXPECT_EQ(grey.r, 195);
    EXPECT_EQ(grey.g, 200);
    EXPECT_EQ(grey.b, 206);
    for (int shape : {1, 2, 3}) {
        EXPECT_EQ(getCorlorByShape(shape).g, 249);
        EXPECT_EQ(getCorlorByShape(shape).r, 0);
    }
    // Shapes outside 1 to 3, negative ones included, share the red value of shape 0's grey.
    for (int shape : {-1, 4, 7}) EXPECT_EQ(getCorlorByShape(shape).r, 195) << shape;
}

}  // namespace
