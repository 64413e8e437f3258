// The World King interface against the fake game server: the registry's
// function 207 and its entrance, the entry click's level gate and request,
// the sign-up and battlefield answers, the pushes that keep the info current,
// the role information's hook, the line-up comparison and its rows' hooks,
// the requests' bodies and answers cut short.

#include "features/worldking/JN_WorldKingInterface.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBSequence.h"
#include "WorldKingKit.h"
#include "cocoa/CCArray.h"
#include "model/battle/QD_NetStructFight.h"
#include "features/battle/QD_SceneGame.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "shell/main/QD_SceneMain.h"
#include "model/player/QD_DataTeamCompare.h"
#include "features/worldking/JN_LayerWorldKingGuess.h"
#include "features/worldking/JN_LayerWorldKingJoin.h"
#include "features/worldking/JN_NodeWorldWarEntry.h"
#include "model/worldking/JN_WorldKingInfo.h"
#include "model/worldking/JN_WorldKingSignInfo.h"
#include "model/worldking/JN_WorldKingTopFive.h"

namespace {

using mainscenetest::deliver;
using worldkingtest::Body;
using worldkingtest::ByteVector;
using worldkingtest::Fighter;

/// An interface that counts the main windows it is asked for.
class CountingKing : public JN_WorldKingInterface {
public:
    // Returning null keeps any real window from being built, so the counter alone shows whether an
    // answer asked for the main window.
    QD_LayerWindow* createFunctionDialog() override
    {
        ++asked;
        return nullptr;
    }
    int asked = 0;
};

// Most tests hand an answer straight to the interface with deliver and then read the records it
// filled, the toast, the running scene or the requests the fake server received.
class WorldKingInterfaceTest : public worldkingtest::WorldKingTest {
protected:
    /// The comparison scene pushed above the test's scene, or null.
    JN_SceneTeamCompare* pushedCompare()
    {
        // A pushed scene only becomes the running one at the next frame, so callers run frame()
        // between the answer and this lookup. While the test's own scene is still running nothing
        // has been pushed, and the result is null.
        engine::CCScene* running = director()->getRunningScene();
        if (!running || running == scene || !running->getChildren()) return nullptr;
        return dynamic_cast<JN_SceneTeamCompare*>(static_cast<engine::CCNode*>(running->getChildren()->objectAtIndex(0)));
    }
};

TEST_F(WorldKingInterfaceTest, TheRegistryHoldsTheRealInterfaceWithItsEntranceAndLoadingRequest)
{
    JN_WorldKingInterface* wk = king();
    ASSERT_NE(nullptr, wk);
    EXPECT_EQ(207, wk->getFunctionType());
    EXPECT_TRUE(wk->allowShow());
    EXPECT_EQ(kWorldKingEnter, wk->getDirection());
    // The vectors are compared element by element, so this pins the order of the reply numbers as
    // well as the set: a new reply has to be added here at the same place.
    EXPECT_EQ((std::vector<int>{13602, 13605, 13614, 13624, 13626, 13603, 13634, 13629, 13636, 13638, 13643}),
              std::vector<int>(std::begin(JN_WorldKingInterface::kReplies), std::end(JN_WorldKingInterface::kReplies)));
    QD_LayerWindow* entrance = wk->createEntryDialog();
    ASSERT_NE(nullptr, dynamic_cast<JN_NodeWorldWarEntry*>(entrance));
    EXPECT_EQ(207, static_cast<JN_NodeWorldWarEntry*>(entrance)->getType());
    // An entrance without an interface behind it is refused instead of being created half set up.
    EXPECT_EQ(nullptr, JN_NodeWorldWarEntry::create(nullptr));
    EXPECT_NE(nullptr, dynamic_cast<JN_LayerWorldKingGuess*>(wk->createGuessDialog()));

    // The loading step runs through the registry, not through the interface directly, so this also
    // proves that the registry passes it on. The request is counted instead of comparing the whole
    // list, which leaves room for requests made by other functions.
    JN_FunctionManager::getInstance()->onLoadingScene();
    const std::vector<uint16_t> sent = sentSoFar();
    EXPECT_EQ(1, std::count(sent.begin(), sent.end(), 13642));
    EXPECT_EQ(ByteVector{}, sentBody(13642));
}

TEST_F(WorldKingInterfaceTest, TheEntranceChecksTheConfiguredLevelThenAsksForTheBattlefield)
{
    JN_WorldKingInterface* wk = king();
    // Levels 29 and 30 stand on both sides of the gate: 29 gets the toast and no waiting sign,
    // while 30 already passes.
    QD_RoleData::getInstance()->setLevel(29);
    wk->onEntryClicked(nullptr);
    EXPECT_EQ("30级开启", shownToast());
    EXPECT_FALSE(waitingShown());

    dropToast();
    QD_RoleData::getInstance()->setLevel(30);
    // The direction is moved away from kWorldKingEnter first; otherwise the check after the click
    // would pass even if the click never set it.
    wk->setDirection(kWorldKingRefresh);
    wk->onEntryClicked(nullptr);
    EXPECT_EQ(kWorldKingEnter, wk->getDirection());
    EXPECT_TRUE(waitingShown());
    // A second click while the first is still waiting is not swallowed, which is why 13601 is
    // expected twice below.
    wk->onEntryClicked(nullptr);
    EXPECT_EQ((std::vector<uint16_t>{13601, 13601}), sentSoFar()) << "the level-29 click sent nothing";
    EXPECT_EQ(ByteVector{}, sentBody(13601));
}

TEST_F(WorldKingInterfaceTest, TheSignUpAnswerPutsTheSignUpWindowInTheMainSlot)
{
    // The sign-up window is placed in the main scene's sub layer, so a main scene has to be
    // running before the answer arrives.
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(nullptr, main);
    JN_WorldKingInterface* wk = king();
    wk->onEntryClicked(nullptr);
    ASSERT_TRUE(waitingShown());
    // The arguments are VIP 6, level 30, not signed up, and an end time 3661 seconds after the
    // fixture's clock of 1000000.
    deliver(wk, 13603, worldkingtest::signInfoBody(6, 30, 0, 1003661));
    EXPECT_FALSE(waitingShown());
    auto* join = dynamic_cast<JN_LayerWorldKingJoin*>(main->getSubLayer());
    ASSERT_NE(nullptr, join);
    EXPECT_EQ(30, wk->getSignInfo()->getNeedLevel());
    EXPECT_FALSE(wk->getInfo()->getisOpen()) << "13603 leaves the battlefield info alone";
}

TEST_F(WorldKingInterfaceTest, TheBattlefieldAnswerOpensTheMainWindowOnlyWhenThereIsABattlefield)
{
    // This interface is made outside the registry, so the test owns its only reference and gives
    // it back with release() at the end.
    auto* wk = new CountingKing();
    // The default ladder is empty, so with open at 0 there is neither a running battlefield nor a
    // fighter to show. That combination gives the toast instead of the window.
    worldkingtest::Info closed;
    closed.open = 0;
    deliver(wk, 13602, worldkingtest::infoBody(closed));
    EXPECT_EQ("活动尚未开启", shownToast());
    EXPECT_EQ(0, wk->asked);

    worldkingtest::Info ladder = closed;
    ladder.ladder = {Fighter{}};
    deliver(wk, 13602, worldkingtest::infoBody(ladder));
    EXPECT_EQ(1, wk->asked) << "closed but with fighters opens the main window";

    // The direction given with the request stays in force until the answer comes, so the same body
    // that opened the window before now leaves the count at 1.
    wk->cs_alien_info(kWorldKingRefresh);
    deliver(wk, 13602, worldkingtest::infoBody(ladder));
    EXPECT_EQ(1, wk->asked) << "direction 0 only refreshes";
    // Setting the direction without sending a request is enough, because the answer's handler
    // looks only at the stored direction.
    wk->setDirection(kWorldKingOther);
    deliver(wk, 13602, worldkingtest::infoBody(ladder));
    EXPECT_EQ(2, wk->asked) << "every other direction opens";
    wk->release();
}

TEST_F(WorldKingInterfaceTest, PushesKeepTheInfoCurrentAndShortBodiesChangeNothing)
{
    JN_WorldKingInterface* wk = king();
    JN_WorldKingInfo* info = wk->getInfo();
    // The push carries the attempts left in one byte and the restore time in four; 1000600 is ten
    // minutes after the fixture's clock.
    deliver(wk, 13629, Body().u8(4).u32(1000600).bytes);
    EXPECT_EQ(4, info->getLeftTimes());
    EXPECT_EQ(1000600, info->getRestoreTimes());
    // An empty body must not be read as zero attempts, so the earlier 4 has to survive.
    deliver(wk, 13629, {});
    EXPECT_EQ(4, info->getLeftTimes());

    // The role information's fields 41 and 42 reach the same record.
    roleevents::hooks().worldKingInfo(2, 1000900);
    EXPECT_EQ(2, info->getLeftTimes());
    EXPECT_EQ(1000900, info->getRestoreTimes());
    // An empty call record shows that the game's own hook took the call, not the recording one.
    EXPECT_TRUE(roleevents::calls().worldKing.empty());

    deliver(wk, 13636, {});
    deliver(wk, 13636, Body().u8(9).bytes);
    // The body of 13636 plays no part: an empty push and one with a stray byte each add one to the
    // count of new records.
    EXPECT_EQ(2, info->getNewSelfRecord());

    // Both fighters keep the default role id 1, so they differ only in name and rank. The second
    // one bears the name the fixture gives the player, and its rank 3, not the first one's 5, must
    // become the player's rank.
    Fighter own;
    own.name = "石岳";
    own.rank = 3;
    Body page;
    worldkingtest::fighters(page, {Fighter{}, own});
    deliver(wk, 13634, page.bytes);
    EXPECT_EQ(2u, info->getFighters()->count());
    EXPECT_EQ(3, info->getMyRank());

    deliver(wk, 13643, {});
    EXPECT_FALSE(info->getisOpen());
    deliver(wk, 13643, Body().u8(0).bytes);
    EXPECT_FALSE(info->getisOpen());
    // One entrance is made while the battlefield is closed and another after the opening push, to
    // compare them: the first runs no animation, the second plays "starequip".
    auto* quiet = dynamic_cast<JN_NodeWorldWarEntry*>(wk->createEntryDialog());
    ASSERT_NE(nullptr, quiet);
    scene->addChild(quiet);
    EXPECT_EQ(nullptr, quiet->getAnimationManager()->getRunningSequence());
    // The value 2 counts as open just as 1 does, so the byte is not compared with 1 alone.
    deliver(wk, 13643, Body().u8(2).bytes);
    EXPECT_TRUE(info->getisOpen());
    auto* lively = dynamic_cast<JN_NodeWorldWarEntry*>(wk->createEntryDialog());
    ASSERT_NE(nullptr, lively);
    scene->addChild(lively);
    ASSERT_NE(nullptr, lively->getAnimationManager()->getRunningSequence());
    EXPECT_STREQ("starequip", lively->getAnimationManager()->getRunningSequence()->getName());

    Body five;
    worldkingtest::fighters(five, {Fighter{}, Fighter{}, Fighter{}});
    deliver(wk, 13605, five.bytes);
    // The top five live in a record of their own; the ladder page read above had two fighters,
    // this one has three.
    EXPECT_EQ(3u, wk->getTopFive()->getFighters()->count());
}

TEST_F(WorldKingInterfaceTest, AViewedTeamIsComparedWithTheBattlefieldLineUpOnlyWhenSignedUp)
{
    JN_WorldKingInterface* wk = king();
    Body two;
    worldkingtest::team(two, 1004, "石岳", 2);
    worldkingtest::team(two, 2077, "青崖", 3);

    worldkingtest::Info notSigned;
    notSigned.sign = 0;
    // With the refresh direction the 13602 answer only fills the info. Otherwise it would ask for
    // the main window too, which this test does not want.
    wk->setDirection(kWorldKingRefresh);
    deliver(wk, 13602, worldkingtest::infoBody(notSigned));
    deliver(wk, 13638, two.bytes);
    frame();
    JN_SceneTeamCompare* plain = pushedCompare();
    ASSERT_NE(nullptr, plain);
    // Without a sign-up the comparison still opens, but it gets no battlefield line-up for the
    // player's side.
    EXPECT_EQ(nullptr, plain->getDataSefCp());
    // Popping also takes effect at the next frame; without it the next lookup could find this old
    // scene again.
    director()->popScene();
    frame();

    worldkingtest::Info signedUp;
    // The default Info has sign set to 1, and that is the only change from the first half that
    // matters here.
    deliver(wk, 13602, worldkingtest::infoBody(signedUp));
    deliver(wk, 13638, two.bytes);
    frame();
    JN_SceneTeamCompare* versus = pushedCompare();
    ASSERT_NE(nullptr, versus);
    ASSERT_NE(nullptr, versus->getDataSefCp());
    // The first record of the two is the player's side, the second the viewed team.
    EXPECT_EQ(1004u, versus->getDataSefCp()->getRoleID());
    EXPECT_EQ(1u, versus->getDataSefCp()->retainCount()) << "the scene holds the only reference";
    director()->popScene();
    frame();

    // One record, or the second cut anywhere: nothing is pushed.
    Body one;
    worldkingtest::team(one, 1004, "石岳", 2);
    // The cuts leave exactly one whole record, all but the last byte of the second, the second's
    // four-byte role id plus one byte, and not even the first role id.
    for (size_t cut : {one.bytes.size(), two.bytes.size() - 1, one.bytes.size() + 5, size_t{3}}) {
        deliver(wk, 13638, ByteVector(two.bytes.begin(), two.bytes.begin() + cut));
        frame();
        EXPECT_EQ(scene, director()->getRunningScene()) << cut;
    }
}

TEST_F(WorldKingInterfaceTest, TheComparisonRowsAskTheEventThroughItsHooks)
{
    WorldKingCompareHooks& hooks = JN_NodeTeamCompare::worldKing();
    JN_WorldKingInterface* wk = king();
    // The hooks are checked for being set before use, since calling an empty one would end the
    // test with an error unrelated to what it checks.
    ASSERT_TRUE(hooks.available && hooks.isSigned && hooks.requestDetail);
    EXPECT_TRUE(hooks.available());
    // A fresh info counts as not signed up; the answer below, with sign at 1, turns the same
    // hook's result around without installing it again.
    EXPECT_FALSE(hooks.isSigned());
    wk->setDirection(kWorldKingRefresh);
    deliver(wk, 13602, worldkingtest::infoBody(worldkingtest::Info{}));
    EXPECT_TRUE(hooks.isSigned());
    hooks.requestDetail(0x01020304);
    // The comparison rows ask with 13639, whereas cs_alien_view_other sends 13637, so the two
    // requests must not be merged.
    EXPECT_EQ((std::vector<uint16_t>{13639}), sentSoFar());
    EXPECT_EQ((ByteVector{1, 2, 3, 4}), sentBody(13639));
}

TEST_F(WorldKingInterfaceTest, RequestsCarryTheirBodies)
{
    JN_WorldKingInterface* wk = king();
    // Every value has distinct bytes where it matters, so a swapped byte order or a wrong width
    // shows up in the bodies. The fight request, for example, writes 0x0a0b0c0d in four bytes and
    // 0x0102 in two, highest byte first.
    wk->cs_alien_first_five();
    wk->cs_alien_kill_num_rank(1, 10);
    wk->cs_alien_kill_continuous_rank(2, 10);
    wk->cs_alien_guess_info();
    wk->cs_alien_guess(0x01020304, 1);
    wk->cs_alien_reset();
    wk->cs_alien_fight(0x0a0b0c0d, 0x0102);
    wk->cs_alien_sign();
    wk->cs_alien_self_record(0, 20);
    wk->cs_alien_record(20, 20);
    wk->cs_alien_self_fight_replay(0x0102030405060708ll);
    wk->cs_alien_fight_replay(9);
    wk->cs_alien_leave();
    wk->cs_alien_view_other(7);
    wk->cs_alien_buy_times(5);
    EXPECT_EQ((std::vector<uint16_t>{13604, 13607, 13610, 13613, 13615, 13617, 13619, 13621, 13623, 13625, 13630,
                                     13632, 13635, 13637, 13640}),
              sentSoFar());
    EXPECT_EQ((ByteVector{1, 10}), sentBody(13607));
    EXPECT_EQ((ByteVector{2, 10}), sentBody(13610));
    EXPECT_EQ((ByteVector{1, 2, 3, 4, 1}), sentBody(13615));
    EXPECT_EQ((ByteVector{0x0a, 0x0b, 0x0c, 0x0d, 1, 2}), sentBody(13619));
    EXPECT_EQ((ByteVector{20, 20}), sentBody(13625));
    EXPECT_EQ((ByteVector{1, 2, 3, 4, 5, 6, 7, 8}), sentBody(13630));
    // A replay id of 9 still fills eight bytes, with seven leading zeros.
    EXPECT_EQ((ByteVector{0, 0, 0, 0, 0, 0, 0, 9}), sentBody(13632));
    EXPECT_EQ((ByteVector{0, 0, 0, 7}), sentBody(13637));
    EXPECT_EQ((ByteVector{5}), sentBody(13640));
    // Codes 0 and 18 share the fallback text, while 17 still has a text of its own, so adding a
    // code above 17 means changing this check.
    EXPECT_STREQ("为定义错误", JN_WorldKingInterface::errorstr(0));
    EXPECT_STREQ("为定义错误", JN_WorldKingInterface::errorstr(18));
    EXPECT_STREQ("发起挑战失败，目标在冷却时间内", JN_WorldKingInterface::errorstr(17));
}

TEST_F(WorldKingInterfaceTest, EveryAnswerCutAtEachByteLeavesNoCrash)
{
    JN_WorldKingInterface* wk = king();
    // The uncut 13602 body is delivered too, and the refresh direction keeps it from opening a
    // window.
    wk->setDirection(kWorldKingRefresh);
    Body guess;
    // The u16 of 7 is the count for the seven numbers added by the loop, so cuts also fall inside
    // a list that promises more than it holds.
    guess.u32(1).u8(1).u32(2).u32(3).u16(7);
    for (int i = 0; i < 7; ++i) guess.u32(i);
    Body five;
    worldkingtest::fighters(five, {Fighter{}});
    Body records;
    records.u16(1).u8(1).u8(1).str("x").u16(2).u64(3).u32(4);
    Body global;
    global.u16(1).u8(1).str("a").str("b").u16(2).u16(3).u64(4).u32(5);
    const std::pair<int, ByteVector> bodies[] = {
            {13602, worldkingtest::infoBody(worldkingtest::Info{})}, {13605, five.bytes},
            {13614, guess.bytes}, {13624, records.bytes}, {13626, global.bytes}, {13629, Body().u8(1).u32(2).bytes},
            {13634, five.bytes}, {13643, Body().u8(1).bytes},
    };
    // The inner loop runs from the empty body up to and including the whole one, so each answer is
    // also read once complete.
    for (const auto& entry : bodies)
        for (size_t cut = 0; cut <= entry.second.size(); ++cut)
            deliver(wk, entry.first, ByteVector(entry.second.begin(), entry.second.begin() + cut));
    // These pages announce fighters but contain none. 32767 and 32768 lie on both sides of the
    // sign bit of a 16-bit number, and the whole page delivered above left one fighter, so a count
    // of zero shows that the list was emptied.
    for (unsigned count : {1u, 32767u, 32768u, 65535u}) {
        deliver(wk, 13634, Body().u16(count).bytes);
        EXPECT_EQ(0u, wk->getInfo()->getFighters()->count()) << count;
    }
}

TEST_F(WorldKingInterfaceTest, TheBattleScenesReplayAsksTheEventAgainWithTheRememberedReplay)
{
    JN_WorldKingInterface* wk = king();
    // The replay id is remembered on the interface, not in the fight, so it has to be set before
    // the battle scene asks again.
    wk->setNowReplayID(0x0102030405060708ll);
    struct Case {
        uint8_t kind;
        uint16_t request;
    };
    for (const Case& c : {Case{10, 13630}, Case{9, 13632}}) {
        // A fight without fighters or actions, won by the attacker.
        SerBuffer buffer = worldkingtest::bufferOf(Body().u16(0).u16(0).u8(1).bytes);
        QD_NetStructFight reader;
        sc_fight* fight = reader.sc_fight_request(&buffer);
        ASSERT_NE(nullptr, fight);
        // The kind decides which request the replay sends: 10 leads to 13630 and 9 to 13632. The
        // replay type checked below is 255 in both cases, so it cannot be what tells them apart.
        fight->kind = c.kind;
        engine::CCScene* battle = QD_SceneGame::scene(fight, "甲", "乙", nullptr);
        ASSERT_NE(nullptr, battle);
        director()->pushScene(battle);
        frame();
        auto* layer = dynamic_cast<QD_SceneGame*>(static_cast<engine::CCNode*>(battle->getChildren()->objectAtIndex(0)));
        ASSERT_NE(nullptr, layer);
        EXPECT_EQ(255, layer->getReplayType());
        layer->rePlay();
        frame();
        EXPECT_EQ(scene, director()->getRunningScene()) << "the battle is popped";
        const std::vector<uint16_t> sent = sentSoFar();
        ASSERT_FALSE(sent.empty());
        // The list of sent requests keeps growing over both rounds, so only its last entry belongs
        // to this one.
        EXPECT_EQ(c.request, sent.back()) << int(c.kind);
        EXPECT_EQ((ByteVector{1, 2, 3, 4, 5, 6, 7, 8}), sentBody(c.request));
    }
}

TEST_F(WorldKingInterfaceTest, AnInterfaceGoneTakesNoMoreAnswers)
{
    // Connected through the registry's interface, which stays.
    JN_WorldKingInterface* registered = king();
    // A request has to go out first, because the push below travels through the fake server's
    // connection instead of being handed to an object by deliver.
    registered->cs_alien_leave();
    ASSERT_EQ((std::vector<uint16_t>{13635}), sentSoFar());
    auto* gone = new JN_WorldKingInterface();
    // Releasing the only reference destroys the interface at once. It must have stopped listening
    // by then, or the push would be passed to a deleted object.
    gone->release();
    ASSERT_TRUE(server.push(13643, Body().u8(1).bytes));
    // The push arrives over the connection some frames later, so the loop waits for its effect and
    // gives up after 600 frames.
    for (int i = 0; i < 600 && !registered->getInfo()->getisOpen(); ++i) frame();
    EXPECT_TRUE(registered->getInfo()->getisOpen()) << "the answer reached the interface that is left, and only it";
}

}  // namespace
