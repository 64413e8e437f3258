// The equipment rank-up window and the refine food list over the sample
// layouts: the preview of rank, name, level and price, the proposed food and
// the list's order, the empty and top states, the commit's refusals and
// warnings, the request, the reply, and a food chosen in the list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EquipGrowthFixture.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "features/growth/QD_NodeItemUnit.h"
#include "model/base/PopupTags.h"
#include "features/growth/QD_LayerItemEnhance.h"
#include "features/growth/QD_LayerListItemEnhance.h"
#include "model/player/ItemData.h"
#include "model/player/ItemTemplete.h"

namespace {

using equipgrowthtest::Bytes;

// Checks the equipment rank-up window against a small price table, mostly through its label texts.
// Tests fill the bag, open the window and let a frame pass; after a later change to bag, coins or
// level they mark the window dirty and pass another frame, since the labels are redrawn then and
// not at the change. Bag entries give uid, template, level and rank; worn entries put the wearer
// after the template.
class ItemRankUp : public equipgrowthtest::GrowthTest {
protected:
    /// Cumulative coins of star 3: rank 2 600, rank 3 1000, rank 4 1200,
    /// rank 6 1500; star 4 falls from rank 0 to rank 1.
    void SetUp() override
    {
        GrowthTest::SetUp();
        // The index is the rank. The values are cumulative, so a price is a difference between
        // rows, and the jump to 250000 at rank 10 gives a price long enough to be shortened.
        const int coins[] = {100, 200, 600, 1000, 1200, 1400, 1500, 2000, 2500, 3000, 250000};
        std::string rows;
        for (int q = 0; q <= 10; ++q)
            rows += "<rank star=\"3\" quality=\"" + std::to_string(q) + "\" coin=\"" + std::to_string(coins[q]) + "\"/>";
        rows += "<rank star=\"4\" quality=\"0\" coin=\"500\"/><rank star=\"4\" quality=\"1\" coin=\"300\"/>\n";
        table("item/item_rank.xml", "item_rank", rows);
        own({{0x101, 10, 0, 1}, {0x102, 11, 0, 1}});
    }
    QD_LayerItemEnhance* open(uint64_t uid)
    {
        QD_LayerItemEnhance* window = QD_LayerItemEnhance::create(uid);
        EXPECT_NE(nullptr, window);
        // The expectation above does not stop the helper, so a null window is kept out of the
        // scene here.
        if (window) scene->addChild(window);
        frame();
        return window;
    }
    static std::string label(QD_LayerItemEnhance* w, const char* member) { return text(w->getLabel(member)); }
};

TEST_F(ItemRankUp, FoodRankRaisesTheRankByItsRankPlusOneUpToTheTop)
{
    struct Case {
        uint8_t foodRank;
        const char* name;
        const char* rank;
    };
    // Starting from rank 3: 3 + 2 + 1 gives 6, 3 + 8 + 1 gives 12 and is held at 10, and 3 + 0 + 1
    // gives 4.
    const Case cases[] = {{2, "Sword +6", "品阶:6"}, {8, "[完美]Sword", "品阶:10"}, {0, "Sword +4", "品阶:4"}};
    for (const Case& c : cases) {
        bag({{0x601, 1001, 40, 3}, {0x602, 1001, 1, c.foodRank}});
        QD_LayerItemEnhance* window = open(0x601);
        window->resetCostItemUID(0x602);
        frame();
        EXPECT_EQ(c.name, label(window, "m_pItemName2")) << int(c.foodRank);
        EXPECT_EQ(c.rank, label(window, "m_pTextRank2")) << int(c.foodRank);
        EXPECT_EQ("品阶:3", label(window, "m_pTextRank1"));
        EXPECT_EQ("Sword +3", label(window, "m_pItemName1"));
        window->removeFromParentAndCleanup(true);
    }
}

TEST_F(ItemRankUp, PreviewKeepsTheHigherLevelCappedAtTheTrainer)
{
    role()->setLevel(50);
    bag({{0x601, 1001, 40, 3}, {0x602, 1001, 55, 0}});
    QD_LayerItemEnhance* window = open(0x601);
    ItemTemplete* sword = items()->getItemTempleteByID(1001);
    // The food's 55 beats the item's 40 but is cut to the trainer's 50, and the rank becomes 3 + 0
    // + 1 = 4.
    EXPECT_EQ(items()->attrConvertToDes(1, sword->getAtrribute(1, 50, 4)), label(window, "m_pTextDetailB1"));
    EXPECT_EQ(items()->attrConvertToDes(1, sword->getAtrribute(1, items()->getItemDataByUID(0x601))),
              label(window, "m_pTextDetailA1"));
    EXPECT_TRUE(visible(window->getNode("m_pTextDetail1")));
    EXPECT_FALSE(visible(window->getLabel("m_pTextDetailA2"))) << "the sword has one attribute";
}

TEST_F(ItemRankUp, PriceIsTheNewRanksCoinLessWhatBothHoldNeverNegative)
{
    // The arguments are the item's rank, the star, the new rank, whether there is a food, and the
    // food's rank and star. The difference here is -100, which becomes 0.
    EXPECT_EQ(0, QD_LayerItemEnhance::price(3, 3, 6, true, 2, 3)) << "1500 - 1000 - 600";
    EXPECT_EQ(100, QD_LayerItemEnhance::price(3, 3, 4, true, 0, 3)) << "1200 - 1000 - 100";
    EXPECT_EQ(200, QD_LayerItemEnhance::price(3, 3, 4, false, 0, 0));
    // 300 - 500 is -200, so the floor applies without a food as well.
    EXPECT_EQ(0, QD_LayerItemEnhance::price(0, 4, 1, false, 0, 0)) << "falling coins: floored";
    // Star 5 has no rows. The item's own 1000 is then not taken off either, and the full 1500 for
    // rank 6 remains.
    EXPECT_EQ(1500, QD_LayerItemEnhance::price(3, 3, 6, true, 2, 5)) << "no row of the food: the next row alone";

    bag({{0x601, 1001, 1, 3}, {0x602, 1001, 1, 2}});
    QD_LayerItemEnhance* window = open(0x601);
    EXPECT_EQ("金币：0", label(window, "m_pTextCostCoin"));
    // Ranks 9 and 0 lead to 10, which costs 246900. The label cuts this to whole units of 10000,
    // so it reads 24 and is not rounded up to 25.
    bag({{0x601, 1001, 1, 9}, {0x602, 1001, 1, 0}});
    window->dirty();
    frame();
    EXPECT_EQ("金币：24万", label(window, "m_pTextCostCoin")) << "250000 - 3000 - 100";
    role()->setCoin(1000);
    window->dirty();
    frame();
    EXPECT_TRUE(isRed(window->getLabel("m_pTextCostCoin")));
}

TEST_F(ItemRankUp, TheFoodIsAnUnwornItemOfTheSameTypeAndStarLowestRankThenLevel)
{
    // Rank decides before level: 0x613 and 0x612 share rank 0 and are ordered by levels 3 and 5,
    // while 0x611 comes last with rank 2.
    bag({{0x601, 1001, 9, 1}, {0x611, 1001, 5, 2}, {0x612, 1001, 5, 0}, {0x613, 1001, 3, 0}, {0x614, 1005, 1, 0},
         {0x615, 1002, 1, 0}});
    // With level 1 and rank 0 this item would lead the list if worn items were allowed.
    worn({{0x616, 1001, 0x101, 1, 1, 0}});
    std::vector<ItemData*> foods;
    QD_LayerListItemEnhance::foods(items()->getItemDataByUID(0x601), foods);
    std::vector<uint64_t> uids;
    for (ItemData* food : foods) uids.push_back(food->getItemUID());
    EXPECT_EQ((std::vector<uint64_t>{0x613, 0x612, 0x611}), uids)
        << "never itself, the worn one, the other star or the other type";
    QD_LayerItemEnhance* window = open(0x601);
    EXPECT_EQ(0x613u, window->getCostItem()->getItemUID());
    frame();
    EXPECT_EQ(0x613u, window->getFoodUID()) << "the proposal is adopted by the refresh";

    bag({{0x601, 1001, 9, 1}, {0x621, 1001, 5, 0}, {0x622, 1001, 1, 0}});
    // Asked without a refresh: the adopted 0x613 has left the bag, so a new proposal is made, and
    // at equal rank level 1 goes before level 5.
    EXPECT_EQ(0x622u, window->getCostItem()->getItemUID());
}

TEST_F(ItemRankUp, WithoutFoodTheOwnTemplateShowsInRedAndTheTopRankHidesThePrice)
{
    bag({{0x601, 1001, 9, 3}});
    QD_LayerItemEnhance* window = open(0x601);
    EXPECT_TRUE(visible(window->getNode("nodeCover")));
    EXPECT_EQ("Sword", label(window, "m_pTextCostName"));
    EXPECT_TRUE(isRed(window->getLabel("m_pTextCostName")));
    // 1200 - 1000, with no food to take off. The colons differ between the states: without a food
    // the price has the narrow colon and the ranks the wide one, with a food it is the other way
    // round. The texts are compared whole, so both forms matter.
    EXPECT_EQ("金币:200", label(window, "m_pTextCostCoin"));
    EXPECT_EQ("品阶：3", label(window, "m_pTextRank1"));
    EXPECT_EQ("品阶：4", label(window, "m_pTextRank2"));
    window->onChangeCostClicked(nullptr, 0);
    EXPECT_EQ("没有升级材料。", toastText());
    clearPopups();
    window->onCommitClicked(nullptr, 0);
    EXPECT_EQ("精炼需要吞噬一张相同部位，相同类型的装备卡。", toastText());

    // A fitting food is in the bag, so the hidden price and button come from the top rank and not
    // from a lack of material.
    bag({{0x601, 1001, 9, 10}, {0x602, 1001, 1, 0}});
    window->dirty();
    frame();
    EXPECT_EQ("[完美]Sword", label(window, "m_pItemName2"));
    EXPECT_FALSE(visible(window->getCommitButton()));
    EXPECT_FALSE(visible(window->getNode("m_pNodeCost1")));
    EXPECT_FALSE(visible(window->getNode("m_pNodeCost2")));
    EXPECT_TRUE(visible(window->getNode("m_pTTFMaxRank")));
    EXPECT_EQ("品阶:10", label(window, "m_pTextRank2"));
    clearPopups();
    // The handler is called although its button is hidden, which shows that it checks the rank
    // itself.
    window->onCommitClicked(nullptr, 0);
    EXPECT_EQ("已经达到最大品阶.", toastText());
}

TEST_F(ItemRankUp, ArmourAndAGoneItemShowNothing)
{
    bag({{0x631, 1003, 1, 0}, {0x601, 1001, 1, 0}});
    EXPECT_EQ("", label(open(0x631), "m_pItemName1")) << "type 3 gets nothing";
    QD_LayerItemEnhance* window = open(0x601);
    // Fixes the starting state, so that the disabled button further down is a real change.
    EXPECT_TRUE(window->getChangeButton()->isEnabled());
    items()->removeItemByUID(0x601);
    window->dirty();
    frame();
    frame();
    EXPECT_EQ(0u, window->getItemUID());
    EXPECT_FALSE(window->getCommitButton()->isEnabled());
    EXPECT_FALSE(window->getChangeButton()->isEnabled());
    EXPECT_FALSE(visible(window->getLabel("m_pItemName1")));
}

TEST_F(ItemRankUp, CommitWarnsInOrderThenSendsBothItemsAndWearers)
{
    connect();
    struct Case {
        uint8_t level, rank;
        uint64_t wearer;
        const char* text;
    };
    const std::string wearerName = QD_GerManager::getInstance()->getGerRealName(0x102LL);
    // The first case meets all three conditions and the second two of them, so each text shows
    // which warning goes first: level, then rank, then wearer. A null text selects the wearer's
    // message, which is put together below with the name.
    const Case cases[] = {
        {2, 1, 0x102, "训练师,消耗的材料等级大于1级,您是否需要继续?"},
        {1, 1, 0x102, "训练师,消耗的材料品阶大于0级,您是否需要继续?"},
        {1, 0, 0x102, nullptr},
    };
    for (const Case& c : cases) {
        bag({});
        worn({{0x601, 1001, 0x101, 1, 9, 3}, {0x602, 1001, c.wearer, 1, c.level, c.rank}});
        QD_LayerItemEnhance* window = open(0x601);
        // Worn items are never proposed, so this food has to be set by hand.
        window->resetCostItemUID(0x602);
        frame();
        window->onCommitClicked(nullptr, 0);
        const std::string expected =
            c.text ? c.text : "训练师,消耗的材料已经被" + wearerName + "装备,您是否需要继续?";
        EXPECT_EQ("消耗提示", boxTexts().first);
        EXPECT_EQ(expected, boxTexts().second);
        clearPopups();
        window->removeFromParentAndCleanup(true);
    }
    EXPECT_EQ(0u, requestCount(10625)) << "nothing before the player continues";

    // The step from 3 to 4 with a rank 0 food costs 1200 - 1000 - 100 = 100, so 50 coins are too
    // few. The food is unworn, of level 1 and rank 0, and triggers no warning before the coin
    // check.
    role()->setCoin(50);
    bag({{0x602, 1001, 1, 0}});
    worn({{0x601, 1001, 0x101, 1, 9, 3}});
    QD_LayerItemEnhance* poor = open(0x601);
    poor->onCommitClicked(nullptr, 0);
    EXPECT_EQ("精炼需要消耗的金币不足。", toastText());
    role()->setCoin(100000);
    clearPopups();
    poor->dirty();
    frame();
    poor->onCommitClicked(nullptr, 0);
    EXPECT_NE(nullptr, scene->getChildByTag(popup::kBoxTag)) << "the 5 s waiting indicator";
    auto sent = requests(10625);
    ASSERT_EQ(1u, sent.size());
    // The item, the food, then the wearer of each; 0 stands for the unworn food.
    EXPECT_EQ(Bytes().u64(0x601).u64(0x602).u64(0x101).u64(0).data, sent[0].body);
}

TEST_F(ItemRankUp, ASuccessfulReplyPlaysTheTimelineAndSoundAndProposesAgain)
{
    bag({{0x601, 1001, 9, 3}, {0x602, 1001, 1, 0}, {0x603, 1001, 2, 0}});
    QD_LayerItemEnhance* window = open(0x601);
    EXPECT_NE(audio.effects.end(), std::find(audio.effects.begin(), audio.effects.end(), "sounds/voice_rankup.wav"))
        << "role voice 17 on entering";
    // Drops the entering voice, so the exact comparison below sees only what the reply plays.
    audio.effects.clear();
    EXPECT_EQ(0x602u, window->getFoodUID());
    Bytes reply;
    // Result 1, both uids, then the new level 9 and rank 4.
    reply.u8(1).u64(0x601).u64(0x602).u8(9).u8(4);
    // The item store takes the reply before the window does, so the refresh in the next frame
    // finds the item at rank 4 and 0x602 used up, and proposes 0x603.
    equipgrowthtest::deliver(ItemManager::getInstance(), 10626, reply);
    equipgrowthtest::deliver(window, 10626, reply);
    EXPECT_EQ((std::vector<std::string>{"sounds/rank_up.wav"}), audio.effects);
    frame();
    EXPECT_EQ(0x603u, window->getFoodUID()) << "a new proposal";
    EXPECT_EQ("Sword +4", label(window, "m_pItemName1"));
    Bytes refused;
    refused.u8(6);
    equipgrowthtest::deliver(window, 10626, refused);
    EXPECT_EQ(0x603u, window->getFoodUID()) << "a refusal keeps the state";
}

TEST_F(ItemRankUp, AFoodChosenInTheListComesBackAndTheListCloses)
{
    bag({{0x601, 1001, 9, 3}, {0x602, 1001, 1, 0}, {0x603, 1001, 2, 0}});
    QD_LayerItemEnhance* window = open(0x601);
    // The list covers the window and later closes itself, so the test holds a reference to each
    // until the final checks.
    window->retain();
    window->onChangeCostClicked(nullptr, 0);
    frame();
    QD_LayerListItemEnhance* list = nullptr;
    for (engine::CCObject* child : *scene->getChildren())
        if (auto* found = dynamic_cast<QD_LayerListItemEnhance*>(child)) list = found;
    ASSERT_NE(nullptr, list);
    list->retain();
    ASSERT_EQ(2u, list->getCandidates().size());
    // Both foods have rank 0, so level orders them and index 1 is 0x603, not the one the window
    // would propose itself.
    auto* cell = dynamic_cast<QD_NodeItemUnit*>(list->getTable()->cellAtIndex(1)->getChildByTag(1));
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(0x603u, cell->getItemUID());
    EXPECT_TRUE(visible(cell->getGroup("choose")));
    cell->onChooseClicked(nullptr);
    // The choice reaches the window within the click; only the change back from the list needs the
    // two frames that follow.
    EXPECT_EQ(0x603u, window->getFoodUID());
    frame();
    frame();
    EXPECT_EQ(scene, window->getParent()) << "the rank-up window is back";
    EXPECT_EQ(nullptr, list->getParent());
    list->release();
    window->release();
}

}  // namespace
