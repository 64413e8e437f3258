/*
 * Checks the word filter that takes its list from xml/dirtywords.xml. checkDatabuf() tells whether
 * a listed word occurs in a text, and replaceDirtys() overwrites each occurrence in place with one
 * asterisk per byte, so the text keeps its length.
 */
#include "Common/QD_DirtyWordsCheck.h"

#include "DataFilesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DirtyWords : public datafiles::DataFilesTest {
protected:
    // Words go into the XML unescaped, so they must not contain quotes, ampersands or angle
    // brackets.
    void words(const std::vector<std::string>& list)
    {
        std::string xml = "<dirtywords>\n";
        for (const std::string& word : list)
            xml += "  <dirtyword word=\"" + word + "\"/>\n";
        xml += "</dirtywords>\n";
        bundle("xml/dirtywords.xml", xml);
    }
};

TEST_F(DirtyWords, ChecksAndMasksAsTheListSays)
{
    struct Case {
        std::vector<std::string> words;
        std::string text;
        bool found;
        std::string masked;
    };
    // In "cab" the word "ab" is masked whole; masking "b" first would leave "ca*", where "ab" no
    // longer occurs. In "aaa" the search goes on behind the first match, so one a remains. The
    // Chinese word is two characters of three UTF-8 bytes each, hence six asterisks. Case matters.
    const Case cases[] = {
        {{"ab", "b"}, "cab", true, "c**"},
        {{"aa"}, "aaa", true, "**a"},
        {{"bad"}, "bad and bad again", true, "*** and *** again"},
        {{"坏蛋"}, "你是坏蛋吗", true, "你是******吗"},
        {{"Bad"}, "bad", false, "bad"},
        {{"bad"}, "", false, ""},
        {{"x", "**"}, "axb", true, "a*b"},
    };
    for (const Case& c : cases) {
        words(c.words);
        // Made anew for each case, after words() has rewritten the list.
        const QD_DirtyWordsCheck filter;
        std::string text = c.text;
        EXPECT_EQ(filter.checkDatabuf(text.c_str()), c.found) << c.text;
        filter.replaceDirtys(&text);
        EXPECT_EQ(text, c.masked) << c.text;
    }
}

// An empty word would match any text. The word must also be the first attribute, so "bar" is not
// listed but "baz" is.
TEST_F(DirtyWords, SkipsEmptyWordsAndOtherElements)
{
    bundle("xml/dirtywords.xml", R"(<list>
  <dirtyword word=""/>
  <other word="foo"/>
  <dirtyword lang="en" word="bar"/>
  <dirtyword word="baz" lang="en"/>
  text between
</list>)");
    const QD_DirtyWordsCheck filter;
    EXPECT_FALSE(filter.checkDatabuf("any text at all"));
    EXPECT_FALSE(filter.checkDatabuf("foo bar"));
    EXPECT_TRUE(filter.checkDatabuf("baz"));
    std::string text = "foo bar baz";
    filter.replaceDirtys(&text);
    EXPECT_EQ(text, "foo bar ***");
}

TEST_F(DirtyWords, ScrambledListIsRead)
{
    bundleTwin("xml/dirtywords.xb", R"(<l><dirtyword word="secret"/></l>)");
    const QD_DirtyWordsCheck filter;
    EXPECT_TRUE(filter.checkDatabuf("a secret"));
}

// Without a list both methods still accept a null pointer.
TEST_F(DirtyWords, NoFileMeansNothingIsForbidden)
{
    const QD_DirtyWordsCheck filter;
    EXPECT_FALSE(filter.checkDatabuf("anything"));
    EXPECT_FALSE(filter.checkDatabuf(nullptr));
    std::string text = "anything";
    filter.replaceDirtys(&text);
    EXPECT_EQ(text, "anything");
    filter.replaceDirtys(nullptr);
}

TEST_F(DirtyWords, LongWordsAreMaskedWhole)
{
    const std::string longWord(300, 'w');
    words({longWord});
    const QD_DirtyWordsCheck filter;
    std::string text = "<" + longWord + ">";
    filter.replaceDirtys(&text);
    EXPECT_EQ(text, "<" + std::string(300, '*') + ">");
}

}  // namespace
