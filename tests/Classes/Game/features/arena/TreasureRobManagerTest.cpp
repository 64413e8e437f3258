// The treasure-rob manager: the compose table and protected items, the pieces
// a treasure needs, the compose states of replies and pushes, the target
// lists, failure boxes and toasts, replies cut short, and the rob fight into
// a kind-3 battle.

#include <gtest/gtest.h>

#include "Classes/Game/features/mail/RobKit.h"

namespace {

using robtest::Body;
using robtest::ByteVector;
using robtest::deliver;
using robtest::Target;

// Fixture for tests that hand reply bodies, built field by field, straight to the treasure-rob
// manager and then query what it kept. Compose states live in the records of the compose table, so
// a reply can change a treasure only if the table has its id. The fight tests go further: a
// request stores the target and the piece, and the reply then pushes a battle scene over the
// running one.
class RobManager : public robtest::RobTest {
protected:
    // The record is dereferenced unchecked, so both helpers need an id that the compose table has;
    // for others the query gives null.
    static uint32_t stateOf(uint32_t id) { return rob()->queryComposeInformation(id)->state; }
    static uint32_t valueOf(uint32_t id) { return rob()->queryComposeInformation(id)->value; }
};

TEST_F(RobManager, TheComposeTableKeysEveryComposeRowAndTheFirstOfTwoStays)
{
    // The rows are out of order on purpose: 9 comes before 2 and then again, and id 5 sits under
    // another element name, so it must not enter the table.
    composeTable(R"(<Compose Composeid="9" GenerateItemId="4102" Material1="1" NumberMaterial1="3"/>
<Other Composeid="5"/>
<Compose Composeid="2" Material5="4205"/>
<Compose Composeid="9" GenerateItemId="4103"/>
)");
    const auto& table = rob()->getComposeMap();
    ASSERT_EQ(2u, table.size());
    EXPECT_EQ(2u, table.begin()->first) << "ascending by compose id";
    const sComposeInformation* nine = rob()->queryComposeInformation(9);
    ASSERT_NE(nullptr, nine);
    EXPECT_EQ(4102u, nine->productItemId) << "the first row of an id stays";
    EXPECT_EQ(3u, nine->count[0]);
    EXPECT_EQ(1u, nine->material[0]);
    const sComposeInformation* two = rob()->queryComposeInformation(2);
    EXPECT_EQ(0u, two->productItemId) << "a missing attribute reads 0";
    EXPECT_EQ(4205u, two->material[4]);
    EXPECT_EQ(nullptr, rob()->queryComposeInformation(5));
    // The bundle's protected items, in file order.
    EXPECT_EQ((std::vector<int>{20201, 20202}), rob()->getProtectedItems());
}

TEST_F(RobManager, AnEmptyTableFileLeavesTheTableEmpty)
{
    composeTable("");
    EXPECT_TRUE(rob()->getComposeMap().empty());
    // `have` starts at 9 so that the 0 expected below must have been written by the call.
    unsigned short have = 9, total = 0;
    // An id without a row still answers true, with 0 of 5 pieces: the total is the fixed number of
    // material slots.
    EXPECT_TRUE(rob()->getComposeProgess(1, have, total));
    EXPECT_EQ(0, have);
    EXPECT_EQ(5, total);
}

TEST_F(RobManager, OnePieceOfEachMaterialCompletesATreasureAndAMaterialOfZeroNever)
{
    // Treasure 1 asks for nine of its first material, yet one is owned. Treasure 2 has no
    // Material5, which reads as 0.
    composeTable(R"(<Compose Composeid="1" GenerateItemId="4101" Material1="4201" NumberMaterial1="9" Material2="4202"
 Material3="4203" Material4="4204" Material5="4205"/>
<Compose Composeid="2" GenerateItemId="4102" Material1="4201" Material2="4202" Material3="4203" Material4="4204"/>
)");
    own({4201, 4202, 4203, 4204, 4205});
    unsigned short have = 0, total = 0;
    rob()->getComposeProgess(1, have, total);
    EXPECT_EQ(5, have) << "one piece is enough whatever the count";
    EXPECT_EQ(5, total);
    rob()->getComposeProgess(2, have, total);
    // Four of the five slots are filled and the total stays 5, so a treasure with an empty slot
    // can't be completed.
    EXPECT_EQ(4, have) << "nobody owns item 0";
}

TEST_F(RobManager, StatesFollowTheBarrierTheRepliesAndThePushes)
{
    // Ids 1 to 4 are in the sample table; 77 is not and is skipped whole.
    deliver(rob(), 10902, Body().u32(90).u16(3).u8(1).u8(1).u32(600).u8(77).u8(9).u32(9).u8(3).u8(2).u32(5).bytes);
    // The body is a u32 protection value, a u16 count and records of six bytes: u8 id, u8 state,
    // u32 value. The record of 77 must be read to its end before it is dropped, or the one for 3
    // behind it would be read from the wrong byte.
    EXPECT_EQ(90u, rob()->getProtectionValue());
    EXPECT_EQ(1u, stateOf(1));
    EXPECT_EQ(600u, valueOf(1));
    EXPECT_EQ(2u, stateOf(3));
    EXPECT_EQ(5u, valueOf(3));

    struct Case {
        uint16_t id;
        ByteVector body;
        uint32_t compose;
        uint32_t state;
    };
    // The cases build on each other in this order. Treasure 2 goes to 3, then 2, then 0, and
    // treasure 4 to 3 and back to 0, so each 0 is a real change from the state before. Note that
    // 10911 has the id before the result and 10919 the result before the id.
    const Case cases[] = {
            {10909, Body().u8(2).bytes, 2, 3},
            {10917, Body().u8(2).bytes, 2, 2},
            {10911, Body().u8(2).u8(1).bytes, 2, 0},
            {10909, Body().u8(4).bytes, 4, 3},
            {10919, Body().u8(1).u8(4).bytes, 4, 0},
            {10908, Body().u8(1).u16(1).u8(3).u8(7).u32(70).bytes, 3, 7},
    };
    for (const Case& c : cases) {
        deliver(rob(), c.id, c.body);
        EXPECT_EQ(c.state, stateOf(c.compose)) << c.id;
    }
    // Ids the table lacks change nothing.
    deliver(rob(), 10909, Body().u8(77).bytes);
    EXPECT_EQ(nullptr, rob()->queryComposeInformation(77));

    deliver(rob(), 10906, Body().u32(33).bytes);
    EXPECT_EQ(33u, rob()->getProtectionValue());
    // The value is 33 at this point, so the 0 below shows that a successful 10905 ends the
    // protection.
    deliver(rob(), 10905, Body().u8(1).bytes);
    EXPECT_EQ(0u, rob()->getProtectionValue());
}

TEST_F(RobManager, AFailedReplyShowsItsResultFilesTextAndChangesNothing)
{
    // A value other than 0 is set first, so that a failed 10905 that cleared it anyway would be
    // noticed at the end.
    deliver(rob(), 10906, Body().u32(33).bytes);
    struct Case {
        uint16_t id;
        ByteVector body;
        std::string file;
        unsigned short entry;
    };
    // The result code picks the entry of the reply's own file, except for 10905, where code 9
    // still shows entry 2. In 10911 the code follows the treasure's id and in 10916 it follows a
    // u32.
    const Case cases[] = {
            {10905, Body().u8(9).bytes, "gameinfo.xml", 2},  // always entry 2
            {10908, Body().u8(2).bytes, "compose_result.xml", 2},
            {10911, Body().u8(1).u8(3).bytes, "taketreasure_result.xml", 3},
            {10913, Body().u8(2).bytes, "scramble_result.xml", 2},
            {10916, Body().u32(0).u8(4).bytes, "fight_result.xml", 4},
            {10919, Body().u8(2).bytes, "cancelbreak_result.xml", 2},
    };
    for (const Case& c : cases) {
        // The box of the case before must be gone, or its text could be read as this one's.
        QD_Message::sharedQD_Message()->removeALLMessage();
        deliver(rob(), c.id, c.body);
        EXPECT_EQ(std::make_pair(QD_GameInfo::GetDescription("gameinfo.xml", 23),
                                 QD_GameInfo::GetDescription(c.file, c.entry)),
                  boxTexts())
                << c.id;
        // Without this check, two empty texts would compare equal if the file lacked the entry.
        EXPECT_FALSE(boxTexts().second.empty()) << c.id << ": the sample file has the entry";
    }
    EXPECT_EQ(33u, rob()->getProtectionValue());
    EXPECT_EQ(0u, stateOf(1));
}

TEST_F(RobManager, TargetListsReplaceOnlyAsTheirRepliesAllow)
{
    deliver(rob(), 10913, robtest::targets({{1, "Ash"}, {2, "Birch"}}));
    ASSERT_EQ(2u, rob()->getFightRoleList().size());
    EXPECT_EQ("Birch", rob()->getFightRoleList()[1].name);
    // The two lists treat an empty reply differently: 10913 replaces its list even with nothing,
    // while 10921 further down keeps the last targets.
    deliver(rob(), 10913, robtest::targets({}));
    EXPECT_TRUE(rob()->getFightRoleList().empty()) << "n = 0 empties the list";

    deliver(rob(), 10921, robtest::targetsByCompose({{5, "Cedar", 4207}, {6, "Dune", 4208}}));
    ASSERT_EQ(2u, rob()->getFightRoleList121().size());
    EXPECT_EQ(4208, rob()->getFightRoleList121()[1].pieceItemId);
    EXPECT_EQ(45678u, rob()->getFightRoleList121()[1].fightPower);
    deliver(rob(), 10921, robtest::targetsByCompose({}));
    EXPECT_EQ(2u, rob()->getFightRoleList121().size()) << "n = 0 keeps the list";

    // Code 5 is refused without a word, so its expected toast is empty; the other codes each have
    // their own text.
    const std::pair<uint8_t, std::string> toasts[] = {
            {5, ""}, {2, "夺宝次数不足"}, {3, "你点太快了，稍等几秒再点"}, {4, "失败-未知原因"}};
    for (const auto& [code, toast] : toasts) {
        QD_Message::sharedQD_Message()->removeALLMessage();
        deliver(rob(), 10921, Body().u8(code).bytes);
        EXPECT_EQ(toast, toastText()) << int(code);
        EXPECT_EQ(2u, rob()->getFightRoleList121().size());
    }
}

TEST_F(RobManager, RepliesCutAtAnyFieldKeepOnlyWholeRecords)
{
    const ByteVector states = Body().u32(90).u16(2).u8(1).u8(4).u32(40).u8(2).u8(5).u32(50).bytes;
    const ByteVector list = robtest::targets({{1, "Ash"}, {2, "Birch"}});
    const ByteVector byCompose = robtest::targetsByCompose({{5, "Cedar", 4207}, {6, "Dune", 4208}});
    // The full body has 4 + 2 + 6 + 6 = 18 bytes and the lengths run from 0 to 17. From 12 on the
    // first record is whole and state 4 lands; the second would need all 18 and so stays 0.
    for (size_t length = 0; length < states.size(); ++length) {
        // A new manager for each length, so that a state seen below can't be left over from a
        // longer or shorter try.
        QD_TreasureScrambleManager::destroyInstance();
        deliver(rob(), 10902, ByteVector(states.begin(), states.begin() + length));
        // The second state lands only whole; the first only whole too.
        EXPECT_EQ(length >= 4 + 2 + 6 ? 4u : 0u, stateOf(1)) << length;
        EXPECT_EQ(length >= 4 + 2 + 12 ? 5u : 0u, stateOf(2)) << length;
    }
    for (size_t length = 0; length < list.size(); ++length) {
        QD_TreasureScrambleManager::destroyInstance();
        deliver(rob(), 10913, ByteVector(list.begin(), list.begin() + length));
        // The kit's targets are expected to carry 7 here, so another value would betray a record
        // kept half read. An empty list passes as well.
        for (const sRoleInformation& r : rob()->getFightRoleList()) EXPECT_EQ(7u, r.extra) << length << ": whole";
    }
    for (size_t length = 0; length < byCompose.size(); ++length) {
        QD_TreasureScrambleManager::destroyInstance();
        // A known list is put in first. A cut reply may then leave it or replace it with the
        // records that arrived whole, but it must not empty it.
        deliver(rob(), 10921, robtest::targetsByCompose({{9, "Old", 4209}}));
        deliver(rob(), 10921, ByteVector(byCompose.begin(), byCompose.begin() + length));
        const auto& kept = rob()->getFightRoleList121();
        ASSERT_FALSE(kept.empty()) << length;
        for (const sRoleInformation121& r : kept) EXPECT_NE(0, r.pieceItemId) << length << ": no half record";
        if (kept.front().name != "Old") {
            EXPECT_EQ("Cedar", kept.front().name) << length;
        }
    }
    // Counts larger than the body read what is there.
    QD_TreasureScrambleManager::destroyInstance();
    // The count claims 60000 records and one follows. Reading has to stop at the end of the body
    // and still keep that one.
    deliver(rob(), 10902, Body().u32(1).u16(60000).u8(1).u8(6).u32(6).bytes);
    EXPECT_EQ(6u, stateOf(1));
}

TEST_F(RobManager, ARobSendsTheTargetAndPieceAndAWonReplyPushesAKindThreeBattle)
{
    // The battle is pushed over the running scene, so a main scene must be there before the reply
    // arrives.
    ASSERT_NE(nullptr, runMainScene());
    rob()->cs_plunder_fight(5, robtest::kSecondPiece);
    // The name is given after the request, because a request on a new target forgets the name held
    // so far.
    rob()->fightRoleName("Cedar");
    EXPECT_TRUE(waiting());
    const auto sent = sentBodies(10915);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(Body().u32(5).u16(robtest::kSecondPiece).bytes, sent[0]);
    EXPECT_EQ(robtest::kSecondPiece, rob()->getCurrentRobMaterial());

    deliver(rob(), 10916, robtest::robFight(1, 1));
    EXPECT_FALSE(waiting());
    // The director switches to a pushed scene at the next frame, so the battle can't be found
    // before this.
    frame();
    QD_SceneGame* layer = battle();
    ASSERT_NE(nullptr, layer);
    EXPECT_EQ(3u, layer->getFight()->kind);
    const sTreasureRobResult* result = layer->getTreasureRobResult();
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(1, result->win);
    // The name was given before the reply came and must still be at hand when the battle's result
    // is put together.
    EXPECT_EQ("Cedar", result->name);
    EXPECT_EQ(1u, result->taken);
    EXPECT_EQ(robtest::kSecondPiece, result->material);
    // Popping returns to the main scene only because the battle was pushed and did not replace it.
    director()->popScene();
    EXPECT_TRUE(backHome()) << "pushed over the main scene";
}

TEST_F(RobManager, AFlagOfZeroACutReplyOrARefusalStartsNoBattle)
{
    const ByteVector whole = robtest::robFight(1, 1);
    // Every shorter prefix is tried, from the empty body up to one byte less than the whole.
    for (size_t length = 0; length < whole.size(); ++length) {
        deliver(rob(), 10916, ByteVector(whole.begin(), whole.begin() + length));
        // A frame runs before the check, since a battle pushed by mistake would become the running
        // scene only then.
        frame();
        EXPECT_EQ(scene, running()) << length;
    }
    deliver(rob(), 10916, robtest::robFight(1, 0, 0));
    frame();
    EXPECT_EQ(scene, running());
}

TEST_F(RobManager, ABeatBackOnAnotherPlayerForgetsTheEarlierTargetsName)
{
    rob()->cs_plunder_fight(5, 4207);
    rob()->fightRoleName("Cedar");
    // The mail's beat-back names the piece but not the player.
    rob()->cs_plunder_fight(8, 4209);
    EXPECT_EQ(4209, rob()->getCurrentRobMaterial());
    // The target changed from role 5 to role 8, so "Cedar" must not be shown as the name of role
    // 8.
    EXPECT_EQ("", rob()->getFightRoleName());
    EXPECT_EQ(8u, rob()->getCurrentFightRoleID());
    // Fighting the same player again keeps the name.
    rob()->fightRoleName("Dune");
    // Role 8 is already the current target, so this request leaves the name that was just set.
    rob()->cs_plunder_fight(8, 4209);
    EXPECT_EQ("Dune", rob()->getFightRoleName());
}

}  // namespace
