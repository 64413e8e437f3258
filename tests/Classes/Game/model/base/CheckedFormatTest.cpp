#include "model/base/CheckedFormat.h"

#include <gtest/gtest.h>

namespace {

using checkedformat::Arg;

TEST(CheckedFormat, FillsOnlyConversionsThatFitTheirPlaceAndCopiesTheRest)
{
    const std::vector<Arg> nameAndNumber = {Arg::text("Kay"), Arg::number(-42)};
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"%s won %d", "Kay won -42"},
        {"%s %s %n", "Kay %s %n"},            // a text where a number goes; %n never written
        {"%d %s", "%d %s"},                    // both of the wrong kind
        {"%s%s%s", "Kay%s%s"},
        {"%x %s", "%x Kay"},                   // %x is no conversion here and takes no place
        {"%5$s", "%5$s"},
        {"100%", "100%"},                      // a lone % at the end
        {"100%% of %s", "100% of Kay"},
        {"[%5s|%-5s]", "[  Kay|%-5s]"},
        {"[%s|%05d|%-5i|%+d]", "[Kay|-0042|%-5i|%+d]"},
        {"%s %u", "Kay 4294967254"},
        {"%s %999999d", "Kay %999999d"},      // widths beyond reason are left as written
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(checkedformat::format(c.pattern, nameAndNumber), c.expected) << c.pattern;
    EXPECT_EQ(checkedformat::format("%s %d %s", {}), "%s %d %s") << "no arguments";
    EXPECT_EQ(checkedformat::format("%+d|% d|%05d", {Arg::number(7), Arg::number(7), Arg::number(7)}), "+7| 7|00007");
    // The ladder's top-eight report line: names, a repeated name and a rank.
    EXPECT_EQ(checkedformat::format("%s 与 %s 一战，%s 登上第%d名",
                                    {Arg::text("Ana"), Arg::text("Bo"), Arg::text("Ana"), Arg::number(7)}),
              "Ana 与 Bo 一战，Ana 登上第7名");
    // Any length: the result is not cut.
    const std::string longName(2000, 'n');
    EXPECT_EQ(checkedformat::format("%s!", {Arg::text(longName)}), longName + "!");
}

}  // namespace
