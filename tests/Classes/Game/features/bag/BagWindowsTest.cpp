// The bag window with its three entrances and the item entrance's box badge,
// and the refill offer: when it answers no, and the list it shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/Game/features/growth/EquipGrowthFixture.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "features/growth/QD_NodeItemUnit.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionManager.h"
#include "ui/nav/JN_NodeHoverEntry.h"
#include "model/player/ItemData.h"
#include "model/player/JN_UseItemRule.h"
#include "features/bag/JN_LayerPackage.h"
#include "features/shop/JN_LayerRechargeItemList.h"
#include "features/bag/JN_NodePackageEntry.h"
#include "features/shop/JN_RechargeSystem.h"

namespace {

using equipgrowthtest::Bytes;
using equipgrowthtest::deliver;

// Drives the bag window, its item entrance's badge and the refill offer through a live scene. Each
// test first sets the owned stacks and the role's amounts, then opens a window or asks for an
// offer, and reads the result back from the nodes' labels, children and lists. An accepted offer
// hangs on its host window as the sub layer, so a refusal shows as false together with an empty
// sub layer. Singletons carry state between steps, which is why teardown destroys them before the
// fixture's own cleanup.
class BagWindows : public equipgrowthtest::GrowthTest {
protected:
    void TearDown() override
    {
        JN_RechargeSystem::destroyInstance();
        JN_FunctionManager::destroyInstance();
        JN_FunctionConfigure::destroyInstance();
        GrowthTest::TearDown();
    }
    /// A window on the scene for the offer to show over.
    QD_LayerWindow* host()
    {
        // The object starts with the reference from new; autorelease hands that one to the pool,
        // and the scene's child list then keeps the window alive. The returned pointer therefore
        // holds only while the window stays in the scene.
        auto* window = new QD_LayerWindow();
        window->init();
        window->autorelease();
        scene->addChild(window);
        return window;
    }
    // Gives null both when no sub layer is shown and when it is of another type, so callers assert
    // on the result before using it.
    static JN_LayerRechargeItemList* offerOver(QD_LayerWindow* window)
    {
        return dynamic_cast<JN_LayerRechargeItemList*>(window->getSubLayer());
    }
};

TEST_F(BagWindows, TheItemEntranceCountsBoxStacksNotBoxes)
{
    struct Case {
        std::vector<Owned> bag;
        bool shown;
        const char* text;
    };
    // The badge counts stacks of 2400: amounts of 5 and 1 in two stacks give "2", while a single
    // stack of 9 gives "1". In the first row the badge is hidden, so its empty text is never
    // compared.
    const Case cases[] = {
        {{{31, 3801}, {41, 1900}}, false, ""},
        {{{21, 2400, 0, 0, 0, 5}, {22, 2400, 0, 0, 0, 1}, {41, 1900}}, true, "2"},
        {{{21, 2400, 0, 0, 0, 9}}, true, "1"},
    };
    for (const Case& c : cases) {
        bag(c.bag);
        auto* entry = jn_entry::bindWithType<JN_NodePackageEntry>(JN_FunctionManager::getInstance()->queryFunctionByType<JN_PackageInterface>(108));
        ASSERT_NE(nullptr, entry);
        scene->addChild(entry);
        entry->onResetWnd();
        EXPECT_EQ(c.shown, visible(entry->getNodeFlag2())) << c.text;
        if (c.shown) {
            EXPECT_EQ(c.text, text(entry->getTxtFlag2()));
        }
        EXPECT_FALSE(visible(entry->getNodeEvent()));
        EXPECT_EQ(108, entry->getType());
        // Takes the entry off the scene so that the next case binds its own entry against its own
        // bag.
        entry->removeFromParentAndCleanup(true);
    }
}

TEST_F(BagWindows, TheBagWindowHoldsTheThreeEntrancesAndRefreshesThem)
{
    bag({{21, 2400}});
    JN_LayerPackage* package = JN_LayerPackage::create();
    ASSERT_NE(nullptr, package);
    scene->addChild(package);
    const struct {
        engine::CCNode* slot;
        int type;
    } slots[] = {{package->getNodeStore(), 108}, {package->getNodeMonsters(), 105}, {package->getNodeEquip(), 106}};
    // Exactly one child per slot is required before index 0 is read; the type then proves that the
    // right entrance sits in the right slot.
    for (const auto& s : slots) {
        ASSERT_NE(nullptr, s.slot);
        ASSERT_EQ(1u, s.slot->getChildrenCount()) << s.type;
        auto* entry = dynamic_cast<JN_NodeHoverEntry*>(static_cast<engine::CCNode*>(s.slot->getChildren()->objectAtIndex(0)));
        ASSERT_NE(nullptr, entry) << s.type;
        EXPECT_EQ(s.type, entry->getType());
    }
    // The loop above has already checked this child's type number, so the cast is unchecked. Its
    // badge must read "1" before the test has asked for any refresh.
    auto* store = static_cast<JN_NodePackageEntry*>(package->getNodeStore()->getChildren()->objectAtIndex(0));
    EXPECT_EQ("1", text(store->getTxtFlag2()));
    // Three stacks of one box each must read "3", and only the window's own refresh is called, not
    // the entrance's.
    bag({{21, 2400}, {22, 2400}, {23, 2400}});
    package->onResetWnd();
    EXPECT_EQ("3", text(store->getTxtFlag2())) << "the window's refresh reaches the entrance";

    // A slot left empty is skipped.
    package->getNodeMonsters()->removeAllChildren();
    package->onResetWnd();
    // The refresh must neither trip over the missing child nor put a new one in its place.
    EXPECT_EQ(0u, package->getNodeMonsters()->getChildrenCount());
}

TEST_F(BagWindows, TheRefillOfferAnswersNoAndShowsNothingWhenItHasNothingToOffer)
{
    // Potions: 3801 energy (5 uses), 3802 exploration (0 uses), 3803 challenge (2).
    bag({{31, 3801}, {32, 3802}, {33, 3803}});
    QD_LayerWindow* window = host();
    JN_RechargeSystem* refill = JN_RechargeSystem::getInstance();
    // The bag holds a potion of each kind, so no row is refused for lack of one. All rows check
    // the same real window, even the one that passes null, so anything shown by an earlier row
    // would also be caught.
    const struct {
        int kind;
        QD_LayerWindow* over;
        const char* why;
    } refusals[] = {
        {0, window, "kind 0"}, {4, window, "kind 4"}, {2, window, "no uses left today"}, {1, nullptr, "no window"},
    };
    for (const auto& r : refusals) {
        EXPECT_FALSE(refill->showRechargeWndByType(r.kind, r.over)) << r.why;
        EXPECT_EQ(nullptr, window->getSubLayer()) << r.why;
    }
    bag({{41, 1900}});
    EXPECT_FALSE(refill->showRechargeWndByType(1, window)) << "no potion owned";
    EXPECT_EQ(nullptr, window->getSubLayer());
}

TEST_F(BagWindows, UseLimitRowsOfKindsZeroAndFourAreOfferedByNoRefill)
{
    // 3801 is an energy potion with uses left; a row of kind 4 turns it into
    // a kind no refill asks for, and a row of kind 0 (a limit without kind)
    // keeps the kind the item had.
    bag({{31, 3801}, {32, 3802}, {33, 3803}, {41, 1900}});
    role()->setEnergy(5);
    role()->setPVPTimes(0);
    ItemManager* items = ItemManager::getInstance();
    // Feeds one use-limit row to the item manager, then gives up the reference that came from new.
    auto rule = [items](uint16_t id, uint8_t left, uint8_t kind) {
        auto* row = new JN_UseItemRule();
        row->setItemTID(id);
        row->setLastTime(left);
        row->setType(kind);
        items->setUseItemLastTimes(row);
        row->release();
    };
    // After these two rows 3801 has moved from kind 1 to kind 4 with 4 uses, and 3803 stays in
    // kind 3 while its uses go from 2 to 3.
    rule(3801, 4, 4);
    rule(3803, 3, 0);
    std::vector<uint16_t> kindFour;
    items->getUseItemTidByType(4, kindFour);
    EXPECT_EQ((std::vector<uint16_t>{3801}), kindFour);
    std::vector<uint16_t> kindThree;
    items->getUseItemTidByType(3, kindThree);
    EXPECT_EQ((std::vector<uint16_t>{3803}), kindThree) << "a row of kind 0 keeps the item's kind";
    EXPECT_EQ(3, items->getUseItemLastTimesByTID(3803)) << "but sets its uses left";

    QD_LayerWindow* window = host();
    JN_RechargeSystem* refill = JN_RechargeSystem::getInstance();
    // The refusals must come before the accepted offer of kind 3, because that one leaves a sub
    // layer on the window and the null checks would no longer hold.
    for (int kind : {0, 4}) {
        EXPECT_FALSE(refill->showRechargeWndByType(kind, window)) << kind;
        EXPECT_EQ(nullptr, window->getSubLayer()) << kind;
    }
    EXPECT_FALSE(refill->showRechargeWndByType(1, window)) << "the energy potion is of kind 4 now";
    EXPECT_EQ(nullptr, window->getSubLayer());
    ASSERT_TRUE(refill->showRechargeWndByType(3, window));
    JN_LayerRechargeItemList* list = offerOver(window);
    ASSERT_NE(nullptr, list);
    // The list holds stack ids, not item ids: 33 is the stack of 3803.
    EXPECT_EQ((std::vector<uint64_t>{33}), list->getItems());

    // A new item limited by a row of kind 0 is offered by no refill either.
    rule(1900, 2, 0);
    std::vector<uint16_t> kindZero;
    items->getUseItemTidByType(0, kindZero);
    // Only membership is checked here, since other items may share kind 0.
    EXPECT_NE(kindZero.end(), std::find(kindZero.begin(), kindZero.end(), 1900));
    for (int kind : {1, 2, 3}) {
        // Asks for the stacks directly, without a window, with a fresh vector for each kind; 41 is
        // the stack of 1900.
        std::vector<uint64_t> offer;
        refill->collectOffer(kind, offer);
        for (uint64_t uid : offer) EXPECT_NE(41u, uid) << kind;
    }
}

TEST_F(BagWindows, TheRefillOfferListsEveryStackOfTheKindWithItsTitleAndText)
{
    struct Case {
        int kind;
        int amount;
        const char* title;
        const char* text;
    };
    // Each kind appears once with nothing left and once with some left: the title stays, the text
    // changes from used up to hint.
    const Case cases[] = {
        {1, 0, "补充体力", "亲！您的体力用完了，请恢复体力"},
        {1, 20, "补充体力", "亲！使用体力药剂可以恢复体力哟"},
        {3, 0, "增加挑战次数", "亲，您的挑战次数用完了，请恢复挑战次数"},
        {3, 1, "增加挑战次数", "亲，使用挑战书可以恢复挑战次数哟"},
    };
    for (const Case& c : cases) {
        bag({{31, 3801, 0, 0, 0, 2}, {35, 3801}, {33, 3803}, {41, 1900}});
        // The resource not under test is kept above zero (50 or 5), so a used-up text can only
        // come from the case's own amount.
        role()->setEnergy(c.kind == 1 ? c.amount : 50);
        role()->setPVPTimes(c.kind == 3 ? c.amount : 5);
        QD_LayerWindow* window = host();
        ASSERT_TRUE(JN_RechargeSystem::getInstance()->showRechargeWndByType(c.kind, window)) << c.text;
        JN_LayerRechargeItemList* list = offerOver(window);
        ASSERT_NE(nullptr, list);
        EXPECT_EQ(c.title, text(list->getTitleLabel()));
        EXPECT_EQ(c.text, text(list->getDescLabel()));
        // Every stack of the kind, in the other-items list's order.
        std::vector<uint64_t> expected;
        // The expected ids are gathered from the manager's own array, so the test does not assume
        // whether 31 or 35 comes first.
        for (engine::CCObject* object : *ItemManager::getInstance()->m_pOtherArray) {
            auto* item = static_cast<ItemData*>(object);
            if (item->getItemID() == (c.kind == 1 ? 3801 : 3803)) expected.push_back(item->getItemUID());
        }
        // Guards the next comparison, which two empty lists would also pass.
        EXPECT_EQ(c.kind == 1 ? 2u : 1u, expected.size());
        EXPECT_EQ(expected, list->getItems()) << "one row per stack";
        ASSERT_NE(nullptr, list->getTable());
        EXPECT_EQ(expected.size(), list->numberOfCellsInTableView(list->getTable()));
        window->removeFromParentAndCleanup(true);
    }
}

TEST_F(BagWindows, ARefillRowWhoseItemIsGoneStaysEmptyAndTheUseReplyRefreshes)
{
    bag({{31, 3801}, {35, 3801}});
    role()->setEnergy(5);
    QD_LayerWindow* window = host();
    ASSERT_TRUE(JN_RechargeSystem::getInstance()->showRechargeWndByType(1, window));
    JN_LayerRechargeItemList* list = offerOver(window);
    ASSERT_NE(nullptr, list);
    bag({{35, 3801}});  // the stack 31 was used up
    // The reply names stack 31 and arrives after the bag has already lost it, so the list redraws
    // against the new bag.
    deliver(list, 10618, Bytes().u8(1).u64(31).u8(1));
    ASSERT_EQ(2u, list->numberOfCellsInTableView(list->getTable()));
    // The row order is not assumed: with two rows, 1 - at31 is always the other one.
    const unsigned int at31 = list->getItems()[0] == 31 ? 0 : 1;
    engine::extension::CCTableViewCell* gone = list->tableCellAtIndex(list->getTable(), at31);
    EXPECT_EQ(0u, gone->getChildrenCount()) << "a used-up stack leaves its row empty";
    engine::extension::CCTableViewCell* kept = list->tableCellAtIndex(list->getTable(), 1 - at31);
    ASSERT_EQ(1u, kept->getChildrenCount());
    auto* unit = dynamic_cast<QD_NodeItemUnit*>(static_cast<engine::CCNode*>(kept->getChildren()->objectAtIndex(0)));
    ASSERT_NE(nullptr, unit);
    EXPECT_EQ(2, unit->getSubType());
    // The surviving row must show stack 35, not merely some unit.
    EXPECT_EQ(35u, unit->getItemUID());
}

TEST_F(BagWindows, APotionThatRefillsTheResourceTurnsTheUsedUpTextIntoTheHint)
{
    bag({{31, 3801}, {35, 3801}});
    // Starting from zero makes the used-up text appear first, so the later hint proves a change.
    role()->setEnergy(0);
    QD_LayerWindow* window = host();
    ASSERT_TRUE(JN_RechargeSystem::getInstance()->showRechargeWndByType(1, window));
    JN_LayerRechargeItemList* list = offerOver(window);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ("亲！您的体力用完了，请恢复体力", text(list->getDescLabel()));
    // The energy push comes before the use reply; the reply redraws the text.
    role()->setEnergy(30);
    deliver(list, 10618, Bytes().u8(1).u64(31).u8(1));
    EXPECT_EQ("亲！使用体力药剂可以恢复体力哟", text(list->getDescLabel()));
}

}  // namespace
