// Data texts used as formats: filled in order when a conversion fits its
// argument, copied as written otherwise, never cut.

#include "model/base/DataTextFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(DataTextFormat, FillsFittingConversionsAndCopiesTheRest)
{
    const std::vector<datatext::Arg> args = {"Ana", "Bo", "Ana", 7};
    struct Case {
        const char* pattern;
        const char* filled;
    };
    const Case cases[] = {
            {"%s 与 %s 一战，%s 登上第%d名", "Ana 与 Bo 一战，Ana 登上第7名"},
            {"%n%s", "%nBo"},                            // %n pairs with the first name, copied
            {"%s%s%s%s%s", "AnaBoAna%s%s"},              // the fourth fits no text; the fifth has none
            {"%d then %s", "%d then Bo"},                // a leading %d does not fit a name
            {"100%", "100%"},                            // a lone % at the end
            {"no conversion", "no conversion"},
            {"50%% of %s", "50% of Ana"},                // %% is one %, and takes no argument
            {"%5d|%x|%s|%d", "%5d|%x|Ana|7"},           // other conversions are copied
            {"%l", "%l"},                                // no letter: copied
    };
    for (const Case& c : cases) EXPECT_EQ(c.filled, datatext::format(c.pattern, args)) << c.pattern;
}

TEST(DataTextFormat, AResultHasAnyLength)
{
    const std::string longName(3000, 'x');
    const std::string filled = datatext::format("<%s>", {longName});
    EXPECT_EQ(3002u, filled.size());
}

}  // namespace
