// The general equipment page, its slot strip and the equipment change list
// over the sample layouts and tables; the command page and the line-up
// feature interface that open them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LineUpFixture.h"
#include "CCDirector.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "features/growth/QD_NodeItemUnit.h"
#include "cocoa/CCArray.h"
#include "features/team/JN_CommandFormation.h"
#include "features/team/JN_NodeFormationEntry.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/ItemData.h"
#include "features/growth/QD_LayerGerUpdate.h"
#include "features/growth/QD_NodeGerList.h"
#include "ui/widgets/QD_NodeItem.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSprite.h"
#include "features/team/QD_LayerGerCommand.h"
#include "features/team/QD_LayerGerEquipment.h"
#include "features/team/QD_LayerGerTeam.h"
#include "features/team/QD_LayerListEquipChange.h"
#include "model/player/LieutenantData.h"
#include "features/team/QD_NodeGerAid.h"
#include "features/team/detail/LineUpPaging.h"

namespace {

using lineuptest::Bytes;
using lineuptest::deliver;

// Unlike the compare view, this page is created from a general's ID alone and reads the rest from
// the game's stores. A test therefore fills role, generals, items and line-up first, then opens
// the page. Helpers reach into the strip by tag, since its slots are built at run time.
class EquipmentPage : public lineuptest::LineUpTest {
protected:
    /// Level 12; generals 1 (type 10) and 2 (type 11) at positions 1 and 3;
    /// general 1 wears the sword 11 (slot 1) and the helm 12 (slot 3).
    void twoGenerals()
    {
        // The sample suit table would light the sword and the helm; these
        // pages are checked without suit effects.
        table("item/suit.xml", "suits", "");
        role()->setLevel(12);
        // The entries read ID, type, a zero, level, attack, life and fight power, where given.
        // General 3 is owned but gets no position below, so the tests can ask for a general the
        // page can't show.
        own({{1, 10, 0, 7, 150, 1500, 777}, {2, 11, 0, 8, 100, 1000, 200}, {3, 12, 0, 1}});
        // An item entry reads item ID, kind, wearer and slot, with 0 and 0 for a free item. What a
        // general wears is stated twice, here and in the list of lineUp, and the two must agree.
        wear({{11, 1001, 1, 1}, {12, 1002, 1, 3}});
        lineUp({{1, 1, {11, 12}}, {2, 3, {}}});
    }
    // An ID of 0 asks for no particular general. The scene owns the page after this, so a test
    // that opens something in its place must retain it to go on using it.
    QD_LayerGerEquipment* open(unsigned long long uid)
    {
        QD_LayerGerEquipment* page = QD_LayerGerEquipment::create(uid);
        EXPECT_NE(nullptr, page);
        scene->addChild(page);
        return page;
    }
    /// The strip slot `i`'s node (tag 50 of slot i in the strip layer 300).
    static QD_NodeGerAid* stripSlot(QD_LayerGerEquipment* page, int i)
    {
        // The path is host, strip layer, holder with the slot's number as its tag, then the
        // portrait node. A missing strip, holder or portrait gives null, and so does a node of
        // another type.
        engine::CCNode* strip = page->getStripHost()->getChildByTag(QD_LayerGerEquipment::kStripTag);
        engine::CCNode* holder = strip ? strip->getChildByTag(i) : nullptr;
        return holder ? dynamic_cast<QD_NodeGerAid*>(holder->getChildByTag(QD_LayerGerEquipment::kPortraitTag))
                      : nullptr;
    }
    static unsigned int anchors(QD_LayerWindow* window)
    {
        return window->getTutorialAnchors() ? window->getTutorialAnchors()->count() : 0;
    }
};

TEST_F(EquipmentPage, StripShowsPortraitsAddSlotsAndLockedSlots)
{
    twoGenerals();
    QD_LayerGerEquipment* page = open(0);
    engine::CCNode* strip = page->getStripHost()->getChildByTag(QD_LayerGerEquipment::kStripTag);
    ASSERT_NE(nullptr, strip);
    EXPECT_EQ(720, strip->getContentSize().width);
    struct Slot {
        int type;
        unsigned long long value;
        int index;
        unsigned int anchors;
    };
    // Filled positions come first, then the free ones, then the locked ones. At level 12 four of
    // six positions are open; 1 and 3 are filled, so the add slots stand for positions 2 and 4,
    // written from zero as 1 and 3. The value is the general's ID, 0 for an add slot, or the level
    // that unlocks a locked one.
    const Slot expected[] = {{0, 1, 0, 0}, {0, 2, 2, 1}, {1, 0, 1, 1}, {1, 0, 3, 0}, {3, 20, 0, 0}, {3, 30, 0, 0}};
    for (int i = 0; i < 6; ++i) {
        QD_NodeGerAid* slot = stripSlot(page, i);
        ASSERT_NE(nullptr, slot) << i;
        EXPECT_EQ(i * 120.0f, slot->getParent()->getPositionX()) << i;
        EXPECT_EQ(expected[i].type, slot->getType()) << i;
        EXPECT_EQ(expected[i].value, slot->getValue()) << i;
        // The index names a line-up position, which is checked for portraits and add slots alone.
        if (expected[i].type != 3) {
            EXPECT_EQ(expected[i].index, slot->getIndex()) << i;
        }
        EXPECT_EQ(expected[i].anchors, anchors(slot)) << "slot " << i;
    }
    EXPECT_STREQ("Lv.20\n开启", stripSlot(page, 4)->getInfo()->getString());
    EXPECT_STREQ("Lv.30\n开启", stripSlot(page, 5)->getInfo()->getString());
    EXPECT_TRUE(stripSlot(page, 0)->getSelectMark()->isVisible()) << "the current portrait is selected";
    EXPECT_FALSE(stripSlot(page, 1)->getSelectMark()->isVisible());
    // The slot's menu doesn't swallow touches, so a touch that begins on a portrait is left for
    // other targets as well.
    EXPECT_FALSE(stripSlot(page, 0)->getMenu()->getSwallowsTouches());
    EXPECT_EQ(2, page->getPageCount());
}

TEST_F(EquipmentPage, LockedPositionsByRoleLevel)
{
    // Both sides of each step are tried: a position opens at levels 10, 20 and 30, starting from
    // three locked ones.
    const std::pair<int, int> cases[] = {{1, 3}, {9, 3}, {10, 2}, {19, 2}, {20, 1}, {29, 1}, {30, 0}, {80, 0}};
    for (const auto& [level, locked] : cases) EXPECT_EQ(locked, QD_LayerGerEquipment::lockedByLevel(level)) << level;
}

TEST_F(EquipmentPage, OpensOnTheGivenGeneralOrTheFirstFilledPosition)
{
    twoGenerals();
    // Each pair is the ID asked for and the page expected. ID 0 names nobody, 3 is owned but not
    // in the line-up, and 99 doesn't exist; all three fall back to the first filled position.
    const std::pair<unsigned long long, int> cases[] = {{2, 1}, {1, 0}, {0, 0}, {3, 0}, {99, 0}};
    for (const auto& [uid, index] : cases) {
        QD_LayerGerEquipment* page = open(uid);
        EXPECT_EQ(index, page->getCurrentIndex()) << uid;
        EXPECT_EQ(index == 1 ? 2u : 1u, page->getCurrentGer()) << uid;
        page->removeFromParentAndCleanup(true);
    }
}

TEST_F(EquipmentPage, AnEmptyLineUpShowsAnEmptyStripAndNoPage)
{
    // From level 30 no position is locked, so what is tested is the missing general and not a
    // lock.
    role()->setLevel(35);
    QD_LayerGerEquipment* page = open(0);
    EXPECT_EQ(0, page->getPageCount());
    EXPECT_EQ(0u, page->getCurrentGer());
    // Both handlers act on the current general. With none they must return without opening a
    // window, which leaves the page as the scene's last child.
    page->openSlot(1);
    page->onCardClick(nullptr);
    EXPECT_EQ(page, scene->getChildren()->lastObject()) << "nothing opens";
}

TEST_F(EquipmentPage, ViewShowsTheGeneralItsDestiniesAndItems)
{
    twoGenerals();
    QD_LayerGerEquipment* page = open(1);
    EXPECT_EQ(QD_GerManager::getInstance()->getGerRealName(1LL), page->getGerName()->getString());
    for (int k = 0; k < 7; ++k) EXPECT_EQ(k < 4, page->getStar(k)->isVisible()) << k;
    EXPECT_STREQ("150", page->getAttack()->getString());
    EXPECT_STREQ("1500", page->getLife()->getString());
    EXPECT_STREQ("7", page->getLevel()->getString());
    EXPECT_STREQ("777", page->getFightPower()->getString());
    EXPECT_STREQ("[启程三友]", page->getDestiny(0)->getString());
    EXPECT_TRUE(sameColour(engine::ccColor3B{200, 200, 200}, page->getDestiny(0)->getColor()))
        << "its partners are not in the line-up";
    EXPECT_STREQ("[火之剑]", page->getDestiny(1)->getString());
    EXPECT_FALSE(sameColour(engine::ccColor3B{200, 200, 200}, page->getDestiny(1)->getColor())) << "the sword is worn";
    EXPECT_FALSE(page->getDestiny(2)->isVisible());
    EXPECT_FALSE(page->getDestiny(3)->isVisible());

    EXPECT_EQ(ItemManager::getInstance()->realName(11), page->getItemName(0)->getString());
    // Exactly one child, the icon: twoGenerals emptied the suit table, so no effect can be added
    // beside it.
    ASSERT_EQ(1u, page->getItemHolder(0)->getChildrenCount());
    EXPECT_NE(nullptr, dynamic_cast<QD_NodeItem*>(page->getItemHolder(0)->getChildren()->objectAtIndex(0)));
    // Entry k - 1 belongs to slot k + 1. The null stands for slot 3, which holds the helm and so
    // shows an item name rather than the slot's own name.
    const char* empty[] = {"头饰", nullptr, "翅膀", "符石", "图腾"};
    for (int k = 1; k < 6; ++k) {
        if (!empty[k - 1]) continue;
        EXPECT_STREQ(empty[k - 1], page->getItemName(k)->getString()) << k;
        EXPECT_TRUE(sameColour(engine::ccColor3B{255, 255, 255}, page->getItemName(k)->getColor())) << k;
        EXPECT_EQ(0u, page->getItemHolder(k)->getChildrenCount()) << k;
    }
    EXPECT_STREQ("(+0.0%)", page->getAidAtk()->getString());
}

TEST_F(EquipmentPage, ClosingTheLevelUpWindowShowsTheFiguresTheFeedingGave)
{
    twoGenerals();
    QD_LayerGerEquipment* page = open(1);
    page->retain();  // it leaves the scene while the level-up window covers it
    page->onLevelUpClick(nullptr, 0);
    QD_LayerGerUpdate* levelUp = nullptr;
    for (engine::CCObject* child : *scene->getChildren())
        if (auto* window = dynamic_cast<QD_LayerGerUpdate*>(child)) levelUp = window;
    ASSERT_NE(nullptr, levelUp);
    EXPECT_EQ(nullptr, page->getParent()) << "the level-up window took the page's place";
    // The store takes the fed general's update push while the window is open.
    deliver(QD_GerManager::getInstance(), 10405, Bytes().u64(1).u16(0).u16(9).u32(180).u32(1800).u64(900).u64(0));
    levelUp->onCloseClick(nullptr);
    frame();
    EXPECT_EQ(scene, page->getParent());
    EXPECT_STREQ("9", page->getLevel()->getString());
    EXPECT_STREQ("180", page->getAttack()->getString());
    EXPECT_STREQ("1800", page->getLife()->getString());
    EXPECT_STREQ("900", page->getFightPower()->getString());
    page->release();
}

TEST_F(EquipmentPage, AnEquipChangeShowsTheFiguresTheServerPushedBeforeItsReply)
{
    connect();
    twoGenerals();
    // Sword 21 is free and fits slot 1. Sword 11 is the slot's own item and is never listed, so 21
    // is expected in the first cell.
    wear({{11, 1001, 1, 1}, {12, 1002, 1, 3}, {21, 1001, 0, 0}});
    QD_LayerGerEquipment* page = open(1);
    frames(0.3);
    EXPECT_STREQ("150", page->getAttack()->getString());
    page->retain();  // it leaves the scene while the change list covers it
    page->openSlot(1);
    auto* list = dynamic_cast<QD_LayerListEquipChange*>(scene->getChildren()->lastObject());
    ASSERT_NE(nullptr, list);
    // The reply removes the list from the scene, and the wait below still asks it for its parent,
    // so the test holds a reference until the end.
    list->retain();
    list->getTable()->reloadData();
    auto* cell = dynamic_cast<QD_NodeItemUnit*>(list->getTable()->cellAtIndex(0)->getChildByTag(1));
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(21u, cell->getItemUID());
    cell->onChangeClicked(nullptr);
    ASSERT_EQ(1u, receivedFrames(1).size()) << "the change's request";
    // The server answers a change with the wearer's new figures, then the reply.
    ASSERT_TRUE(server.push(10405, Bytes().u64(1).u16(0).u16(7).u32(230).u32(1500).u64(1077).u64(0).data));
    ASSERT_TRUE(server.push(10612, Bytes().u8(1).u64(1).u8(1).u64(21).data));
    ASSERT_TRUE(pumpUntil([&] { return list->getParent() == nullptr; }));
    frame();
    EXPECT_EQ(scene, page->getParent());
    EXPECT_STREQ("230", page->getAttack()->getString());
    EXPECT_STREQ("1500", page->getLife()->getString());
    EXPECT_STREQ("1077", page->getFightPower()->getString());
    list->release();
    page->release();
}

TEST_F(EquipmentPage, DestinyColoursAndPaging)
{
    EXPECT_TRUE(sameColour(engine::ccColor3B{255, 255, 0}, lineup::destinyColour(1)));
    EXPECT_TRUE(sameColour(engine::ccColor3B{67, 248, 255}, lineup::destinyColour(2)));
    EXPECT_TRUE(sameColour(engine::ccColor3B{200, 200, 200}, lineup::destinyColour(0)));
    // x is the container's offset, so the drag is x + 300 * current: -690 on page 2 is 90 points
    // forward, -210 on page 1 is 90 back. step is the last movement, negative when going forward.
    // Between a fifth and half a page a flick is needed to turn; past half the page turns without
    // one. The result stays within the pages, and is 0 when there are none.
    struct Case {
        float x;
        int current, step, pages, result;
    };
    // Page width 300: a fifth is 60, half is 150.
    const Case cases[] = {
        {-90, 0, 0, 3, 0},    // 30% forward, slow: snaps back
        {-90, 0, -12, 3, 1},  // the same with a flick turns
        {-160, 0, 0, 3, 1},   // slow past half a page turns
        {-40, 0, -12, 3, 0},  // under a fifth stays
        {90, 0, 12, 3, 0},    // backward flick on the first page stays
        {-690, 2, -12, 3, 2}, // forward flick on the last page stays
        {-210, 1, 12, 3, 0},  // 30% back with a flick
        {-210, 1, 0, 3, 1},   // the same slowly snaps back
        {0, 0, 0, 0, 0},      // no pages
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, lineup::pageAfterDrag(c.x, 300, c.current, c.step, c.pages)) << c.x << " " << c.step;
}

TEST_F(EquipmentPage, PortraitTapsTurnThePageAndAddSlotsOpenTheList)
{
    twoGenerals();
    QD_LayerGerEquipment* page = open(0);
    frame();
    // The handler is called directly, without a touch. Strip slot 1 is the second portrait, so the
    // page, the selection marks and the card container must all move to index 1.
    stripSlot(page, 1)->onIconClick(nullptr);
    EXPECT_EQ(1, page->getCurrentIndex());
    EXPECT_EQ(2u, page->getCurrentGer());
    EXPECT_TRUE(stripSlot(page, 1)->getSelectMark()->isVisible());
    EXPECT_FALSE(stripSlot(page, 0)->getSelectMark()->isVisible());
    frames(0.2);
    engine::CCNode* container = page->getScrollView()->getContainer();
    EXPECT_FLOAT_EQ(-300, container->getPositionX()) << "moved in 0.1 s";
    EXPECT_FALSE(container->getChildByTag(0)->isVisible());
    EXPECT_TRUE(container->getChildByTag(1)->isVisible());

    stripSlot(page, 4)->onIconClick(nullptr);  // locked: nothing
    EXPECT_EQ(1, page->getCurrentIndex());
    frames(0.3);
    // The reference keeps the page valid until the list has been checked, even if opening the list
    // takes the page out of the scene.
    page->retain();
    stripSlot(page, 2)->onIconClick(nullptr);
    auto* list = dynamic_cast<QD_NodeGerList*>(scene->getChildren()->lastObject());
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(7, list->getLayerType());
    // Strip slot 2 is the first add slot. The list gets the line-up position it stands for, index
    // 1, and not its place in the strip.
    EXPECT_EQ(1, list->getPos());
    EXPECT_EQ(0, list->getType());
    page->release();

    // A portrait outside any equipment page: its tap handler looks for a page above it, finds none
    // and must do nothing.
    QD_NodeGerAid* lone = QD_NodeGerAid::create(0, 0, false);
    scene->addChild(lone);
    EXPECT_FALSE(lone->getFace()->isVisible()) << "value 0 shows no face";
    lone->onIconClick(nullptr);  // no page above it: nothing
}

TEST_F(EquipmentPage, TheChosenPortraitTakesNoTapUntilAnotherIsChosen)
{
    // The page already shows the chosen general: its portrait, marked as
    // chosen, offers no tap; every other portrait and the add slots do.
    twoGenerals();
    QD_LayerGerEquipment* page = open(0);
    frame();
    // The slot is looked up again at each call, so the answer comes from the strip as it is now,
    // even if a page turn had rebuilt it.
    const auto takesTaps = [&](int i) { return stripSlot(page, i)->getMenu()->isEnabled(); };
    EXPECT_FALSE(takesTaps(0)) << "the chosen portrait";
    EXPECT_TRUE(takesTaps(1));
    EXPECT_TRUE(takesTaps(2)) << "an add slot";
    stripSlot(page, 1)->onIconClick(nullptr);
    EXPECT_TRUE(takesTaps(0)) << "no longer chosen";
    EXPECT_FALSE(takesTaps(1)) << "now chosen";
    // The page can turn by a portrait tap or by moveToIndex. Both ways must switch the old
    // portrait's menu back on and the new one's off.
    page->moveToIndex(0);
    EXPECT_FALSE(takesTaps(0));
    EXPECT_TRUE(takesTaps(1));
}

TEST_F(EquipmentPage, WeaponButtonsPushTheChangeListOfTheirSlot)
{
    twoGenerals();
    struct Case {
        int slot, type;
        unsigned long long item;
    };
    // The list's sub type follows the slot: 4, 5 and 6 for the first three and 7 for the other
    // three, so slots 4 to 6 are told apart by the item position alone. The item is the one worn
    // there, or 0 for an empty slot.
    const Case cases[] = {{1, 4, 11}, {2, 5, 0}, {3, 6, 12}, {4, 7, 0}, {5, 7, 0}, {6, 7, 0}};
    for (const Case& c : cases) {
        QD_LayerGerEquipment* page = open(1);
        frames(0.3);
        page->retain();
        page->openSlot(c.slot);
        auto* list = dynamic_cast<QD_LayerListEquipChange*>(scene->getChildren()->lastObject());
        ASSERT_NE(nullptr, list) << c.slot;
        EXPECT_EQ(c.type, list->getSubType()) << c.slot;
        EXPECT_EQ(c.slot, list->getItemPos());
        EXPECT_EQ(c.item, list->getItemUID()) << c.slot;
        EXPECT_EQ(1u, list->getGerUID());
        // Popping the list lets the page be taken out before the next slot opens its own. The
        // reference taken above is dropped last, once nothing here needs the page any more.
        list->popLayer(false);
        page->removeFromParentAndCleanup(true);
        page->release();
    }
}

TEST_F(EquipmentPage, WeaponButtonsOpenTheSlotTheirSelectorNamesWhateverTheirTag)
{
    twoGenerals();
    for (int slot = 1; slot <= 6; ++slot) {
        QD_LayerGerEquipment* page = open(1);
        frames(0.3);
        page->retain();
        const std::string name = "onWeapon" + std::to_string(slot) + "Click";
        // The layout reader finds a button's handler by its name. The test does the same and calls
        // the resolved member function with a button of its own.
        engine::CallFuncOSelector selector = page->onResolveCCBCCMenuItemSelector(page, name.c_str());
        ASSERT_NE(nullptr, selector) << name;
        // A button of a layout that tags it otherwise, or not at all.
        engine::CCNode* button = engine::CCNode::create();
        // The tag never equals the slot: 7 - slot gives 5 for slot 2 and 1 for slot 6, and slot 1
        // gets -1. A handler that took its slot from the tag would open the wrong list.
        button->setTag(slot == 1 ? -1 : 7 - slot);
        (page->*selector)(button);
        auto* list = dynamic_cast<QD_LayerListEquipChange*>(scene->getChildren()->lastObject());
        ASSERT_NE(nullptr, list) << name;
        EXPECT_EQ(slot, list->getItemPos()) << name;
        list->popLayer(false);
        page->removeFromParentAndCleanup(true);
        page->release();
    }
}

TEST_F(EquipmentPage, ChangeListOrdersFreeItemsFirstAndSendsTheChange)
{
    connect();
    role()->setLevel(12);
    own({{1, 10, 0, 7}, {2, 11, 0, 8}});
    // In the store's order: A 21 free, B 22 worn by general 2, C 23 free, and
    // the slot's own item 11.
    wear({{11, 1001, 1, 1}, {21, 1001, 0, 0}, {22, 1001, 2, 1}, {23, 1001, 0, 0}});
    lineUp({{1, 1, {11}}, {2, 2, {22}}});
    // The arguments are the sub type, the slot, the item worn there and the general: sub type 4,
    // slot 1, item 11, general 1.
    QD_LayerListEquipChange* list = QD_LayerListEquipChange::create(4, 1, 11, 1);
    ASSERT_NE(nullptr, list);
    QD_LayerWindow* host = QD_LayerWindow::create();
    scene->addChild(host);
    // The list is pushed over a host window so that the end of the test can check what its closing
    // leaves behind: the host is still in place and marked dirty.
    host->pushLayer(list, true);
    std::vector<unsigned long long> order;
    for (unsigned int i = 0; i < list->getCandidates()->count(); ++i)
        order.push_back(static_cast<ItemData*>(list->getCandidates()->objectAtIndex(i))->getItemUID());
    std::vector<unsigned long long> free, worn;
    for (unsigned long long uid : order) (uid == 22 ? worn : free).push_back(uid);
    ASSERT_EQ(3u, order.size()) << "the slot's own item is never listed";
    EXPECT_EQ(22u, order.back()) << "worn items follow the free ones";
    EXPECT_TRUE(list->getEquip()->isVisible());
    ASSERT_EQ(1u, list->getEquip()->getChildrenCount());
    auto* current = dynamic_cast<QD_NodeItemUnit*>(list->getEquip()->getChildren()->objectAtIndex(0));
    ASSERT_NE(nullptr, current);
    EXPECT_EQ(0, current->getSubType());
    EXPECT_TRUE(current->getWithTutorialAnchors());

    list->getTable()->reloadData();
    // Three candidates are listed and the worn one comes last, so index 2 is item 22.
    auto* cell = dynamic_cast<QD_NodeItemUnit*>(list->getTable()->cellAtIndex(2)->getChildByTag(1));
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(22u, cell->getItemUID());
    EXPECT_TRUE(cell->getChangeGroup()->isVisible());
    EXPECT_EQ(QD_TutorialManager::getInstance()->getCellIndex() != -1, cell->getWithTutorialAnchors());
    cell->onChangeClicked(nullptr);
    const auto got = receivedFrames(1);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(10611, got[0].id);
    // The request names general 1, slot 1, the chosen item 22 and then general 2, who wears that
    // item now. For an item worn by somebody else the server thus learns both sides of the
    // exchange.
    EXPECT_EQ(Bytes().u64(1).u8(1).u64(22).u64(2).data, got[0].body);

    list->retain();
    // This reply holds a single byte, 2, and no item, unlike the full reply that starts with 1.
    // The list must close on it without reading further fields.
    ASSERT_TRUE(server.push(10612, Bytes().u8(2).data));
    ASSERT_TRUE(pumpUntil([&] { return list->getParent() == nullptr; })) << "any 10612 closes the list";
    EXPECT_NE(nullptr, host->getParent());
    EXPECT_TRUE(host->isDirty());
    list->release();
}

TEST_F(EquipmentPage, ChangeListOfAnEmptySlotHidesEquipAndUsesTheSecondArea)
{
    own({{1, 10, 0, 7}});
    wear({{21, 1001, 0, 0}, {31, 1002, 0, 0}});
    lineUp({{1, 1, {}}});
    // The pairs are slot and item type. Slots 1 to 6 each have their own type, and numbers outside
    // that range give 0, which matches no item.
    const std::pair<int, int> types[] = {{1, 1}, {2, 34}, {3, 2}, {4, 33}, {5, 36}, {6, 35}, {0, 0}, {7, 0}, {12, 0}};
    for (const auto& [slot, type] : types) EXPECT_EQ(type, QD_LayerListEquipChange::itemTypeOfSlot(slot)) << slot;
    // Slot 4 takes type 33, and the two free items fit slots 1 and 3, so this list is empty. The
    // worn item's ID is 0, so the equipped row is hidden and the list gets the taller area.
    QD_LayerListEquipChange* list = QD_LayerListEquipChange::create(7, 4, 0, 1);
    ASSERT_NE(nullptr, list);
    scene->addChild(list);
    EXPECT_FALSE(list->getEquip()->isVisible());
    EXPECT_EQ(630, list->getArea()->getContentSize().height) << "SubItemPositionSign2";
    EXPECT_EQ(0u, list->getCandidates()->count()) << "no item of type 33";
    QD_LayerListEquipChange* swords = QD_LayerListEquipChange::create(4, 1, 0, 1);
    scene->addChild(swords);
    EXPECT_EQ(1u, swords->getCandidates()->count());
    // A slot number without an item type must still give a usable window with no candidates, not a
    // null one.
    for (int slot : {0, 7, 12}) {
        QD_LayerListEquipChange* odd = QD_LayerListEquipChange::create(7, static_cast<uint8_t>(slot), 0, 1);
        ASSERT_NE(nullptr, odd);
        scene->addChild(odd);
        EXPECT_EQ(0u, odd->getCandidates()->count()) << slot;
    }
}

TEST_F(EquipmentPage, ChangeListsEndAboveTheCommandBarWithTheirLastRowScrolledIn)
{
    // The command bar holds the bottom 120 points of the screen; a list's
    // table starts below the worn item's row (or the close button) and ends
    // above the bar, so its last row, scrolled to, is never under the bar.
    own({{1, 10, 0, 7}});
    // Sword 11 is worn and 21 to 28 are free, nine in all. With 11 as the slot's own item it is
    // left out, which gives 8 rows; with 0 it is offered as well, which gives 9. Without the worn
    // item's row the table also begins 140 points higher, at 760 instead of 620.
    std::vector<Worn> spares{{11, 1001, 1, 1}};
    for (uint64_t uid = 21; uid < 29; ++uid) spares.push_back({uid, 1001, 0, 0});
    wear(spares);
    lineUp({{1, 1, {11}}});
    struct Case {
        uint64_t worn;
        float top;
        unsigned int rows;
    };
    // The empty slot's list also offers the sword general 1 wears elsewhere.
    for (const Case& c : {Case{11, 620, 8}, Case{0, 760, 9}}) {
        QD_LayerListEquipChange* list = QD_LayerListEquipChange::create(4, 1, c.worn, 1);
        ASSERT_NE(nullptr, list);
        scene->addChild(list);
        engine::extension::CCTableView* table = list->getTable();
        ASSERT_NE(nullptr, table);
        // The table's position is relative to its parent, so it is converted to screen coordinates
        // before it is compared with the bar. It is the lower edge; adding the view height gives
        // the top.
        const engine::CCPoint low = table->getParent()->convertToWorldSpace(table->getPosition());
        EXPECT_GE(low.y, 120.f) << "worn " << c.worn;
        // A taller screen gives the table its extra height at the top.
        const float extra = engine::CCDirector::sharedDirector()->getWinSize().height - 960;
        EXPECT_FLOAT_EQ(c.top + extra, low.y + table->getViewSize().height) << "worn " << c.worn;
        table->reloadData();
        // Filled from the top: the container's zero offset shows its last rows.
        table->setContentOffset(engine::CCPoint(0, 0));
        const unsigned int last = list->numberOfCellsInTableView(table) - 1;
        ASSERT_EQ(c.rows, last + 1) << "worn " << c.worn;
        // A table view returns a cell only while it is in use, so a non-null result shows that the
        // last row has been scrolled into view.
        engine::extension::CCTableViewCell* cell = table->cellAtIndex(last);
        ASSERT_NE(nullptr, cell) << "the last row is shown at the end";
        const engine::CCPoint bottom = cell->convertToWorldSpace(engine::CCPoint(0, 0));
        // Half a point is allowed for rounding in the conversion.
        EXPECT_GE(bottom.y + 0.5f, 120.f) << "worn " << c.worn;
    }
}

TEST_F(EquipmentPage, CommandPageHoldsOnePageAndSwitches)
{
    twoGenerals();
    struct Case {
        int type;
        bool team, equip;
    };
    const Case cases[] = {{21, true, false}, {22, false, true}, {4, false, false}, {0, false, false}};
    for (const Case& c : cases) {
        // A general is set beforehand so that the 0 checked below is the work of create and not
        // just the starting value.
        team()->setNowGer(2);
        QD_LayerGerCommand* command = QD_LayerGerCommand::create(c.type);
        ASSERT_NE(nullptr, command);
        EXPECT_EQ(0u, team()->getNowGer());
        scene->addChild(command);
        EXPECT_EQ(c.team, dynamic_cast<QD_LayerGerTeam*>(command->getSubLayer()) != nullptr) << c.type;
        EXPECT_EQ(c.equip, dynamic_cast<QD_LayerGerEquipment*>(command->getSubLayer()) != nullptr) << c.type;
        if (auto* equip = dynamic_cast<QD_LayerGerEquipment*>(command->getSubLayer())) {
            EXPECT_EQ(0, equip->getCurrentIndex()) << "the first filled position";
        }
        command->removeFromParentAndCleanup(true);
    }
    QD_LayerGerCommand* command = QD_LayerGerCommand::create(22);
    scene->addChild(command);
    auto* equip = dynamic_cast<QD_LayerGerEquipment*>(command->getSubLayer());
    ASSERT_NE(nullptr, equip);
    // The equipment page asks the command page above it to switch. It is replaced by that call, so
    // equip isn't used afterwards.
    equip->onTeamClick(nullptr);
    EXPECT_NE(nullptr, dynamic_cast<QD_LayerGerTeam*>(command->getSubLayer()));
    // A count of one shows that the old page was removed and not merely covered.
    EXPECT_EQ(1u, command->getChildrenCount());
    command->onGerEquipClicked(nullptr);
    EXPECT_NE(nullptr, dynamic_cast<QD_LayerGerEquipment*>(command->getSubLayer()));
    EXPECT_EQ(1u, command->getChildrenCount()) << "switching replaces the page";
}

TEST_F(EquipmentPage, TheOrderPagesButtonsActOnTheGeneralTheEquipmentPageShowed)
{
    // Generals 1 and 2 at positions 1 and 3: the equipment page turned to
    // the second, then the order page's level-up opens general 2.
    twoGenerals();
    QD_LayerGerCommand* command = QD_LayerGerCommand::create(22);
    ASSERT_NE(nullptr, command);
    scene->addChild(command);
    auto* equip = dynamic_cast<QD_LayerGerEquipment*>(command->getSubLayer());
    ASSERT_NE(nullptr, equip);
    EXPECT_EQ(0, team()->getCurIndex()) << "the first filled position, shown at opening";
    equip->moveToIndex(1);
    // The team store keeps the line-up position, not the page number. Page 1 shows general 2, who
    // stands at position 3, which is index 2 from zero.
    EXPECT_EQ(2, team()->getCurIndex());
    equip->onTeamClick(nullptr);
    auto* order = dynamic_cast<QD_LayerGerTeam*>(command->getSubLayer());
    ASSERT_NE(nullptr, order);
    // The order page takes its general from the index the equipment page left in the team store:
    // index 2, hence general 2. A level-up on index 0 would have opened general 1.
    order->onLevelClicked(nullptr);
    auto* levelUp = dynamic_cast<QD_LayerGerUpdate*>(command->getSubLayer());
    ASSERT_NE(nullptr, levelUp) << "the level-up window in the order page's place";
    EXPECT_EQ(2u, levelUp->getGerUID());
}

TEST_F(EquipmentPage, FormationInterfaceOpensTheEquipmentPage)
{
    twoGenerals();
    JN_CommandFormation formation;
    EXPECT_EQ(306, formation.getFunctionType());
    EXPECT_TRUE(formation.allowShow());
    JN_NodeFormationEntry entry;
    EXPECT_TRUE(entry.setDataSource(&formation));
    // An interface of another kind, whose two dialog methods give nothing. The formation entry
    // must refuse it as a data source by returning false.
    struct Other : NSGameFunction::CCFunctionInterface {
        QD_LayerWindow* createEntryDialog() override { return nullptr; }
        QD_LayerWindow* createFunctionDialog() override { return nullptr; }
    } other;
    JN_NodeFormationEntry refusing;
    EXPECT_FALSE(refusing.setDataSource(&other));
    // createFunctionDialog builds the command page from the type set last: 21 gives the team page
    // here, and the 22 that the entrance click sets gives the equipment page below.
    formation.setPageType(21);
    auto* team = dynamic_cast<QD_LayerGerCommand*>(formation.createFunctionDialog());
    ASSERT_NE(nullptr, team);
    scene->addChild(team);  // its cards' looping effects end with the scene's clean-up
    EXPECT_EQ(QD_LayerGerCommand::kTeamPage, team->getLayerGerType());
    // Without a main scene the entrance only sets the page type (the main
    // scene's own tests open it in its slot).
    formation.onEntryClicked(nullptr);
    EXPECT_EQ(22, formation.getPageType());
    auto* equip = dynamic_cast<QD_LayerGerCommand*>(formation.createFunctionDialog());
    ASSERT_NE(nullptr, equip);
    scene->addChild(equip);
    EXPECT_EQ(QD_LayerGerCommand::kEquipPage, equip->getLayerGerType());
}

TEST_F(EquipmentPage, LieutenantBonusSumsBoxesAndFighterChanges)
{
    // Both boxes are of type 1, which counts towards attack, and their values are hundredths of a
    // percent: 150 is 1.5% and 250 is 2.5%.
    table("item/LiBoxTemlete.xml", "boxes",
          "<libox liid=\"5\" type=\"1\" value=\"150\"/><libox liid=\"6\" type=\"1\" value=\"250\"/>\n");
    table("ger_fightNum_to_buff.xml", "buffs", "<battle fightpower=\"0\" toadd=\"0\"/><battle fightpower=\"1000\" toadd=\"100\"/>\n");
    twoGenerals();
    // General 4 has fight power 0 and so adds nothing; general 5 has 5000, past the 1000 row, and
    // adds 100.
    own({{1, 10, 0, 7, 150, 1500, 777}, {2, 11, 0, 8}, {4, 12, 0, 1, 100, 1000, 0}, {5, 12, 0, 1, 100, 1000, 5000}});
    lineUp({{1, 1, {}}, {2, 3, {}}});
    // The fight power table is checked on its own first, so a wrong sum on the page can't come
    // from a table that was not loaded.
    ASSERT_EQ(0, team()->getFightPowerToAddByFightPower(0));
    ASSERT_EQ(100, team()->getFightPowerToAddByFightPower(5000));
    QD_GerManager* gers = QD_GerManager::getInstance();
    team()->getLieutenant(0)->setGer(gers->getGerDataByUID(4));
    team()->getLieutenant(0)->setAtkID(5);
    team()->getLieutenant(1)->setGer(gers->getGerDataByUID(5));
    team()->getLieutenant(1)->setAtkID(6);
    team()->getLieutenant(2)->setAtkID(6);  // no general: not counted
    QD_LayerGerEquipment* page = open(1);
    // Boxes 150 + 250 and the 100 of general 5 make 500, shown as 5.0%. Counting the third place,
    // which has a box but no general, would have made it at least 7.5%.
    EXPECT_STREQ("(+5.0%)", page->getAidAtk()->getString());
    // General 5's 100 doesn't reach life either: without a box for life nothing is added to it.
    EXPECT_STREQ("(+0.0%)", page->getAidHp()->getString()) << "no HP box";
}

TEST_F(EquipmentPage, SwipesTurnThePageOnlyWithAFlickOrPastHalfAPage)
{
    twoGenerals();
    QD_LayerGerEquipment* page = open(0);
    frames(0.3);
    engine::CCNode* container = page->getScrollView()->getContainer();
    // The page area is 300 points wide, its centre at (170, 540).
    // The first move past the threshold only starts the drag.
    auto swipe = [&](float distance, float lastStep) {
        touchBegin(0, 200, 540);
        touchMove(0, 170, 540);
        touchMove(0, 170 - distance + lastStep, 540);
        touchMove(0, 170 - distance, 540);
        touchEnd(0, 170 - distance, 540);
        frames(0.5);
    };
    swipe(90, 0.4f);  // 30% released slowly: snaps back
    EXPECT_EQ(0, page->getCurrentIndex());
    EXPECT_FLOAT_EQ(0, container->getPositionX());
    swipe(90, 20);  // the same with a flick: turns
    EXPECT_EQ(1, page->getCurrentIndex());
    EXPECT_FLOAT_EQ(-300, container->getPositionX());
    EXPECT_EQ(2u, page->getCurrentGer());
    // After a swipe has turned the page the card button must accept taps again, now for general 2.
    EXPECT_TRUE(page->getCardButton()->isEnabled());
    swipe(90, 20);  // a forward flick on the last page stays
    EXPECT_EQ(1, page->getCurrentIndex());
    EXPECT_FLOAT_EQ(-300, container->getPositionX());
}

}  // namespace
