// The endless dungeon's own replies read apart from its windows: the fight
// reply 11332 dressed for the dungeon battle, the pass-reward draw 11371 laid
// out on the card slots, and the table of pass-reward stages.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/Game/model/raid/BossEventsFixture.h"
#include "Common/SerBuffer.h"
#include "model/endless/QD_HuarongDraw.h"
#include "model/endless/QD_HuarongFightReply.h"
#include "model/endless/QD_HuarongPassTable.h"
#include "model/campaign/QD_DungeonData.h"

namespace {

using bosstest::Bytes;

/// A buffer holding `body`, read from its start.
struct Body {
    SerBuffer buffer;
    explicit Body(const std::vector<uint8_t>& bytes)
    {
        for (uint8_t byte : bytes) buffer.WriteUINT8(byte);
    }
    // The pointer is into this Body, so the Body has to outlive the read that uses it.
    SerBuffer* get() { return &buffer; }
};

/// The 11332 body of the sample fight record (result 1, a skipped value, the
/// fight and the reward); `won` false makes the fight a loss.
std::vector<uint8_t> fightBody(bool won = true)
{
    // The record is text: hex bytes parted by blanks, with '#' starting a remark that runs to the
    // end of the line. Without a '#', find gives npos and substr keeps the whole line. The file
    // must be present, because the iterators below step five bytes in and one back.
    std::ifstream in(std::string(CLIENT_SAMPLE_RECORDS) + "/worked_10207.hex");
    std::string line;
    std::vector<uint8_t> bytes;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        while (words >> word) bytes.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
    }
    // Drop the frame head and the campaign's trailing score byte.
    std::vector<uint8_t> body(bytes.begin() + 5, bytes.end() - 1);
    // Index size - 39 leaves 38 bytes behind it for the reward. A sample whose reward has another
    // length needs another offset here.
    body[body.size() - 39] = won ? 1 : 0;  // the fight result, before the reward
    return body;
}

QD_DungeonData* stage(const std::string& bossPosition, int addMorale)
{
    auto* row = new QD_DungeonData();
    // The pool owns the row, so callers pass it straight to read and never release it.
    row->autorelease();
    row->bossPosition = bossPosition;
    row->setAddMorale(addMorale);
    return row;
}

class HuarongReplies : public bosstest::BossEventsTest {};

TEST_F(HuarongReplies, AWonFightBecomesADungeonBattleWithTheStagesBossMarksAndCourage)
{
    // The marks come out six long whatever the stage row holds: "00100011" is cut after its sixth
    // character, "1" is filled up with zeros on the right, and an empty position gives six zeros.
    struct Case {
        const char* position;
        const char* marks;
    } cases[] = {{"010000", "010000"}, {"00100011", "001000"}, {"1", "100000"}, {"", "000000"}};
    for (const Case& c : cases) {
        Body body(fightBody());
        QD_HuarongFightReply reply;
        ASSERT_TRUE(reply.read(body.get(), stage(c.position, 8))) << c.position;
        EXPECT_EQ(reply.result(), 1);
        ASSERT_NE(reply.fight(), nullptr);
        EXPECT_EQ(reply.fight()->kind, 6u);
        EXPECT_STREQ(reply.fight()->bossMarks, c.marks) << c.position;
        // The 8 is the stage row's addMorale, carried in the reward's coin field; the test below
        // gets 0 there from the same kind of reply without a row.
        EXPECT_EQ(reply.reward()->coin, 8u);
        EXPECT_FALSE(reply.lost());
    }
}

TEST_F(HuarongReplies, WithoutAStageRowTheCourageIsZeroAndALostFightIsLost)
{
    // Only the fight's own result byte is changed. The reply's leading result stays 1, so a lost
    // fight is still a reply that carries a fight and a reward, and lost() has to look at the
    // fight.
    Body body(fightBody(false));
    QD_HuarongFightReply reply;
    ASSERT_TRUE(reply.read(body.get(), nullptr));
    EXPECT_TRUE(reply.lost());
    EXPECT_EQ(reply.reward()->coin, 0u);
    EXPECT_EQ(reply.fight()->kind, 6u);
    // The reward still carries its drops, which the result layer lists.
    EXPECT_NE(reply.reward()->drops, nullptr);
}

TEST_F(HuarongReplies, AFightReplyCutAtAnyByteKeepsNothing)
{
    // The loop stops one byte short of the whole body, so each prefix lacks something. When the
    // fight is complete and just the reward is cut, the fight must be dropped too, so that callers
    // see both or neither.
    const std::vector<uint8_t> whole = fightBody();
    for (std::size_t size = 0; size < whole.size(); ++size) {
        Body body(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(size)));
        QD_HuarongFightReply reply;
        EXPECT_FALSE(reply.read(body.get(), stage("010000", 5))) << size;
        EXPECT_EQ(reply.fight(), nullptr) << size;
        EXPECT_EQ(reply.reward(), nullptr) << size;
    }
}

TEST_F(HuarongReplies, RefusalsNameTheirReasonAndOthersStaySilent)
{
    // A refusal is a single result byte: read returns true but leaves the fight null, so callers
    // must check the fight and not just the return value. Result 1 is missing from the list
    // because it is the success. Result 4 has no text although its neighbours do.
    const std::vector<std::pair<int, std::string>> fights = {
        {2, "活动结束了"}, {3, "当前不拥有该关卡"}, {4, ""}, {5, "未知原因"}, {6, "剩余生命不足"},
        {7, "你已经通关"}, {0, ""}, {9, ""}};
    for (const auto& c : fights) {
        Body body(Bytes().u8(c.first).data);
        QD_HuarongFightReply reply;
        ASSERT_TRUE(reply.read(body.get(), nullptr));
        EXPECT_EQ(reply.fight(), nullptr);
        EXPECT_EQ(QD_HuarongFightReply::refusalText(reply.result()), c.second) << c.first;
    }
    // Start replies number their reasons differently: 2 has another text here than in the fight
    // list above, so the two lookups cannot be merged.
    const std::vector<std::pair<int, std::string>> starts = {
        {1, "活动未开始"}, {2, "你探险次数不够"}, {3, "你正在进行活动中，请继续上一次探险"}, {0, ""}, {4, ""}};
    for (const auto& c : starts)
        EXPECT_EQ(QD_HuarongFightReply::startRefusalText(static_cast<uint8_t>(c.first)), c.second) << c.first;
    // With no result byte at all read returns false, unlike the one-byte refusals above.
    Body empty(std::vector<uint8_t>{});
    QD_HuarongFightReply none;
    EXPECT_FALSE(none.read(empty.get(), nullptr));
}

// Appends one draw entry of nine bytes: type (2), type id (4), number (2) and the won flag (1). It
// returns the same body so that calls such as cut can follow.
Bytes& entry(Bytes& body, uint16_t type, uint32_t typeId, uint16_t num, bool isGet)
{
    return body.u16(type).u32(typeId).u16(num).u8(isGet ? 1 : 0);
}

TEST_F(HuarongReplies, TheWonEntryGoesToTheTappedSlotAndTheOthersFillTheRestInOrder)
{
    Bytes reply;
    // Result 0 means success for a draw, whereas a fight reply succeeds with 1. The count of three
    // follows.
    reply.u8(0).u16(3);
    entry(reply, 2, 11001, 2, false);
    entry(reply, 1, 0x10000u + 1003, 1, true);  // the type id keeps its low 16 bits
    entry(reply, 4, 999, 50, false);
    Body body(reply.data);
    QD_HuarongDraw draw;
    // Slot 1 is the tapped one. Entry 11001 is not won and takes slot 0, the won 1003 goes to slot
    // 1, and the last entry skips the tapped slot and lands in slot 2.
    ASSERT_TRUE(draw.read(body.get(), 1));
    EXPECT_TRUE(draw.succeeded());
    EXPECT_EQ(draw.card(1).typeId, 1003);
    EXPECT_TRUE(draw.card(1).isGet);
    EXPECT_EQ(draw.card(1).turns, 1);
    EXPECT_EQ(draw.card(0).typeId, 11001);
    EXPECT_EQ(draw.card(0).num, 2);
    EXPECT_FALSE(draw.card(0).isGet);
    EXPECT_EQ(draw.card(2).type, 4);
    EXPECT_EQ(QD_HuarongDraw::shownItemId(draw.card(2).type, draw.card(2).typeId), 20007);
}

TEST_F(HuarongReplies, ExtraEntriesAreDroppedAndEveryWonEntryRefillsTheTappedSlot)
{
    Bytes reply;
    reply.u8(0).u16(5);
    // With slot 0 tapped, 100 and 101 take slots 1 and 2, and 102 finds no free slot.
    for (uint16_t i = 0; i < 3; ++i) entry(reply, 2, 100 + i, 1, false);
    entry(reply, 2, 200, 1, true);
    entry(reply, 2, 201, 1, true);
    Body body(reply.data);
    QD_HuarongDraw draw;
    ASSERT_TRUE(draw.read(body.get(), 0));
    EXPECT_EQ(draw.card(1).typeId, 100);
    EXPECT_EQ(draw.card(2).typeId, 101);
    EXPECT_EQ(draw.card(0).typeId, 201);  // the last won entry
    // The second won entry overwrites the card but raises its turns from 1 to 2.
    EXPECT_EQ(draw.card(0).turns, 2);
}

TEST_F(HuarongReplies, DrawsWithFewManyOrCutEntriesAndFailuresStayWithinTheSlots)
{
    struct Case {
        const char* name;
        Bytes body;
        bool read;
        bool succeeded;
        int filled;
    };
    Bytes many;
    many.u8(0).u16(200);
    // The won entry stands at index 150, long after entries 0 and 1 have filled the free slots.
    // Reading must go on past the third entry, or the tapped slot would stay empty.
    for (int i = 0; i < 200; ++i) entry(many, 2, static_cast<uint32_t>(i), 1, i == 150);
    Bytes oneCut;
    oneCut.u8(0).u16(2);
    // The count promises two entries, but no whole one is left after the cut, so nothing is
    // filled.
    entry(oneCut, 2, 7, 1, false).cut(3);
    Bytes overCount;
    // The count is far larger than the body. Reading ends with the bytes, and the one whole entry
    // is kept.
    overCount.u8(0).u16(65535);
    entry(overCount, 2, 7, 1, true);
    // The two flags differ: read fails for the empty body alone, while a result byte of 1 is read
    // but does not succeed. A success without a count is treated like a count of 0.
    std::vector<Case> cases = {
        {"empty", Bytes(), false, false, 0},
        {"failure", Bytes().u8(1), true, false, 0},
        {"none", Bytes().u8(0).u16(0), true, true, 0},
        {"no count", Bytes().u8(0), true, true, 0},
        {"200 entries", many, true, true, 3},
        {"cut entry", oneCut, true, true, 0},
        {"count over the body", overCount, true, true, 1},
    };
    for (Case& c : cases) {
        Body body(c.body.data);
        QD_HuarongDraw draw;
        EXPECT_EQ(draw.read(body.get(), 2), c.read) << c.name;
        EXPECT_EQ(draw.succeeded(), c.succeeded) << c.name;
        int filled = 0;
        for (int slot = 0; slot < QD_HuarongDraw::kSlots; ++slot) filled += draw.card(slot).filled ? 1 : 0;
        EXPECT_EQ(filled, c.filled) << c.name;
    }
    // A tapped slot outside the three takes no won entry.
    Bytes won;
    won.u8(0).u16(1);
    entry(won, 2, 7, 1, true);
    Body body(won.data);
    QD_HuarongDraw draw;
    // The read itself succeeds. The won entry is dropped and does not move to a free slot.
    ASSERT_TRUE(draw.read(body.get(), 9));
    for (int slot = 0; slot < QD_HuarongDraw::kSlots; ++slot) EXPECT_FALSE(draw.card(slot).filled);
}

TEST_F(HuarongReplies, CurrencyKindsShowTheirItemsWhateverIdCame)
{
    // Types 3, 4 and 5 each map to a fixed item and ignore the id passed, here 1. Types 1 and 2
    // show the id itself.
    EXPECT_EQ(QD_HuarongDraw::shownItemId(3, 1), 20008);
    EXPECT_EQ(QD_HuarongDraw::shownItemId(4, 1), 20007);
    EXPECT_EQ(QD_HuarongDraw::shownItemId(5, 1), 20006);
    EXPECT_EQ(QD_HuarongDraw::shownItemId(2, 11001), 11001);
    EXPECT_EQ(QD_HuarongDraw::shownItemId(1, 1003), 1003);
}

TEST_F(HuarongReplies, TheNextPassRewardIsTheFirstStageAboveTheCurrentOne)
{
    // Two rows must not become stages: 15 stands in another element, and 17 is in a pass row that
    // has an id before its levelreward. The row for 30 has an extra attribute after it and is
    // kept.
    table("huarong_pass_reward.xml", "passes",
          "<pass levelreward=\"10\"/>\n<other levelreward=\"15\"/>\n<pass id=\"3\" levelreward=\"17\"/>\n"
          "<pass levelreward=\"20\"/>\n<pass levelreward=\"30\" item=\"5\"/>\n");
    QD_HuarongPassTable passes;
    ASSERT_TRUE(passes.load());
    EXPECT_EQ(passes.levels(), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(passes.nextAfter(0), 10);
    // The comparison is strict: at stage 20 the next reward is 30, not 20 itself. From the last
    // stage on the answer is -1.
    EXPECT_EQ(passes.nextAfter(20), 30);
    EXPECT_EQ(passes.nextAfter(29), 30);
    EXPECT_EQ(passes.nextAfter(30), -1);
    EXPECT_EQ(passes.nextAfter(70), -1);
}

TEST_F(HuarongReplies, ABrokenOrEmptyPassTableHasNoNextStage)
{
    // The reader recovers what it can of a broken document: here no rows.
    brokenTable("huarong_pass_reward.xml");
    QD_HuarongPassTable broken;
    broken.load();
    EXPECT_TRUE(broken.levels().empty());
    // An empty list gives the same -1 as a stage past the last reward, so callers need no separate
    // check for a failed load.
    EXPECT_EQ(broken.nextAfter(0), -1);
    table("huarong_pass_reward.xml", "passes", "");
    QD_HuarongPassTable empty;
    EXPECT_TRUE(empty.load());
    EXPECT_EQ(empty.nextAfter(0), -1);
}

TEST_F(HuarongReplies, TheSamplePassTablePaysAtTenTwentyAndThirty)
{
    // No table is written in this test, so the levels come from the sample file, and a change to
    // its stages shows up here.
    QD_HuarongPassTable passes;
    ASSERT_TRUE(passes.load());
    EXPECT_EQ(passes.levels(), (std::vector<int>{10, 20, 30}));
}

}  // namespace
