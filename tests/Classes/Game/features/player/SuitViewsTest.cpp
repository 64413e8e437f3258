// The suit block: its rows (name, parts three to a row, one row per step
// needing 2 to 6), the parts a wearer has on and the steps they light, a
// block built from a template, and a step's first four attributes.

#include <gtest/gtest.h>

#include <vector>

#include "BagFixture.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/widgets/JN_NodeItemBook.h"
#include "sprite_nodes/CCSprite.h"
#include "model/player/QD_TeamData.h"
#include "features/player/JN_LayerSuitDetail.h"
#include "features/player/JN_NodeSuitContainer.h"
#include "features/player/JN_NodeSuitName.h"
#include "features/player/JN_NodeSuitProperty.h"

namespace {

// Builds its own item and suit tables on top of the bag fixture, with one general who wears three
// parts of a five-part suit. The tests build blocks from owned items or templates and look at the
// rows they find among the block's children.
class SuitViews : public bagtest::BagTest {
protected:
    void SetUp() override
    {
        BagTest::SetUp();
        // Sword, helm, armour, blade and ring make suit 1; the helm alone
        // names suit 2, which has no table row.
        std::string items = bagtest::bagItems();
        // Adds a suit to the first item whose text ends in tail. The last 7 characters of tail are
        // the closing </Item>, so they are cut off, the Suit element is put in and the tag is
        // closed again. A tail that isn't found makes replace throw.
        auto join = [&](const std::string& tail, int suit) {
            items.replace(items.find(tail), tail.size(),
                          tail.substr(0, tail.size() - 7) + "<Suit id=\"" + std::to_string(suit) + "\"/></Item>");
        };
        join("<Attribute Type=\"1\" Value=\"50\"/></Item>", 1);
        join("<Attribute Type=\"2\" Value=\"300\"/></Item>", 1);
        join("<Attribute Type=\"2\" Value=\"600\"/></Item>", 1);
        join("<Attribute Type=\"1\" Value=\"80\"/></Item>", 1);
        table("item/item.xml", "Items", items);
        // Five steps, of which those needing 1 and 7 lie outside the range that gets a row. The
        // step needing 3 has five attributes, one more than a row can show.
        table("item/suit.xml", "suits",
              "<set id=\"1\" name=\"Tide\" group=\"1001,1002,1003,1005,1103\">"
              "<activate needAmount=\"2\"><attr type=\"1\" value=\"30\"/></activate>"
              "<activate needAmount=\"3\"><attr type=\"2\" value=\"1\"/><attr type=\"3\" value=\"2\"/>"
              "<attr type=\"4\" value=\"3\"/><attr type=\"7\" value=\"4\"/><attr type=\"9\" value=\"5\"/></activate>"
              "<activate needAmount=\"4\"><attr type=\"22\" value=\"8\"/></activate>"
              "<activate needAmount=\"1\"><attr type=\"1\" value=\"1\"/></activate>"
              "<activate needAmount=\"7\"><attr type=\"1\" value=\"1\"/></activate></set>\n");
        // Dropped after both tables are written, so that the next use reads the items with their
        // suits.
        ItemManager::destroyInstance();
        own({{1, 10, 0, 7}});
        bag({{41, 1900}, {52, 1005}});
        // Items 11, 12 and 13 are the parts 1001, 1002 and 1003. Part 1005 is owned as item 52 but
        // lies in the bag, so it doesn't count for the wearer.
        worn({{11, 1001, 1, 1}, {12, 1002, 1, 2}, {13, 1003, 1, 3}});
        lineUp({{1, 1, {11, 12, 13}}});
    }
    // Collects the block's children of one row type in child order, so that index 0 is the topmost
    // row added. Other children are skipped by the cast.
    template <typename T>
    static std::vector<T*> rows(JN_LayerSuitDetail* block)
    {
        std::vector<T*> out;
        for (engine::CCObject* child : *block->getChildren())
            if (auto* row = dynamic_cast<T*>(child)) out.push_back(row);
        return out;
    }
    // Counts the parts in a row whose frame carries the suit effect, the mark of a part the wearer
    // has on. Empty holders are passed over first, as they have no child to look at.
    static int marked(JN_NodeSuitContainer* row)
    {
        int n = 0;
        for (int i = 0; i < JN_NodeSuitContainer::kHolders; ++i) {
            engine::CCNode* holder = row->getHolder(i);
            if (holder->getChildrenCount() == 0) continue;
            auto* cell = dynamic_cast<JN_NodeItemBook*>(static_cast<engine::CCNode*>(holder->getChildren()->objectAtIndex(0)));
            n += cell && cell->getFrame() && cell->getFrame()->getChildByTag(JN_NodeItemBook::kSuitEffectTag) ? 1 : 0;
        }
        return n;
    }
};

TEST_F(SuitViews, AWornPartLightsTheStepsItsWearerReached)
{
    JN_LayerSuitDetail* block = JN_LayerSuitDetail::create(11);
    ASSERT_NE(nullptr, block);
    scene->addChild(block);
    ASSERT_EQ(1u, rows<JN_NodeSuitName>(block).size());
    EXPECT_EQ("Tide", text(rows<JN_NodeSuitName>(block)[0]->getNameLabel()));
    const auto parts = rows<JN_NodeSuitContainer>(block);
    // The third holder of the second row stays empty, since three and two make up the five parts
    // of the group.
    ASSERT_EQ(2u, parts.size()) << "five parts: rows of three and two";
    EXPECT_EQ(2u, parts[1]->getHolder(0)->getChildrenCount() + parts[1]->getHolder(1)->getChildrenCount());
    EXPECT_EQ(0u, parts[1]->getHolder(2)->getChildrenCount());
    EXPECT_EQ(3, marked(parts[0]) + marked(parts[1])) << "the three parts the general wears";

    const auto steps = rows<JN_NodeSuitProperty>(block);
    ASSERT_EQ(3u, steps.size()) << "steps needing 1 and 7 get no row";
    // Three parts are worn, which reaches the steps needing 2 and 3 but not the one needing 4.
    EXPECT_TRUE(steps[0]->isActivated());
    EXPECT_TRUE(steps[1]->isActivated());
    EXPECT_FALSE(steps[2]->isActivated());
    EXPECT_FALSE(steps[0]->getUnActivatedMark()->isVisible());
    EXPECT_TRUE(steps[2]->getUnActivatedMark()->isVisible());
    // The labels of a lit step must share one colour, so the others are compared with the first
    // and the exact shade isn't fixed here.
    const engine::ccColor3B lit = steps[1]->getLabel(0)->getColor();
    for (int i = 1; i < JN_NodeSuitProperty::kLabels; ++i) {
        EXPECT_EQ(lit.r, steps[1]->getLabel(i)->getColor().r) << i;
        EXPECT_EQ(lit.b, steps[1]->getLabel(i)->getColor().b) << i;
    }
    EXPECT_EQ(127, steps[2]->getLabel(0)->getColor().r);

    // Five attributes: the first four, in the labels' order 1, 3, 2, 4.
    EXPECT_EQ("+1生命", text(steps[1]->getLabel(0)));
    EXPECT_EQ("+2破甲", text(steps[1]->getLabel(1)));
    EXPECT_EQ("+3护甲", text(steps[1]->getLabel(2)));
    EXPECT_EQ("+4暴击", text(steps[1]->getLabel(3)));
    EXPECT_FALSE(steps[0]->getLabel(1)->isVisible()) << "one attribute, one label";
    for (JN_NodeSuitProperty* step : steps)
        EXPECT_EQ(step->getUnActivatedMark()->getPositionY(), step->getLabel(0)->getPositionY())
                << "a step's first attributes read on the line of its mark";

    EXPECT_EQ(0.f, block->getContentSize().width);
    EXPECT_GT(block->getContentSize().height, 0.f);
}

TEST_F(SuitViews, ABlockFromATemplateMarksNothingAndAPartWithoutSuitHasNone)
{
    // A template has no owner, so there is no wearer whose parts could be counted. The rows are
    // still built, but nothing in them may be lit.
    JN_LayerSuitDetail* block = JN_LayerSuitDetail::createByTid(1001);
    ASSERT_NE(nullptr, block);
    scene->addChild(block);
    for (JN_NodeSuitContainer* row : rows<JN_NodeSuitContainer>(block)) EXPECT_EQ(0, marked(row));
    for (JN_NodeSuitProperty* step : rows<JN_NodeSuitProperty>(block)) EXPECT_FALSE(step->isActivated());
    EXPECT_FALSE(block->itemHasActivated(1001));

    EXPECT_EQ(nullptr, JN_LayerSuitDetail::create(41)) << "a stone has no suit";
    EXPECT_EQ(nullptr, JN_LayerSuitDetail::create(999)) << "not owned";
    EXPECT_EQ(nullptr, JN_LayerSuitDetail::createByTid(1900));
    EXPECT_EQ(nullptr, JN_LayerSuitDetail::createByTid(4242));
    // An unworn blade marks nothing either.
    JN_LayerSuitDetail* spare = JN_LayerSuitDetail::create(52);
    ASSERT_NE(nullptr, spare);
    scene->addChild(spare);
    for (JN_NodeSuitContainer* row : rows<JN_NodeSuitContainer>(spare)) EXPECT_EQ(0, marked(row));
}

TEST_F(SuitViews, TheLineUpAsksTheSuitTableWhetherAPartIsActive)
{
    QD_TeamData* team = QD_TeamData::getInstance();
    ItemData* sword = items()->getItemDataByUID(11);
    ASSERT_NE(nullptr, sword);
    // Asks with the owned item and the first team, without building a block. Three worn parts are
    // more than the 2 that the first step needs.
    EXPECT_TRUE(team->checkSuitActivate(sword, team->getTeamData(0))) << "three parts reach the first step";
}

}  // namespace
