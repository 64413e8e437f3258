// The rank-up window and the special rank-up screen over the sample layouts
// and the growth tables: previews, the automatic food, costs, refusals, the
// request, the answer's animation and sound, and the god and saint steps.

#include "features/growth/QD_LayerGerEnhance.h"

#include <gtest/gtest.h>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "GrowthFixture.h"
#include "features/growth/JN_LayerGerRestore.h"
#include "features/growth/QD_LayerGerEnhanceSpecial.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/growth/QD_NodeGerList.h"
#include "sprite_nodes/CCSprite.h"

namespace {

using growthtest::Bytes;
using growthtest::GrowthTest;

// Reaches labels and nodes through the names the layout gives them, so one helper serves both
// sides of the preview.
class RankUp : public GrowthTest {
protected:
    std::string text(QD_LayerGerEnhance* window, const char* member)
    {
        engine::CCLabelTTF* label = window->getLabel(member);
        return label ? label->getString() : "<none>";
    }
    // Reads the node's own flag without looking at its parents, and a name that is not found
    // counts as hidden.
    bool shown(QD_LayerGerEnhance* window, const char* member)
    {
        engine::CCNode* node = window->getNode(member);
        return node && node->isVisible();
    }
    static bool isRed(engine::CCLabelTTF* label)
    {
        const engine::ccColor3B c = label->getColor();
        return c.r == 255 && c.g == 0 && c.b == 0;
    }
    QD_LayerGerEnhance* open(unsigned long long uid) { return openOver(QD_LayerGerEnhance::create(1, uid)); }
};

TEST_F(RankUp, PreviewOfAFoodShowsTheNewRankStatsAndCost)
{
    role()->setCoin(1500);
    // Trainee 1 (kind 30, star 4, rank 2); 2 is of its kind at rank 1.
    own({{1, 30, 2, 10, 4950}, {2, 30, 1, 1, 100}});
    QD_LayerGerEnhance* window = open(1);
    ASSERT_NE(nullptr, window);
    // The food is chosen on opening, without a click: general 2 is the one other general owned.
    EXPECT_EQ(2u, window->getFoodRef());
    QD_GerManager* gers = QD_GerManager::getInstance();
    EXPECT_EQ(gers->getGerRealName(30, 2), text(window, "m_pGerName1"));
    EXPECT_EQ(gers->getGerRealName(30, 4), text(window, "m_pGerName2")) << "rank 2 + food rank 1 + 1";
    EXPECT_EQ("等级:10", text(window, "m_pTextLevel1"));
    // The trainee takes over the food's experience: 4950 + 100 = 5050, from which the new level is
    // worked out.
    EXPECT_EQ("等级:" + std::to_string(gers->calLevelByExp(5050)), text(window, "m_pTextLevel2"));
    EXPECT_EQ("攻击:" + std::to_string(QD_GerManager::calGerAttack(100, 10, 2)), text(window, "m_pTextAttack1"));
    // The preview raises the rank to 4 but keeps level 10, so the figure shows the gain from the
    // rank alone.
    EXPECT_EQ("攻击:" + std::to_string(QD_GerManager::calGerAttack(100, 10, 4)), text(window, "m_pTextAttack2"));
    EXPECT_EQ("金币：1600", text(window, "m_pTextCostCoin"));
    EXPECT_TRUE(isRed(window->getLabel("m_pTextCostCoin"))) << "1500 coin is short of 1600";
    EXPECT_FALSE(isRed(window->getLabel("m_pTextCostName")));
    EXPECT_FALSE(shown(window, "nodeCover"));
    EXPECT_EQ(1, window->getNode("m_pCostIcon")->getChildrenCount());
    for (int k = 0; k < QD_LayerGerEnhance::kStars; ++k) EXPECT_EQ(k < 4, window->getStar(k)->isVisible()) << k;

    // The food is in order here, so the missing 100 coin is what stops the commit.
    window->onCommitClicked(nullptr, 0);
    EXPECT_EQ("进化需要消耗的金币不足。", toastText());
}

TEST_F(RankUp, ANewRankNeverLeavesTheBand)
{
    struct Case {
        uint16_t rank, foodRank, shown;
    };
    // The sum is trainee + food + 1, capped at the band's last rank: 7 + 5 + 1 = 13 is cut to 9,
    // 15 + 6 + 1 = 22 is cut to 19, and 3 + 0 + 1 = 4 stays.
    const Case cases[] = {{7, 5, 9}, {15, 6, 19}, {3, 0, 4}};
    for (const Case& c : cases) {
        own({{1, 30, c.rank, 10}, {2, 30, c.foodRank, 1}});
        QD_LayerGerEnhance* window = open(1);
        EXPECT_EQ(QD_GerManager::getInstance()->getGerRealName(30, c.shown), text(window, "m_pGerName2"))
            << c.rank << " + " << c.foodRank;
        // Clears the stage for the next case; each pass opens a window of its own.
        host->removeFromParentAndCleanup(true);
    }
}

TEST_F(RankUp, TheLastRankOfABandOffersItsStepInstead)
{
    struct Case {
        uint16_t rank;
        bool god, saint, top;
    };
    // Ranks 9 and 19 end their bands, 20 is the top, and 4 is the control case in which the
    // ordinary food, coin and button must all be there.
    const Case cases[] = {{9, true, false, false}, {19, false, true, false}, {20, false, false, true},
                          {4, false, false, false}};
    for (const Case& c : cases) {
        // A fitting rank-0 food is owned in every case, so an empty food slot comes from the
        // trainee's rank and not from a lack of generals.
        own({{1, 30, c.rank, 10}, {2, 30, 0, 1}});
        QD_LayerGerEnhance* window = open(1);
        const bool special = c.god || c.saint || c.top;
        EXPECT_EQ(c.god, shown(window, "m_pNodeGod")) << c.rank;
        EXPECT_EQ(c.saint, shown(window, "m_pNodeSaint")) << c.rank;
        EXPECT_EQ(c.top, shown(window, "m_pNodeRankMaxTip")) << c.rank;
        EXPECT_TRUE(shown(window, "m_pNodeRank")) << c.rank;
        EXPECT_EQ(!special, shown(window, "node_costger")) << c.rank;
        EXPECT_EQ(!special, shown(window, "node_coin")) << c.rank;
        EXPECT_EQ(!special, window->getCommitButton()->isVisible()) << c.rank;
        EXPECT_EQ(special ? 0u : 2u, window->getFoodRef()) << "no food at the band's end";
        host->removeFromParentAndCleanup(true);
    }
}

TEST_F(RankUp, WithoutASuitableGeneralItsOwnKindIsWantedInRed)
{
    role()->setCoin(99999);
    // 2 is a card, 3 another star, 4 in the line-up, 5 in the Home Land.
    own({{1, 30, 3, 10}, {2, 3, 0, 1}, {3, 12, 0, 1}, {4, 30, 0, 1}, {5, 41, 0, 1}});
    // General 4 is of the trainee's kind and would do as food if it were not in the line-up.
    lineUp({4});
    ger(5)->setIsHomelandGer(true);
    QD_LayerGerEnhance* window = open(1);
    EXPECT_EQ(QD_LayerGerEnhance::kNoFood, window->getFoodRef());
    EXPECT_TRUE(shown(window, "nodeCover"));
    EXPECT_TRUE(isRed(window->getLabel("m_pTextCostName")));
    // With nothing to eat, the window names what is wanted: the trainee's own kind at rank 0,
    // hence without a suffix.
    EXPECT_EQ(QD_GerManager::getInstance()->getGerRealName(30, 0), text(window, "m_pTextCostName"));
    EXPECT_EQ("等级：10", text(window, "m_pTextLevel1")) << "the full-width colon of the no-food texts";
    // The preview is worked out as if a rank-0 food were there: 3 + 0 + 1 = 4.
    EXPECT_EQ("攻击：" + std::to_string(QD_GerManager::calGerAttack(100, 10, 4)), text(window, "m_pTextAttack2"));
    EXPECT_EQ("金币：1800", text(window, "m_pTextCostCoin")) << "3000 - 1200";
    window->onChangeCostClicked(nullptr, 0);
    EXPECT_EQ("没有升级材料", toastText());
    // The next toast must be the commit's own and not the one just read.
    clearPopups();
    // Coin is plentiful, 99999 against 1800, so the refusal can come from the missing food alone.
    window->onCommitClicked(nullptr, 0);
    EXPECT_EQ("进化需要吞噬一张相同星级的精灵卡。", toastText());
}

TEST_F(RankUp, ACostBelowTheFoodsShowsZero)
{
    // Rank 2 eating rank 0 leads to rank 3.
    own({{1, 30, 2, 10}, {2, 30, 0, 1}});
    QD_LayerGerEnhance* window = open(1);
    EXPECT_EQ("金币：100", text(window, "m_pTextCostCoin")) << "1200 - (1000 + 100)";
    // 4 + 1 + 1 leads to rank 6. The generals change under an open window, so it has to be marked
    // dirty before it reads them again.
    own({{1, 30, 4, 10}, {2, 30, 1, 1}});
    window->dirty();
    frame();
    frame();
    EXPECT_EQ("金币：0", text(window, "m_pTextCostCoin")) << "no row for rank 6: C alone, 0 without it";
}

TEST_F(RankUp, CommitAsksForValuableFoodThenSendsAndAnimatesOnSuccess)
{
    connect();
    role()->setCoin(99999);
    // Both candidates have rank 1, so the level decides: 1 beats 5 and general 2 is taken.
    own({{1, 30, 2, 10}, {2, 30, 1, 1}, {3, 30, 1, 5}});
    QD_LayerGerEnhance* window = open(1);
    // Drops the voice played on opening, so that the later checks hear nothing but the answer's
    // sound.
    audio.played.clear();
    EXPECT_EQ(2u, window->getFoodRef()) << "lowest level of the lowest rank";
    window->onCommitClicked(nullptr, 0);
    EXPECT_EQ("消耗提示", boxTexts().first);
    // The food's rank of 1 is what raises the question; the request waits for the player's reply.
    EXPECT_EQ("训练师,消耗的材料品阶大于0级,您是否需要继续?", boxTexts().second);
    clearPopups();
    EXPECT_EQ(0u, server.received().size()) << "nothing sent before the answer";

    // The same uids come back as rank-0 generals, so the next commit has nothing to ask about.
    own({{1, 30, 2, 10}, {2, 30, 0, 1}, {3, 30, 0, 2}});
    window->resetCostGerID(2);
    frame();
    window->onCommitClicked(nullptr, 0);
    EXPECT_TRUE(waiting()) << "a rank-0 food of level 1 is sent at once";
    const auto got = receivedFrames(1);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(10424, got[0].id);
    // The trainee's uid comes first, then the food's.
    EXPECT_EQ(Bytes().u64(1).u64(2).data, got[0].body);

    // Result 5 is a refusal, while 1 below is the success.
    ASSERT_TRUE(server.push(10425, Bytes().u8(5).u64(1).u64(2).data));
    ASSERT_TRUE(pumpUntil([&] { return !waiting(); }));
    EXPECT_EQ(2u, window->getFoodRef()) << "a refusal leaves the window as it was";
    EXPECT_TRUE(audio.played.empty());
    clearPopups();

    // No second commit is made: the window acts on the answer itself, so pushing one is enough to
    // start the sound and the refresh.
    ASSERT_TRUE(server.push(10425, Bytes().u8(1).u64(1).u64(2).data));
    ASSERT_TRUE(pumpUntil([&] { return !audio.played.empty(); }));
    EXPECT_EQ(std::vector<std::string>{"sounds/growth_rankup.wav"}, audio.played);
    frame();
    // The test pushes no removal of general 2, so the move on to 3 rests on the answer alone.
    EXPECT_EQ(3u, window->getFoodRef()) << "the next refresh picks a new food";
}

TEST_F(RankUp, RefusalsComeInOrder)
{
    role()->setCoin(0);
    // Two reasons to refuse hold at once, top rank and no coin; the toast below shows that the
    // rank is checked first.
    own({{1, 30, 20, 10}, {2, 30, 0, 1}});
    QD_LayerGerEnhance* window = open(1);
    window->onCommitClicked(nullptr, 0);
    EXPECT_EQ("已经达到最大品阶.", toastText());
}

TEST_F(RankUp, ChoosingATraineeOrFoodRefreshesOnTheNextFrame)
{
    own({{1, 30, 2, 10}, {2, 30, 0, 1}, {3, 20, 0, 1}, {4, 30, 1, 1}});
    QD_LayerGerEnhance* window = open(1);
    // The trainee cannot eat itself, so the call is ignored and the automatic choice of 2 stands.
    window->resetCostGerID(1);
    EXPECT_EQ(2u, window->getFoodRef()) << "the trainee is no food";
    // General 4 has a higher rank than 2 and would not be picked by itself; a choice by hand
    // overrides that.
    window->resetCostGerID(4);
    frame();
    EXPECT_EQ(4u, window->getFoodRef());
    // General 3 is of a 5-star kind, so the row of stars must grow from four to five along with
    // the change of trainee.
    window->resetGerID(3);
    frame();
    EXPECT_EQ(3u, window->getGerUID());
    for (int k = 0; k < QD_LayerGerEnhance::kStars; ++k) EXPECT_EQ(k < 5, window->getStar(k)->isVisible()) << k;

    // The current trainee, 3, is gone from the list; the window must let go of it and not move on
    // to general 2.
    own({{2, 30, 0, 1}});
    window->dirty();
    frame();
    frame();
    EXPECT_EQ(0u, window->getGerUID()) << "a vanished trainee empties the window";
    EXPECT_FALSE(window->getCommitButton()->isEnabled());
    EXPECT_FALSE(window->getLabel("m_pGerName1")->isVisible());
}

TEST_F(RankUp, EnteringPlaysItsVoiceAndOpensTheListsAndOtherWindows)
{
    // Rank 9 makes the god step available, which the last part of the test clicks.
    own({{1, 20, 9, 10}, {2, 20, 0, 1}});
    QD_LayerGerEnhance* window = open(1);
    EXPECT_EQ(std::vector<std::string>{"sounds/voice_rankup.wav"}, audio.played);
    // The god click takes the window off its parent, and its members are still read after that.
    window->retain();
    // The rank-up screen's own buttons hide under the restore window and
    // come back when it closes.
    auto shown = [](engine::CCNode* node) {
        // Walks up to the root, so a hidden ancestor counts as well; the fixture's helper of the
        // same name reads one node's flag and would miss the hidden holder.
        for (; node; node = node->getParent())
            if (!node->isVisible()) return false;
        return true;
    };
    // The buttons' own visibility follows the trainee; their holder's, the cover.
    engine::CCNode* buttons = window->getCommitButton()->getParent();
    ASSERT_TRUE(shown(buttons));
    window->onGerRestoreClicked(nullptr, 0);
    auto* restore = dynamic_cast<JN_LayerGerRestore*>(window->getSubLayer());
    ASSERT_NE(nullptr, restore);
    EXPECT_FALSE(shown(buttons));
    // Closing the restore window must bring the buttons back without any refresh of the rank-up
    // window.
    restore->popLayer(false);
    EXPECT_TRUE(shown(buttons));
    // Opened once more so that the change to the special screen is tried with a sub window still
    // in place.
    window->onGerRestoreClicked(nullptr, 0);
    window->onGodClicked(nullptr, 0);
    EXPECT_EQ(nullptr, window->getParent()) << "replaced by the special screen";
    QD_LayerGerEnhanceSpecial* special = nullptr;
    for (unsigned int i = 0; i < scene->getChildrenCount(); ++i)
        if (auto* found = dynamic_cast<QD_LayerGerEnhanceSpecial*>(
                static_cast<engine::CCNode*>(scene->getChildren()->objectAtIndex(i))))
            special = found;
    ASSERT_NE(nullptr, special);
    // The new screen has to take over the trainee, not just appear.
    EXPECT_EQ(1u, special->getGerUID());
    // Gives back the reference taken above, now that the last check is done.
    window->release();
}

}  // namespace
