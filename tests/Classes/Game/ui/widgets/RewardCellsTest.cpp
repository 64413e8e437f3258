// The reward cells (item, general, general view, suit cell) and the reward
// row: names with counts, the cell chosen per value, the edge-to-edge layout
// and its centring, the suit effect.

#include <gtest/gtest.h>

#include "CCBReader/CCBLiveNodes.h"
#include "WidgetFixture.h"
#include "Common/SerBuffer.h"
#include "ui/widgets/JN_GerView.h"
#include "cocoa/CCString.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "ui/widgets/JN_LayerRewardContainer.h"
#include "ui/widgets/JN_NodeGerView.h"
#include "ui/widgets/JN_NodeItemBook.h"
#include "ui/widgets/JN_NodeRewardGer.h"
#include "ui/widgets/JN_NodeRewardItem.h"

namespace {

using widgettest::WidgetTest;

// The tests build cells directly, then through a row made from a list of reward values, and
// finally read the record that gives a general view its type, level and rank. Every cell kind
// converts to JN_NodeItemBook, so name, icon and frame are read through that one type. Cells and
// rows that go into the scene are removed by the base fixture's TearDown before it releases the
// stores and tables. The record test works on plain bytes and uses no fixture.
class RewardCells : public WidgetTest {
protected:
    // Counts the cells made, not the list's elements, so an element that yields no cell has no
    // index here.
    static engine::CCNode* child(engine::CCNode* row, unsigned int i)
    {
        return static_cast<engine::CCNode*>(row->getChildren()->objectAtIndex(i));
    }
};

TEST_F(RewardCells, NamesCarryTheCountUnlessItIsZero)
{
    struct Case {
        JN_NodeItemBook* cell;
        const char* name;
        engine::ccColor3B colour;
    };
    // A zero count drops the whole "*n" suffix, while a general view keeps "+0" for rank zero. The
    // view's arguments are type, level and rank: (10, 30, 12) reads "Lv.30" and "+12". At rank 12
    // general 10 also takes another name and, below, the head image head_10_2.png instead of
    // head_10_1.png.
    const Case cases[] = {
        {JN_NodeRewardItem::create(1001, 3), "火焰之剑*3", {64, 144, 255}},
        {JN_NodeRewardItem::create(1001, 0), "火焰之剑", {64, 144, 255}},
        {JN_NodeItemBook::create(20001, 2), "体力药水*2", {64, 192, 64}},
        {JN_NodeRewardGer::create(10, 2), "焰尾狐*2", {176, 80, 255}},
        {JN_NodeRewardGer::create(20, 0), "渊灵", {255, 160, 0}},
        {JN_NodeGerView::create(10, 30, 12), "Lv.30 炽尾狐+12", {176, 80, 255}},
        {JN_NodeGerView::create(11, 1, 0), "Lv.1 泡泡鳍+0", {176, 80, 255}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(nullptr, c.cell) << c.name;
        scene->addChild(c.cell);  // rank effects end with the scene's clean-up
        EXPECT_STREQ(c.name, c.cell->getNameLabel()->getString());
        EXPECT_TRUE(sameColour(c.colour, c.cell->getNameLabel()->getColor())) << c.name;
    }
    EXPECT_TRUE(showsWholeImage(JN_NodeRewardGer::create(10, 1)->getIcon(), "head_10_1.png"));
    JN_NodeGerView* view = JN_NodeGerView::create(10, 30, 12);
    scene->addChild(view);
    EXPECT_TRUE(showsWholeImage(view->getIcon(), "head_10_2.png"));
    EXPECT_EQ(1u, view->getFrame()->getChildrenCount()) << "the rank effect of ranks 10-19";
    EXPECT_TRUE(showsWholeImage(JN_NodeRewardItem::create(1001, 1)->getIcon(), "item_sword.png"));
    // Id 0 still gives a cell with the usual 120-point size node, not null.
    EXPECT_EQ(120, JN_NodeRewardItem::create(0, 0)->getSizeNode()->getContentSize().width);
}

TEST_F(RewardCells, RowMakesOneCellPerValueKind)
{
    // Each entry is type, id, number. Types 1 and 3 both lead to an item cell; only type 2 makes a
    // general.
    auto* list = values({{2, 10, 1}, {1, 1001, 2}, {3, 20001, 4}});
    auto* view = new JN_GerView();
    view->setTypeID(11);
    view->setLevel(9);
    view->setRank(3);
    list->addObject(view);
    // The list holds its own reference from addObject, so the one from new is dropped here, and
    // only after the add.
    view->release();
    // This element gets no cell but still counts towards the row's width.
    list->addObject(engine::CCString::create("not a reward"));

    JN_LayerRewardContainer* row = JN_LayerRewardContainer::create(list);
    ASSERT_NE(nullptr, row);
    scene->addChild(row);
    // Stops the test before the indexed lookups below could run past the last cell.
    ASSERT_EQ(4u, row->getChildrenCount());
    EXPECT_NE(nullptr, dynamic_cast<JN_NodeRewardGer*>(child(row, 0)));
    EXPECT_STREQ("焰尾狐*1", static_cast<JN_NodeItemBook*>(child(row, 0))->getNameLabel()->getString());
    EXPECT_EQ(nullptr, dynamic_cast<JN_NodeRewardGer*>(child(row, 1)));
    EXPECT_NE(nullptr, dynamic_cast<JN_NodeRewardItem*>(child(row, 1)));
    EXPECT_NE(nullptr, dynamic_cast<JN_NodeRewardItem*>(child(row, 2))) << "any type but 2 is an item";
    EXPECT_STREQ("体力药水*4", static_cast<JN_NodeItemBook*>(child(row, 2))->getNameLabel()->getString());
    EXPECT_NE(nullptr, dynamic_cast<JN_NodeGerView*>(child(row, 3)));
    EXPECT_STREQ("Lv.9 泡泡鳍+3", static_cast<JN_NodeItemBook*>(child(row, 3))->getNameLabel()->getString());
    EXPECT_EQ(120, child(row, 0)->getContentSize().width) << "each cell takes the cell size";
    EXPECT_EQ(0.5f, row->getAnchorPoint().x);
    // Five elements, four cells: the row is five cells wide and centres its four.
    EXPECT_EQ(600, row->getContentSize().width);
    EXPECT_EQ(160, row->getContentSize().height);
    // Five elements give 5 * 120 = 600 points and four cells fill 480, leaving 60 on each side;
    // the first cell's centre is then at 60 + 60 = 120.
    EXPECT_EQ(120, child(row, 0)->getPosition().x);

    // With nothing to show, create returns null instead of an empty row, so callers must check the
    // result.
    EXPECT_EQ(nullptr, JN_LayerRewardContainer::create(engine::CCArray::create()));
    EXPECT_EQ(nullptr, JN_LayerRewardContainer::create(nullptr));
}

TEST_F(RewardCells, CellsLieEdgeToEdgeAndCentreInAWiderRow)
{
    JN_LayerRewardContainer* three = JN_LayerRewardContainer::create(values({{1, 1001, 1}, {1, 1002, 1}, {1, 1003, 1}}));
    ASSERT_NE(nullptr, three);
    EXPECT_EQ(360, three->getContentSize().width);
    for (unsigned int i = 0; i < 3; ++i) {
        EXPECT_EQ(60 + 120 * i, child(three, i)->getPosition().x) << "from x = 0";
        EXPECT_EQ(80, child(three, i)->getPosition().y);
    }
    // Resizing lays the existing cells out again: (600 - 360) / 2 = 120 of offset plus half a cell
    // puts the first centre at 180.
    three->setContentSize(engine::CCSize(600, 200));
    EXPECT_EQ(600, three->getContentSize().width);
    EXPECT_EQ(200, three->getContentSize().height);
    for (unsigned int i = 0; i < 3; ++i) EXPECT_EQ(180 + 120 * i, child(three, i)->getPosition().x);

    JN_LayerRewardContainer* five = JN_LayerRewardContainer::create(
        values({{1, 1001, 1}, {1, 1002, 1}, {1, 1003, 1}, {1, 4001, 1}, {1, 4002, 1}}));
    // The five cells need 600 points, so the requested 400 is raised to that and the offset stays
    // 0.
    five->setContentSize(engine::CCSize(400, 160));
    EXPECT_EQ(600, five->getContentSize().width) << "never narrower than its cells";
    EXPECT_EQ(60, child(five, 0)->getPosition().x) << "no negative offset";
}

TEST_F(RewardCells, SuitEffectIsAddedOnce)
{
    JN_NodeItemBook* cell = JN_NodeItemBook::create(1001, 1);
    ASSERT_NE(nullptr, cell);
    scene->addChild(cell);
    EXPECT_EQ(0u, cell->getFrame()->getChildrenCount());
    cell->activateSuitEffective();
    // The repeated call must leave the single effect in place, since a second one would make the
    // frame's child count 2.
    cell->activateSuitEffective();
    ASSERT_EQ(1u, cell->getFrame()->getChildrenCount());
    engine::CCNode* effect = cell->getFrame()->getChildByTag(JN_NodeItemBook::kSuitEffectTag);
    ASSERT_NE(nullptr, effect);
    EXPECT_EQ(1, effect->getZOrder());
    EXPECT_NE(nullptr, engine::extension::CCBLiveNodes::find(effect)) << "a glow that never rests";
    EXPECT_EQ(cell->getFrame()->getContentSize().width / 2, effect->getPosition().x);
    // Its "Default Timeline" runs: the glow fades from 200 towards 60.
    frames(0.25);
    auto* glow = static_cast<engine::CCLayerColor*>(effect->getChildren()->objectAtIndex(0));
    // A timeline that did not run would leave the opacity at 200, so anything under 180 shows the
    // fade is under way.
    EXPECT_LT(glow->getOpacity(), 180);
}

TEST(JN_GerViewRecord, BuiltAsRankZeroLevelOneAndReadsThreeUint16)
{
    JN_GerView view;
    EXPECT_EQ(0, view.getRank());
    EXPECT_EQ(1, view.getLevel());
    EXPECT_EQ(0, view.getTypeID());
    EXPECT_FALSE(view.read(nullptr));
    playertest::Bytes bytes;
    // The record takes rank, level and type in that order, six bytes in all; the fourth value
    // stays in the buffer for the short read below.
    bytes.u16(13).u16(40).u16(10).u16(7);
    SerBuffer buf;
    buf.m_vecData = bytes.data;
    ASSERT_TRUE(view.read(&buf));
    EXPECT_EQ(13, view.getRank());
    EXPECT_EQ(40, view.getLevel());
    EXPECT_EQ(10, view.getTypeID());
    EXPECT_EQ(2u, buf.remaining());
    // A short buffer leaves the fields it cannot supply.
    JN_GerView shortView;
    // Only two bytes remain, enough for the rank. The read still returns true and the level keeps
    // its built value of 1, so the result does not tell a full record from a cut one.
    EXPECT_TRUE(shortView.read(&buf));
    EXPECT_EQ(7, shortView.getRank());
    EXPECT_EQ(1, shortView.getLevel());
}

}  // namespace
