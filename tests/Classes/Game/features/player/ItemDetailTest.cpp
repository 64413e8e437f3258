// The item detail pop-up and the item list base over the compiled sample
// tables: level, attack and life, the further attributes, stars, the suit
// panel's room, and the list's texts and used-item rule.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "PlayerStoreFixture.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/ItemManager.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "model/player/ItemTemplete.h"
#include "features/player/JN_LayerItemDetail.h"
#include "features/player/JN_LayerSuitDetail.h"
#include "model/player/JN_SuitEquipmentMgr.h"
#include "features/player/JN_LayerItemList.h"
#include "sprite_nodes/CCSprite.h"

namespace {

using playertest::Bytes;
using playertest::deliver;
using playertest::itemRecord;

class ItemDetail : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        playertest::releaseStores();
    }
    void TearDown() override
    {
        JN_SuitEquipmentMgr::destroyInstance();
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        // Released only after the scene is emptied and a frame has run, so the pop-ups go before
        // the item data they show.
        playertest::releaseStores();
        JN_CardPropertyMgr::destroyInstance();
        GameWindowTest::TearDown();
    }

    /// Bag: uid 1 sword (equipment) of level 7, uid 2 orb (treasure) of level 3, three of uid 3.
    void bag()
    {
        // Read from the inside out: the count of three is written first, then the sword, the orb
        // and the stack. The count must match the number of records that follow.
        Bytes body;
        itemRecord(itemRecord(itemRecord(body.u16(3), 1, 1001, 7), 2, 4001, 3), 3, 20001, 0, 0, 3);
        deliver(ItemManager::getInstance(), 10602, body);
    }

    // Keeps a missing label, a hidden one and a visible text apart, so text left in a hidden label
    // cannot pass for shown text.
    static std::string shown(engine::CCLabelTTF* label)
    {
        if (!label) return "<none>";
        return label->isVisible() ? label->getString() : "<hidden>";
    }
};

TEST_F(ItemDetail, LevelAttackAndLifeFollowTheItem)
{
    bag();
    struct Case {
        JN_LayerItemDetail* window;
        const char* level;
        const char* attack;
        const char* life;
    };
    // A null text marks a value that is computed and compared further down. The first two windows
    // take a uid from the bag, the third a template id, which has no bag item and so shows level
    // 1. The orb hides its level although the bag gives it 3.
    const std::vector<Case> cases = {
        {JN_LayerItemDetail::create(1), "Lv.7", nullptr, "<hidden>"},
        {JN_LayerItemDetail::create(2), "<hidden>", "<hidden>", "<hidden>"},
        {JN_LayerItemDetail::createByType(1002), "Lv.1", "<hidden>", nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_NE(nullptr, c.window);
        EXPECT_EQ(c.level, shown(c.window->getItemLevel()));
        if (c.attack) {
            EXPECT_EQ(c.attack, shown(c.window->getTextAttack()));
        }
        if (c.life) {
            EXPECT_EQ(c.life, shown(c.window->getTextLife()));
        }
    }
    // The sword's attack at its level, the helm's life at level 1.
    char expected[64];
    // The expected number comes from the template itself, so the test follows the sample table:
    // attribute 1 at level 7 for the sword's attack, and below it attribute 2 at level 1 for the
    // helm's life.
    std::snprintf(expected, sizeof expected, "攻击:%.0f",
                  ItemManager::getInstance()->getItemTempleteByID(1001)->getAtrribute(1, 7, 0));
    EXPECT_EQ(expected, shown(cases[0].window->getTextAttack()));
    std::snprintf(expected, sizeof expected, "生命:%.0f",
                  ItemManager::getInstance()->getItemTempleteByID(1002)->getAtrribute(2, 1, 0));
    EXPECT_EQ(expected, shown(cases[2].window->getTextLife()));
    EXPECT_EQ(std::string("勇者头盔"), cases[2].window->getItemName()->getString());
    EXPECT_EQ(std::string("坚固的头盔"), cases[2].window->getDescribe()->getString());
    // A uid no longer in the bag leaves the layout as it is.
    JN_LayerItemDetail* gone = JN_LayerItemDetail::create(404);
    // The window is still created for an unknown uid; its name label simply stays empty.
    ASSERT_NE(nullptr, gone);
    EXPECT_EQ(std::string(""), gone->getItemName()->getString());
}

TEST_F(ItemDetail, OnlyTheFirstTwoFurtherAttributesShowInTypeOrder)
{
    ItemTemplete* orb = ItemManager::getInstance()->getItemTempleteByID(4001);
    ASSERT_NE(nullptr, orb);
    // The attributes are set on the manager's own template, which createByType then reads. They go
    // in out of order on purpose: the orb's own attribute comes first, 13 second, and 14 is the
    // third and finds no room.
    orb->setAttribute(14, 5);
    orb->setAttribute(13, 1250);
    orb->setAttribute(99, 1);  // no description row: skipped
    JN_LayerItemDetail* window = JN_LayerItemDetail::createByType(4001);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("物理伤害加成 : 500", shown(window->getPropertyEx(0)));
    // Type 13 is shown as a percentage in hundredths, so 1250 reads 12.50%.
    EXPECT_EQ("命中 : 12.50%", shown(window->getPropertyEx(1)));
}

TEST_F(ItemDetail, StarsAreCentredAndTheSuitBlockGrowsThePopup)
{
    const float backHeight = 300;  // the layout's back without a suit
    JN_LayerItemDetail* sword = JN_LayerItemDetail::createByType(1001);  // star 3, suit 1
    ASSERT_NE(nullptr, sword);
    float sum = 0;
    for (int i = 0; i < JN_LayerItemDetail::kStars; ++i) {
        EXPECT_EQ(i < 3, sword->getStar(i)->isVisible()) << i;
        // The x positions are measured from the middle of the star row, so a centred group of
        // three has to average zero.
        if (i < 3) sum += sword->getStar(i)->getPosition().x;
    }
    EXPECT_FLOAT_EQ(0.f, sum / 3);  // centred on the middle of the seven
    JN_LayerSuitDetail* block = nullptr;
    // The suit block is a sibling of the base property node, so the search runs over the children
    // of their common parent.
    for (engine::CCObject* child : *sword->getNodeBaseProperty()->getParent()->getChildren())
        if (auto* found = dynamic_cast<JN_LayerSuitDetail*>(child)) block = found;
    ASSERT_NE(nullptr, block) << "the template's suit block under the item";
    EXPECT_EQ(1, block->getSuitId());
    const float grow = block->getContentSize().height;
    EXPECT_GT(grow, 0.f);
    // The panel grows by the block's full height while the attributes move up by half of it. A
    // block 100 high would give a back of 400 and a node at y 50, in step with the top edge of a
    // panel that grows evenly about its centre.
    EXPECT_FLOAT_EQ(backHeight + grow, sword->getBackSprite()->getPreferredSize().height);
    EXPECT_FLOAT_EQ(grow / 2, sword->getNodeBaseProperty()->getPosition().y);
    // The close button moves up with the item's attributes: it stays in the
    // grown panel's top-right corner, not halfway down its side.
    engine::CCMenuItemImage* close = nullptr;
    // A depth-first walk with its own stack, started at the node that moves: a close button placed
    // anywhere else is not found and fails the assertion below.
    std::vector<engine::CCNode*> open{sword->getNodeBaseProperty()};
    while (!open.empty()) {
        engine::CCNode* node = open.back();
        open.pop_back();
        if (auto* item = dynamic_cast<engine::CCMenuItemImage*>(node)) close = item;
        if (engine::CCArray* children = node->getChildren())
            for (unsigned int i = 0; i < children->count(); ++i)
                open.push_back(static_cast<engine::CCNode*>(children->objectAtIndex(i)));
    }
    ASSERT_NE(nullptr, close) << "the close button under the node that moves";
    const engine::CCRect back = sword->getBackSprite()->boundingBox();
    const engine::CCRect button = close->boundingBox();
    // The two boxes are each in their own parent's coordinates, so the button's centre goes
    // through world space into the space of the back before they are compared.
    const engine::CCPoint corner = sword->getBackSprite()->getParent()->convertToNodeSpace(
        close->getParent()->convertToWorldSpace(engine::CCPoint((button.getMinX() + button.getMaxX()) / 2, (button.getMinY() + button.getMaxY()) / 2)));
    // Beyond the middle plus a quarter of the width means within the rightmost quarter of the
    // panel.
    EXPECT_GT(corner.x, (back.getMinX() + back.getMaxX()) / 2 + back.size.width / 4);
    EXPECT_GT(corner.y, back.getMaxY() - 80.f) << "near the panel's top";
    EXPECT_LT(corner.y, back.getMaxY());

    JN_LayerItemDetail* armour = JN_LayerItemDetail::createByType(1003);  // no suit
    ASSERT_NE(nullptr, armour);
    EXPECT_FLOAT_EQ(backHeight, armour->getBackSprite()->getPreferredSize().height);
}

// Counts the reset calls, which the list makes through this virtual method.
class CountingList : public JN_LayerItemList {
public:
    int resets = 0;
    void onResetWnd() override { ++resets; }
};

TEST_F(ItemDetail, ItemListTextsAndTheUsedItemRule)
{
    bag();
    auto* list = new CountingList();
    ASSERT_TRUE(list->init());
    list->autorelease();
    scene->addChild(list);
    list->setTitle("缺少道具");
    list->setDesc("说明");
    // A null title or description leaves the earlier text in place.
    list->setTitle(nullptr);
    list->setDesc(nullptr);
    EXPECT_EQ(std::string("缺少道具"), list->getTitleLabel()->getString());
    EXPECT_EQ(std::string("说明"), list->getDescLabel()->getString());

    struct Case {
        uint64_t used;
        std::vector<uint64_t> left;
    };
    // uid 3 is a stack of three, uid 1 a single sword, uid 404 gone.
    const std::vector<Case> cases = {{3, {1, 3, 1, 404}}, {1, {3, 404}}, {404, {1, 3, 1}}};
    for (const Case& c : cases) {
        list->setItems({1, 3, 1, 404});
        list->onItemUsed(c.used);
        EXPECT_EQ(c.left, list->getItems()) << c.used;
    }
    // One reset for each use, even when the list did not change; a reset from setItems as well
    // would bring the total to six.
    EXPECT_EQ(3, list->resets);
}

}  // namespace
