// The material cells, the one-kind picker and the two-tab chooser.

#include <gtest/gtest.h>

#include <cstdio>

#include "ComposeFixture.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/ItemData.h"
#include "model/player/ItemTemplete.h"
#include "features/compose/JN_LayerChooseMaterial.h"
#include "features/compose/JN_LayerSelectMaterial.h"
#include "features/compose/JN_NodeItemsSelect.h"
#include "features/compose/JN_NodeMonsterSelect.h"
#include "features/compose/JN_RandomComposePlatformEx.h"
#include "support/ListDrag.h"

namespace {

using composetest::ComposeTest;

// Runs the material cells, the one-kind picker and the two-tab chooser against player data that
// each test sets up first through the fixture, then reads back labels, sizes and candidate lists.
// Kind 1 is a general and kind 2 a piece of equipment throughout. A pick starts at a cell's click
// handler, reaches the picker or chooser that holds the cell, and goes on from there to a delegate
// or to the compose table below. Closing shows only after a frame, so tests call frame() before
// they check that a window has gone.
class ComposeMaterials : public ComposeTest {};

/// A delegate that keeps the picks.
struct Picks : JN_NodeSelectDelegate {
    void onNodeSelected(uint64_t uid, uint16_t kind) override { picks.emplace_back(uid, kind); }
    std::vector<std::pair<uint64_t, uint16_t>> picks;
};

/// The material cells a table shows.
std::vector<JN_NodeSelect*> rows(engine::CCNode* root)
{
    std::vector<JN_NodeSelect*> out;
    // An enabled button marks a cell that can be picked. The cell of a material already in the
    // slot has its button disabled and is left out, so indices into the result count pickable
    // cells only.
    for (JN_NodeSelect* cell : ComposeTest::all<JN_NodeSelect>(root))
        if (cell->getButton() && cell->getButton()->isEnabled()) out.push_back(cell);
    return out;
}

TEST_F(ComposeMaterials, AGeneralCellShowsTheNameOfItsFormWithTheRankInTheForm)
{
    // The fields run uid, type, rank, level, attack, HP. All three are type 10, so the differing
    // names below come from the rank alone: 12 reads as the second form with +2, 10 as the second
    // form with no suffix, 3 as the first form with +3.
    own({{1, 10, 12, 5, 321, 4321}, {2, 10, 10, 5}, {3, 10, 3, 5}});
    struct Case {
        uint64_t uid;
        const char* name;
    } cases[] = {{1, "炽尾狐+2"}, {2, "炽尾狐"}, {3, "焰尾狐+3"}};
    for (const Case& c : cases) {
        JN_NodeSelect* cell = shown(JN_NodeSelect::create(1, c.uid, false));
        ASSERT_NE(nullptr, cell);
        EXPECT_EQ(c.name, text(cell->getNameLabel())) << c.uid;
        EXPECT_FALSE(cell->getNodeSize().equals(engine::CCSize())) << "sized by its \"size\" node";
    }
    std::vector<std::string> labels = texts(shown(JN_NodeSelect::create(1, 1, false)));
    EXPECT_TRUE(contains(labels, "4321")) << "HP";
    EXPECT_TRUE(contains(labels, "321")) << "attack";
    // An unknown kind gives a null cell and an empty size, so callers have to check the pointer
    // before they use it.
    EXPECT_EQ(nullptr, JN_NodeSelect::create(3, 1, false)) << "no cell of another kind";
    EXPECT_TRUE(JN_NodeSelect::getUintSize(3).equals(engine::CCSize()));
    EXPECT_TRUE(JN_NodeSelect::getUintSize(1).equals(shown(JN_NodeSelect::create(1, 1, false))->getNodeSize()));
}

TEST_F(ComposeMaterials, AnEquipmentCellShowsItsFirstFourAttributesInOrder)
{
    // The fourth field of uid 11 is the 2 that its name shows as "+2".
    bag({{11, 1201, 3, 2}, {12, 1001}});
    auto* five = dynamic_cast<JN_NodeItemsSelect*>(shown(JN_NodeSelect::create(2, 11, false)));
    ASSERT_NE(nullptr, five);
    EXPECT_EQ("Charm+2", text(five->getNameLabel()));
    ItemData* item = items()->getItemDataByUID(11);
    ItemTemplete* templ = items()->getItemTempleteByID(1201);
    // Item 1201 has a fifth attribute, 14, which has no pair to go in: the cell has four, filled
    // in the order of the item's attribute list.
    const int shownKinds[] = {2, 5, 9, 11};
    for (int i = 0; i < 4; ++i) {
        char expected[32];
        // The expected number is asked from the template for this very item, so the test pins
        // which attribute lands in which pair and its rounding, not the growth formula.
        std::snprintf(expected, sizeof expected, "%.0f", templ->getAtrribute(shownKinds[i], item));
        EXPECT_TRUE(visible(five->getPair(i).value)) << i;
        EXPECT_TRUE(visible(five->getPair(i).icon)) << i;
        EXPECT_EQ(expected, text(five->getPair(i).value)) << "pair " << i << " holds attribute " << shownKinds[i];
    }
    auto* one = dynamic_cast<JN_NodeItemsSelect*>(shown(JN_NodeSelect::create(2, 12, false)));
    ASSERT_NE(nullptr, one);
    EXPECT_TRUE(visible(one->getPair(0).value));
    // Pairs beyond the item's attributes have to be hidden, or they would go on showing whatever
    // the layout put there.
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(visible(one->getPair(i).value)) << i;
}

TEST_F(ComposeMaterials, APercentageAttributeReadsAsInTheItemListsNotInHundredths)
{
    bag({{13, 1202}});
    auto* ring = dynamic_cast<JN_NodeItemsSelect*>(shown(JN_NodeSelect::create(2, 13, false)));
    ASSERT_NE(nullptr, ring);
    ItemData* item = items()->getItemDataByUID(13);
    ItemTemplete* templ = items()->getItemTempleteByID(1202);
    char plain[32];
    std::snprintf(plain, sizeof plain, "%.0f", templ->getAtrribute(1, item));
    char percent[32];
    // Attribute 13 is held in hundredths of a percent, so 1250 reads as 1250 / 100 = "12.50%",
    // while the plain attribute 1 is printed without decimals.
    std::snprintf(percent, sizeof percent, "%.2f%%", templ->getAtrribute(13, item) / 100.0);
    EXPECT_EQ(plain, text(ring->getPair(0).value));
    EXPECT_EQ(percent, text(ring->getPair(1).value));
    // Both sides of the check above come from the template, so this literal ties the expected text
    // itself to a known value.
    EXPECT_EQ("12.50%", std::string(percent)) << "the ring's base value at rank 0";
}

TEST_F(ComposeMaterials, AGoneMaterialKeepsTheLayoutTexts)
{
    // No item has uid 999. Creation still succeeds here, unlike for an unknown kind, so a material
    // that vanishes does not leave its window with a null cell.
    JN_NodeSelect* cell = shown(JN_NodeSelect::create(2, 999, false));
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ("", text(cell->getNameLabel()));
}

TEST_F(ComposeMaterials, APickerForAnEmptySlotGivesTheListTheHeldArea)
{
    own({{1, 10, 0, 5}, {2, 11, 0, 5}});
    // The arguments are the candidate uids, the uid now in the slot (0 for an empty slot) and the
    // kind.
    JN_LayerSelectMaterial* empty = shown(JN_LayerSelectMaterial::create({1, 2}, 0, 1));
    JN_LayerSelectMaterial* held = shown(JN_LayerSelectMaterial::create({2}, 1, 1));
    ASSERT_NE(nullptr, empty);
    ASSERT_NE(nullptr, held);
    const float heldHeight = held->getSelectedArea()->getContentSize().height;
    EXPECT_FALSE(visible(empty->getSelectedArea()));
    // The list without a held area is taller by exactly that area's height, and its Y is higher by
    // the same amount. The two changes belong together: a new height without the shift would
    // misplace the list.
    EXPECT_FLOAT_EQ(held->getListArea()->getContentSize().height + heldHeight,
                    empty->getListArea()->getContentSize().height);
    EXPECT_FLOAT_EQ(held->getListArea()->getPositionY() + heldHeight, empty->getListArea()->getPositionY());
    EXPECT_TRUE(visible(held->getSelectedArea()));
    std::vector<JN_NodeSelect*> placed = all<JN_NodeSelect>(held->getSelectedArea());
    ASSERT_EQ(1u, placed.size());
    EXPECT_EQ(1u, placed[0]->getSelectUID());
    EXPECT_EQ("已放入", title(placed[0]->getButton()));
    // The disabled button keeps the material that is already in the slot from being picked again.
    EXPECT_FALSE(placed[0]->getButton()->isEnabled());
    EXPECT_EQ(2u, empty->numberOfCellsInTableView(empty->getTable()));
    held->setTitle("请选择要放入的精灵材料");
    EXPECT_EQ("请选择要放入的精灵材料", text(held->getTitle()));
}

TEST_F(ComposeMaterials, APickGoesToTheDelegateAndClosesThePicker)
{
    own({{1, 10, 0, 5}, {2, 11, 0, 5}});
    JN_LayerSelectMaterial* picker = JN_LayerSelectMaterial::create({1, 2}, 0, 1);
    ASSERT_NE(nullptr, picker);
    // The pick takes the picker off the scene, which would otherwise drop the last reference
    // before getParent() is checked. The release at the end balances this.
    picker->retain();
    scene->addChild(picker);
    frame();
    std::vector<JN_NodeSelect*> cells = rows(picker);
    ASSERT_EQ(2u, cells.size());
    // Without a delegate a pick does nothing.
    dynamic_cast<JN_NodeMonsterSelect*>(cells[1])->onButton1Clicked(nullptr, 0);
    frame();
    EXPECT_EQ(scene, picker->getParent());

    Picks picks;
    picker->setDelegate(&picks);
    dynamic_cast<JN_NodeMonsterSelect*>(rows(picker)[1])->onButton1Clicked(nullptr, 0);
    // The delegate hears of the pick within the click itself, before any frame runs; the removal
    // is checked a frame later.
    ASSERT_EQ(1u, picks.picks.size());
    EXPECT_EQ(2u, picks.picks[0].first);
    EXPECT_EQ(1, picks.picks[0].second);
    frame();
    EXPECT_EQ(nullptr, picker->getParent());
    picker->release();
}

TEST_F(ComposeMaterials, TheChooserListsFreeMaterialsByTab)
{
    // 3 is an experience card, 4 stands in the line-up, 5 is of star 5.
    own({{1, 10, 0, 5}, {2, 12, 0, 5}, {3, 3, 0, 1}, {4, 11, 0, 5}, {5, 20, 0, 5}});
    // General 4 stands in the line-up and the worn item 13 below names it as its wearer, so one is
    // missing from each tab's list.
    lineUp({{4, 1, {}}});
    bag({{11, 1001}, {12, 1201}});
    wear({{13, 1002, 4, 1}});
    JN_LayerChooseMaterial* chooser = shown(JN_LayerChooseMaterial::create(1));
    ASSERT_NE(nullptr, chooser);
    // Sorted in a copy, because this test is about which materials are free and not about their
    // order.
    EXPECT_EQ((std::vector<uint64_t>{1, 2, 5}), [&] {
        std::vector<uint64_t> sorted = chooser->getCandidates();
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }());
    // The tab whose list is showing is the disabled one, so the two buttons swap state on a
    // switch.
    EXPECT_FALSE(chooser->getGerTab()->isEnabled());
    EXPECT_TRUE(chooser->getEquipTab()->isEnabled());
    const engine::CCSize generalCell = chooser->cellSizeForTable(chooser->getTable());

    chooser->onEquipClicked(nullptr);
    std::vector<uint64_t> equipment = chooser->getCandidates();
    std::sort(equipment.begin(), equipment.end());
    EXPECT_EQ((std::vector<uint64_t>{11, 12}), equipment) << "the worn 13 is left out";
    EXPECT_TRUE(chooser->getGerTab()->isEnabled());
    EXPECT_FALSE(chooser->getEquipTab()->isEnabled());
    EXPECT_TRUE(generalCell.equals(chooser->cellSizeForTable(chooser->getTable())))
        << "the size measured for the first kind stays";
}

TEST_F(ComposeMaterials, AFingerScrollsTheChooserBelowItsFirstScreenful)
{
    std::vector<Ger> owned;
    // Sixteen generals are meant to overflow the view. The assertion on the content height proves
    // it, since a list that fits would have nothing to scroll.
    for (uint64_t uid = 1; uid <= 16; ++uid) owned.push_back({uid, 10, 0, 5});
    own(owned);
    JN_LayerChooseMaterial* chooser = shown(JN_LayerChooseMaterial::create(1));
    ASSERT_NE(nullptr, chooser);
    frames(0.5);
    engine::extension::CCTableView* table = chooser->getTable();
    ASSERT_NE(nullptr, table);
    ASSERT_GT(table->getContainer()->getContentSize().height, table->getViewSize().height) << "more rows than show";
    // Dragged up over the rows, past the window's touch shield.
    EXPECT_GT(testsupport::draggedUpBy(table, [this](float x1, float y1, float x2, float y2) { swipe(x1, y1, x2, y2); }),
              50);
}

TEST_F(ComposeMaterials, TheChoosersPickGoesToTheRandomTableBelowIt)
{
    own({{1, 10, 0, 5}});
    bag({{11, 1001}});
    JN_RandomComposePlatformEx* platform = JN_RandomComposePlatformEx::create(1);
    ASSERT_NE(nullptr, platform);
    scene->addChild(platform);
    // Slot 2 is remembered while the chooser is open, and the pick made later lands in that slot.
    platform->goSelectItemRandom(2);
    JN_LayerChooseMaterial* chooser = first<JN_LayerChooseMaterial>(platform);
    ASSERT_NE(nullptr, chooser) << "an empty table opens the two-tab chooser";
    // The table was created for generals, so picking from the equipment tab also shows that an
    // empty table takes over the kind of its first material.
    chooser->onEquipClicked(nullptr);
    frame();
    auto cells = rows(chooser);
    ASSERT_EQ(1u, cells.size());
    dynamic_cast<JN_NodeItemsSelect*>(cells[0])->onTreChooseClicked(nullptr, 0);
    EXPECT_EQ(2, platform->getType()) << "the first material sets the table's kind";
    EXPECT_EQ(11u, platform->getSlot(2).uid);
    frame();
    EXPECT_EQ(nullptr, first<JN_LayerChooseMaterial>(platform));
}

}  // namespace
