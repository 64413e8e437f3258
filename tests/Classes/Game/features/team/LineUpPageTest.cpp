// The line-up page over the sample layouts with touches injected through the
// touch dispatcher: lock labels and add marks by role level, cards at their
// anchors, names and levels, fight power, drags and the server's move reply,
// taps, page type 0, and replies that come without a drag.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LineUpFixture.h"
#include "ui/frame/QD_MessageBox3.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/GerData.h"
#include "ui/widgets/QD_NodeGerCard.h"
#include "features/growth/QD_NodeGerList.h"
#include "model/player/QD_RoleData.h"
#include "features/team/QD_LayerGerCommand.h"
#include "features/team/QD_LayerGerEquipment.h"
#include "features/team/QD_LayerGerTeam.h"
#include "CCBReader/CCBSelectorNames.h"
#include "cocoa/CCArray.h"
#include "features/growth/QD_LayerGerEnhance.h"
#include "features/growth/QD_LayerGerUpdate.h"
#include "support/NodeBoxes.h"

namespace {

using lineuptest::Bytes;
using lineuptest::deliver;

/// Centre of position i's hit area in the sample layout (GL points).
engine::CCPoint centre(int i) { return engine::CCPoint(125 + (i % 3) * 200, 625 - (i / 3) * 300); }

// The tests share one pattern: set level, owned generals and line-up first, then open a page that
// reads them, then inject touches or replies and inspect the page. Indexes on the page run 0 to 5,
// while line-up entries and requests carry positions 1 to 6, so index 3 goes over the wire as 4.
// Here uid, position and index + 1 coincide for the generals of threeGenerals().
class LineUpPage : public lineuptest::LineUpTest {
protected:
    /// Level 12 (four open positions), generals 1-3 at positions 1-3.
    void threeGenerals()
    {
        role()->setLevel(12);
        // Levels 7, 8, 9 and fight powers 300, 200, 100 all differ, so a label or total reveals
        // which general it came from. Tests rely on these numbers, such as the total of 600.
        own({{1, 10, 0, 7, 100, 1000, 300}, {2, 11, 13, 8, 100, 1000, 200}, {3, 12, 0, 9, 100, 1000, 100}});
        lineUp({{1, 1, {}}, {2, 2, {}}, {3, 3, {}}});
    }
    QD_LayerGerTeam* open(int type)
    {
        // Adds the page to the scene and runs one frame before handing it back. The scene owns it
        // from then on, so the raw pointer is good only while the page stays there. EXPECT is used
        // because ASSERT cannot return from a function with a result.
        QD_LayerGerTeam* page = QD_LayerGerTeam::create(type);
        EXPECT_NE(nullptr, page);
        scene->addChild(page);
        frame();
        return page;
    }
    void drag(int from, engine::CCPoint to, QD_LayerGerTeam* page, bool checkFollow = true)
    {
        // Presses at the centre of position `from`, moves through the midpoint to `to`, and
        // releases there. From 0 to centre(1) the touches are (125, 625), (225, 625), (325, 625).
        // With `to` equal to the start the finger never travels, which makes it a tap. `page` is
        // not used after the release, because a tap may replace it.
        const engine::CCPoint start = centre(from);
        touchBegin(0, start.x, start.y);
        touchMove(0, (start.x + to.x) / 2, (start.y + to.y) / 2);
        touchMove(0, to.x, to.y);
        // Checked before the release, while the card still belongs to the source position. Its
        // position is relative to its parent, so it is converted to world space to compare with
        // the touch point. An empty source has no card and skips the check.
        if (checkFollow && page->getCard(from)) {
            QD_NodeGerCard* card = page->getCard(from);
            const engine::CCPoint at = card->getParent()->convertToWorldSpace(card->getPosition());
            EXPECT_NEAR(to.x, at.x, 1.5) << "the card follows the touch";
            EXPECT_NEAR(to.y, at.y, 1.5);
        }
        touchEnd(0, to.x, to.y);
    }
    // The cast also turns a missing child into false, so this holds only while a box of that type
    // with that tag stands on the scene.
    bool waiting() { return dynamic_cast<QD_MessageBox3*>(scene->getChildByTag(popup::kBoxTag)) != nullptr; }
};

TEST_F(LineUpPage, LockLabelsAndAddMarksByRoleLevel)
{
    // One role level and one number of generals, which fill the positions from the front; `lock`
    // is the text expected on all six labels, shown or hidden.
    struct Case {
        int level;
        int generals;
        const char* lock;
        bool locksShown;  // on empty positions; add marks are the opposite
    };
    // Empty positions show locks once the generals fill all the open positions, and add marks
    // before that. At level 15 three generals leave one of four open positions free, so add marks
    // show; a fourth general turns the remaining two into locks. With six generals no position is
    // empty, so that row's flag has no effect.
    const Case cases[] = {{5, 3, "10级解锁", true},  {15, 3, "20级解锁", false}, {15, 4, "20级解锁", true},
                          {25, 4, "30级解锁", false}, {35, 6, " ", true},         {35, 0, " ", false}};
    for (const Case& c : cases) {
        role()->setLevel(c.level);
        std::vector<Ger> owned;
        std::vector<Entry> entries;
        for (int i = 0; i < c.generals; ++i) {
            // The same kind serves for every general, as only the count matters here; uid and
            // position are both i + 1.
            owned.push_back({static_cast<uint64_t>(i + 1), 10, 0, 1});
            entries.push_back({static_cast<uint64_t>(i + 1), static_cast<uint8_t>(i + 1), {}});
        }
        own(owned);
        lineUp(entries);
        QD_LayerGerTeam* page = open(1);
        for (int i = 0; i < 6; ++i) {
            const std::string what = "level " + std::to_string(c.level) + " position " + std::to_string(i);
            // The text is compared on filled positions too, where the label is hidden: the next
            // unlock level is written to all six.
            EXPECT_STREQ(c.lock, page->getLockLabel(i)->getString()) << what;
            const bool empty = i >= c.generals;
            EXPECT_EQ(empty && c.locksShown, page->getLockLabel(i)->isVisible()) << what;
            EXPECT_EQ(empty && !c.locksShown, page->getAddMark(i)->isVisible()) << what;
            EXPECT_EQ(!empty, page->getFilledMark(i)->isVisible()) << what;
            EXPECT_EQ(empty, page->getShadow(i)->isVisible()) << what;
            EXPECT_EQ(empty, page->getCard(i) == nullptr) << what;
        }
        // Takes the page away before the next case, so that pages for different levels do not pile
        // up in the scene.
        page->removeFromParentAndCleanup(true);
    }
}

TEST_F(LineUpPage, CardsStandAtTheirAnchorsWithNamesLevelsAndFightPower)
{
    threeGenerals();
    QD_LayerGerTeam* page = open(1);
    QD_GerManager* gers = QD_GerManager::getInstance();
    for (int i = 0; i < 3; ++i) {
        QD_NodeGerCard* card = page->getCard(i);
        ASSERT_NE(nullptr, card) << i;
        // The card and its anchor must share a parent, checked below, or equal coordinates would
        // not mean the same place on screen.
        EXPECT_EQ(page->getAnchor(i)->getPosition().x, card->getPosition().x);
        EXPECT_EQ(page->getAnchor(i)->getPosition().y, card->getPosition().y);
        EXPECT_EQ(page->getAnchor(i)->getParent(), card->getParent());
        EXPECT_FLOAT_EQ(0.5f, card->getScale());
        EXPECT_EQ(0, card->getAnchorPoint().x);
        EXPECT_EQ(0, card->getAnchorPoint().y);
        // Index i holds the general with uid i + 1, whose level is 7 + i.
        EXPECT_EQ(gers->getGerRealNameNoSpace(i + 1), page->getNameLabel(i)->getString());
        EXPECT_EQ(std::to_string(7 + i), page->getLevelLabel(i)->getString());
    }
    EXPECT_TRUE(sameColour(engine::ccColor3B{200, 80, 255}, page->getNameLabel(0)->getColor()) ||
                !sameColour(page->getNameLabel(0)->getColor(), page->getNameLabel(2)->getColor()))
        << "star 4 and star 3 names differ in colour";
    // 300 + 200 + 100 from the three generals in the line-up.
    EXPECT_STREQ("600", page->getAttackCount()->getString());
    // The store is changed directly, then an empty reply is delivered to the page to make it add
    // up again: 300 + 1200 + 100 = 1600. The second reply id must do the same after the next
    // change: 300 + 1200 + 4100 = 5600.
    gers->getGerDataByUID(2)->setGerFightPower(1200);
    deliver(page, 10405, Bytes());
    EXPECT_STREQ("1600", page->getAttackCount()->getString());
    gers->getGerDataByUID(3)->setGerFightPower(4100);
    deliver(page, 10440, Bytes());
    EXPECT_STREQ("5600", page->getAttackCount()->getString());

    QD_LayerGerTeam* browse = open(0);
    EXPECT_STREQ("", browse->getNameLabel(0)->getString()) << "page type 0 writes no names";
}

TEST_F(LineUpPage, DragOntoAFilledPositionSendsTheMoveAndTheReplyExchangesCards)
{
    connect();
    threeGenerals();
    // Starts the current index at the dragged position, so that its change to 1 after the reply is
    // caused by the move.
    team()->setCurIndex(0);
    QD_LayerGerTeam* page = open(1);
    // The nodes are remembered so that later pointer comparisons prove the cards themselves
    // changed places and were not rebuilt.
    QD_NodeGerCard* first = page->getCard(0);
    QD_NodeGerCard* second = page->getCard(1);
    const std::string firstName = page->getNameLabel(0)->getString();
    const std::string secondName = page->getNameLabel(1)->getString();
    drag(0, centre(1), page);
    // Gives the card time to settle on the target anchor. It goes there before the server has
    // answered, while the waiting box is up.
    frames(0.2);
    EXPECT_EQ(page->getAnchor(1)->getPosition().x, first->getPosition().x) << "the card moves to the target";
    EXPECT_TRUE(waiting());
    const auto got = receivedFrames(1);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(10409, got[0].id);
    // Source and target as positions counted from 1: index 0 becomes 1 and index 1 becomes 2.
    EXPECT_EQ(Bytes().u8(1).u8(2).data, got[0].body);

    // This reply travels through the connection, so frames must be pumped until it has been
    // handled; deliver() would hand it over at once.
    ASSERT_TRUE(server.push(10410, Bytes().u8(1).data));
    ASSERT_TRUE(pumpUntil([&] { return page->getCard(1) == first; }));
    EXPECT_EQ(second, page->getCard(0));
    // The exchanged card needs time to reach its new anchor; the page's card table has already
    // changed.
    frames(0.2);
    EXPECT_EQ(page->getAnchor(0)->getPosition().x, second->getPosition().x);
    EXPECT_EQ(secondName, page->getNameLabel(0)->getString());
    EXPECT_EQ(firstName, page->getNameLabel(1)->getString());
    EXPECT_STREQ("8", page->getLevelLabel(0)->getString());
    EXPECT_STREQ("7", page->getLevelLabel(1)->getString());
    EXPECT_EQ(1, team()->getCurIndex()) << "the current index follows the move";
    // -1 stands for no drag. Both ends must be cleared, or a later move reply could be applied to
    // this finished drag.
    EXPECT_EQ(-1, page->getDragSource());
    EXPECT_EQ(-1, page->getDragTarget());
    EXPECT_FALSE(waiting());
}

TEST_F(LineUpPage, DragOntoAnEmptyPositionMovesTheCardAndEmptiesTheSource)
{
    connect();
    threeGenerals();
    QD_LayerGerTeam* page = open(1);
    QD_NodeGerCard* first = page->getCard(0);
    // Level 12 opens four positions, so index 3 at (125, 325) is open but empty. The request
    // therefore names positions 1 and 4.
    drag(0, centre(3), page);
    const auto got = receivedFrames(1);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(Bytes().u8(1).u8(4).data, got[0].body);
    ASSERT_TRUE(server.push(10410, Bytes().u8(1).data));
    ASSERT_TRUE(pumpUntil([&] { return page->getCard(3) == first; }));
    // With nobody to exchange with, the source must lose its card, name and level, and show its
    // shadow again.
    EXPECT_EQ(nullptr, page->getCard(0));
    EXPECT_STREQ("", page->getNameLabel(0)->getString());
    EXPECT_STREQ("", page->getLevelLabel(0)->getString());
    EXPECT_STREQ("7", page->getLevelLabel(3)->getString());
    EXPECT_TRUE(page->getShadow(0)->isVisible());
    EXPECT_TRUE(page->getAddMark(0)->isVisible()) << "three of four filled: the vacated position takes a general";
    EXPECT_FALSE(page->getShadow(3)->isVisible());
}

TEST_F(LineUpPage, DragReleasedOutsideReturnsTheCardAndSendsNothing)
{
    connect();
    threeGenerals();
    QD_LayerGerTeam* page = open(1);
    QD_NodeGerCard* first = page->getCard(0);
    // The point lies 295 points below the centres of the lower row, so the release has no target
    // position.
    drag(0, engine::CCPoint(320, 30), page);
    frames(0.2);
    EXPECT_EQ(page->getAnchor(0)->getPosition().x, first->getPosition().x);
    EXPECT_EQ(page->getAnchor(0)->getPosition().y, first->getPosition().y);
    EXPECT_FALSE(waiting());
    // A move reply with no drag pending changes nothing.
    deliver(page, 10410, Bytes().u8(1));
    EXPECT_EQ(first, page->getCard(0));
    EXPECT_EQ(0u, server.received().size());
}

TEST_F(LineUpPage, PageTypeZeroNeverDrags)
{
    connect();
    threeGenerals();
    QD_LayerGerTeam* page = open(0);
    QD_NodeGerCard* first = page->getCard(0);
    // The follow check is off, since on this page type the card is expected to stay on its anchor.
    drag(0, centre(1), page, false);
    frames(0.2);
    EXPECT_EQ(page->getAnchor(0)->getPosition().x, first->getPosition().x);
    EXPECT_FALSE(waiting());
    EXPECT_EQ(0u, server.received().size());
}

TEST_F(LineUpPage, TapOnAFilledPositionOpensItsGeneralOnTheEquipmentPage)
{
    threeGenerals();
    // The page is opened inside the command page, which is what swaps one sub page for another; a
    // page placed alone in the scene could not show the switch.
    QD_LayerGerCommand* command = QD_LayerGerCommand::create(QD_LayerGerCommand::kTeamPage);
    ASSERT_NE(nullptr, command);
    scene->addChild(command);
    frame();
    auto* page = dynamic_cast<QD_LayerGerTeam*>(command->getSubLayer());
    ASSERT_NE(nullptr, page);
    // Start and end are the same point, so this is a tap on index 1. The follow check is off
    // because no drag is meant.
    drag(1, centre(1), page, false);
    // This is a uid, not an index: the general at index 1 has uid 2.
    EXPECT_EQ(2u, team()->getNowGer());
    auto* equipment = dynamic_cast<QD_LayerGerEquipment*>(command->getSubLayer());
    ASSERT_NE(nullptr, equipment) << "the command page switched pages";
    EXPECT_EQ(2u, equipment->getCurrentGer());
    EXPECT_EQ(QD_LayerGerCommand::kEquipPage, command->getLayerGerType());
    EXPECT_EQ(1u, command->getChildrenCount()) << "one page at a time";
}

TEST_F(LineUpPage, TheBottomButtonsActOnTheGeneralLastShownOrTheFirstFilledPosition)
{
    threeGenerals();
    // Opened first: the buttons act on the first filled position.
    QD_LayerGerCommand* command = QD_LayerGerCommand::create(QD_LayerGerCommand::kTeamPage);
    ASSERT_NE(nullptr, command);
    scene->addChild(command);
    frames(0.3);
    auto* page = dynamic_cast<QD_LayerGerTeam*>(command->getSubLayer());
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(0, team()->getCurIndex());
    // The handler is called directly without a sender. The window it opens becomes the command
    // page's sub layer, so `page` is not used after this.
    page->onLevelClicked(nullptr);
    auto* update = dynamic_cast<QD_LayerGerUpdate*>(command->getSubLayer());
    ASSERT_NE(nullptr, update) << "the level-up window covers the page";
    EXPECT_EQ(1u, update->getGerUID());
    // Clears the first command page so that the second half starts from a fresh one. The stores
    // keep their contents, including the line-up.
    scene->removeAllChildrenWithCleanup(true);
    frame();

    // From the equipment page on the second general: the buttons go on with it.
    command = QD_LayerGerCommand::create(QD_LayerGerCommand::kEquipPage);
    ASSERT_NE(nullptr, command);
    scene->addChild(command);
    frame();
    auto* equipment = dynamic_cast<QD_LayerGerEquipment*>(command->getSubLayer());
    ASSERT_NE(nullptr, equipment);
    equipment->moveToIndex(1);
    // Lets the move to the second general finish; the page reports uid 2 as current only then, and
    // the next step depends on it.
    frames(0.5);
    ASSERT_EQ(2u, equipment->getCurrentGer());
    equipment->onTeamClick(nullptr);
    // The sub layer is fetched again because the click replaced the equipment page with a new
    // line-up page.
    page = dynamic_cast<QD_LayerGerTeam*>(command->getSubLayer());
    ASSERT_NE(nullptr, page);
    frames(0.3);
    EXPECT_EQ(1, team()->getCurIndex());
    page->onQualityClicked(nullptr);
    auto* enhance = dynamic_cast<QD_LayerGerEnhance*>(command->getSubLayer());
    ASSERT_NE(nullptr, enhance) << "the rank-up window covers the page";
    EXPECT_EQ(2u, enhance->getGerUID());
}

TEST_F(LineUpPage, AnEmptyLineUpOpensOnItsPageNotOnAGeneralPage)
{
    role()->setLevel(18);
    // Two generals are owned but no line-up is delivered, so owning generals alone must not open a
    // general page.
    own({{1, 10, 0, 7}, {2, 11, 0, 8}});
    QD_LayerGerCommand* command = QD_LayerGerCommand::create(QD_LayerGerCommand::kEquipPage);
    ASSERT_NE(nullptr, command);
    scene->addChild(command);
    frames(0.3);
    auto* page = dynamic_cast<QD_LayerGerTeam*>(command->getSubLayer());
    ASSERT_NE(nullptr, page) << "no general to show: the line-up page, whose open positions choose one";
    EXPECT_EQ(QD_LayerGerCommand::kTeamPage, command->getLayerGerType());
    // Its buttons that act on a general have none to act on.
    std::vector<engine::CCMenuItem*> generalButtons;
    // Walks the node tree and collects menu items by the selector they were bound to, so titles
    // and layout order do not matter. It is a std::function because the lambda has to call itself.
    std::function<void(engine::CCNode*)> find = [&](engine::CCNode* node) {
        if (auto* item = dynamic_cast<engine::CCMenuItem*>(node))
            if (const std::string* selector = engine::extension::CCBSelectorNames::find(item))
                if (*selector == "onDetailClicked" || *selector == "onLevelClicked" ||
                    *selector == "onQualityClicked" || *selector == "onGerClicked")
                    generalButtons.push_back(item);
        // A node that has had no children returns a null array, which ends the recursion.
        if (engine::CCArray* children = node->getChildren())
            for (unsigned int i = 0; i < children->count(); ++i)
                find(static_cast<engine::CCNode*>(children->objectAtIndex(i)));
    };
    find(page);
    // The count is asserted first, or the loop below would pass without checking anything if no
    // button were found.
    ASSERT_EQ(4u, generalButtons.size());
    for (engine::CCMenuItem* button : generalButtons) EXPECT_FALSE(button->isEnabled());
    // Calling the handler directly bypasses the disabled button, so the handler itself must also
    // cope with having no general.
    page->onEquipClicked2(nullptr);
    EXPECT_NE(nullptr, dynamic_cast<QD_LayerGerTeam*>(command->getSubLayer())) << "still no general page";

    // Once a general stands in the line-up, the general page shows it.
    lineUp({{2, 1, {}}});
    command->enterGerEquip();
    auto* equipment = dynamic_cast<QD_LayerGerEquipment*>(command->getSubLayer());
    ASSERT_NE(nullptr, equipment);
    EXPECT_EQ(2u, equipment->getCurrentGer());
}

TEST_F(LineUpPage, TapOnAnOpenEmptyPositionOpensTheGeneralList)
{
    threeGenerals();
    QD_LayerGerTeam* page = open(1);
    frames(0.3);  // the "open" timeline ends before the list covers the page
    // The extra reference keeps the page alive while its own method opens a list over it;
    // release() below gives it back.
    page->retain();
    page->check_posAndChangeCand(3);
    // The newest child of the scene is the last one, so this is the list just opened. Its position
    // is the index 3, not the wire position 4.
    auto* list = dynamic_cast<QD_NodeGerList*>(scene->getChildren()->lastObject());
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(1, list->getLayerType());
    EXPECT_EQ(3, list->getPos());
    EXPECT_EQ(0, list->getType());
    page->release();

    // Full: an empty position does nothing.
    role()->setLevel(5);
    QD_LayerGerTeam* full = open(1);
    const unsigned int children = scene->getChildrenCount();
    full->check_posAndChangeCand(4);
    EXPECT_EQ(children, scene->getChildrenCount());
}

TEST_F(LineUpPage, TheChangeButtonsActOnThePositionTheirSelectorNames)
{
    threeGenerals();
    QD_LayerGerTeam* page = open(1);
    frames(0.3);
    page->retain();
    // Selector names count positions from 1 and there are six, so 7 resolves to nothing, while
    // "ger4Change" leads to index 3.
    EXPECT_EQ(nullptr, page->onResolveCCBCCMenuItemSelector(page, "ger7Change"));
    engine::CallFuncOSelector fourth = page->onResolveCCBCCMenuItemSelector(page, "ger4Change");
    ASSERT_NE(nullptr, fourth);
    // A button that is neither an add mark nor a select item of this page.
    (page->*fourth)(engine::CCNode::create());
    auto* list = dynamic_cast<QD_NodeGerList*>(scene->getChildren()->lastObject());
    ASSERT_NE(nullptr, list) << "position 4 is open and empty";
    EXPECT_EQ(3, list->getPos());
    page->release();
}

TEST_F(LineUpPage, TheButtonsSayWhatTheyDoAndStandClearOfTheCommandBar)
{
    // The command bar holds the bottom 120 points of the screen. Each of the
    // page's buttons carries its title inside it, wholly above the bar.
    threeGenerals();
    QD_LayerGerTeam* page = open(1);
    frames(0.3);
    for (const char* title : {"详情", "装备", "升级", "进化", "更换"}) {
        engine::CCLabelTTF* label = testsupport::findLabel(page, title);
        ASSERT_NE(nullptr, label) << title;
        const engine::CCRect text = testsupport::worldBox(label);
        const engine::CCPoint centre(testsupport::midX(text), testsupport::midY(text));
        int holders = 0;
        // The callback returns false even for a match, so that the search goes on and every button
        // under the title is counted. Hidden and disabled items are skipped. A button belongs to
        // the title when its box contains the centre of the text.
        testsupport::findNode(page, [&](engine::CCNode* node) {
            auto* item = dynamic_cast<engine::CCMenuItem*>(node);
            if (!item || !item->isVisible() || !item->isEnabled()) return false;
            const engine::CCRect box = testsupport::worldBox(item);
            if (!box.containsPoint(centre)) return false;
            ++holders;
            EXPECT_GE(box.getMinY(), 120.f) << title << " lies under the command bar";
            return false;
        });
        // Zero would mean a title outside any usable button, two would mean overlapping buttons.
        EXPECT_EQ(1, holders) << title << " names one button";
    }
}

TEST_F(LineUpPage, ALineUpChangedDuringADragAndBadRepliesKeepPositionsInRange)
{
    connect();
    threeGenerals();
    QD_LayerGerTeam* page = open(1);
    // Only the press is sent here, not a whole drag(), so that the line-up can change between
    // press and release.
    const engine::CCPoint start = centre(2);
    touchBegin(0, start.x, start.y);
    EXPECT_EQ(2, page->getDragSource());
    lineUp({{1, 1, {}}});  // a push empties positions 2 and 3 under the finger
    // Makes the page read the new line-up while the drag is still pending, so source index 2 no
    // longer has a card.
    page->onResetWnd();
    touchMove(0, 300, 300);
    // The release lands on index 0, which is filled, so the target is valid and only the missing
    // source card stops the request.
    touchEnd(0, centre(0).x, centre(0).y);
    EXPECT_EQ(0u, server.received().size()) << "no card at the source: nothing is sent";
    EXPECT_EQ(-1, page->getDragSource()) << "a drag that sent nothing leaves no drag pending";
    EXPECT_EQ(-1, page->getDragTarget());
    // With no drag pending, a success code, an empty body and another result code must each leave
    // the one remaining card in place.
    deliver(page, 10410, Bytes().u8(1));
    deliver(page, 10410, Bytes());
    deliver(page, 10410, Bytes().u8(7));
    EXPECT_NE(nullptr, page->getCard(0));
}

}  // namespace
