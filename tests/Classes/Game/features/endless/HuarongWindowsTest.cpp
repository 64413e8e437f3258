// The endless dungeon's windows against the fake game server: the lobby's
// countdown, looks and start, the dungeon node's choices, bonuses, fights and
// end-of-run boxes, the rank panel both windows open, the pass-reward cards,
// the result layer, and function 203 with its banner.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBSequence.h"
#include "CCDirector.h"
#include "Common/QD_GameInfo.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "HuarongFixture.h"
#include "model/battle/FightRecords.h"
#include "features/battle/QD_SceneGame.h"
#include "features/endless/QD_HuarongBoard.h"
#include "features/endless/JN_NodeAbssyEntry.h"
#include "features/endless/QD_LayerResultHuaRong.h"
#include "ui/nav/CCFunctionInterface.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/main/QD_NotificationManager.h"
#include "model/base/PopupTags.h"
#include "model/base/QD_Audio.h"
#include "shell/main/QD_SceneMain.h"
#include "particle_nodes/CCParticleSystem.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_GerManager.h"
#include "ui/widgets/QD_NodeGer.h"
#include "ui/widgets/QD_NodeItem.h"
#include "sprite_nodes/CCSprite.h"
#include "support/NodeBoxes.h"

namespace huarongwindowstest {

using huarongtest::Bytes;

/// The 11332 body of the sample fight (result 1, a skipped value, the fight
/// and its reward); `won` false makes the fight a loss.
Bytes fightBody(bool won)
{
    // A '#' starts a note that runs to the end of its line. A line without one is kept whole,
    // because find then returns npos and substr takes everything. The words left over are read as
    // base 16, so "0a" becomes 10.
    std::ifstream in(std::string(CLIENT_SAMPLE_RECORDS) + "/worked_10207.hex");
    std::string line;
    std::vector<uint8_t> bytes;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        while (words >> word) bytes.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
    }
    Bytes body;
    // The body leaves out the sample's first 5 bytes and its last one. Together with the offset
    // below, this needs a sample of at least 45 bytes: 45 less 6 leaves 39, and the patched byte
    // is then the first.
    body.data.assign(bytes.begin() + 5, bytes.end() - 1);
    // The fight's outcome is found by counting back from the end, so it depends on the length of
    // what follows it and not on what comes before. In a body of 100 bytes it is index 61. Another
    // sample needs its own offset.
    body.data[body.data.size() - 39] = won ? 1 : 0;
    return body;
}

// Adds nothing to the shared fixture; it gives the lobby's tests a suite name of their own.
class HuarongLobby : public huarongtest::HuarongTest {};

TEST_F(HuarongLobby, CountsDownToTheOpeningThenAsksForTheStateOnce)
{
    // The opening lies 3725 seconds ahead: 3600 for one hour, 120 for two minutes and 5 more,
    // which the label must show as 01:02:05.
    bosstest::deliver(manager(), 11303, Bytes().u32(kNow + 3725));
    QD_LayerHuaRong* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(lobby->notActive()->isVisible());
    EXPECT_FALSE(lobby->nodeActive()->isVisible());
    EXPECT_EQ(textOf(lobby->timeStart()), "01:02:05");
    EXPECT_TRUE(lobby->isCounting());

    // serverNow() hands out a reference, so the test moves the clock by assignment. At the opening
    // moment nothing remains, and one tick by hand must both stop the count and send the state
    // request.
    raidtest::serverNow() = kNow + 3725;
    lobby->tickCount(1);
    EXPECT_EQ(textOf(lobby->timeStart()), "00:00:00");
    EXPECT_FALSE(lobby->isCounting());
    ASSERT_TRUE(waitForId(11301));
    frames(2.5);  // the timer stays stopped
    // Two and a half more seconds would have allowed further ticks. A timer still running at zero
    // would ask again and raise this count.
    EXPECT_EQ(countOf(11301), 1u);

    // The reply marks the lobby dirty at once, while the switch from the waiting look to the open
    // one is checked a frame later. A test that looks at the nodes needs that frame.
    toLobby(lobby, 11302, Bytes().u8(3).u16(0).u8(2));
    EXPECT_TRUE(lobby->isDirty());
    frame();
    EXPECT_TRUE(lobby->nodeActive()->isVisible());
    EXPECT_FALSE(lobby->notActive()->isVisible());
}

TEST_F(HuarongLobby, TheOpenLookFollowsLivesRunAndLastResult)
{
    // In these rows `enabled` holds when lives are above 0, `goOn` when a stage is set, `normal`
    // when none is, and `note` when the last result is 2. The last row shows that they are
    // independent: a run without lives keeps its continue button and note, but the button is
    // disabled.
    struct Case {
        uint8_t lives;
        uint16_t stage;
        uint8_t last;
        uint8_t star;
        bool enabled, goOn, normal, note;
    } cases[] = {
            {3, 0, 0, 2, true, false, true, false},
            {0, 0, 0, 1, false, false, true, false},
            {2, 7, 1, 4, true, true, false, false},
            {2, 7, 2, 3, true, true, false, true},
            {0, 7, 2, 0, false, true, false, true},
    };
    for (const Case& c : cases) {
        // The uint8_t values are cast to int because a stream would print them as characters.
        SCOPED_TRACE(testing::Message() << int(c.lives) << " lives, stage " << c.stage << ", last " << int(c.last));
        openDungeon(c.lives, c.star);
        dungeon()->setCurDungeonNum(c.stage);
        dungeon()->setLastFightResult(c.last);
        QD_LayerHuaRong* lobby = openLobby();
        ASSERT_NE(lobby, nullptr);
        EXPECT_EQ(textOf(lobby->lives()), std::to_string(c.lives));
        EXPECT_EQ(textOf(lobby->stage()), std::to_string(c.stage) + "关");
        // Star i shows while i is below the level: level 2 lights stars 0 and 1, level 0 lights
        // none.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(lobby->star(i)->isVisible(), i < c.star) << "star " << i;
        EXPECT_EQ(lobby->next()->isEnabled(), c.enabled);
        // Both buttons take the same enabled state, also the one that is hidden in this row.
        EXPECT_EQ(lobby->nextGoOn()->isEnabled(), c.enabled);
        EXPECT_EQ(lobby->nextGoOn()->isVisible(), c.goOn);
        EXPECT_EQ(lobby->normal()->isVisible(), c.normal);
        EXPECT_EQ(lobby->goOnNote()->isVisible(), c.note);
        // Each row opens its own lobby, so this one goes first; otherwise the lobbies would pile
        // up on the scene.
        lobby->removeFromParentAndCleanup(true);
    }
}

TEST_F(HuarongLobby, TheBattleButtonContinuesARunAtOnceOrAsksToStartOne)
{
    openDungeon();
    dungeon()->setCurDungeonNum(4);
    QD_LayerHuaRong* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    lobby->onBattleClick(nullptr, 0);
    EXPECT_EQ(onScene<QD_NodeHuaRong>().size(), 1u);
    EXPECT_TRUE(onScene<QD_LayerHuaRong>().empty()) << "the node took the lobby's place";

    // Stage 0 means that no run is in progress, so the same button now has to ask the server.
    dungeon()->setCurDungeonNum(0);
    lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    lobby->onBattleClick(nullptr, 0);
    ASSERT_TRUE(waitForId(11304));
    // The count covers both clicks of this test. One request in all shows that the first click, on
    // stage 4, opened the node without asking.
    EXPECT_EQ(countOf(11304), 1u) << "continuing sent no request";
    // Asking does not close the lobby; the node takes its place only when the run's reply comes,
    // as the next test shows.
    EXPECT_EQ(onScene<QD_LayerHuaRong>().size(), 1u);
}

TEST_F(HuarongLobby, AStartedRunWithAWaitingPassRewardStacksTheRewardLayers)
{
    openDungeon();
    QD_LayerHuaRong* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    // The reply carries stage 11, courage 20 and a set pass-reward flag. It opens the node, and
    // the node and the lobby each add a reward layer for the same flag.
    toLobby(lobby, 11305, runBody(11, 20, 1));
    ASSERT_EQ(onScene<QD_NodeHuaRong>().size(), 1u);
    std::vector<int> zOrders;
    for (QD_LayerHuarongReward* layer : onScene<QD_LayerHuarongReward>()) zOrders.push_back(layer->getZOrder());
    // Sorted so that the comparison does not depend on the order in which onScene finds the
    // layers.
    std::sort(zOrders.begin(), zOrders.end());
    EXPECT_EQ(zOrders, (std::vector<int>{4, 5})) << "the node's first refresh and the lobby's own";

    QD_NodeHuaRong* node = onScene<QD_NodeHuaRong>().front();
    node->dirty();
    frames(2.0 / 60);  // a window's tick starts on the frame after it entered
    EXPECT_EQ(onScene<QD_LayerHuarongReward>().size(), 3u) << "each refresh while the flag stays set adds one";
}

TEST_F(HuarongLobby, StartRefusalsAndTheEventsEnd)
{
    openDungeon();
    QD_LayerHuaRong* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    // Code 9 stands for a code without a text of its own: no box may appear for it, not even one
    // with the title alone.
    const std::pair<uint8_t, std::string> refusals[] = {
            {1, "活动未开始"}, {2, "你探险次数不够"}, {3, "你正在进行活动中，请继续上一次探险"}, {9, ""}};
    for (const auto& refusal : refusals) {
        // Boxes left by the previous code would otherwise be read as the answer to this one, and
        // the silent code could not be told from a refused one.
        clearPopups();
        toLobby(lobby, 11306, Bytes().u8(refusal.first));
        if (refusal.second.empty()) EXPECT_EQ(box(), nullptr) << int(refusal.first);
        else EXPECT_EQ(boxTexts(), std::make_pair(std::string("探险失败"), refusal.second));
    }
    toLobby(lobby, 11306, Bytes());  // an empty body shows nothing
    clearPopups();

    // The stage is set before the end notice because the text uses it: stage 6 appears as 5, one
    // less, while 12 and 3 are printed as the notice brings them.
    dungeon()->setCurDungeonNum(6);
    toLobby(lobby, 11341, Bytes().u16(12).u16(3));
    EXPECT_TRUE(lobby->isStopped());
    frame();
    EXPECT_EQ(boxTexts().first, "挑战结束");
    EXPECT_EQ(boxTexts().second, QD_HuarongBoard::lobbyStopText(6, 12, 3));
    // The line before compares with the same helper that makes the text. This one pins the wording
    // and the numbers themselves, so a change inside the helper is noticed too.
    EXPECT_NE(boxTexts().second.find("：5 \n本次通过的关数为：12\n当前的最好成绩排名为：3"), std::string::npos);
}

class HuarongNode : public huarongtest::HuarongTest {
protected:
    // The run is delivered before any window exists, so openNode() later builds its node from the
    // stored state. The third choice, 4242, is a stage without a row, which lets one setup cover
    // both known and unknown stages.
    void SetUp() override
    {
        HuarongTest::SetUp();
        openDungeon();
        bosstest::deliver(manager(), 11305, runBody(3, 24, 0, 3, 1, 30001, 30004, 4242));
    }
};

TEST_F(HuarongNode, ShowsTheRunAndTheThreeChoices)
{
    QD_NodeHuaRong* node = openNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(textOf(node->stage()), "3");
    EXPECT_EQ(textOf(node->courage()), "24");
    EXPECT_EQ(textOf(node->attack()), "+10%");
    EXPECT_EQ(textOf(node->life()), "+15%");
    EXPECT_EQ(textOf(node->morale(0)), "勇气+5");
    EXPECT_EQ(textOf(node->morale(1)), "勇气+10");
    EXPECT_EQ(textOf(node->morale(2)), "勇气+0") << "a stage without a row keeps the layout's text";
    // The expected name comes from the item table, so the test checks which item is shown and does
    // not depend on how the table spells it.
    EXPECT_EQ(textOf(node->item(1)), ItemManager::getInstance()->getItemNameByTid(20008));
    // The first two choices have rows and get one general's card each. The third has none, so its
    // holder stays empty instead of receiving a blank card.
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(node->cardHolder(k)->getChildrenCount(), 1u) << k;
        EXPECT_NE(dynamic_cast<QD_NodeGer*>(
                          static_cast<engine::CCNode*>(node->cardHolder(k)->getChildren()->objectAtIndex(0))),
                  nullptr);
    }
    EXPECT_EQ(node->cardHolder(2)->getChildrenCount(), 0u);
}

TEST_F(HuarongNode, ChoicesAndBonusesSendTheirRequestsAndPanelsBlockChoices)
{
    QD_NodeHuaRong* node = openNode();
    ASSERT_NE(node, nullptr);
    // The click stores the stage's id, 30004, but sends its position, 2. The later reply to the
    // fight relies on the stored choice.
    node->onTwoClick(nullptr);
    EXPECT_EQ(node->chosenDungeon(), 30004);
    ASSERT_TRUE(waitForId(11331));
    node->onBuffClick(nullptr, 0);
    ASSERT_NE(node->buffPanel(), nullptr);
    node->onThreeClick(nullptr);  // ignored while the bonus panel is open
    node->onBufferOneClick(nullptr);
    node->onBufferTowClick(nullptr);
    node->onBufferSixClick(nullptr);
    ASSERT_TRUE(waitForId(11321, 3));
    // A single body {2} shows that the third choice sent nothing while the bonus panel was open,
    // and the unchanged 30004 further down shows that it did not replace the stored choice either.
    EXPECT_EQ(bodiesOf(11331), (std::vector<std::vector<uint8_t>>{{2}}));
    EXPECT_EQ(bodiesOf(11321), (std::vector<std::vector<uint8_t>>{{1}, {2}, {6}}));
    EXPECT_EQ(node->chosenDungeon(), 30004);

    // A purchase leaving 10 courage keeps the panel, one leaving 9 closes it.
    toNode(node, 11322, Bytes().u8(1).u8(1).u32(10).u16(15).u16(15));
    EXPECT_NE(node->buffPanel(), nullptr);
    // The u32 is the courage left after the purchase. The first u16 is the attack bonus, so 20
    // becomes +20% on the label once the node has refreshed.
    toNode(node, 11322, Bytes().u8(1).u8(1).u32(9).u16(20).u16(15));
    EXPECT_EQ(node->buffPanel(), nullptr);
    frames(2.0 / 60);  // a window's tick starts on the frame after it entered
    EXPECT_EQ(textOf(node->attack()), "+20%");
}

TEST_F(HuarongNode, AWonFightPlaysTheDungeonBattleWithTheStagesCourage)
{
    QD_NodeHuaRong* node = openNode();
    ASSERT_NE(node, nullptr);
    // The choice has to come before the reply: the first one is stage 30001, whose courage the
    // battle's reward is compared with below.
    node->onOneClick(nullptr);
    toNode(node, 11332, fightBody(true));
    // A pushed scene becomes the running one when the director draws its next frame, so the battle
    // cannot be looked up before this.
    frame();
    // The battle is the first child of the pushed scene. An empty scene may have no child array at
    // all, so the lookup yields null then and the assertion below reports it instead of a crash.
    auto* battle = dynamic_cast<QD_SceneGame*>(director()->getRunningScene()->getChildren()
                                                       ? static_cast<engine::CCNode*>(
                                                                 director()->getRunningScene()->getChildren()->objectAtIndex(0))
                                                       : nullptr);
    ASSERT_NE(battle, nullptr) << "the battle scene is pushed";
    ASSERT_NE(battle->getFight(), nullptr);
    EXPECT_EQ(battle->getFight()->kind, 6u);
    EXPECT_EQ(std::string(battle->getFight()->bossMarks), "000010");
    // The 5 equals the courage that the first choice promises on the node, 勇气+5; the result layer
    // prints this coin field as courage.
    EXPECT_EQ(battle->getReward()->coin, 5u);
    EXPECT_FALSE(node->isLost());
    // Brings the fixture's own scene back before the test ends; like the push, the pop takes
    // effect with the following frame.
    director()->popScene();
    frame();
}

TEST_F(HuarongNode, RefusedFightsSayWhyAndALostRunSumsItselfUpButNotRightAfterAPurchase)
{
    QD_NodeHuaRong* node = openNode();
    ASSERT_NE(node, nullptr);
    // Code 1 is missing because it introduces a fought battle, as in fightBody. Code 4 is refused
    // without a text and must open no box.
    const std::pair<uint8_t, std::string> refusals[] = {
            {2, "活动结束了"}, {3, "当前不拥有该关卡"}, {5, "未知原因"}, {6, "剩余生命不足"}, {7, "你已经通关"}, {4, ""}};
    for (const auto& refusal : refusals) {
        clearPopups();
        toNode(node, 11332, Bytes().u8(refusal.first));
        if (refusal.second.empty()) EXPECT_EQ(box(), nullptr);
        else EXPECT_EQ(boxTexts(), std::make_pair(std::string("挑战失败"), refusal.second));
    }
    clearPopups();

    node->onOneClick(nullptr);
    toNode(node, 11332, fightBody(false));
    // The loss is recorded while the reply is handled, before the battle has been shown or left.
    // The summary box comes from a later refresh of the node.
    EXPECT_TRUE(node->isLost());
    frame();
    director()->popScene();
    frame();
    // Coming back from the battle may already have opened a summary. It is cleared so that the box
    // read below belongs to the refresh with best score 8 and rank 4.
    clearPopups();
    dungeon()->setBestScore(8);
    dungeon()->setRank(4);
    node->dirty();
    frame();
    EXPECT_EQ(boxTexts(), std::make_pair(std::string("挑战结束"), QD_HuarongBoard::lostText(3, 8, 4, 3)));
    clearPopups();
    // A purchase reply also refreshes the node, which still counts as lost. That one refresh must
    // stay silent, and the next, forced by dirty(), shows the summary again.
    toNode(node, 11322, Bytes().u8(1).u8(1).u32(20).u16(10).u16(15));
    frame();
    EXPECT_EQ(box(), nullptr) << "the refresh right after a purchase";
    node->dirty();
    frame();
    EXPECT_EQ(boxTexts().first, "挑战结束");
    clearPopups();

    // The notice's first number replaces the stored best score, 8 becoming 9, and the node is
    // marked stopped at once. The box follows with the next frame.
    toNode(node, 11341, Bytes().u16(9).u16(2));
    EXPECT_TRUE(node->isStopped());
    EXPECT_EQ(dungeon()->getBestScore(), 9);
    frame();
    EXPECT_NE(box(), nullptr);
}

TEST_F(HuarongLobby, ItsDescriptionOpensOnATapAndItsCloseTakesItAway)
{
    openDungeon();
    QD_LayerHuaRong* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    frame();
    // The lobby's 说明 button and the description's close, where the layouts
    // put them on the 640 x 960 screen.
    const engine::CCPoint open(480, 215);
    // The taps go through screen points rather than the click methods, so the test also covers
    // which layer receives a touch.
    const engine::CCPoint close(320, 300);
    tap(open.x, open.y);
    frame();
    ASSERT_NE(lobby->detailPanel(), nullptr) << "the description opened";
    EXPECT_EQ(lobby->detailPanel()->getParent(), lobby);
    // While it is open, the lobby's buttons under it take no tap: 排行 asks
    // for no list, 说明 leaves it as it is.
    engine::CCNode* opened = lobby->detailPanel();
    tap(160, 215);
    frame();
    EXPECT_EQ(childrenTagged(popup::kBoxTag), 0) << "no waiting for a rank list";
    tap(open.x, open.y);
    frame();
    // The same pointer means that the second tap neither closed the description nor built a new
    // one over it.
    EXPECT_EQ(lobby->detailPanel(), opened);
    tap(close.x, close.y);
    frame();
    EXPECT_EQ(lobby->detailPanel(), nullptr) << "its close took the tap";
    tap(open.x, open.y);
    frame();
    EXPECT_NE(lobby->detailPanel(), nullptr) << "it opens again";
}

class HuarongRank : public huarongtest::HuarongTest {};

TEST_F(HuarongRank, FillsTodaysRowsBlanksTheRestAndColoursThePlayersOwn)
{
    openDungeon();
    // The player's row is found by name, so the role must be called Nerra before the list arrives;
    // that makes row 1 the coloured one.
    role()->setName("Nerra");
    QD_LayerHuaRong* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    boss_detail::HuarongRankPanel& rank = lobby->rankPanel();
    toLobby(lobby, 11314, rankBody(2, {"Tobin", "Nerra", "Quill"}));
    ASSERT_TRUE(rank.isOpen());
    const engine::ccColor3B own = rank.board(9)->getColor();  // after the fill: the normal colour
    EXPECT_EQ(textOf(rank.title()), "今日排行");
    EXPECT_EQ(textOf(rank.userName(1)), "Nerra");
    EXPECT_EQ(textOf(rank.score(0)), "20关");
    // Rows past the three received names hold a single space, not an empty text, so a comparison
    // with "" would fail.
    EXPECT_EQ(textOf(rank.userName(3)), " ");
    EXPECT_EQ(textOf(rank.score(9)), " ");
    const engine::ccColor3B normal = rank.board(0)->getColor();
    const engine::ccColor3B player = rank.board(1)->getColor();
    EXPECT_TRUE(normal.r == own.r && normal.g == own.g && normal.b == own.b) << "blank rows take the normal colour";
    EXPECT_FALSE(player.r == normal.r && player.g == normal.g && player.b == normal.b);
    EXPECT_EQ(player.g, 130) << "the colour row 9 had in the layout";
    // Reward columns count from 0 and star levels from 1, so the list for level 2 reads column 1.
    EXPECT_EQ(textOf(rank.reward(0)), dungeon()->getReward(1, 0));
    EXPECT_FALSE(rank.todayMenu()->isVisible());

    // Star levels 0, 5 and 255 from the server: the tab and reward column clamp.
    const std::pair<uint8_t, int> stars[] = {{0, 0}, {4, 3}, {5, 3}, {255, 3}};
    for (const auto& star : stars) {
        toLobby(lobby, 11314, rankBody(star.first, {"Tobin"}));
        EXPECT_EQ(textOf(rank.reward(0)), dungeon()->getReward(star.second, 0)) << int(star.first);
        EXPECT_EQ(dungeon()->getCurStar(), star.first) << "the record keeps what it received";
    }

    // Switching to yesterday asks with the level as last received, 255, not with the clamped
    // column. The check on the 11311 bodies below depends on the loop ending with that level.
    lobby->onYesTayMenu(nullptr);
    EXPECT_TRUE(rank.isYesterdayView());
    toLobby(lobby, 11312, rankBody(3, {"Sable"}));
    EXPECT_EQ(textOf(rank.title()), "昨日排行");
    EXPECT_EQ(textOf(rank.userName(0)), "Sable");
    lobby->onStarTowListClick(nullptr);
    lobby->onTodayClick(nullptr);
    lobby->onStarFourListClick(nullptr);
    ASSERT_TRUE(waitForId(11313, 2));
    // Yesterday's requests go out as 11311: 255 from the switch, then 2 from the star tab. Back on
    // today's view 11313 carries 3, the level of the last list received, although 2 was asked for
    // since; the last tab then sends 4.
    EXPECT_EQ(bodiesOf(11311), (std::vector<std::vector<uint8_t>>{{255}, {2}}));
    EXPECT_EQ(bodiesOf(11313), (std::vector<std::vector<uint8_t>>{{3}, {4}}));

    lobby->onRankCloseClick(nullptr);
    EXPECT_FALSE(rank.isOpen());
    // Closing also drops the panel's labels, so they must be fetched again after the next opening
    // and not kept across it.
    EXPECT_EQ(rank.title(), nullptr);
}

TEST_F(HuarongRank, ALongListShowsTenRowsAndAShortBodyChangesNothing)
{
    openDungeon();
    QD_NodeHuaRong* node = openNode();
    ASSERT_NE(node, nullptr);
    std::vector<std::string> twelve;
    // Twelve names against ten rows: P9 must land in the last row, index 9, while P10 and P11 have
    // no row to go to.
    for (int i = 0; i < 12; ++i) twelve.push_back("P" + std::to_string(i));
    toNode(node, 11314, rankBody(1, twelve));
    boss_detail::HuarongRankPanel& rank = node->rankPanel();
    ASSERT_TRUE(rank.isOpen());
    EXPECT_EQ(textOf(rank.userName(9)), "P9");
    toNode(node, 11314, Bytes().u8(1).u16(65535).u16(1));  // 65535 rows over a short body
    EXPECT_EQ(textOf(rank.userName(9)), "P9");
    node->onOneClick(nullptr);  // ignored while the rank panel is open
    node->onRankCloseClick(nullptr);
    node->onTwoClick(nullptr);
    ASSERT_TRUE(waitForId(11331));
    // The first choice was clicked with the panel open and the second after it closed. Only the
    // second may have sent a body.
    EXPECT_EQ(bodiesOf(11331), (std::vector<std::vector<uint8_t>>{{2}}));
}

class HuarongPassReward : public huarongtest::HuarongTest {
protected:
    QD_LayerHuarongReward* openReward(uint16_t stage)
    {
        // The stage and the waiting flag are set before the layer is created, so it finds them
        // when it builds its texts and cards.
        dungeon()->setCurDungeonNum(stage);
        dungeon()->setIsHaveSyccReward(1);
        QD_LayerHuarongReward* layer = QD_LayerHuarongReward::create();
        if (layer) scene->addChild(layer, 5);
        return layer;
    }
    // Appends one entry to `body` itself in the order type, id, number and won mark. Callers go on
    // using `body` and ignore the returned value.
    static Bytes entry(Bytes& body, uint16_t type, uint32_t id, uint16_t num, uint8_t get)
    {
        return body.u16(type).u32(id).u16(num).u8(get);
    }
};

TEST_F(HuarongPassReward, ShowsTheNextRewardStage)
{
    // Rewards come every ten stages up to 30. Standing on stage 20 already names 30, and from 30
    // on there is none left, so 45 reads the same as 30.
    const std::pair<uint16_t, std::string> cases[] = {{0, "10"}, {20, "30"}, {30, "暂无"}, {45, "暂无"}};
    for (const auto& c : cases) {
        QD_LayerHuarongReward* layer = openReward(c.first);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(textOf(layer->nextRewardLevel()), c.second) << c.first;
        EXPECT_FALSE(layer->commitNode()->isVisible());
        layer->removeFromParentAndCleanup(true);
    }
}

TEST_F(HuarongPassReward, TheTappedCardTurnsFirstThenTheOthersAndTheConfirmShows)
{
    QD_LayerHuarongReward* layer = openReward(12);
    ASSERT_NE(layer, nullptr);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(layer->card(i), nullptr);
        EXPECT_EQ(textOf(layer->card(i)->consumeLabel()), "点击翻开");
        EXPECT_FALSE(layer->card(i)->getIsFront());
    }
    layer->card(1)->onClickCard(nullptr);
    layer->card(1)->onClickCard(nullptr);  // waiting: no second request
    // The manager remembers which card was tapped. The reply does not name a card; its won entry
    // goes to this index and the others fill the remaining cards.
    EXPECT_EQ(manager()->getHRClickIndex(), 1);
    ASSERT_TRUE(waitForId(11370));

    Bytes body;
    body.u8(0).u16(3);
    entry(body, 2, 20006, 2, 0);
    entry(body, 4, 0x10000 + 77, 200, 1);  // a type 4 shows coins whatever its id
    entry(body, 3, 0, 50, 0);
    toReward(layer, body);
    EXPECT_EQ(dungeon()->getIsHaveSyccReward(), 0);
    QD_NodeHuarongCard* won = layer->card(1);
    EXPECT_TRUE(won->getIsGet());
    // The entry's own id, 0x10000 + 77, is not used: type 4 turns into item 20007, whose name and
    // the number 200 then form the label.
    EXPECT_EQ(won->getTypeID(), 20007);
    EXPECT_EQ(textOf(won->rewardLabel()), ItemManager::getInstance()->getItemNameByTid(20007) + ":200");
    EXPECT_TRUE(won->takedMark()->isVisible());
    EXPECT_EQ(layer->card(0)->getTypeID(), 20006);
    EXPECT_EQ(layer->card(2)->getNum(), 50);
    EXPECT_FALSE(layer->card(0)->getIsFront()) << "the others wait for the tapped card";
    // A horizontal scale of 0 keeps a face invisible. A turn narrows the back and widens the
    // front, so the scales tell how far a card has come.
    EXPECT_FLOAT_EQ(layer->card(0)->front()->getScaleX(), 0);
    // The turns run one after the other. After half a second the tapped card is done and the
    // others are under way; after another half they are done too.
    frames(0.5);
    EXPECT_TRUE(won->isReady());
    // The stamp stands on the card's face, clear of its edges.
    engine::CCNode* face = testsupport::findNode(won->front(), [](engine::CCNode* node) {
        // The card's face is picked by size, as a sprite at least 140 wide, which passes over
        // smaller sprites such as icons.
        return dynamic_cast<engine::CCSprite*>(node) && node->getContentSize().width >= 140;
    });
    ASSERT_NE(face, nullptr);
    EXPECT_GE(testsupport::marginInside(testsupport::worldBox(won->takedMark()), testsupport::worldBox(face)), 6);
    EXPECT_FALSE(layer->card(0)->isReady());
    EXPECT_LT(layer->card(0)->back()->getScaleX(), 1) << "turning once the tapped card has";
    EXPECT_TRUE(layer->commitNode()->isVisible());
    frames(0.5);
    EXPECT_TRUE(layer->card(0)->getIsFront());
    EXPECT_TRUE(layer->card(2)->isReady());
    EXPECT_FALSE(layer->card(2)->takedMark()->isVisible());
    EXPECT_TRUE(layer->commitNode()->isVisible());
    EXPECT_EQ(countOf(11370), 1u);
    tap(320, 310);  // the confirm button, through the touch dispatcher
    frame();
    EXPECT_TRUE(onScene<QD_LayerHuarongReward>().empty());
}

TEST_F(HuarongPassReward, ARefusedOrEmptyDrawLeavesAWayOut)
{
    QD_LayerHuarongReward* layer = openReward(12);
    ASSERT_NE(layer, nullptr);
    layer->card(0)->onClickCard(nullptr);
    toReward(layer, Bytes().u8(1));
    EXPECT_EQ(toastText(), "领取失败");
    // A refused draw leaves the flag at 1, so the reward is still waiting, whereas a successful
    // reply clears it to 0.
    EXPECT_EQ(dungeon()->getIsHaveSyccReward(), 1);
    EXPECT_TRUE(layer->commitNode()->isVisible());
    layer->card(2)->onClickCard(nullptr);
    // The wait is for two requests in all: one from card 0 before the refusal and one from card 2
    // after it.
    ASSERT_TRUE(waitForId(11370, 2)) << "an untapped card still asks once";

    QD_LayerHuarongReward* other = openReward(12);
    ASSERT_NE(other, nullptr);
    other->card(0)->onClickCard(nullptr);
    Bytes none;
    none.u8(0).u16(0);
    toReward(other, none);
    EXPECT_TRUE(other->commitNode()->isVisible()) << "a draw without a won card can be left";
    Bytes many;
    many.u8(0).u16(200);
    // Entries 0, 50, 100 and 150 carry the won mark. The tapped card ends with 150, the last of
    // them, and the other two take the first unmarked entries, 1 and 2; the rest find no card.
    for (int i = 0; i < 200; ++i) entry(many, 2, 20006, static_cast<uint16_t>(i), i % 50 == 0);
    toReward(other, many);
    EXPECT_EQ(other->card(0)->getNum(), 150) << "the last won entry wins";
    EXPECT_EQ(other->card(1)->getNum(), 1);
    EXPECT_EQ(other->card(2)->getNum(), 2);
}

class HuarongResult : public huarongtest::HuarongTest {
protected:
    // Holds one fight's two records and frees them at the end of its scope, so it has to outlive
    // the creation of the layer that reads them.
    struct Records {
        sc_fight* fight = allocFightRecord();
        p_reward* reward = allocRewardRecord();
        ~Records()
        {
            freeFightRecord(fight);
            freeRewardRecord(reward);
        }
        void drop(uint16_t typeId, uint16_t count, uint16_t rank = 0)
        {
            auto* d = static_cast<p_drop*>(std::calloc(1, sizeof(p_drop)));
            *d = p_drop{typeId, 1, rank, count, nullptr};
            // Each drop is linked behind the last one, because the tests expect the slots to
            // follow the order of the drop() calls.
            p_drop** tail = &reward->drops;
            while (*tail) tail = &(*tail)->next;
            *tail = d;
        }
    };
};

TEST_F(HuarongResult, ShowsCourageOnlyForAWinAndUpToFiveRewards)
{
    Records won;
    won.fight->result = 1;
    won.reward->coin = 8;
    // The count field doubles as a marker here: kFightDropGeneral makes 10 a general's id, so slot
    // 0 gets a general's card instead of an item icon.
    won.drop(10, kFightDropGeneral);
    won.drop(20006, 3);
    // These four bring the list to six drops for five slots. Slot 4 must be filled, and the sixth
    // drop must be left out without harm.
    for (int i = 0; i < 4; ++i) won.drop(20007, 1);
    QD_LayerResultHuaRong* layer = QD_LayerResultHuaRong::create(won.fight, won.reward);
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer);
    EXPECT_TRUE(layer->isWon());
    EXPECT_EQ(textOf(layer->moraleLabel()), "+8");
    ASSERT_NE(layer->timelines()->getRunningSequence(), nullptr);
    EXPECT_STREQ(layer->timelines()->getRunningSequence()->getName(), "win");
    ASSERT_EQ(layer->slot(0)->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<QD_NodeGer*>(static_cast<engine::CCNode*>(layer->slot(0)->getChildren()->objectAtIndex(0))),
              nullptr);
    EXPECT_EQ(textOf(layer->slotName(0)), QD_GerManager::getInstance()->getGerRealName(10, 0));
    auto* item = dynamic_cast<QD_NodeItem*>(static_cast<engine::CCNode*>(layer->slot(1)->getChildren()->objectAtIndex(0)));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(textOf(item->getNumLabel()), "3");
    EXPECT_TRUE(item->getNumLabel()->isVisible()) << "the amount shows on the icon";
    EXPECT_EQ(layer->slot(4)->getChildrenCount(), 1u);

    Records lost;
    lost.fight->result = 0;
    // The reward still holds 8, so the "0" on the label must come from the fight's result and not
    // from an empty reward.
    lost.reward->coin = 8;
    lost.drop(20006, 1);
    QD_LayerResultHuaRong* loss = QD_LayerResultHuaRong::create(lost.fight, lost.reward);
    ASSERT_NE(loss, nullptr);
    scene->addChild(loss);
    EXPECT_EQ(textOf(loss->moraleLabel()), "0");
    ASSERT_NE(loss->timelines()->getRunningSequence(), nullptr);
    EXPECT_STREQ(loss->timelines()->getRunningSequence()->getName(), "lose");
}

TEST_F(HuarongResult, LeavingPlaysTheMusicAndPopsTheBattleOnce)
{
    Records won;
    won.fight->result = 1;
    engine::CCScene* battle = engine::CCScene::create();
    // Leaving the result pops the running scene, so a battle scene is pushed over the fixture's
    // and the layer is put on it.
    director()->pushScene(battle);
    frame();
    QD_LayerResultHuaRong* layer = QD_LayerResultHuaRong::create(won.fight, won.reward);
    ASSERT_NE(layer, nullptr);
    battle->addChild(layer);
    huarongtest::MusicRecorder music;
    QD_Audio::getInstance()->setEngine(&music);
    layer->onCallGerClick(nullptr);
    // A second click must not pop again: that would take the fixture's own scene away after the
    // battle's.
    layer->onCallGerClick(nullptr);
    frame();
    EXPECT_EQ(director()->getRunningScene(), scene);
    const std::string path = QD_GameInfo::GetConfigValue("background_music.xml", 0, "filepath");
    EXPECT_EQ(music.played, std::vector<std::string>{path + " loop"});
    // The recorder is local to this test, so the fixture's engine is put back before the recorder
    // is destroyed and its address goes stale.
    QD_Audio::getInstance()->setEngine(&silent);
}

class HuarongFunction : public huarongtest::HuarongTest {
protected:
    void SetUp() override
    {
        HuarongTest::SetUp();
        main = QD_SceneMain::create();
        scene->addChild(main, 0, QD_SceneMain::kTag);
        JN_FunctionManager::getInstance();
    }
    void TearDown() override
    {
        // The windows go first, while the managers they may still reach during cleanup exist; the
        // base fixture is torn down last.
        if (scene) scene->removeAllChildrenWithCleanup(true);
        JN_FunctionManager::destroyInstance();
        JN_FunctionConfigure::destroyInstance();
        QD_NotificationManager::purgeData();
        HuarongTest::TearDown();
    }
    QD_LayerHuaRong* shownLobby()
    {
        // Gives null both when no function window is open and when the open one is something other
        // than the lobby.
        return dynamic_cast<QD_LayerHuaRong*>(NSGameFunction::CCFunctionInterface::getCurrentFunctionWnd());
    }
    QD_SceneMain* main = nullptr;
};

TEST_F(HuarongFunction, ATapAsksForTheStateAndTheFirstStateReplyOpensTheLobbyEvenLate)
{
    manager();
    auto* abyss = JN_FunctionManager::getInstance()->queryFunctionByType<JN_AbssyInterface>(203);
    ASSERT_NE(abyss, nullptr);
    // Level 24 is one short of the limit, so the tap ends in a toast; 25 is the first level that
    // passes.
    role()->setLevel(24);
    abyss->onEntryClicked(nullptr);
    EXPECT_EQ(toastText(), "训练师，此功能25级开放");
    clearPopups();

    role()->setLevel(25);
    abyss->onEntryClicked(nullptr);
    abyss->onEntryClicked(nullptr);  // a second tap asks again
    ASSERT_TRUE(waitForId(11301, 2));
    frames(16, 0.25);  // the waiting indicator times out; the interface still listens
    // The opening is 60 seconds ahead, so the lobby that appears must have the waiting look.
    ASSERT_TRUE(server.push(11303, Bytes().u32(kNow + 60).data));
    ASSERT_TRUE(pumpUntil([this] { return shownLobby() != nullptr; })) << "the late reply opens the lobby";
    QD_LayerHuaRong* lobby = shownLobby();
    EXPECT_TRUE(lobby->notActive()->isVisible());

    // The interface listens no more: the next state reply only refreshes the lobby.
    ASSERT_TRUE(server.push(11302, Bytes().u8(3).u16(0).u8(2).data));
    ASSERT_TRUE(pumpUntil([lobby] { return lobby->nodeActive()->isVisible(); }));
    // The same pointer shows that the second reply did not open another lobby over the first.
    EXPECT_EQ(shownLobby(), lobby);
}

TEST_F(HuarongFunction, TheBannerPlaysOnlyWhileTheDungeonIsOpenWithLivesLeft)
{
    role()->setLevel(40);
    struct Case {
        int begin;
        uint8_t lives;
        bool effects;
    } cases[] = {{0, 3, true}, {0, 0, false}, {static_cast<int>(kNow) + 60, 3, false}};
    for (const Case& c : cases) {
        dungeon()->setBeginTime(c.begin);
        dungeon()->setChallengeTimes(c.lives);
        JN_NodeAbssyEntry* banner = JN_NodeAbssyEntry::create();
        ASSERT_NE(banner, nullptr);
        scene->addChild(banner);
        EXPECT_TRUE(banner->isEnabled());
        EXPECT_EQ(huarongtest::effectsOn(banner), c.effects) << c.begin << " " << int(c.lives);
    }
    auto* abyss = new JN_AbssyInterface();
    QD_LayerWindow* entry = abyss->createEntryDialog();
    ASSERT_NE(dynamic_cast<JN_NodeAbssyEntry*>(entry), nullptr);
    scene->addChild(entry);
    // Gives up the reference that came from new. The entry window is held by the scene by then and
    // does not need the interface to stay.
    abyss->release();
}

}  // namespace huarongwindowstest
