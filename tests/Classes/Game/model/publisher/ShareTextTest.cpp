// Filling share-text formats: only "%s" takes the strings, "%%" is one '%',
// every other conversion is copied as it stands, at any length.

#include <gtest/gtest.h>

#include <string>

#include "model/publisher/ShareText.h"

namespace {

TEST(ShareText, FillsOnlyStringPlaceholdersInOrder)
{
    struct Case {
        const char* format;
        const char* filled;
    };
    const Case cases[] = {
        {"%s got %s", "Ivo got Sparkle*1"},
        {"100%% %s", "100% Ivo"},
        {"%n%x%d%p %s", "%n%x%d%p Ivo"},
        {"%s%s%s%s", "IvoSparkle*1"},
        {"no placeholder", "no placeholder"},
        {"ends with %", "ends with %"},
        {"%%s %s", "%s Ivo"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.filled, fillShareText(c.format, {"Ivo", "Sparkle*1"})) << c.format;
}

TEST(ShareText, LongTextsAndLongRunsOfPlaceholders)
{
    const std::string name(5000, 'n');
    std::string format;
    for (int i = 0; i < 10000; ++i) format += "%s";
    const std::string filled = fillShareText(format, {name, "x"});
    EXPECT_EQ(5001u, filled.size());
    EXPECT_EQ(name + "x", filled);
    EXPECT_EQ(std::string(300, 'a') + name, fillShareText(std::string(300, 'a') + "%s", {name}));
}

}  // namespace
