// The ladder list and its player cells: layouts by rank, portraits, the
// title's reward, the labels, markers and buttons, the first challengeable
// entry at the top, and what the buttons send.

#include "features/arena/QD_NodePVPInfo.h"

#include <gtest/gtest.h>

#include "LadderKit.h"
#include "features/arena/QD_LayerPVPRanking.h"
#include "platform/CCFileUtils.h"
#include "model/base/NSGameHelper.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_GerManager.h"
#include "model/social/QD_FriendManager.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "support/NodeBoxes.h"

namespace {

using laddertest::Entry;
using laddertest::entryAt;
using laddertest::listBody;
using mainscenetest::Body;
using mainscenetest::deliver;

// Fixture for cells built from list replies made up on the spot. A reply body is delivered to the
// ladder manager, the manager's entry becomes a QD_NodePVPInfo on the scene, and the tests read
// back what the cell shows or which request its buttons sent. Managers such as the friend lists
// and the role data are singletons shared by the whole process, so a test sets them before it
// builds the cell that reads them.
class LadderCells : public laddertest::LadderTest {
protected:
    // The friend and enemy lists filled by one test would otherwise still mark cells in the next,
    // so the singleton goes before the base fixture is torn down.
    void TearDown() override
    {
        QD_FriendManager::destroyInstance();
        LadderTest::TearDown();
    }
    /// A cell of `e` on the scene.
    QD_NodePVPInfo* cellOf(const Entry& e, uint16_t own = 16)
    {
        // The own row joins the delivered entries, so the callers here give `e` a rank ahead of
        // `own`; entry(0) is then the entry asked for and not the player.
        deliver(ladder(), QD_DataPVPManager::kListReply, listBody(own, {e}));
        QD_NodePVPInfo* cell = QD_NodePVPInfo::create(entry(0), entry(0)->getCanFight());
        if (cell) scene->addChild(cell);
        return cell;
    }
    // A missing label reads as a marker text, so it can't be mistaken for a label that is bound
    // but empty.
    static std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<unbound>"; }
    // A null node counts as hidden, and a node is judged by its own flag, not by its parents'.
    static bool shown(engine::CCNode* node) { return node && node->isVisible(); }
    static engine::CCTexture2D* textureOf(const char* file)
    {
        // The texture cache returns the same object for a file already loaded, so comparing
        // pointers tells whether a portrait shows that file.
        return engine::CCTextureCache::sharedTextureCache()->addImage(file);
    }
};

TEST_F(LadderCells, EachRankHasItsLayout)
{
    // The ranks sit on the borders between layouts: 1, 2 and 3 have their own, 4 and 10 are the
    // ends of a shared one, and 11 is the first with the plain row. Rank 0 falls in with 4 to 10.
    const std::pair<uint16_t, const char*> cases[] = {
            {1, "ccbfiles/obj_role_unit_top1.ccbi"},  {2, "ccbfiles/obj_role_unit_top2.ccbi"},
            {3, "ccbfiles/obj_role_unit_top3.ccbi"},  {4, "ccbfiles/obj_role_unit_top4.ccbi"},
            {10, "ccbfiles/obj_role_unit_top4.ccbi"}, {11, "ccbfiles/obj_role_unitpvp.ccbi"},
            {0, "ccbfiles/obj_role_unit_top4.ccbi"},
    };
    for (const auto& c : cases) {
        QD_NodePVPInfo* cell = cellOf(entryAt(c.first), 20);
        ASSERT_NE(nullptr, cell) << c.first;
        EXPECT_STREQ(c.second, cell->getLayout()) << c.first;
        // Every member of the cell is in every layout.
        EXPECT_NE(nullptr, cell->getPortrait()) << c.first;
        EXPECT_NE(nullptr, cell->getRewardLabel()) << c.first;
        EXPECT_NE(nullptr, cell->getFightButton()) << c.first;
        EXPECT_NE(nullptr, cell->getFriendMarker()) << c.first;
    }
}

/// On every layout the cell's parts stand inside its background with a
/// margin: the portrait's frame, the 对比 caption under it (not on the frame),
/// the portrait itself and the fight button.
TEST_F(LadderCells, ThePortraitItsCaptionAndTheButtonStandInsideTheCell)
{
    using testsupport::worldBox;
    constexpr float kMargin = 6;
    // One rank for each of the five layouts is enough here, since geometry depends on the layout
    // file; 11 stands for the plain row.
    for (const uint16_t rank : {1, 2, 3, 4, 11}) {
        QD_NodePVPInfo* cell = cellOf(entryAt(rank), 20);
        ASSERT_NE(nullptr, cell) << rank;
        // The background has no accessor, so it is recognised by size: a sprite at least 500 wide.
        // A layout with a narrower background would fail the assertion below.
        engine::CCNode* background = testsupport::findNode(cell, [](engine::CCNode* node) {
            return dynamic_cast<engine::CCSprite*>(node) && node->getContentSize().width >= 500;
        });
        // The portrait's frame is an image menu item like the other buttons may be, and the width
        // limit of 100 is what singles it out.
        engine::CCNode* frame = testsupport::findNode(cell, [](engine::CCNode* node) {
            return dynamic_cast<engine::CCMenuItemImage*>(node) && node->getContentSize().width < 100;
        });
        engine::CCNode* caption = testsupport::findLabel(cell, "对比");
        ASSERT_TRUE(background && frame && caption) << rank;
        const engine::CCRect cellBox = worldBox(background);
        EXPECT_GE(testsupport::marginInside(worldBox(frame), cellBox), kMargin) << rank;
        EXPECT_GE(testsupport::marginInside(worldBox(caption), cellBox), kMargin) << rank;
        // A gap of 0 lets the caption touch the frame's lower edge, while an overlap gives a
        // negative gap and fails.
        EXPECT_GE(testsupport::gapBelow(worldBox(caption), worldBox(frame)), 0) << rank;
        // The portrait may fill its frame to the edge, so no margin is asked here.
        EXPECT_GE(testsupport::marginInside(worldBox(cell->getPortrait()), worldBox(frame)), 0) << rank;
        EXPECT_GE(testsupport::marginInside(worldBox(cell->getFightButton()), cellBox), kMargin) << rank;
    }
}

TEST_F(LadderCells, PortraitsComeFromTheHeadOrTheTitleBySex)
{
    Entry general = entryAt(12);
    general.head = 20000010;  // form index 2 of general 10
    QD_NodePVPInfo* cell = cellOf(general);
    ASSERT_NE(nullptr, cell);
    // The expected file comes from the general's template, so the test follows the sample table
    // instead of repeating a path.
    const char* face = QD_GerManager::getInstance()->getGerTempleteByID(10)->getGerFace(2);
    EXPECT_EQ(textureOf(face), cell->getPortrait()->getTexture());

    Entry woman = entryAt(13);
    woman.isMale = 0;
    woman.title = 2;
    cell = cellOf(woman);
    // Title portraits are named sprite frames, and frames can share one sheet. The texture alone
    // would not tell two of them apart, so the displayed frame is compared, which takes its
    // rectangle into account.
    engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("pic_fem1_1.png");
    ASSERT_NE(nullptr, frame);
    EXPECT_TRUE(cell->getPortrait()->isFrameDisplayed(frame));

    // The own row shows the role's own head, and no button.
    QD_RoleData::getInstance()->setHead(30000011);
    // A reply without other entries still yields one row, the player's own, whose portrait must
    // come from the role data: head 30000011 is form 3 of general 11.
    deliver(ladder(), QD_DataPVPManager::kListReply, listBody(16, {}));
    ASSERT_EQ(1u, entries());
    cell = QD_NodePVPInfo::create(entry(0), false);
    ASSERT_NE(nullptr, cell);
    scene->addChild(cell);
    EXPECT_EQ(textureOf(QD_GerManager::getInstance()->getGerTempleteByID(11)->getGerFace(3)),
              cell->getPortrait()->getTexture());
    EXPECT_FALSE(shown(cell->getFightButton()));
    EXPECT_FALSE(shown(cell->getViewButton()));

    // An unknown general keeps the portrait as it was.
    Entry unknown = entryAt(14);
    // The leading 2 is the form and the rest names general 9999, which has no template.
    unknown.head = 20009999;
    cell = cellOf(unknown);
    engine::CCTexture2D* before = cell->getPortrait()->getTexture();
    // Refreshing repeats the failed lookup on a finished cell, so a portrait that was cleared or
    // replaced on failure would show up as another texture.
    cell->refreshData(nullptr);
    EXPECT_EQ(before, cell->getPortrait()->getTexture());
}

TEST_F(LadderCells, TheTitlesRewardNamesItsFirstValue)
{
    struct Case {
        uint8_t title;
        std::string reward;
    };
    // Both names are asked from the managers, so the expected texts follow the sample tables; the
    // row's count is added after a colon.
    const std::string item = ItemManager::getInstance()->realNameByTypeID(20007);
    const std::string ger = QD_GerManager::getInstance()->getGerRealNameWithType(12);
    // Titles 3 and 4 have a row but nothing that can be named, which empties the label. Title 9
    // has no row at all, which leaves the label alone.
    const Case cases[] = {
            {1, item + ":5000"},  // an item
            {2, ger + ":1"},      // a general
            {3, ""},              // a row without values
            {4, ""},              // a value of another type
            {9, "<layout text>"}, // no row: unchanged
    };
    for (const Case& c : cases) {
        Entry e = entryAt(12);
        e.title = c.title;
        QD_NodePVPInfo* cell = cellOf(e);
        ASSERT_NE(nullptr, cell);
        // The layout's own text is not known here, so a marker is written first; a refresh that
        // touched the label would replace it.
        if (c.title == 9) {
            cell->getRewardLabel()->setString("<layout text>");
            cell->refreshData(nullptr);
        }
        // The cast prints the title as a number; a uint8_t would go to the stream as a character.
        EXPECT_EQ(c.reward, text(cell->getRewardLabel())) << static_cast<int>(c.title);
    }
}

TEST_F(LadderCells, AnUnreadableTitleRewardTableLeavesTheRewardLabelAsItWas)
{
    // The XML breaks off inside an attribute and the .xb beside it is no table, so neither form of
    // the file can supply rows.
    writable.write("Res/xml/item/reward_title.xml", "<reward Id=\"1\"><values type=");
    writable.write("Res/xml/item/reward_title.xb", "not a table");
    // File lookups are cached and the item manager may already hold the good table. Both have to
    // go after the files are written and before the cell is built, or the cell would read the
    // earlier data.
    engine::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    ItemManager::destroyInstance();
    Entry e = entryAt(12);
    e.title = 1;
    QD_NodePVPInfo* cell = cellOf(e);
    ASSERT_NE(nullptr, cell);
    cell->getRewardLabel()->setString("<layout text>");
    cell->refreshData(nullptr);
    EXPECT_EQ("<layout text>", text(cell->getRewardLabel()));
}

TEST_F(LadderCells, LabelsMarkersAndButtons)
{
    // The fight power is the largest 64-bit unsigned value, so a label that went through a signed
    // or 32-bit number would show something else.
    Entry e{777, 12, "Quill", 44, 1, 1, 18446744073709551615ULL, 0};
    QD_FriendManager* friends = QD_FriendManager::getInstance();
    // Role 777 is in both lists and 778 in the enemy list alone, which separates the friend's
    // precedence from the plain enemy case.
    friends->addListedRole(QD_FriendManager::kFriendList, 777);
    friends->addListedRole(QD_FriendManager::kEnemyList, 777);
    friends->addListedRole(QD_FriendManager::kEnemyList, 778);
    QD_NodePVPInfo* cell = cellOf(e);
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ("18446744073709551615", text(cell->getFightPowerLabel()));
    EXPECT_EQ("Lv.44", text(cell->getLevelLabel()));
    EXPECT_EQ("12", text(cell->getRankLabel()));
    EXPECT_EQ("Quill", text(cell->getNameLabel()));
    EXPECT_EQ("训练师", text(cell->getTitleLabel()));
    EXPECT_TRUE(shown(cell->getFriendMarker()));
    EXPECT_FALSE(shown(cell->getEnemyMarker())) << "a friend who is also an enemy shows as a friend";
    EXPECT_TRUE(shown(cell->getFightButton()));
    EXPECT_FALSE(shown(cell->getViewButton()));
    EXPECT_GE(cell->getTutorialAnchors()->count(), 1u) << "a challengeable cell offers its anchor";

    // With the own rank at 16 the first challengeable rank is 11, so rank 5 can be viewed but not
    // fought, and it offers no tutorial anchor.
    Entry enemy{778, 5, "Tarn"};
    cell = cellOf(enemy);
    EXPECT_FALSE(shown(cell->getFriendMarker()));
    EXPECT_TRUE(shown(cell->getEnemyMarker()));
    EXPECT_FALSE(shown(cell->getFightButton()));
    EXPECT_TRUE(shown(cell->getViewButton()));
    EXPECT_EQ(0u, cell->getTutorialAnchors()->count());
}

TEST_F(LadderCells, ViewAndCompareAskForTheLineUpExceptOnTheOwnRow)
{
    QD_NodePVPInfo* cell = cellOf(entryAt(5));
    cell->onCheckClicked(nullptr);
    cell->onCompareClick(nullptr);
    deliver(ladder(), QD_DataPVPManager::kListReply, listBody(16, {}));
    QD_NodePVPInfo* own = QD_NodePVPInfo::create(entry(0), false);
    ASSERT_NE(nullptr, own);
    own->onCheckClicked(nullptr);
    own->onCompareClick(nullptr);
    const auto bodies = sentBodies(10419);
    // Four clicks were made and two requests are expected: both from the rank 5 cell, none from
    // the own row.
    ASSERT_EQ(2u, bodies.size());
    for (const auto& body : bodies) EXPECT_EQ(Body().u32(1005).u16(0).bytes, body);
}

TEST_F(LadderCells, TheFightButtonChallengesOrPromptsAPurchase)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setPVPTimes(3);
    QD_NodePVPInfo* cell = cellOf(entryAt(12));
    cell->onFightClicked(nullptr);
    EXPECT_TRUE(waiting());
    EXPECT_EQ(1012u, ladder()->getTarget()->getRoleID());
    EXPECT_EQ(12, ladder()->getTarget()->getRoleRank());
    auto bodies = sentBodies(QD_DataPVPManager::kFightRequest);
    ASSERT_EQ(1u, bodies.size());
    EXPECT_EQ(Body().u32(1012).u16(12).bytes, bodies[0]);

    // The messages of the first click are removed so that the box read below can come from the
    // second click alone.
    QD_Message::sharedQD_Message()->removeALLMessage();
    role->setPVPTimes(0);
    role->setVipLevel(8);
    runMainScene();
    cell = cellOf(entryAt(13));
    cell->onFightClicked(nullptr);
    EXPECT_EQ("购买精灵榜次数", boxTexts().first);
    // The sent requests add up over the whole test, so a count still at 1 is the first click's
    // request.
    EXPECT_EQ(1u, sentBodies(QD_DataPVPManager::kFightRequest).size()) << "nothing more sent";
    EXPECT_EQ(std::vector<int>{3}, JN_RechargeSystem::getInstance()->getAskedKinds());
}

TEST_F(LadderCells, TheListOpensAtTheFirstChallengeableEntryAndAsksForAFreshList)
{
    // Rank 16 is left out because the reply adds the own row there, which brings the list to 20
    // rows.
    std::vector<Entry> list;
    for (uint16_t rank = 1; rank <= 20; ++rank)
        if (rank != 16) list.push_back(entryAt(rank));
    deliver(ladder(), QD_DataPVPManager::kListReply, listBody(16, list));
    QD_LayerPVPRanking* ranking = QD_LayerPVPRanking::create(engine::CCSize(600, 470));
    ASSERT_NE(nullptr, ranking);
    scene->addChild(ranking);
    const float h = ranking->getCellSize().height;
    ASSERT_GT(h, 0);
    EXPECT_EQ(20u, ranking->numberOfCellsInTableView(ranking->getTable()));
    // Rank 11 is the eleventh entry: ten rows scrolled past the top.
    const float top = 470 - 20 * h;
    // The offset grows by one row height for each row scrolled away. With h = 100 the top of the
    // list is 470 - 2000 = -1530, and ten rows further is -530.
    EXPECT_FLOAT_EQ(top + 10 * h, ranking->getTable()->getContentOffset().y);
    EXPECT_EQ(1u, sentBodies(QD_DataPVPManager::kListRequest).size());

    // A reply reloads the list; one without a challengeable entry stays at the top.
    deliver(ladder(), QD_DataPVPManager::kListReply, listBody(30, {entryAt(1), entryAt(2), entryAt(3), entryAt(4),
                                                                   entryAt(5), entryAt(6)}));
    // The order matters: the manager stores the new list first, then the window hears of the reply
    // and reloads from the manager. The window's copy can be empty because the entries come from
    // the manager.
    deliver(ranking, QD_DataPVPManager::kListReply, {});
    frames(2.0 / 60);  // a new window's tick starts its clock on its first frame
    EXPECT_FALSE(ranking->isDirty());
    EXPECT_EQ(7u, ranking->numberOfCellsInTableView(ranking->getTable()));
    // Six entries and the own row make seven rows. From rank 30 none of ranks 1 to 6 can be
    // challenged, so the offset is the one that shows the first row.
    EXPECT_FLOAT_EQ(470 - 7 * h, ranking->getTable()->getContentOffset().y);
}

}  // namespace
