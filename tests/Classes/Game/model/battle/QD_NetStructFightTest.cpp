/*
 * Checks how fight replies are decoded into records and handed to the battle. Frames are built
 * byte by byte, read through QD_NetStructFight, and the records are caught by a launcher that the
 * fixture installs in place of the real battle. A reply with result 1 carries a fight, its reward
 * and a score, and reaches the launcher; other results end in a toast, a box or nothing, and a
 * truncated body ends in null. Ownership runs through it all: records given to the launcher are
 * freed in TearDown, while those a test gets straight from sc_fight_request or sc_fight_reward are
 * freed by that test.
 */
#include "model/battle/QD_NetStructFight.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "Classes/Game/features/battle/FightBytes.h"
#include "model/battle/FightEnergyOffer.h"
#include "model/battle/QD_Action.h"
#include "model/battle/QD_ActionData.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/QD_MessageBox4.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/QD_RoleData.h"
#include "features/shop/JN_RechargeSystem.h"
#include "support/LogCapture.h"
#include "support/GameTestSeams.h"

namespace {

using fighttest::BodyWriter;
using fighttest::Bytes;
using fighttest::bufferOf;

/// What the reader handed to the battle.
struct Launch {
    // Both records belong to the fixture once launched. A test may read them until TearDown but
    // must not free them.
    sc_fight* fight = nullptr;
    p_reward* reward = nullptr;
    unsigned short dungeonLevel = 0;
    std::string background;
    // Kept apart from the string, because a null background is stored as "" and could not be told
    // from an empty name.
    bool hadBackground = false;
    bool firstFailed = false;
};

/// The reader over the sample action table, with a recording battle launcher
/// that keeps (and at the end frees) what it is given.
class FightReader : public gametest::GameWindowTest {
protected:
    // The role gets level 20 and experience 777, values unlike the 12 and 5000 the tests pass as
    // context, so a check can tell which source the reader used. The failed flag starts false
    // because the first-loss test depends on it.
    void SetUp() override
    {
        GameWindowTest::SetUp();
        // The launcher is shared by all readers and this one captures the fixture, so it must be
        // replaced in TearDown before the fixture is gone. It only stores what it receives;
        // returning true tells the reader that the battle took the records.
        QD_NetStructFight::setBattleLauncher(
            [this](sc_fight* fight, p_reward* reward, unsigned short level, const char* background, bool first) {
                Launch launch;
                launch.fight = fight;
                launch.reward = reward;
                launch.dungeonLevel = level;
                launch.hadBackground = background != nullptr;
                launch.background = background ? background : "";
                launch.firstFailed = first;
                launches.push_back(launch);
                return true;
            });
        QD_RoleData* role = QD_RoleData::getInstance();
        role->setLevel(20);
        role->setEXP(777);
        role->setVipLevel(3);
        role->setPveHasFailed(false);
    }
    void TearDown() override
    {
        // Launched records are freed here and not in the tests, so a test that stops at a failed
        // ASSERT frees them too. They go before the action table is destroyed, since their rows
        // point at actions of that table.
        for (Launch& launch : launches) {
            freeFightRecord(launch.fight);
            freeRewardRecord(launch.reward);
        }
        installGameTestSeams();  // the game's own launcher and energy hooks again
        QD_RoleData::destroyInstance();
        QD_ActionData::destroyInstance();
        GameWindowTest::TearDown();
    }

    /// The body of a frame (its header skipped).
    static SerBuffer body(const Bytes& frame) { return bufferOf(frame, 5); }

    // The text of the toast on the scene, or "" if there is none. An empty answer therefore cannot
    // tell a missing toast from one without text.
    std::string toastText()
    {
        auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
        return toast ? toast->getTextLabel()->getString() : "";
    }
    // The open box, or null if no child has the box tag or it is of another type. The scene owns
    // it, so the pointer must be fetched again after anything that may close the box.
    QD_MessageBox2* openBox() { return dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(popup::kBoxTag)); }

    std::vector<Launch> launches;
};

// Lists the action rows from the head of the chain, which is the order they are played in. The
// reader chains them in reverse, so the last row on the wire comes first here; fighters and drops
// keep their wire order.
std::vector<const p_action*> playOrder(const sc_fight* fight)
{
    std::vector<const p_action*> rows;
    for (const p_action* a = fight->actions; a; a = a->next) rows.push_back(a);
    return rows;
}

TEST_F(FightReader, TheWorkedFrameDecodesInPlayOrderWithItsRewardAndContext)
{
    const Bytes frame = fighttest::workedFrame();
    ASSERT_EQ(frame.size(), 131u);
    SerBuffer buffer = body(frame);
    // The seven context values come back in the reward and the launch: level 12, experience 5000,
    // boss marks, energy 40, explore count 3, best score 2 and dungeon level 7.
    QD_NetStructFight reader(12, 5000, "000001", 40, 3, 2, 7);
    p_reward* answered = reader.sc_battle_challenge(&buffer, "bg_1.png");
    ASSERT_EQ(launches.size(), 1u);
    // The answer is the same record the launcher received, not a copy. A caller may look at it but
    // must leave the freeing to the battle.
    EXPECT_EQ(answered, launches[0].reward);
    EXPECT_EQ(buffer.remaining(), 0u) << "the whole frame is read";

    const sc_fight* fight = launches[0].fight;
    EXPECT_EQ(fight->kind, 1u);
    EXPECT_EQ(fight->result, 1);
    EXPECT_STREQ(fight->bossMarks, "000001");
    const p_fighter* first = fight->fighters;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 0x101u);
    EXPECT_EQ(first->typeId, 1023);
    EXPECT_EQ(first->position, 1);
    EXPECT_EQ(first->hp, 500);
    EXPECT_EQ(first->maxHp, 500u);
    EXPECT_EQ(first->sp, 50);
    EXPECT_EQ(first->rank, 12);
    const p_fighter* second = first->next;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->id, 0x202u);
    EXPECT_EQ(second->typeId, 2001);
    EXPECT_EQ(second->position, -1);
    EXPECT_EQ(second->hp, 300);
    EXPECT_EQ(second->sp, 100);
    // 0xFD is -3 as a signed byte, and a negative rank is stored as 0.
    EXPECT_EQ(second->rank, 0) << "rank byte 0xFD";
    EXPECT_EQ(second->next, nullptr);

    const std::vector<const p_action*> rows = playOrder(fight);
    ASSERT_EQ(rows.size(), 3u);
    // C, then B, then A.
    EXPECT_EQ(rows[0]->position, 1);
    EXPECT_EQ(fightActionId(rows[0]), 2);
    ASSERT_NE(rows[0]->action, nullptr);
    EXPECT_EQ(rows[0]->action->getActionID(), 2);
    EXPECT_EQ(rows[0]->targets[0], -1);
    EXPECT_EQ(rows[0]->targets[1], 0);
    EXPECT_EQ(rows[0]->spChange, 25);
    EXPECT_EQ(rows[0]->hpChange, 0);
    EXPECT_EQ(rows[1]->position, -1);
    EXPECT_EQ(fightActionId(rows[1]), 3);
    EXPECT_EQ(rows[1]->hpChange, -120);
    EXPECT_EQ(rows[1]->flags, kFightFlagCrit);
    EXPECT_EQ(rows[2]->hpChange, -180);
    EXPECT_EQ(rows[2]->flags, kFightFlagDeath);
    EXPECT_EQ(rows[2]->targets[0], 0);

    const p_reward* reward = launches[0].reward;
    EXPECT_EQ(reward->coin, 150u);
    EXPECT_EQ(reward->roleExp, 40u);
    ASSERT_NE(reward->gerExps, nullptr);
    EXPECT_EQ(reward->gerExps->teamPos, 0);
    EXPECT_EQ(reward->gerExps->exp, 60u);
    EXPECT_EQ(reward->gerExps->levelUp, 1);
    EXPECT_EQ(reward->gerExps->next, nullptr);
    const p_drop* item = reward->drops;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->typeId, 20007);
    EXPECT_EQ(item->count, 5);
    const p_drop* general = item->next;
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->typeId, 1023);
    EXPECT_EQ(general->rank, 13);
    EXPECT_EQ(general->level, 30);
    // Generals share the drop list with items. A count of 0xFFFF, -1 when read as signed, marks
    // the entry as a general, whereas an item has its real count, such as the 5 above.
    EXPECT_EQ(static_cast<int16_t>(general->count), -1);
    EXPECT_EQ(general->next, nullptr);
    EXPECT_EQ(reward->score, 3);

    // Won: the context is copied in.
    EXPECT_EQ(reward->bestScoreBefore, 2);
    EXPECT_EQ(reward->levelBefore, 12);
    EXPECT_EQ(reward->expBefore, 5000u);
    EXPECT_EQ(reward->energyBefore, 40);
    EXPECT_EQ(reward->exploreCountBefore, 3);
    EXPECT_EQ(launches[0].dungeonLevel, 7);
    EXPECT_EQ(launches[0].background, "bg_1.png");
    EXPECT_FALSE(launches[0].firstFailed);
    EXPECT_FALSE(QD_RoleData::getInstance()->getPveHasFailed());
}

TEST_F(FightReader, TargetCountsKeepAtMostSixAndStayAligned)
{
    struct Case {
        uint16_t k;
        std::vector<int8_t> wire;
        std::vector<int8_t> kept;
    };
    // With k = 8 the first six targets are kept, and the last two still have to be consumed, or -1
    // and -2 would be taken for the start of the spirit change. 0xFFFF counts as -1, so no target
    // bytes follow it.
    for (const Case& c : {Case{8, {1, 2, 3, 4, 5, 6, -1, -2}, {1, 2, 3, 4, 5, 6}}, Case{0, {}, {}},
                          Case{0xFFFF, {}, {}}, Case{2, {-3, -4}, {-3, -4}}}) {
        BodyWriter w;
        w.u16(0).u16(2).action(2, 3, c.k, c.wire, -7, -99, 0x20).action(-2, 200, 0, {}, 5, 40, 0).u8(0);
        SerBuffer buffer = bufferOf(w.bytes);
        QD_NetStructFight reader;
        sc_fight* fight = reader.sc_fight_request(&buffer);
        ASSERT_NE(fight, nullptr) << c.k;
        const std::vector<const p_action*> rows = playOrder(fight);
        ASSERT_EQ(rows.size(), 2u);
        const p_action* row = rows[1];  // the first on the wire plays last
        std::vector<int8_t> kept;
        // Zero ends the target list, which is why the array has one slot beyond kFightMaxTargets:
        // a full list of six still finds its end there.
        for (int i = 0; i < kFightMaxTargets && row->targets[i] != 0; ++i) kept.push_back(row->targets[i]);
        EXPECT_EQ(kept, c.kept) << c.k;
        EXPECT_EQ(row->targets[kFightMaxTargets], 0);
        EXPECT_EQ(row->spChange, -7) << "fields after the targets read in place, k " << c.k;
        EXPECT_EQ(row->hpChange, -99);
        EXPECT_EQ(row->flags, 0x20);
        EXPECT_EQ(rows[0]->position, -2);
        EXPECT_EQ(rows[0]->hpChange, 40);
        EXPECT_EQ(buffer.remaining(), 0u);
        freeFightRecord(fight);
    }
}

TEST_F(FightReader, UnknownIdsKeepTheirWireIdAndOddFighterValuesAreKept)
{
    BodyWriter w;
    // The arguments of fighter() are id, type, position, hp, maximum hp, spirit and rank. The rows
    // probe the edges of signed bytes: ranks 0x80 (-128) and -1 become 0 while 127 stays, and
    // positions are kept even at 0, 127 or -128.
    w.u16(5)
        .fighter(1, 9, 0, 10, 0, static_cast<uint32_t>(-5), static_cast<int8_t>(0x80))
        .fighter(2, 9, 7, 10, 10, 0, 127)
        .fighter(3, 9, -7, 10, 10, 0, 1)
        .fighter(4, 9, -128, 10, 10, 0, 0)
        .fighter(5, 9, 127, 10, 10, 0, -1)
        .u16(1)
        .action(1, 250, 0, {}, 0, 0, 0)
        .u8(2);
    SerBuffer buffer = bufferOf(w.bytes);
    QD_NetStructFight reader;
    sc_fight* fight = reader.sc_fight_request(&buffer);
    ASSERT_NE(fight, nullptr);
    std::vector<int> positions;
    std::vector<int> ranks;
    for (const p_fighter* f = fight->fighters; f; f = f->next) {
        positions.push_back(f->position);
        ranks.push_back(f->rank);
    }
    EXPECT_EQ(positions, (std::vector<int>{0, 7, -7, -128, 127})) << "the record keeps every fighter";
    EXPECT_EQ(ranks, (std::vector<int>{0, 127, 1, 0, 0}));
    EXPECT_EQ(fight->fighters->sp, -5);
    EXPECT_EQ(fight->fighters->maxHp, 0u);
    ASSERT_NE(fight->actions, nullptr);
    // No action of the sample table has id 250, so the pointer is null. The row still remembers
    // the id for fightActionId, and fightActionType answers -1 instead of following the pointer.
    EXPECT_EQ(fight->actions->action, nullptr);
    EXPECT_EQ(fightActionId(fight->actions), 250);
    EXPECT_EQ(fightActionType(fight->actions), -1);
    EXPECT_EQ(fight->result, 2);
    freeFightRecord(fight);
}

TEST_F(FightReader, AbsentRewardsAreAllZeroAndTheNextFieldFollowsThePresenceValue)
{
    // The presence value is read as signed: 0, 0xFFFF (-1) and 0x8000 (-32768) all mean that no
    // reward follows. Only the two bytes of the value itself may be consumed, so the marker 0xAB
    // must come next.
    for (uint16_t present : {uint16_t{0}, uint16_t{0xFFFF}, uint16_t{0x8000}}) {
        BodyWriter w;
        w.u16(present).u8(0xAB);
        SerBuffer buffer = bufferOf(w.bytes);
        QD_NetStructFight reader;
        p_reward* reward = reader.sc_fight_reward(&buffer);
        ASSERT_NE(reward, nullptr) << present;
        const p_reward zero{};
        // Comparing the whole record also covers the list pointers and the context fields, which
        // sc_fight_reward has to leave at zero.
        EXPECT_EQ(std::memcmp(reward, &zero, sizeof zero), 0) << present;
        uint8_t next = 0;
        ASSERT_TRUE(buffer.ReadUINT8(&next));
        EXPECT_EQ(next, 0xAB) << present;
        freeRewardRecord(reward);
    }
    SerBuffer empty;
    QD_NetStructFight reader;
    p_reward* reward = reader.sc_fight_reward(&empty);
    ASSERT_NE(reward, nullptr) << "an unreadable presence value is an absent reward";
    freeRewardRecord(reward);
}

TEST_F(FightReader, ItemsThenGeneralsInWireOrder)
{
    BodyWriter w;
    // Two items come first, each as type, level, rank and count. The single general follows in
    // another order, rank 7, level 8, type 9, and has no count on the wire, so it is listed as {9,
    // 8, 7, 0xFFFF}.
    w.u16(1).u32(1).u32(2).u16(0).u32(0).u16(2).u16(11).u8(1).u8(2).u16(3).u16(12).u8(4).u8(5).u16(6).u16(1).u16(7)
        .u16(8).u16(9);
    SerBuffer buffer = bufferOf(w.bytes);
    QD_NetStructFight reader;
    p_reward* reward = reader.sc_fight_reward(&buffer);
    ASSERT_NE(reward, nullptr);
    std::vector<std::vector<int>> drops;
    for (const p_drop* d = reward->drops; d; d = d->next) drops.push_back({d->typeId, d->level, d->rank, d->count});
    EXPECT_EQ(drops, (std::vector<std::vector<int>>{{11, 1, 2, 3}, {12, 4, 5, 6}, {9, 8, 7, 0xFFFF}}));
    freeRewardRecord(reward);
}

TEST_F(FightReader, ALostCampaignFightMarksOnlyTheFirstLossEver)
{
    Bytes frame = fighttest::workedFrame();
    // The offset adds up the parts before the result byte: 5 for the frame head, 3 for the reply's
    // own result and the field after it, 2 for the fighter count, 48 for two fighters, 2 for the
    // action count and 31 for three action rows. Byte 91 is the fight's result; the reply's result
    // stays 1, so the battle is still launched.
    frame[5 + 3 + 2 + 48 + 2 + 31] = 0;  // fight result: lost
    for (int attempt = 0; attempt < 2; ++attempt) {
        SerBuffer buffer = body(frame);
        QD_NetStructFight reader(12, 5000, nullptr, 40, 3, 2, 7);
        ASSERT_NE(reader.sc_battle_challenge(&buffer, nullptr), nullptr);
    }
    ASSERT_EQ(launches.size(), 2u);
    const p_reward* reward = launches[0].reward;
    // After a loss, level -1 and zero energy and explore count replace the context, while
    // experience and best score are still copied. Code that reads the reward must not take
    // levelBefore for a real level without checking for -1.
    EXPECT_EQ(reward->levelBefore, -1);
    EXPECT_EQ(reward->expBefore, 5000u);
    EXPECT_EQ(reward->energyBefore, 0);
    EXPECT_EQ(reward->exploreCountBefore, 0);
    EXPECT_EQ(reward->bestScoreBefore, 2);
    EXPECT_FALSE(launches[0].hadBackground);
    EXPECT_TRUE(launches[0].firstFailed);
    // The first loss sets the flag in the role record, so the second reader finds it already set
    // even though it is a new object reading the same frame.
    EXPECT_FALSE(launches[1].firstFailed) << "only the first loss ever";
    EXPECT_TRUE(QD_RoleData::getInstance()->getPveHasFailed());
}

TEST_F(FightReader, AWonEncounterHasNoScoreNoBackgroundAndReadsItsStateByte)
{
    Bytes frame = fighttest::workedFrame();
    frame[3] = 0x29;  // 10508
    frame[4] = 0x0C;
    frame.push_back(9);  // state
    SerBuffer buffer = body(frame);
    QD_NetStructFight reader(12, 5000, "000000", 40, 3, 2, 7);
    ASSERT_NE(reader.sc_explore_challenge_encounter(&buffer), nullptr);
    // The state follows the fight in the same buffer, so it must be read after
    // sc_explore_challenge_encounter. Getting 9 and not 3 shows that the encounter consumes the
    // frame's score byte, although the record's score stays 0.
    EXPECT_EQ(reader.sc_explore_challenge_state(&buffer), 9);
    EXPECT_EQ(reader.sc_explore_challenge_state(&buffer), 0) << "missing state byte";
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].reward->score, 0);
    EXPECT_EQ(launches[0].reward->levelBefore, 12);
    EXPECT_FALSE(launches[0].hadBackground);
    EXPECT_FALSE(launches[0].firstFailed);
    EXPECT_EQ(launches[0].fight->kind, 1u);
}

TEST_F(FightReader, WithoutContextTheRoleRecordAndZerosServe)
{
    // A reader made without context takes level and experience from the role record, here the 20
    // and 777 of SetUp, and zero or null for the rest.
    QD_NetStructFight reader;
    EXPECT_EQ(reader.getLevel(), 20);
    EXPECT_EQ(reader.getExp(), 777);
    EXPECT_EQ(reader.getBossMarks(), nullptr);
    EXPECT_EQ(reader.getEnergy(), 0);
    EXPECT_EQ(reader.getExploreCount(), 0);
    EXPECT_EQ(reader.getBestScore(), 0);
    EXPECT_EQ(reader.getDungeonLevel(), 0);
    const Bytes empty = BodyWriter().u16(0).u16(0).u8(1).bytes;
    SerBuffer buffer = bufferOf(empty);
    sc_fight* fight = reader.sc_fight_request(&buffer);
    ASSERT_NE(fight, nullptr);
    EXPECT_STREQ(fight->bossMarks, "000000");
    EXPECT_EQ(fight->actions, nullptr);
    freeFightRecord(fight);
}

TEST_F(FightReader, BossMarksAreBoundedAndPadded)
{
    struct Case {
        const char* given;
        const char* copy;
        const char* marks;
    };
    // Two limits apply: the reader's copy keeps at most seven characters, and the fight record has
    // exactly six, filled up with '0'. So "00000111" becomes "0000011" in the reader and "000001"
    // in the record, while "11" becomes "110000".
    for (const Case& c : {Case{"", "", "000000"}, Case{"11", "11", "110000"}, Case{"01010", "01010", "010100"},
                          Case{"00000111", "0000011", "000001"}, Case{"1234567890", "1234567", "123456"}}) {
        QD_NetStructFight reader(1, 0, c.given, 0, 0, 0, 0);
        EXPECT_STREQ(reader.getBossMarks(), c.copy) << c.given;
        const Bytes empty = BodyWriter().u16(0).u16(0).u8(1).bytes;
        SerBuffer buffer = bufferOf(empty);
        sc_fight* fight = reader.sc_fight_request(&buffer);
        ASSERT_NE(fight, nullptr);
        EXPECT_STREQ(fight->bossMarks, c.marks) << c.given;
        freeFightRecord(fight);
    }
}

TEST_F(FightReader, EveryCutOfTheWorkedFrameIsRefusedWithoutABattle)
{
    const Bytes frame = fighttest::workedFrame();
    // Runs through every length from 0 to 130 of the 131-byte frame, so each field is cut at each
    // of its bytes. Any records built up to the cut have to be freed by the reader, as the
    // launcher never receives them.
    for (std::size_t length = 0; length < frame.size(); ++length) {
        const Bytes cut(frame.begin(), frame.begin() + static_cast<long>(length));
        testsupport::LogCapture log;
        // Reading starts after the five-byte head, or at the end of the data if the cut is shorter
        // than the head, so the read position never lies beyond the buffer.
        SerBuffer buffer = bufferOf(cut, static_cast<uint32_t>(std::min<std::size_t>(5, length)));
        QD_NetStructFight reader(12, 5000, nullptr, 40, 3, 2, 7);
        EXPECT_EQ(reader.sc_battle_challenge(&buffer, nullptr), nullptr) << length;
        if (length > 5) {
            EXPECT_TRUE(log.contains("ends at byte")) << length;
        }
    }
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(childrenTagged(popup::kToastTag) + childrenTagged(popup::kBoxTag), 0) << "a cut shows nothing";
}

TEST_F(FightReader, HugeCountsOverShortBodiesAreRefused)
{
    // Each body promises more than it holds. An action count of 0xFFFF must not pass for -1: the
    // fight would then have no rows and the next byte would serve as its result. With 0x7FFF
    // targets only six are kept, but the bytes of the others must still be there.
    const std::vector<Bytes> bodies = {
        BodyWriter().u16(0xFFFF).fighter(1, 1, 1, 1, 1, 1, 1).bytes,
        BodyWriter().u16(0).u16(0xFFFF).action(1, 2, 0, {}, 0, 0, 0).bytes,
        BodyWriter().u16(0).u16(1).action(1, 2, 0x7FFF, {1, 2, 3}, 0, 0, 0).bytes,
        BodyWriter().u16(0).u16(0).bytes,  // no result byte
    };
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SerBuffer buffer = bufferOf(bodies[i]);
        QD_NetStructFight reader;
        EXPECT_EQ(reader.sc_fight_request(&buffer), nullptr) << i;
    }
    // The item and general lists are cut in turn. An item count of 0xFFFF is -1 and means none, so
    // reading goes on to three generals of which only one field exists; the last body promises two
    // generals and holds one.
    const std::vector<Bytes> rewards = {
        BodyWriter().u16(1).u32(1).bytes,
        BodyWriter().u16(1).u32(1).u32(1).u16(0x7FFF).u8(0).u32(1).u8(1).bytes,
        BodyWriter().u16(1).u32(1).u32(1).u16(0).u32(0).u16(0xFFFF).u16(3).u16(1).bytes,  // items -1: none; generals cut
        BodyWriter().u16(1).u32(1).u32(1).u16(0).u32(0).u16(0).u16(2).u16(1).u16(1).u16(1).bytes,
    };
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        SerBuffer buffer = bufferOf(rewards[i]);
        QD_NetStructFight reader;
        EXPECT_EQ(reader.sc_fight_reward(&buffer), nullptr) << i;
    }
}

TEST_F(FightReader, CampaignRefusalsShowTheirMessages)
{
    // A box is opened beforehand so that the first refusal can be seen to close it before its
    // toast appears.
    QD_Message::sharedQD_Message()->showMessage("T", "open", "ok");
    ASSERT_NE(openBox(), nullptr);
    {
        SerBuffer buffer = bufferOf(BodyWriter().u8(2).u16(0).bytes);
        QD_NetStructFight reader;
        EXPECT_EQ(reader.sc_battle_challenge(&buffer, nullptr), nullptr);
        EXPECT_EQ(openBox(), nullptr) << "the open box is closed";
        EXPECT_EQ(toastText(), "此关卡已经达到今日的冒险上限");
    }
    {
        SerBuffer buffer = bufferOf(BodyWriter().u8(4).u16(0).bytes);
        QD_NetStructFight reader;
        EXPECT_EQ(reader.sc_battle_challenge(&buffer, nullptr), nullptr);
        QD_MessageBox2* box = openBox();
        ASSERT_NE(box, nullptr);
        EXPECT_STREQ(box->getTitleLabel()->getString(), "");
        EXPECT_STREQ(box->getTextLabel()->getString(), "训练师，您还不能决斗这个章节！");
        EXPECT_TRUE(box->getOk2Button()->isVisible()) << "one button";
        QD_Message::sharedQD_Message()->removeALLMessage();
    }
    for (uint8_t other : {uint8_t{0}, uint8_t{5}, uint8_t{255}}) {
        // A toast with a known text is put up first. Finding "-" still there afterwards shows that
        // results without a message of their own leave the screen as it was.
        QD_Message::sharedQD_Message()->showMessage("-");
        SerBuffer buffer = bufferOf(BodyWriter().u8(other).u16(0).bytes);
        QD_NetStructFight reader;
        EXPECT_EQ(reader.sc_battle_challenge(&buffer, nullptr), nullptr);
        EXPECT_EQ(toastText(), "-") << int(other);
        EXPECT_EQ(openBox(), nullptr) << int(other);
    }
    EXPECT_TRUE(launches.empty());
}

TEST_F(FightReader, EncounterRefusalsShowTheirToasts)
{
    struct Case {
        uint8_t result;
        const char* toast;
    };
    // The result codes of the two replies differ: 4 means a stage not yet activated here but a
    // chapter that cannot be fought yet in the campaign, and 5 has a toast here but shows nothing
    // there.
    for (const Case& c : {Case{3, "决斗成功不能再决斗"}, Case{4, "该关卡未激活，请完成前面的关卡"},
                          Case{5, "训练师您不拥有该关卡"}}) {
        SerBuffer buffer = bufferOf(BodyWriter().u8(c.result).u16(0).bytes);
        QD_NetStructFight reader;
        EXPECT_EQ(reader.sc_explore_challenge_encounter(&buffer), nullptr);
        EXPECT_EQ(toastText(), c.toast);
    }
    EXPECT_TRUE(launches.empty());
}

TEST_F(FightReader, TheEnergyShortageDialogueOffersPurchaseTheLimitToastOrTopUp)
{
    int bought = 0;
    int charged = 0;
    int limit = 5;
    // Destroyed at the start so that the list of asked kinds checked at the end holds only the
    // runs of this test.
    JN_RechargeSystem::destroyInstance();
    // The hooks are shared and capture this test's local variables by reference, so they must not
    // be called after the test ends; TearDown puts the game's own back.
    FightEnergyOffer::Hooks& hooks = FightEnergyOffer::hooks();
    hooks.needGold = [] { return 40; };
    hooks.buyLimit = [&] { return limit; };
    hooks.buyTimes = [] { return 3; };
    hooks.buyEnergy = [&] { ++bought; };
    hooks.charge = [&] { ++charged; };

    // Campaign result 3 and encounter result 2 both run it.
    auto run = [&](int which) {
        SerBuffer buffer = bufferOf(BodyWriter().u8(which == 0 ? 3 : 2).u16(0).bytes);
        QD_NetStructFight reader;
        EXPECT_EQ(which == 0 ? reader.sc_battle_challenge(&buffer, nullptr)
                             : reader.sc_explore_challenge_encounter(&buffer),
                  nullptr);
    };
    for (int which = 0; which < 2; ++which) {
        run(which);
        QD_MessageBox2* box = openBox();
        ASSERT_NE(box, nullptr);
        EXPECT_STREQ(box->getTitleLabel()->getString(), "提示");
        // The number left is the limit minus the times already bought: 5 - 3 = 2. The price of 40
        // comes from needGold.
        EXPECT_STREQ(box->getTextLabel()->getString(),
                     "训练师，您的体力不足了，您可以消耗40钻石，来补充10点体力,您今天还可以购买 2次。");
        box->onConfirmClicked(nullptr, 0);
        frame();
        EXPECT_EQ(bought, which + 1);
    }

    // With the limit equal to the three purchases made, none are left. At VIP level 3 the box then
    // offers a top-up and confirming it calls charge; at level 16 below, only a toast says that
    // the limit is reached.
    limit = 3;
    run(0);
    QD_MessageBox2* box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->getTextLabel()->getString(),
                 "训练师，您的体力不足了，并且今日的体力回复的次数已经使用完毕，充值成为更高级的VIP，可以立马增加回复次数");
    box->onConfirmClicked(nullptr, 0);
    frame();
    EXPECT_EQ(charged, 1);

    QD_RoleData::getInstance()->setVipLevel(16);
    run(0);
    EXPECT_EQ(toastText(), "今日的购买体力次数已经达到上限");
    EXPECT_EQ(openBox(), nullptr);

    // Every run asked the energy refill offer first; with no potion owned it
    // answered no and the purchase dialogue followed.
    EXPECT_EQ(std::vector<int>(4, 1), JN_RechargeSystem::getInstance()->getAskedKinds());
    JN_RechargeSystem::destroyInstance();
}

TEST_F(FightReader, WithoutABattleTheRecordsAreFreedAndNullAnswered)
{
    // With no launcher nobody takes the two records, so the reader has to free them itself and
    // answer null, since a pointer to a freed reward would be of no use to the caller.
    QD_NetStructFight::setBattleLauncher(nullptr);
    testsupport::LogCapture log;
    SerBuffer buffer = body(fighttest::workedFrame());
    QD_NetStructFight reader;
    EXPECT_EQ(reader.sc_battle_challenge(&buffer, nullptr), nullptr);
    EXPECT_TRUE(log.contains("no battle"));
}

}  // namespace
