// The microblog glue's share texts: the table's set of this platform, its
// "weibo" rows counted in order, each service's attribute; a single blank
// for whatever is missing; a text given for an index and service wins.

#include <gtest/gtest.h>

#include <string>

#include "../../Common/DataFilesFixture.h"
#include "publisher/WeiboManager.h"

namespace {

class WeiboShareTexts : public datafiles::DataFilesTest {
protected:
    void SetUp() override { WeiboManager::getInstance()->resetForTests(); }
    void TearDown() override { WeiboManager::getInstance()->resetForTests(); }
    static std::string text(int index, int service) { return WeiboManager::getInstance()->getRandmessage(index, service); }
};

TEST_F(WeiboShareTexts, TheRowsOfThisPlatformsSetInOrderByService)
{
    bundle("xml/role_weibo.xml",
           "<root>"
           "<weibos platform=\"1\"><weibo sina=\"other set\" tc=\"other set\"/></weibos>"
           "<weibos platform=\"0\">"
           "<weibo sina=\"first %s\" tc=\"tc first\"/>"
           "<note sina=\"not a row\"/>"
           "<weibo sina=\"second\"/>"
           "<weibo tc=\"third, tc only\"/>"
           "</weibos>"
           "<weibos platform=\"0\"><weibo sina=\"a later set\"/></weibos>"
           "</root>");
    struct Case {
        int index;
        int service;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "first %s"}, {0, 1, "tc first"}, {1, 0, "second"},  {1, 1, " "},  {2, 0, " "},
        {2, 1, "third, tc only"}, {3, 0, " "}, {-1, 0, " "}, {0, 2, " "}, {0, -1, " "},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, text(c.index, c.service)) << c.index << "," << c.service;

    // A text given for an index and service answers instead of the table's.
    WeiboManager::getInstance()->setRandmessage(0, 0, "given");
    EXPECT_EQ("given", text(0, 0));
    EXPECT_EQ("tc first", text(0, 1));
}

TEST_F(WeiboShareTexts, AMissingOrBrokenTableGivesBlanks)
{
    struct Case {
        const char* table;  // null: no file
        const char* first;  // row 0's first-service text
    };
    const Case cases[] = {
        {nullptr, " "},
        {"<root><weibos platform=\"x0\"><weibo sina=\"s\"/></weibos></root>", " "},  // not a number
        {"<root><weibos><weibo sina=\"s\"/></weibos></root>", " "},                  // no attribute
        {"<root><weibos platform=\"0\"><weibo sina=\"s\"", "s"},                     // cut short: recovered
        {"", " "},
    };
    for (const Case& c : cases) {
        WeiboManager::getInstance()->resetForTests();
        if (c.table) bundle("xml/role_weibo.xml", c.table);
        EXPECT_EQ(c.first, text(0, 0)) << (c.table ? c.table : "<none>");
        EXPECT_EQ(" ", text(0, 1)) << (c.table ? c.table : "<none>");
    }
}

}  // namespace
