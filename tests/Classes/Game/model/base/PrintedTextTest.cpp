/*
 * Checks that printedText fills printf-style patterns completely, from an empty result to one of
 * thousands of characters.
 */
#include "model/base/PrintedText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PrintedText, WritesTheWholeTextWhateverItsLength)
{
    EXPECT_EQ(printedText("%02d:%s", 7, "ab"), "07:ab");
    EXPECT_EQ(printedText("%s", ""), "");
    const std::string longName(5000, 'n');
    EXPECT_EQ(printedText("<%s>", longName.c_str()), "<" + longName + ">") << "never cut";
}

}  // namespace
