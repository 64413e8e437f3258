/*
 * Checks the window that closes a campaign fight: its win or lose look, level-up panels, stars,
 * drops, tips and the ways out of it. Most tests build a reward record, let ended() play a fight
 * up to its result, and then read the window found among the battle layer's children. After a
 * level-up the order is starOver(), the role panel, the general panel, then the body, each step
 * driven by a confirm call. The role's present values come from shared singletons and the earlier
 * ones from the reward, so a level-up is the difference between the two. The last tests reach the
 * same window through the fight player and recorded replies.
 */
#include "features/battle/QD_LayerResultPve.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "BattleStage.h"
#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBSequence.h"
#include "FightRunner.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/login/QD_SceneRegist.h"
#include "model/login/QD_ServerList.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/player/GerData.h"
#include "model/player/ItemManager.h"
#include "ui/widgets/QD_NodeGer.h"
#include "ui/widgets/QD_NodeItem.h"
#include "model/player/QD_TitleManager.h"
#include "model/player/QD_TeamData.h"
#include "support/GameTestSeams.h"

namespace {

using battletest::BattleStage;

// An unbound label gives a text of its own, so a missing binding fails the comparison instead of
// crashing the test.
std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<unbound>"; }
// Null counts as hidden, so a false result does not prove that the node exists. Only the node's
// own flag is read; a visible node under a hidden parent still returns true.
bool visible(engine::CCNode* node) { return node && node->isVisible(); }

// Puts a record in front of next, so nested calls read in list order and a loop that passes the
// current head builds the list backwards. The memory comes from calloc and must be given back with
// free, not delete.
p_ger_exp* gerExp(uint8_t pos, uint32_t exp, uint8_t levelUp, p_ger_exp* next = nullptr)
{
    auto* e = static_cast<p_ger_exp*>(std::calloc(1, sizeof(p_ger_exp)));
    *e = {pos, exp, levelUp, next};
    return e;
}
// A count of 0xFFFF makes the record a general, with type, level and rank describing it; the other
// counts used here are amounts of an item. Linking works as in gerExp().
p_drop* drop(uint16_t type, uint16_t level, uint16_t rank, uint16_t count, p_drop* next = nullptr)
{
    auto* d = static_cast<p_drop*>(std::calloc(1, sizeof(p_drop)));
    *d = {type, level, rank, count, next};
    return d;
}

class PveResult : public BattleStage {
protected:
    // These are the values after the fight. With level 12 here, reward(9, ...) means a level-up
    // and reward(12, ...) none.
    void SetUp() override
    {
        BattleStage::SetUp();
        installGameTestSeams();
        QD_RoleData* role = QD_RoleData::getInstance();
        role->setName("Ivo");
        role->setLevel(12);
        role->setEnergy(40);
        role->setDiscoveryTimes(7);
        role->setTitle(0);
    }
    // The singletons go before the base fixture is taken down, so a title, guest flag or line-up
    // set by one test does not reach the next.
    void TearDown() override
    {
        QD_Message::purgeSharedQD_Message();
        QD_TutorialManager::destroyInstance();
        QD_TeamData::destroyInstance();
        QD_TitleManager::destroyInstance();
        ItemManager::destroyInstance();
        JN_FunctionConfigure::destroyInstance();
        QD_ServerList::destroyInstance();
        BattleStage::TearDown();
    }

    /// A general of type 10 with `exp` total experience at `level`, standing at line-up index `pos`.
    void placeGeneral(int pos, uint64_t uid, uint64_t exp, uint16_t level)
    {
        auto* ger = new GerData();
        ger->setGerID(uid);
        ger->setGerTypeID(10);
        ger->setGerExp(exp);
        ger->setGerLevel(level);
        QD_GerManager::getInstance()->getGerDataArray()->addObject(ger);
        TeamDataStruct* position = QD_TeamData::getInstance()->getTeamData(pos);
        // The new general holds three references here: from new, from the manager's array and from
        // the line-up. Releasing the first at the end leaves one for each owner. The general that
        // stood at this position loses the line-up's reference but stays in the array.
        ger->retain();
        if (position->ger) position->ger->release();
        position->ger = ger;
        ger->release();
    }

    /// A kind-1 fight with `result`, played to its result layer.
    QD_LayerResultPve* ended(uint8_t result, p_reward* reward)
    {
        sc_fight* fight = workedFight(1);
        fight->result = result;
        // Several tests call this in a loop, so what earlier fights left in the trace is dropped
        // before the new one starts.
        trace.clear();
        layer = push(QD_SceneGame::scene(fight, reward, 0, nullptr, false));
        if (!layer) return nullptr;
        layer->onMainMenuClick(nullptr);
        // Below level 15 and VIP 2 the skip is refused: the fight plays to its end, in
        // quarter-second frames (the result is about the fight's time, not
        // about what it draws).
        runUntil("result", 3000, 0.25);
        return windowOf(layer);
    }
    static QD_LayerResultPve* windowOf(engine::CCNode* parent)
    {
        engine::CCArray* children = parent ? parent->getChildren() : nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* w = dynamic_cast<QD_LayerResultPve*>(children->objectAtIndex(i))) return w;
        return nullptr;
    }
    // The coins, experience and earlier values are fixed so that the labels can be compared with
    // plain numbers; tests change single fields afterwards. levelBefore against the role's level
    // decides whether the role panel appears.
    static p_reward* reward(int16_t levelBefore, uint8_t score)
    {
        p_reward* r = allocRewardRecord();
        r->coin = 250;
        r->roleExp = 90;
        r->score = score;
        r->levelBefore = levelBefore;
        r->expBefore = 5;
        r->energyBefore = 33;
        r->exploreCountBefore = 2;
        r->bestScoreBefore = 1;
        return r;
    }
    // Finds the first direct child of type T or of a class derived from it, or null; deeper nodes
    // are not searched.
    template <typename T>
    static T* childOf(engine::CCNode* node)
    {
        engine::CCArray* children = node ? node->getChildren() : nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* c = dynamic_cast<T*>(children->objectAtIndex(i))) return c;
        return nullptr;
    }
    QD_SceneGame* layer = nullptr;
};

TEST_F(PveResult, RoleThenGeneralPanelsThenTheBody)
{
    placeGeneral(0, 501, 1200, 5);  // 1200 - 700 = 500 -> level 3
    placeGeneral(3, 502, 350, 3);   // 350 - 300 = 50 -> level 1
    // The role goes from level 9 to 12, so the role panel is made as well as the general panel.
    p_reward* r = reward(9, 2);
    // Skipped: index 6, index 255, an empty position (2), no level-up.
    r->gerExps = gerExp(0, 700, 1, gerExp(6, 1, 1, gerExp(255, 1, 1, gerExp(2, 1, 1, gerExp(1, 5, 0, gerExp(3, 300, 1))))));
    QD_LayerResultPve* w = ended(1, r);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::string(w->getTimelines()->getRunningSequence()->getName()), "win");
    EXPECT_FALSE(visible(w->getNodeTip()));
    EXPECT_FALSE(visible(w->getShopToy()));

    ASSERT_NE(w->getGerPanel(), nullptr);
    // The rows hold only the generals that count, without gaps: the record for index 0 fills row 0
    // and the one for index 3 fills row 1, leaving row 2 hidden. The level before comes from the
    // total experience less the gain.
    EXPECT_EQ(text(w->getGerName(0)), QD_GerManager::getInstance()->getGerRealName(501LL));
    EXPECT_EQ(text(w->getExpPre(0)), "3");
    EXPECT_EQ(text(w->getExpNow(0)), "5");
    EXPECT_EQ(text(w->getExpPre(1)), "1");
    EXPECT_EQ(text(w->getExpNow(1)), "3");
    EXPECT_TRUE(visible(w->getGerRow(1)));
    EXPECT_FALSE(visible(w->getGerRow(2)));
    // The label carries the gain of 700 from the first record, not the sum of all six, which would
    // be 1008.
    EXPECT_EQ(text(w->getGerExpLabel()), "+700");

    ASSERT_NE(w->getRolePanel(), nullptr);
    EXPECT_EQ(text(w->getPreLevel()), "9");
    EXPECT_EQ(text(w->getNowLevel()), "12");
    EXPECT_EQ(text(w->getPreEnergy()), "33");
    EXPECT_EQ(text(w->getNextEnergy()), "40");
    EXPECT_EQ(text(w->getPreDistime()), "2");
    EXPECT_EQ(text(w->getNowDistime()), "7");
    EXPECT_TRUE(visible(w->getNodeDisTime()));
    EXPECT_TRUE(visible(w->getNodeLimit()));
    // The line-up limit is 3 generals at level 9 and 4 at level 12, so the hint about it shows.
    // The long-list test covers the case where both levels allow the same number.
    EXPECT_EQ(text(w->getPreLimitGer()), "3");
    EXPECT_EQ(text(w->getLimitGer()), "4");
    EXPECT_FALSE(visible(w->getNodeTitle())) << "the first title asks for no level";

    // Both panels already exist here but wait unseen until starOver() brings up the first.
    EXPECT_FALSE(visible(w->getGerPanel()));
    EXPECT_FALSE(visible(w->getFinalResult()));
    w->starOver();
    EXPECT_TRUE(visible(w->getRolePanel()));

    // Back while a panel shows does not leave and does not block a later press.
    w->onBackClick(nullptr);
    EXPECT_FALSE(w->hasLeft());

    w->onConfirmClicked(nullptr, 0);
    // Confirming removes the role panel altogether, so its getter turns null, and only then does
    // the general panel become visible. The second confirm does the same for the general panel and
    // the body.
    EXPECT_EQ(w->getRolePanel(), nullptr);
    EXPECT_TRUE(visible(w->getGerPanel()));
    EXPECT_FALSE(visible(w->getFinalResult()));
    w->onConfirmClicked2(nullptr, 0);
    EXPECT_EQ(w->getGerPanel(), nullptr);
    EXPECT_TRUE(visible(w->getFinalResult()));
    w->onBackClick(nullptr);
    EXPECT_TRUE(w->hasLeft());
}

TEST_F(PveResult, LongListsFillAtMostSixRowsAndFiveSlotsAndAMissingTitleHidesTheHint)
{
    placeGeneral(2, 601, 2000, 6);
    QD_RoleData::getInstance()->setTitle(99);  // no such title row
    p_reward* r = reward(11, 0);
    // Odd steps name the general at index 2 and even ones the invalid index 255, which leaves 150
    // usable records for six rows. The same general may fill several rows; repeats are not merged.
    for (int i = 0; i < 300; ++i) r->gerExps = gerExp(i % 2 ? 2 : 255, 10, 1, r->gerExps);
    for (int i = 0; i < 50; ++i) r->drops = drop(1001, 0, 0, 1, r->drops);
    QD_LayerResultPve* w = ended(1, r);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->getGerPanel(), nullptr);
    for (int k = 0; k < QD_LayerResultPve::kGerRows; ++k) EXPECT_TRUE(visible(w->getGerRow(k))) << k;
    EXPECT_EQ(text(w->getExpNow(5)), "6");
    // Exactly one child in each holder means the 45 drops beyond the fifth are ignored, not
    // stacked on the last slot.
    for (int i = 0; i < QD_LayerResultPve::kDrops; ++i) EXPECT_EQ(w->getDropHolder(i)->getChildrenCount(), 1u) << i;
    ASSERT_NE(w->getRolePanel(), nullptr);
    EXPECT_FALSE(visible(w->getNodeTitle()));
    EXPECT_FALSE(visible(w->getNodeLimit())) << "11 and 12 both allow four";
}

TEST_F(PveResult, TheTitleHintShowsOnlyForATitleWhoseLevelTheRoleReached)
{
    // The sample titles: 0 asks for no level, 1 for level 10 (rank 0), 2 for 30 (rank 100).
    struct Case {
        uint8_t title;
        const char* detail;  // null: no hint
        const char* need;
    } const cases[] = {
        {0, nullptr, nullptr},
        {1, "已经达到升级到[王(lv.10)]的等级需求", "需要精灵榜排名达到：0以上"},
        {2, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.title));
        // The role is at level 12 in each case, so title 1 with its level 10 is reached and title
        // 2 with its level 30 is not.
        QD_RoleData::getInstance()->setTitle(c.title);
        QD_LayerResultPve* w = ended(1, reward(11, 0));
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->getRolePanel(), nullptr);
        EXPECT_EQ(visible(w->getNodeTitle()), c.detail != nullptr);
        if (c.detail) {
            EXPECT_EQ(text(w->getTitleDetail()), c.detail);
            EXPECT_EQ(text(w->getTitleNeed()), c.need);
        }
        // The pop takes effect with the next frame, so the frame has to run before another case
        // pushes its fight.
        director()->popScene();
        frame();
    }
}

TEST_F(PveResult, ThreeStarsWithoutLevelUpShowTheBodyAtOnce)
{
    p_reward* r = reward(12, 3);
    // The level is 12 before and after, so no panel may appear even though the earlier experience
    // has all its bits set.
    r->expBefore = ~0ULL;
    QD_LayerResultPve* w = ended(1, r);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRolePanel(), nullptr);
    EXPECT_EQ(w->getGerPanel(), nullptr);
    EXPECT_TRUE(visible(w->getFinalResult()));
    ASSERT_NE(w->getStarTimelines(), nullptr);
    EXPECT_EQ(std::string(w->getStarTimelines()->getRunningSequence()->getName()), "star3");
    EXPECT_EQ(w->getStarHolder()->getChildrenCount(), 1u);
    EXPECT_EQ(text(w->getExpLabel()), "+90");
    EXPECT_EQ(text(w->getGerExpLabel()), "+0");
    EXPECT_EQ(text(w->getCoinLabel()), "+250");
}

TEST_F(PveResult, AWinShowsAsManyStarsAsItsScore)
{
    for (uint8_t score = 1; score <= 3; ++score) {
        p_reward* r = reward(12, score);
        r->expBefore = ~0ULL;
        QD_LayerResultPve* w = ended(1, r);
        ASSERT_NE(w, nullptr) << int(score);
        ASSERT_EQ(w->getStarHolder()->getChildrenCount(), 1u) << int(score);
        // The stars sit two levels down: the holder has one layout, the layout one row, and the
        // row three stars from left to right.
        auto* layout = static_cast<engine::CCNode*>(w->getStarHolder()->getChildren()->objectAtIndex(0));
        ASSERT_EQ(layout->getChildrenCount(), 1u);
        auto* row = static_cast<engine::CCNode*>(layout->getChildren()->objectAtIndex(0));
        ASSERT_EQ(row->getChildrenCount(), 3u);
        int shown = 0;
        for (unsigned int i = 0; i < 3; ++i) {
            auto* star = static_cast<engine::CCNode*>(row->getChildren()->objectAtIndex(i));
            if (star->isVisible()) {
                ++shown;
                // With the count checked below, this pins down which stars show: for a score of 2
                // they must be those at index 0 and 1.
                EXPECT_LT(static_cast<int>(i), score) << "the stars fill from the left";
            }
        }
        EXPECT_EQ(shown, score);
    }
}

TEST_F(PveResult, LossShowsNoCoinsAndTipsByBestScoreAndLevel)
{
    struct Case {
        int32_t best;
        uint16_t level;
        bool tips;
        bool adventure;
    };
    // Exploration opens at level 1 in the sample table; level 0 is below it.
    for (const Case& c : {Case{-1, 12, false, false}, Case{0, 12, true, true}, Case{2, 0, true, false}}) {
        // The sum gives each case its own number in a failure message: -88, 12 and 200.
        SCOPED_TRACE(c.best * 100 + c.level);
        QD_RoleData::getInstance()->setLevel(c.level);
        // The earlier level equals the present one, which keeps the role panel away and lets the
        // body show at once.
        p_reward* r = reward(static_cast<int16_t>(c.level), 0);
        r->bestScoreBefore = c.best;
        QD_LayerResultPve* w = ended(0, r);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(std::string(w->getTimelines()->getRunningSequence()->getName()), "lose");
        // The reward still holds 250 coins; the label has to show none because the fight was lost.
        EXPECT_EQ(text(w->getCoinLabel()), "+0");
        EXPECT_EQ(visible(w->getNodeTip()), c.tips);
        if (c.tips) {
            EXPECT_TRUE(visible(w->getShopToy()));
            EXPECT_TRUE(visible(w->getPowerUpButton()));
            EXPECT_EQ(visible(w->getAdventureTip()), c.adventure);
            EXPECT_EQ(visible(w->getLabelAdventure()), c.adventure);
        }
        EXPECT_TRUE(visible(w->getFinalResult()));
        director()->popScene();
        frame();
    }
}

// The body's title says how the fight ended: one of its two titles shows.
TEST_F(PveResult, TheBodysTitleSaysWhetherTheFightWasWonOrLost)
{
    struct Case {
        uint8_t result;
        const char* shown;
        const char* hidden;
    } cases[] = {{1, "战斗胜利", "战斗失败"}, {0, "战斗失败", "战斗胜利"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The score follows the result, three stars for the win and none for the loss, and the
        // equal levels keep the panels out of the way.
        p_reward* r = reward(12, c.result ? 3 : 0);
        r->expBefore = ~0ULL;
        QD_LayerResultPve* w = ended(c.result, r);
        ASSERT_NE(w, nullptr);
        frame();
        std::vector<engine::CCLabelTTF*> shown, hidden;
        // Walks the whole tree under the body and passes down whether every node above is visible.
        // A label inside a hidden node keeps its own visible flag, so checking that flag alone
        // would count a title that is not drawn. A std::function is used because the lambda calls
        // itself.
        std::function<void(engine::CCNode*, bool)> look = [&](engine::CCNode* node, bool drawn) {
            drawn = drawn && node->isVisible();
            if (auto* label = dynamic_cast<engine::CCLabelTTF*>(node)) {
                if (label->getString() == std::string(c.shown) && drawn) shown.push_back(label);
                if (label->getString() == std::string(c.hidden) && drawn) hidden.push_back(label);
            }
            if (engine::CCArray* children = node->getChildren())
                for (unsigned int i = 0; i < children->count(); ++i)
                    look(static_cast<engine::CCNode*>(children->objectAtIndex(i)), drawn);
        };
        look(w->getFinalResult(), true);
        EXPECT_EQ(shown.size(), 1u);
        EXPECT_TRUE(hidden.empty());
        director()->popScene();
        frame();
    }
}

TEST_F(PveResult, FirstFiveDropsAreGeneralsOrItems)
{
    p_reward* r = reward(12, 0);
    r->expBefore = ~0ULL;
    // Items first, then generals; an unknown item and general still fill their slot.
    r->drops = drop(1001, 0, 0, 4, drop(60000, 0, 0, 1, drop(10, 7, 12, 0xFFFF, drop(59999, 1, 0, 0xFFFF,
               drop(10, 1, 0, 0xFFFF, drop(10, 1, 0, 0xFFFF))))));
    QD_LayerResultPve* w = ended(1, r);
    ASSERT_NE(w, nullptr);
    EXPECT_NE(childOf<QD_NodeItem>(w->getDropHolder(0)), nullptr);
    EXPECT_EQ(text(w->getDropName(0)), "火焰之剑");
    // The unknown item keeps slot 1 with an empty name, so the general after it stays in slot 2
    // and does not move up.
    EXPECT_EQ(text(w->getDropName(1)), "");
    EXPECT_NE(childOf<QD_NodeGer>(w->getDropHolder(2)), nullptr);
    EXPECT_EQ(text(w->getDropName(2)), QD_GerManager::getInstance()->getGerRealName(10, 12));
    // This is the fifth record, placed in the last slot; the sixth has nowhere to go.
    EXPECT_NE(childOf<QD_NodeGer>(w->getDropHolder(4)), nullptr);
}

TEST_F(PveResult, ShortcutsWriteTheirCodeAndOnlyTheFirstPressLeaves)
{
    using Press = std::function<void(QD_LayerResultPve*)>;
    struct Case {
        const char* name;
        Press press;
        int code;
    };
    // The code tells the next scene which layer to open. The level-up and power-up buttons share
    // code 4.
    const Case cases[] = {
        {"ger", [](QD_LayerResultPve* w) { w->onCallGerClick(nullptr); }, 1},
        {"item", [](QD_LayerResultPve* w) { w->onCallItemClick(nullptr); }, 2},
        {"entrance", [](QD_LayerResultPve* w) { w->onGerEntranceClick(nullptr); }, 3},
        {"levelup", [](QD_LayerResultPve* w) { w->onGerLevelUpClick(nullptr); }, 4},
        {"adventure", [](QD_LayerResultPve* w) { w->onAdventureClick(nullptr); }, 5},
        {"equip", [](QD_LayerResultPve* w) { w->onEquiEntranceClick(nullptr); }, 6},
        {"powerup", [](QD_LayerResultPve* w) { w->onPowerUpClicked(nullptr, 0); }, 4},
        {"shop", [](QD_LayerResultPve* w) { w->onShopClick(nullptr, 0); }, 8},
    };
    // At VIP 2 the fight is skipped: each case goes straight to its result.
    QD_RoleData::getInstance()->setVipLevel(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are reset for each case, so a code left by the previous one cannot pass for
        // this one's, and the pause is there to be lifted by leaving.
        QD_RoleData::getInstance()->setWillShowLayer(kSceneTipLayerType_None);
        QD_TutorialManager::getInstance()->setIsPause(true);
        audio.music.clear();
        p_reward* r = reward(12, 0);
        r->expBefore = ~0ULL;
        QD_LayerResultPve* w = ended(0, r);
        ASSERT_NE(w, nullptr);
        // Leaving pops the battle scene, which may free the window; the extra reference keeps it
        // valid for the second press and the checks, until the release below.
        w->retain();
        c.press(w);
        EXPECT_EQ(static_cast<int>(QD_RoleData::getInstance()->getWillShowLayer()), c.code);
        EXPECT_TRUE(w->hasLeft());
        // The second press would write code 1 if it were accepted. In the first case that is the
        // expected code anyway, so there the check on the running scene has to tell.
        w->onCallGerClick(nullptr);
        EXPECT_EQ(static_cast<int>(QD_RoleData::getInstance()->getWillShowLayer()), c.code) << "second press ignored";
        frame();
        // The fixture's own scene lies directly under the battle, so a second pop would not leave
        // it running.
        EXPECT_EQ(director()->getRunningScene(), scene) << "the battle scene was popped once";
        ASSERT_FALSE(audio.music.empty());
        EXPECT_NE(audio.music.back().find(" loop"), std::string::npos) << "main music, looping";
        w->release();
    }
    // Each case paused the tutorial, and leaving the window must have ended the pause.
    EXPECT_FALSE(QD_TutorialManager::getInstance()->getIsPause());
}

TEST_F(PveResult, GuestAboveLevelNineIsOfferedRegistration)
{
    QD_ServerList::getInstance()->setIsGuest(true);
    // The role went from 9 to 12, which is above nine and makes a guest eligible for the offer.
    p_reward* r = reward(9, 0);
    QD_LayerResultPve* w = ended(1, r);
    ASSERT_NE(w, nullptr);
    w->onConfirmClicked(nullptr, 0);
    EXPECT_EQ(w->getRolePanel(), nullptr);
    EXPECT_FALSE(visible(w->getFinalResult())) << "the box comes before the next panel";
    // The parent is noted beforehand because the window can be off the tree while registration
    // covers it; afterwards it is compared to see that the window returned to the same place.
    engine::CCNode* parent = w->getParent();
    w->goReguest(nullptr);
    EXPECT_TRUE(visible(w->getFinalResult()));
    QD_SceneRegist* regist = childOf<QD_SceneRegist>(parent);
    ASSERT_NE(regist, nullptr) << "registration covers the window";
    regist->popLayer(true);
    frame();
    EXPECT_EQ(w->getParent(), parent) << "the window comes back when registration closes";
}

TEST_F(PveResult, ShareOnTheRolePanelMovesOnToTheNextPanelUnlessAGuestIsAskedToRegister)
{
    struct Case {
        const char* what;
        bool guest;
        bool generalLevelUp;
        bool rolePanelKept;
        bool generalPanelShown;
        bool bodyShown;
    };
    // The flags after the text are guest, general levelled up, role panel kept, general panel
    // shown and body shown, in the order of the struct.
    const Case cases[] = {
        {"a general levelled up: the role panel gives way to the general panel", false, true, false, true, false},
        {"no general levelled up: the body shows, the role panel stays until confirmed", false, false, true, false,
         true},
        {"a guest above level nine: only the registration box", true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QD_ServerList::getInstance()->setIsGuest(c.guest);
        // The first and third cases both place a general at index 0, so the later one takes over
        // the line-up position.
        if (c.generalLevelUp) placeGeneral(0, 501, 1200, 5);
        p_reward* r = reward(9, 2);
        if (c.generalLevelUp) r->gerExps = gerExp(0, 700, 1);
        QD_LayerResultPve* w = ended(1, r);
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->getRolePanel(), nullptr);
        ASSERT_EQ(w->getGerPanel() != nullptr, c.generalLevelUp);
        w->starOver();
        ASSERT_TRUE(visible(w->getRolePanel()));

        w->onShareClick(nullptr, 0);
        EXPECT_EQ(w->getRolePanel() != nullptr, c.rolePanelKept);
        if (c.generalLevelUp) {
            EXPECT_EQ(visible(w->getGerPanel()), c.generalPanelShown);
        }
        EXPECT_EQ(visible(w->getFinalResult()), c.bodyShown);
        // A message box may be left open by the share, and it must not carry over into the next
        // case.
        QD_Message::purgeSharedQD_Message();
        // Sharing can leave further scenes above the battle, so scenes are popped until the
        // fixture's own one runs again. The null check ends the loop if the stack runs out.
        while (director()->getRunningScene() != scene && director()->getRunningScene()) {
            director()->popScene();
            frame();
        }
    }
}

TEST_F(PveResult, TheFightPlayerPlaysTheDemoRecordWithoutSkipOrLevelUp)
{
    fightplay::Options options;
    // The player stops as soon as the result phase is reached, which leaves the window on screen
    // for the checks.
    options.untilPhase = "result";
    fightplay::Runner runner(options, [this] { frame(); }, nullptr);
    std::ifstream in(std::string(CLIENT_SAMPLE_RECORDS) + "/demo_10185.hex", std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> record;
    std::string error;
    ASSERT_TRUE(fightplay::readRecord(file, record, error)) << error;
    ASSERT_EQ(runner.run(record, error), 0) << error;
    // The battle layer is the first child of the scene the player pushed.
    auto* battle = dynamic_cast<QD_SceneGame*>(director()->getRunningScene()->getChildren()->objectAtIndex(0));
    ASSERT_NE(battle, nullptr);
    EXPECT_FALSE(battle->getJumpNode()->isVisible()) << "no skip in the demo fight";
    QD_LayerResultPve* w = windowOf(battle);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRolePanel(), nullptr);
    EXPECT_EQ(text(w->getCoinLabel()), "+0");

    // A refused or cut reply plays nothing.
    for (const auto& bytes : {std::vector<uint8_t>{0, 6, 0, 0x27, 0xC9, 0}, std::vector<uint8_t>(record.begin(), record.begin() + 40)}) {
        // Each broken reply gets a fresh player. The return value 1 and an error that names 10185
        // show that it was turned down, where the complete record above returned 0.
        fightplay::Runner again(options, [this] { frame(); }, nullptr);
        EXPECT_EQ(again.run(bytes, error), 1);
        EXPECT_NE(error.find("10185"), std::string::npos) << error;
    }
}

TEST_F(PveResult, TheFightPlayerShowsTheWindowForTheWorkedCampaignRecord)
{
    fightplay::Options options;
    options.untilPhase = "result";
    fightplay::Runner runner(options, [this] { frame(); }, nullptr);
    std::ifstream in(std::string(CLIENT_SAMPLE_RECORDS) + "/worked_10207.hex", std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> record;
    std::string error;
    ASSERT_TRUE(fightplay::readRecord(file, record, error)) << error;
    ASSERT_EQ(runner.run(record, error), 0) << error;
    auto* battle = dynamic_cast<QD_SceneGame*>(director()->getRunningScene()->getChildren()->objectAtIndex(0));
    ASSERT_NE(battle, nullptr);
    QD_LayerResultPve* w = windowOf(battle);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getZOrder(), 20);
    // The expected text is taken from the battle's own reward instead of a fixed number, so the
    // check holds for whatever experience the record grants.
    EXPECT_EQ(text(w->getExpLabel()), "+" + std::to_string(battle->getReward()->roleExp));
}

}  // namespace
