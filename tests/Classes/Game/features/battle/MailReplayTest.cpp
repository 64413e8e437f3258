/*
 * Plays stored fight reports from the mail module through to the battle scene and back. A
 * delivered list first fills table 4; cs_hist_replay then sends a report's uid and table, and
 * reply 11521 decides the outcome. A playable reply pushes a battle layer inside a slide
 * transition, and other replies leave the running scene alone, but both kinds clear the pending
 * uid. The list has to arrive before the replay reply, because a uid that no table holds plays
 * nothing.
 */
#include <gtest/gtest.h>

#include "FightBytes.h"
#include "CCDirector.h"
#include "Classes/Game/features/mail/MailFixture.h"
#include "features/battle/QD_SceneGame.h"
#include "layers_scenes_transitions_nodes/CCTransitionSlideInR.h"

namespace {

using mailtest::Bytes;
using mailtest::deliver;
using mailtest::Report;

class MailReplay : public mailtest::MailTest {
protected:
    void SetUp() override
    {
        MailTest::SetUp();
        role()->setName("Me");
        role()->setLevel(20);
    }
    void TearDown() override
    {
        // A test can end with a battle still on the scene stack. Each pop takes effect in the
        // frame after it, so one scene goes per round until the fixture's own scene runs; a null
        // running scene also ends the loop.
        while (director()->getRunningScene() != scene && director()->getRunningScene()) {
            director()->popScene();
            frame();
        }
        MailTest::TearDown();
    }
    /// A small whole fight body: two fighters, one row, first side wins.
    static std::vector<uint8_t> fightBody()
    {
        fighttest::BodyWriter body;
        body.u16(2).fighter(1, 11, 2, 100, 100, 0, 4).fighter(2, 12, -1, 100, 100, 0, 1);
        body.u16(1).action(2, 3, 0, {}, 0, 0, 0).u8(1);
        return body.bytes;
    }
    /// Reports 0x20 (flags 0x90, own name first) and 0x21 (flags 0x20) in table 4.
    void twoReports()
    {
        Report own, theirs;
        own.uid = 0x20;
        own.flags = 0x90;
        own.name = "Kay";
        theirs.uid = 0x21;
        theirs.flags = 0x20;
        theirs.name = "Lee";
        deliver(mail(), 11502, histList(4, 1, {own, theirs}, 0));
    }
    /// The battle layer of the pushed replay, when one was pushed.
    QD_SceneGame* pushedBattle()
    {
        // The slide may still be queued as the next scene or may already be running, so both
        // places are tried. A null result means no slide with a filled incoming scene was found.
        auto* slide = dynamic_cast<engine::CCTransitionSlideInR*>(director()->getNextScene());
        if (!slide) slide = dynamic_cast<engine::CCTransitionSlideInR*>(director()->getRunningScene());
        if (!slide || !slide->getInScene() || !slide->getInScene()->getChildren()) return nullptr;
        EXPECT_FLOAT_EQ(slide->getDuration(), 0.2f);
        return dynamic_cast<QD_SceneGame*>(slide->getInScene()->getChildren()->objectAtIndex(0));
    }
};

TEST_F(MailReplay, AReportReplaysInTheBattleSceneWithTheNamesInTheFlagsOrderAndItsButtonAsksAgain)
{
    twoReports();
    struct Case {
        uint64_t uid;
        const char* first;
        const char* second;
    };
    // Report 0x20 has flags 0x90 and puts the player first, "Me" then "Kay"; 0x21 has flags 0x20
    // and puts the player second, "Lee" then "Me".
    for (const Case& c : {Case{0x20, "Me", "Kay"}, Case{0x21, "Lee", "Me"}}) {
        mail()->cs_hist_replay(4, c.uid);
        Bytes reply;
        reply.u8(1).u16(1).raw(fightBody());
        deliver(mail(), 11521, reply);
        EXPECT_EQ(mail()->getPendingUid(), 0u);
        QD_SceneGame* battle = pushedBattle();
        ASSERT_NE(battle, nullptr) << c.uid;
        EXPECT_STREQ(battle->getAttackName(), c.first);
        EXPECT_STREQ(battle->getDefenceName(), c.second);
        EXPECT_EQ(battle->getReplayID(), c.uid);
        EXPECT_EQ(battle->getTable(), 4);
        EXPECT_EQ(battle->getReplayType(), 0);
        // Half a second outlasts the 0.2 second slide, so the battle is the running scene before
        // its button is used.
        frame(0.5);
        frame();
        // The replay button pops the battle and asks for the same report.
        battle->rePlay();
        frame();
        EXPECT_EQ(mail()->getReplayUid(), c.uid);
        EXPECT_EQ(mail()->getPendingUid(), c.uid);
        deliver(mail(), 11521, Bytes().u8(0));  // expired this time
        clearPopups();
        while (director()->getRunningScene() != scene) {
            director()->popScene();
            frame();
        }
    }
    // Each of the two cases sends two requests, the test's own and the button's, so indexes 1 and
    // 3 are the button's. Their bodies hold the uid in eight bytes, high byte first, then the
    // table number.
    const auto frames = receivedFrames(4);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[1].id, 11520);
    EXPECT_EQ(frames[1].body, (testsupport::ByteVector{0, 0, 0, 0, 0, 0, 0, 0x20, 4}));
    EXPECT_EQ(frames[3].body, (testsupport::ByteVector{0, 0, 0, 0, 0, 0, 0, 0x21, 4}));
}

TEST_F(MailReplay, NoRecordAnExpiredReportARefusedRecordOrAVanishedReportPlayNothingAndClearThePendingUid)
{
    twoReports();
    struct Case {
        const char* what;
        Bytes reply;
        uint64_t uid;
        const char* toast;
    };
    std::vector<uint8_t> cutFight = fightBody();
    // Dropping the last three bytes leaves a record that starts well and ends too early.
    cutFight.resize(cutFight.size() - 3);
    const std::vector<Case> cases = {
        {"no record", Bytes().u8(1).u16(0), 0x20, ""},
        {"expired", Bytes().u8(0), 0x20, "该战报已过期，需要刷新页面"},
        {"refused record", Bytes().u8(1).u16(1).raw(cutFight), 0x20, ""},
        {"cut count", Bytes().u8(1).u8(0), 0x20, ""},
        {"report no table holds", Bytes().u8(1).u16(1).raw(fightBody()), 0x99, ""},
    };
    for (const Case& c : cases) {
        mail()->cs_hist_replay(4, c.uid);
        deliver(mail(), 11521, c.reply);
        EXPECT_EQ(mail()->getPendingUid(), 0u) << c.what;
        EXPECT_EQ(director()->getNextScene(), nullptr) << c.what;
        EXPECT_EQ(director()->getRunningScene(), scene) << c.what;
        EXPECT_EQ(toastText(), c.toast) << c.what;
        clearPopups();
    }
}

}  // namespace
