// The campaign configuration: pages, chapters and rewards of
// "xml/chapter/chapterpage1.xml" for the three difficulties, the pages'
// sheets, the queries and the chapter interface cache.

#include <gtest/gtest.h>

#include "Classes/Game/model/campaign/CampaignKit.h"
#include "model/campaign/JN_ChapterData.h"
#include "features/campaign/JN_ChapterInterface.h"
#include "model/campaign/JN_ChapterPage.h"
#include "model/campaign/JN_ChapterPageList.h"
#include "model/campaign/JN_RewardData.h"
#include "cocoa/CCArray.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace {

// Checks how the campaign configuration turns chapter XML into pages, chapters and rewards, and
// how lookups behave when something does not exist. The configuration is a singleton that reads
// its file when the first configure() call creates it, so a test with its own data must write the
// file before that call, or destroy the instance first. Queries return 1 or 0 and hand the object
// over through an out pointer. Sprite frames sit in a separate shared cache, which can be emptied
// and refilled without reading the XML again.
class AbsolvedConfigure : public campaigntest::CampaignTest {
protected:
    static JN_AbsolvedConfigure* configure() { return JN_AbsolvedConfigure::getInstance(); }
    static engine::CCSpriteFrameCache* frames() { return engine::CCSpriteFrameCache::sharedSpriteFrameCache(); }
};

TEST_F(AbsolvedConfigure, SamplePagesChaptersAndRewardsForEveryDifficulty)
{
    // Difficulties are numbered from 1, so 1 to 3 is the whole valid range; the failing one is
    // named through the streamed type.
    for (int type = 1; type <= 3; ++type) {
        JN_ChapterPageList* list = configure()->getPageList(type);
        ASSERT_NE(nullptr, list) << type;
        EXPECT_EQ(2u, list->getPageArray()->count()) << type;
    }
    // Equal page counts would also hold if the difficulties shared one list, so the pointers are
    // compared as well.
    EXPECT_NE(configure()->getPageList(1), configure()->getPageList(2));

    JN_ChapterPage* page = nullptr;
    // Arguments are difficulty, page id, out pointer. ASSERT stops the test on a failed query,
    // because page would still be null and the lines below dereference it.
    ASSERT_EQ(1, configure()->queryChapterPage(2, 1, &page));
    EXPECT_EQ(1, page->getPageId());
    EXPECT_EQ("晨风原野·上", page->getName());
    EXPECT_EQ("旅程的开始", page->getDescription());
    EXPECT_EQ("chapter_page1_bg.png", page->getBackground());
    EXPECT_EQ("chapter_page1_battlebg.png", page->getBattleBg());
    EXPECT_EQ("images/chapter/page1.plist", page->getResource());
    EXPECT_EQ(2u, page->getChapterArray()->count());

    JN_ChapterData* chapter = nullptr;
    // Here the order is difficulty, page, chapter. The out pointer is reused by later queries in
    // this test, so the checks on chapter 2 must come before the next one.
    ASSERT_EQ(1, configure()->queryChapterData(1, 1, 2, &chapter));
    EXPECT_EQ(2, chapter->getChapterId());
    EXPECT_EQ("白溪道场", chapter->getName());
    EXPECT_EQ("溪水边的考验", chapter->getDescription());
    EXPECT_EQ("chapter_2_on.png", chapter->getActovateIcon());
    EXPECT_EQ("chapter_2_off.png", chapter->getDisableIcon());
    EXPECT_EQ(5, chapter->getNeedLevel());
    EXPECT_EQ(4, chapter->getNeedPass());
    EXPECT_EQ(70.0f, chapter->getLocation().x);
    EXPECT_EQ(65.0f, chapter->getLocation().y);

    // Rewards: type 1 names a general, 2 and 3 items.
    ASSERT_EQ(1, configure()->queryChapterData(1, 1, 1, &chapter));
    engine::CCArray* rewards = chapter->getRewardArray();
    ASSERT_EQ(3u, rewards->count());
    // Columns are type id, type and value, in file order: the last row is item 20007 of type 3
    // with value 5000.
    const int expected[3][3] = {{10, 1, 1}, {1001, 2, 2}, {20007, 3, 5000}};
    for (unsigned int i = 0; i < 3; ++i) {
        auto* reward = static_cast<JN_RewardData*>(rewards->objectAtIndex(i));
        EXPECT_EQ(expected[i][0], reward->getTypeId()) << i;
        EXPECT_EQ(expected[i][1], reward->getType()) << i;
        EXPECT_EQ(expected[i][2], reward->getValue()) << i;
    }

    // A chapter is looked up within the given page: chapter 1 belongs to page 1, so asking page 2
    // for it answers 0, and so does page 3, which the two-page list lacks.
    EXPECT_EQ(0, configure()->queryChapterData(1, 2, 1, &chapter));
    EXPECT_EQ(0, configure()->queryChapterData(1, 3, 1, &chapter));
    // This lookup goes the other way, from a chapter to the page that holds it: chapter 3 sits on
    // page 2.
    ASSERT_EQ(1, configure()->queryPageByTypeAndChapterId(3, 3, &page));
    EXPECT_EQ(2, page->getPageId());
}

TEST_F(AbsolvedConfigure, EveryPagesSheetIsLoadedWhenTheFileIsRead)
{
    // The frame cache outlives a single configuration, so sheets left from earlier loading would
    // let the checks below pass without any loading here. The null check on a page 2 frame proves
    // the starting state.
    frames()->removeSpriteFramesFromFile("images/chapter/page1.plist");
    frames()->removeSpriteFramesFromFile("images/chapter/page2.plist");
    EXPECT_EQ(nullptr, frames()->spriteFrameByName("chapter_page2_bg.png"));
    // The result is dropped on purpose: creating the instance reads the file, and that loads the
    // sheets of both pages. An earlier configure() call in this test would load them too soon.
    configure();
    EXPECT_NE(nullptr, frames()->spriteFrameByName("chapter_page1_bg.png"));
    EXPECT_NE(nullptr, frames()->spriteFrameByName("chapter_1_off.png"));
    EXPECT_NE(nullptr, frames()->spriteFrameByName("chapter_page2_bg.png"));
    EXPECT_NE(nullptr, frames()->spriteFrameByName("chapter_3_on.png"));

    JN_ChapterPage* page = nullptr;
    ASSERT_EQ(1, configure()->queryChapterPage(1, 2, &page));
    // Removing and loading again work on the page's own sheet, so a page can release its frames
    // and get them back while the configuration stays alive.
    page->removeResourceFromSpriteCache();
    EXPECT_EQ(nullptr, frames()->spriteFrameByName("chapter_page2_bg.png"));
    page->loadResource2SpriteCache();
    EXPECT_NE(nullptr, frames()->spriteFrameByName("chapter_page2_bg.png"));
}

TEST_F(AbsolvedConfigure, LocationsParseAsTwoIntegers)
{
    struct Case {
        const char* text;
        float x, y;
    };
    // A missing or non-numeric part becomes 0 and a third part is ignored: "120" gives (120, 0),
    // ",7" gives (0, 7) and "1,2,3" gives (1, 2). Negative numbers keep their sign.
    const Case cases[] = {
            {"120,345", 120, 345}, {"120", 120, 0}, {"", 0, 0},     {"x,y", 0, 0},
            {"1,2,3", 1, 2},       {",7", 0, 7},    {"-5,12", -5, 12},
    };
    for (const Case& c : cases) {
        engine::CCPoint point = JN_ChapterData::parseLocation(c.text);
        EXPECT_EQ(c.x, point.x) << '"' << c.text << '"';
        EXPECT_EQ(c.y, point.y) << '"' << c.text << '"';
    }
}

TEST_F(AbsolvedConfigure, InterfacesAreCachedPerTypePageAndChapter)
{
    JN_ChapterInterface* first = nullptr;
    JN_ChapterInterface* again = nullptr;
    ASSERT_EQ(1, configure()->queryChapterInterface(1, 1, 2, &first));
    ASSERT_EQ(1, configure()->queryChapterInterface(1, 1, 2, &again));
    // Pointer equality is the point here: state kept on an interface, such as its battle info, is
    // found again by the next query with the same three keys.
    EXPECT_EQ(first, again);
    EXPECT_EQ(1, first->getType());
    EXPECT_EQ(1, first->getPageId());
    EXPECT_EQ(2, first->getChapterId());
    // A newly made interface holds no battle info, and its star count must then be 0 rather than
    // fail on the null.
    EXPECT_EQ(0, first->getFunctionType());
    EXPECT_EQ(nullptr, first->getBattleInfo());
    EXPECT_EQ(0, first->getChapterStar());

    // Another difficulty is another interface.
    JN_ChapterInterface* hard = nullptr;
    ASSERT_EQ(1, configure()->queryChapterInterface(2, 1, 2, &hard));
    EXPECT_NE(first, hard);

    // A page id that is not the chapter's: a new interface each time, with
    // the chapter's real page.
    JN_ChapterInterface* wrongPage1 = nullptr;
    JN_ChapterInterface* wrongPage2 = nullptr;
    ASSERT_EQ(1, configure()->queryChapterInterface(1, 2, 2, &wrongPage1));
    ASSERT_EQ(1, configure()->queryChapterInterface(1, 2, 2, &wrongPage2));
    EXPECT_NE(wrongPage1, wrongPage2);
    EXPECT_NE(first, wrongPage1);
    // Chapter 2 was asked for under page 2 but reports page 1, where the file places it.
    EXPECT_EQ(1, wrongPage2->getPageId());

    JN_ChapterInterface* none = nullptr;
    EXPECT_EQ(0, configure()->queryChapterInterface(1, 1, 40, &none));
    // A failed query leaves the caller's pointer as it was, here null.
    EXPECT_EQ(nullptr, none);
    // Creation reports failure by a null pointer: 4 and 0 lie on either side of the valid
    // difficulties, and chapter 40 does not exist.
    EXPECT_EQ(nullptr, configure()->createChapterInterface(4, 0, 1));
    EXPECT_EQ(nullptr, configure()->createChapterInterface(0, 0, 1));
    EXPECT_EQ(nullptr, configure()->createChapterInterface(1, 0, 40));
    // The page argument does not decide the result: page 7 does not exist, yet chapter 3 is found
    // and the interface carries its real page, 2.
    JN_ChapterInterface* made = configure()->createChapterInterface(3, 7, 3);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(2, made->getPageId());
}

TEST_F(AbsolvedConfigure, QueriesOutsideTheDifficultiesAnswerNothing)
{
    JN_ChapterPage* page = nullptr;
    JN_ChapterData* chapter = nullptr;
    // Zero and 4 are the nearest values outside the range; -1 covers a negative index.
    for (int type : {0, 4, -1}) {
        EXPECT_EQ(0, configure()->queryChapterPage(type, 1, &page)) << type;
        EXPECT_EQ(0, configure()->queryChapterData(type, 1, 1, &chapter)) << type;
        EXPECT_EQ(0, configure()->queryPageByTypeAndChapterId(type, 1, &page)) << type;
        EXPECT_EQ(0, configure()->chapterExist(type, 1)) << type;
        EXPECT_EQ(0, configure()->goChapter(type, 1, 1)) << type;
    }
    // Chapter 3 exists and 4 does not, which shows that the zeros above come from the difficulty
    // and not from a query that always fails.
    EXPECT_EQ(1, configure()->chapterExist(1, 3));
    EXPECT_EQ(0, configure()->chapterExist(1, 4));
    // Checked after the loop, so one look covers all the failed queries: none of them wrote to its
    // out pointer.
    EXPECT_EQ(nullptr, page);
    EXPECT_EQ(nullptr, chapter);
}

TEST_F(AbsolvedConfigure, MissingOrBrokenFileMakesEveryQueryAnswerNothing)
{
    // Three kinds of bad input: an empty file, XML that does not parse, and well-formed XML whose
    // root is Pages instead of ChapterPages.
    for (const char* text : {"", "<not closed", "<?xml version=\"1.0\"?>\n<Pages><Page id=\"1\"/></Pages>\n"}) {
        // The instance keeps what it has read, so it must go before the new text can take effect;
        // the next configure() call then reads the file just written.
        JN_AbsolvedConfigure::destroyInstance();
        table("chapter/chapterpage1.xml", text);
        for (int type = 1; type <= 3; ++type) EXPECT_EQ(nullptr, configure()->getPageList(type)) << text;
        JN_ChapterPage* page = nullptr;
        EXPECT_EQ(0, configure()->queryChapterPage(1, 1, &page)) << text;
        EXPECT_EQ(0, configure()->chapterExist(1, 1)) << text;
        JN_ChapterInterface* chapter = nullptr;
        EXPECT_EQ(0, configure()->queryChapterInterface(1, 1, 1, &chapter)) << text;
        EXPECT_EQ(0, configure()->goChapter(1, 1, 1)) << text;
    }
}

TEST_F(AbsolvedConfigure, PagesWithoutChaptersAndSheetsNamedOutsideTheBundle)
{
    // Page 5 has no chapters, and page 6 has one chapter with an empty reward list. Both sheet
    // names point at real sheets by paths that the loader refuses.
    rows("chapter/chapterpage1.xml", "ChapterPages",
         "<Page id=\"5\" bg=\"a.png\" Resource=\"images/../images/chapter/page1.plist\"/>\n"
         "<Page id=\"6\" Resource=\"/images/chapter/page2.plist\">\n"
         "  <chapter id=\"9\" location=\"1,2,3\"><rewards/></chapter>\n"
         "</Page>\n");
    JN_ChapterPage* page = nullptr;
    ASSERT_EQ(1, configure()->queryChapterPage(1, 5, &page));
    // Chapter 9 belongs to page 6, so page 5 must deny it although the file contains it.
    EXPECT_FALSE(page->hasChapter(9));
    EXPECT_EQ(0u, page->getChapterArray()->count());
    EXPECT_FALSE(frames()->isLoaded("images/../images/chapter/page1.plist"));
    EXPECT_FALSE(frames()->isLoaded("/images/chapter/page2.plist"));

    // Number 5 is a page id here, not a chapter id, so no interface can be made for it.
    EXPECT_EQ(nullptr, configure()->createChapterInterface(1, 0, 5));
    JN_ChapterData* chapter = nullptr;
    ASSERT_EQ(1, configure()->queryChapterData(1, 6, 9, &chapter));
    EXPECT_EQ(0u, chapter->getRewardArray()->count());
    EXPECT_EQ(1.0f, chapter->getLocation().x);
    EXPECT_EQ(2.0f, chapter->getLocation().y);
}

TEST_F(AbsolvedConfigure, SheetNamesFromDataStayInsideTheBundle)
{
    struct Case {
        const char* name;
        bool loadable;
    };
    // A path part that is exactly ".." is refused, with slash or backslash as separator, as are a
    // leading separator and an empty name. Dots inside a longer part are fine: "page..1.plist" and
    // "..hidden" pass.
    const Case cases[] = {
            {"images/chapter/page1.plist", true},
            {"page..1.plist", true},
            {"..hidden/page.plist", true},
            {"", false},
            {"../page.plist", false},
            {"images/../../page.plist", false},
            {"images/..", false},
            {"images\\..\\page.plist", false},
            {"/etc/page.plist", false},
            {"\\page.plist", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.loadable, JN_ChapterPage::isLoadableResource(c.name)) << '"' << c.name << '"';
}

}  // namespace
