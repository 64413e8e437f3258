// The chapter page window, its chapter entries, the perfect-clear reward box
// and the campaign entrance.

#include "features/campaign/JN_LayerAbsolvedPage.h"

#include <gtest/gtest.h>

#include <string>

#include "CampaignWindowKit.h"
#include "features/campaign/JN_AbsolvedEntranceWnd.h"
#include "features/campaign/JN_NodeChapterEntry.h"
#include "features/campaign/JN_NodeChapterReward.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace {

using namespace campaignwindowtest;

// Drives the chapter page window by calling its handlers directly and reading back what it shows.
// The page tests feed progress first and open the page afterwards, because the page shown, the
// stars and the icons follow the records the campaign holds by then. The helpers turn widgets into
// strings, counts and booleans, so one failed expectation shows the state of a whole row of
// holders or stars.
class ChapterPage : public CampaignWindowTest {
protected:
    /// The page window opened through the campaign interface.
    JN_LayerAbsolvedPage* openPage()
    {
        // Enters by the entry click, as a player does, then takes what sits in the main scene's
        // content slot. The cast gives null if that is another window, so a test can assert on the
        // result.
        campaign()->onEntryClicked(nullptr);
        frame();
        return dynamic_cast<JN_LayerAbsolvedPage*>(openedWindow(main));
    }
    static JN_NodeChapterEntry* entry(JN_LayerAbsolvedPage* page, int k)
    {
        // Holders count from 1, and an entry hangs in its holder under tag 0. A missing holder and
        // an empty one both give null.
        engine::CCNode* holder = page->getHolder(k);
        return holder ? dynamic_cast<JN_NodeChapterEntry*>(holder->getChildByTag(0)) : nullptr;
    }
    static std::string visibleHolders(JN_LayerAbsolvedPage* page)
    {
        // One character per holder in order: "1100000000" means holders 1 and 2 are visible and
        // the other eight hidden.
        std::string shown;
        for (int k = 1; k <= JN_LayerAbsolvedPage::kHolderCount; ++k) shown += page->getHolder(k)->isVisible() ? '1' : '0';
        return shown;
    }
    static int starsShown(JN_NodeChapterEntry* e)
    {
        int n = 0;
        // isVisible() adds 1 or 0, so the result runs from 0 to 3. Stars count from 0, unlike
        // holders.
        for (int i = 0; i < 3; ++i) n += e->getStar(i)->isVisible();
        return n;
    }
    static bool shows(JN_NodeChapterEntry* e, const char* frameName)
    {
        // A frame missing from the cache also gives false, so the sprite sheet must be loaded
        // before a check can succeed.
        engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
        auto* image = dynamic_cast<engine::CCSprite*>(e->getMenuIcon()->getNormalImage());
        return frame && image && image->isFrameDisplayed(frame);
    }
};

TEST_F(ChapterPage, ItOpensOnTheFurthestPageAndPlacesEntriesByTheirLocations)
{
    // Difficulty 1, dungeon 3, chapter 2. Chapter 2 is on page 1, so that page opens and places
    // both of its chapters.
    progress({{1, 3, 2}});
    JN_LayerAbsolvedPage* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getCurrentType(), 1);
    EXPECT_EQ(page->getCurrentPageId(), 1);
    EXPECT_FALSE(page->getShowRoleInfoPanel());
    ASSERT_EQ(page->getPlacedCount(), 2);
    const engine::CCSize area = page->getChapterArea()->getContentSize();
    // Locations are percentages of the chapter area: on an area 600 wide the first entry lies at
    // 25 * 600 / 100 = 150. The sizes are floats, so the division keeps its fraction.
    const engine::CCPoint expected[] = {{25 * area.width / 100, 30 * area.height / 100},
                                        {70 * area.width / 100, 65 * area.height / 100}};
    for (int k = 1; k <= 2; ++k) {
        EXPECT_TRUE(page->getHolder(k)->getPosition().equals(expected[k - 1])) << k;
        ASSERT_NE(entry(page, k), nullptr) << k;
    }
    EXPECT_TRUE(page->getAnchor()->getPosition().equals(expected[0])) << "the anchor follows the first entry";
    EXPECT_EQ(visibleHolders(page), "1100000000");
    // SetUp stored 5 and gave the role level 5, so opening the page must leave the stored value as
    // it was.
    EXPECT_EQ(engine::CCUserDefault::sharedUserDefault()->getIntegerForKey("PreLevel"), 5);

    // Progress on the second page: the window opens there.
    progress({{1, 8, 3}});
    // The pointer is taken afresh, since the slot now holds the window of the second opening.
    page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getCurrentPageId(), 2);
    EXPECT_EQ(visibleHolders(page), "1000000000");
    EXPECT_EQ(campaign()->getCurrentPage(), 2);
}

TEST_F(ChapterPage, ArrowsAndSwipesTurnOnlyWhereThereIsAPageToShow)
{
    progress({{1, 8, 3}});
    JN_LayerAbsolvedPage* page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getCurrentPageId(), 2);
    EXPECT_TRUE(page->getLeftButton()->isVisible());
    EXPECT_FALSE(page->getRightButton()->isVisible()) << "the furthest page";
    // A swipe stops at the furthest page reached, even when its handler is called directly.
    page->onFlipRight();
    EXPECT_EQ(page->getCurrentPageId(), 2);

    page->onFlipLeft();
    EXPECT_EQ(page->getCurrentPageId(), 1);
    EXPECT_FALSE(page->getLeftButton()->isVisible());
    EXPECT_TRUE(page->getRightButton()->isVisible());
    EXPECT_EQ(visibleHolders(page), "1100000000");
    // Page 1 is the lower end: another swipe stays there instead of reaching page 0.
    page->onFlipLeft();
    EXPECT_EQ(page->getCurrentPageId(), 1);
    page->onTurnRightClicked(nullptr, 0);
    EXPECT_EQ(page->getCurrentPageId(), 2);
    EXPECT_EQ(visibleHolders(page), "1000000000");
}

TEST_F(ChapterPage, ADifficultyWithoutProgressSaysItIsClosedAndOneWithProgressShowsItsPage)
{
    // Difficulties 1 and 2 each have a record and 3 has none, so the third tab is refused and the
    // second accepted.
    progress({{1, 8, 3}, {2, 1, 1}});
    JN_LayerAbsolvedPage* page = openPage();
    ASSERT_NE(page, nullptr);
    page->onGodClicked(nullptr);
    EXPECT_EQ(page->getCurrentType(), 1);
    EXPECT_EQ(page->getCurrentPageId(), 2);
    EXPECT_EQ(toastText(), "该难度尚未开启") << "the player is told why the tab does nothing";
    page->onHardClicked(nullptr);
    // The page follows the new difficulty's own progress: page 2 of difficulty 1 gives way to page
    // 1 of difficulty 2, whose record is in chapter 1.
    EXPECT_EQ(page->getCurrentType(), 2);
    EXPECT_EQ(page->getCurrentPageId(), 1);
    EXPECT_EQ(campaign()->getCurrentType(), 2);
    // Difficulties run from 1 to 3, so 4 and 0 lie just outside either end.
    EXPECT_FALSE(page->setData(4, 1));
    EXPECT_FALSE(page->setData(0, 1));
}

TEST_F(ChapterPage, TheShownDifficultysTabIsTheBrightOne)
{
    progress({{1, 8, 3}, {2, 1, 1}});
    JN_LayerAbsolvedPage* page = openPage();
    ASSERT_NE(page, nullptr);
    // "1" marks a tab drawn in its art's own colours, "0" a dimmed one.
    auto bright = [page] {
        std::string marks;
        for (int type = 1; type <= JN_LayerAbsolvedPage::kTypeCount; ++type) {
            engine::CCMenuItemImage* tab = page->getTab(type);
            auto* art = tab ? dynamic_cast<engine::CCNodeRGBA*>(tab->getNormalImage()) : nullptr;
            // Returning the tab's number makes the comparison fail with a readable reason instead
            // of reading a null image.
            if (!art) return std::string("no tab ") + std::to_string(type);
            const engine::ccColor3B c = art->getColor();
            // A node's colour multiplies its texture, so 255 in all three channels leaves the art
            // unchanged and anything lower dims it.
            marks += c.r == 255 && c.g == 255 && c.b == 255 ? '1' : '0';
        }
        return marks;
    };
    EXPECT_EQ("100", bright());
    page->onHardClicked(nullptr);
    EXPECT_EQ("010", bright());
    page->onGodClicked(nullptr);
    EXPECT_EQ("010", bright()) << "no god progress: the hard page stays";
    page->onNormalClicked(nullptr);
    EXPECT_EQ("100", bright());
    // The chosen tab takes no tap; the others do.
    std::string enabled;
    for (int type = 1; type <= JN_LayerAbsolvedPage::kTypeCount; ++type)
        enabled += page->getTab(type)->isEnabled() ? '1' : '0';
    // The exact reverse of the "100" just seen: the bright tab is the disabled one.
    EXPECT_EQ("011", enabled);
    page->onHardClicked(nullptr);
    EXPECT_FALSE(page->getTab(2)->isEnabled());
    EXPECT_TRUE(page->getTab(1)->isEnabled());
}

TEST_F(ChapterPage, EntriesShowTheirIconStarsAndGlowByProgress)
{
    // The furthest point is dungeon 5 in chapter 2, which makes chapter 1 the passed entry and
    // chapter 2 the current one.
    progress({{1, 5, 2}});
    JN_LayerAbsolvedPage* page = openPage();
    ASSERT_NE(page, nullptr);
    // Opening drops the frames nothing shows; a refresh loads the sheet again.
    page->onResetWnd();
    JN_NodeChapterEntry* passed = entry(page, 1);
    JN_NodeChapterEntry* current = entry(page, 2);
    ASSERT_NE(passed, nullptr);
    ASSERT_NE(current, nullptr);
    // A passed chapter outside the perfect set gets two stars; the third needs its id in that set.
    EXPECT_EQ(starsShown(passed), 2);
    EXPECT_FALSE(passed->isActive());
    EXPECT_TRUE(shows(passed, "chapter_1_on.png"));
    EXPECT_EQ(starsShown(current), 1);
    EXPECT_TRUE(current->isActive());
    EXPECT_EQ(current->getNameLabel()->getString(), std::string("白溪道场"));

    // In the perfect set: three stars.
    progress({{1, 5, 2}}, {1});
    page = openPage();
    EXPECT_EQ(starsShown(entry(page, 1)), 3);

    // Not reached yet: the closed icon and no stars.
    EXPECT_FALSE(page->getRightButton()->isVisible()) << "the furthest page is the first";
    // onFlipRight stops at the furthest page but this handler does not, so a direct call gets past
    // the hidden button to a page of unreached chapters.
    page->onTurnRightClicked(nullptr, 0);
    EXPECT_EQ(page->getCurrentPageId(), 2) << "the button itself turns to any page that exists";
    page->onResetWnd();
    // Looked up again after the turn, because holder 1 now carries chapter 3 instead of chapter 1.
    JN_NodeChapterEntry* closed = entry(page, 1);
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(starsShown(closed), 0);
    EXPECT_FALSE(closed->isActive());
    EXPECT_TRUE(shows(closed, "chapter_3_off.png"));
    // Counted before the tap. sent() leaves its marker out, so equal sizes mean that the tap added
    // no frame.
    const size_t before = server.received().size();
    closed->onChapterClicked(nullptr);
    EXPECT_EQ(sent().size(), before) << "a closed chapter sends nothing";
    EXPECT_FALSE(closed->getMenuIcon()->isEnabled()) << "and its icon takes no tap";
    page->onTurnleftClicked(nullptr, 0);
    ASSERT_NE(entry(page, 1), nullptr);
    EXPECT_TRUE(entry(page, 1)->getMenuIcon()->isEnabled()) << "a chapter reached does";
}

TEST_F(ChapterPage, TheRewardBoxFollowsStarsAndPerfect)
{
    progress({{1, 5, 2}});
    struct Case {
        // Chapter 1 has four dungeons, so full marks are 4 * 3 = 12. The first two rows reach 12
        // and differ in the perfect flag alone; the third has 3 + 2 + 3 + 3 = 11, one star short.
        std::vector<Record> records;
        uint8_t perfect;
        const char* title;
        bool enabled;
    } cases[] = {
        {{{1, 5, 3}, {2, 5, 3}, {3, 5, 3}, {4, 5, 3}}, 0, "可领取", true},
        {{{1, 5, 3}, {2, 5, 3}, {3, 5, 3}, {4, 5, 3}}, 1, "已领取", false},
        {{{1, 5, 3}, {2, 5, 2}, {3, 5, 3}, {4, 5, 3}}, 0, "不可领取", false},
    };
    JN_ChapterInterface* first = chapter(1);
    for (const Case& c : cases) {
        // The battle info goes in before the box is created, because the box takes its title and
        // enabled state from the chapter's data.
        mainscenetest::deliver(first, 10204, battleInfo(1, c.records, 4, c.perfect));
        JN_NodeChapterReward* box = JN_NodeChapterReward::create(first);
        ASSERT_NE(box, nullptr);
        scene->addChild(box);
        EXPECT_EQ(title(box->getButton()), c.title);
        EXPECT_EQ(box->getButton()->isEnabled(), c.enabled) << c.title;
    }
    // Without battle info the button stays as laid out.
    JN_NodeChapterReward* box = JN_NodeChapterReward::create(chapter(2));
    ASSERT_NE(box, nullptr);
    scene->addChild(box);
    EXPECT_EQ(title(box->getButton()), "领取");
    // Chapter 2's first reward: one of item 1002, shown as its name and "*1".
    const std::string text = box->getGroup(0).text->getString();
    // With fewer than two bytes, size() - 2 would wrap round and substr would throw. Three bytes
    // also prove that some name stands before the "*1".
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text.substr(text.size() - 2), "*1") << text;
}

TEST_F(ChapterPage, TheEntranceShowsTheEnergyWhileItIsNotZero)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setEnergy(0);
    auto* entrance = dynamic_cast<JN_AbsolvedEntranceWnd*>(campaign()->createEntryDialog());
    ASSERT_NE(entrance, nullptr);
    // The scene now owns the entrance, and TearDown frees it with the other children.
    scene->addChild(entrance);
    EXPECT_FALSE(entrance->getFlagNode2()->isVisible());
    role->setEnergy(25);
    for (uint16_t id : {10114, 10106, 10107}) {
        // Energy goes 26, 27, 28 over the three messages, so a label left over from the previous
        // pass would not match.
        role->setEnergy(role->getEnergy() + 1);
        mainscenetest::deliver(entrance, id, {});
        EXPECT_TRUE(entrance->getFlagNode2()->isVisible()) << id;
        EXPECT_EQ(entrance->getEnergyLabel()->getString(), std::to_string(role->getEnergy())) << id;
        // The count says what it counts.
        ASSERT_NE(entrance->getFlagCaption2(), nullptr);
        EXPECT_STREQ(entrance->getFlagCaption2()->getString(), "体力") << id;
    }
    // Back to zero after having been shown: the flag must be hidden again, not just start hidden.
    role->setEnergy(0);
    mainscenetest::deliver(entrance, 10114, {});
    EXPECT_FALSE(entrance->getFlagNode2()->isVisible());
}

}  // namespace
