// The king tournament's store: its requests, the state reply (also cut
// short), sign-up and encouragement results, the live list with its stage
// headers and champion line, the re-enter after a final, the stage headers of
// every stage byte, and the battle's replay of a king fight.

#include <gtest/gtest.h>

#include "Classes/Game/features/arena/LadderKit.h"
#include "model/arena/QD_KingData.h"
#include "model/arena/QD_KingDataManager.h"
#include "model/battle/QD_NetStructFight.h"

namespace {

using laddertest::ByteVector;
using mainscenetest::Body;
using mainscenetest::deliver;

// Builds the 12102 state reply field by field, in the order the store reads it. The tests drive
// the king store from both sides: its request methods are called and the sent bodies compared, and
// replies are delivered and the getters, toasts and live list checked. Fight pushes fill that list
// one at a time, a final later triggers a new enter request, and the state reply to it empties the
// list. The last fight test carries a chosen fight's id into the battle scene and back out as a
// replay request.
ByteVector stateBody(uint8_t state, const std::string& champion, uint8_t joined)
{
    return Body().u32(1800000000u).u8(state).u8(2).u16(14).u32(6).str(champion).u16(4).u8(3).u8(joined).u16(9).bytes;
}

ByteVector fightPush(const std::string& a, const std::string& b, uint8_t type, uint64_t uid)
{
    return Body().str(a).str(b).u8(type).u64(uid).bytes;
}

class KingModel : public laddertest::LadderTest {
protected:
    void TearDown() override
    {
        // The store is a singleton, so it is destroyed after each test. Otherwise its live list
        // and last request would carry over into the next one.
        QD_KingDataManager::destroyInstance();
        LadderTest::TearDown();
    }
    static QD_KingDataManager* king() { return QD_KingDataManager::getInstance(); }
    /// The live list as text: fights "A-B", lines their text.
    static std::vector<std::string> list()
    {
        std::vector<std::string> rows;
        engine::CCArray* entries = king()->getFightList();
        for (unsigned int i = 0; i < entries->count(); ++i) {
            engine::CCObject* entry = entries->objectAtIndex(i);
            if (auto* fight = dynamic_cast<QD_KingFightUnit*>(entry))
                rows.push_back(fight->nameA + "-" + fight->nameB);
            else if (auto* line = dynamic_cast<QD_KingFightUnitDescrible*>(entry))
                rows.push_back(std::to_string(line->getType()) + ":" + line->text);
        }
        return rows;
    }
    void push(const std::string& a, const std::string& b, uint8_t type, uint64_t uid = 1)
    {
        SerBuffer buffer;
        for (uint8_t byte : fightPush(a, b, type, uid)) buffer.WriteUINT8(byte);
        // The bytes were just written into this buffer, so the read position is put at the start
        // before the handler takes it.
        buffer.m_nReadPos = 0;
        king()->sc_king_new_fight(&buffer);
    }
};

// The getters are checked first on a store that has received no reply, so the values are its
// initial ones, such as 255 for the state.
TEST_F(KingModel, RequestsCarryTheirBodiesAndKeepWhatWasAsked)
{
    EXPECT_EQ(255, king()->getState());
    EXPECT_EQ(512, king()->getRegisterMax());
    EXPECT_EQ(2, king()->getVipLimit());
    EXPECT_EQ(0, king()->getFirstSignTime());
    king()->cs_king_enter();
    king()->cs_king_quit();
    king()->cs_king_sign();
    king()->cs_king_buff(2);
    king()->cs_king_replay(0x0102030405060708ull);
    // The arguments are type, round, start position and count, and they go out in that order with
    // the start as 16 bits. A rank request has no round, so its body is one byte shorter.
    king()->cs_king_history(2, 3, 128, 64);
    EXPECT_EQ(2, king()->getLastRequestType());
    EXPECT_EQ(128, king()->getLastStartPos());
    EXPECT_EQ(3, king()->getLastRequestRound());
    king()->cs_king_rank(1, 64, 64);
    EXPECT_EQ(1, king()->getLastRequestType());
    EXPECT_EQ(64, king()->getLastStartPos());
    EXPECT_EQ(3, king()->getLastRequestRound()) << "a rank request keeps the round";

    const std::pair<uint16_t, ByteVector> expected[] = {
            {12101, {}}, {12106, {}}, {12110, {}}, {12120, Body().u8(2).bytes},
            {12140, Body().u64(0x0102030405060708ull).bytes}, {12150, Body().u8(2).u8(3).u16(128).u8(64).bytes},
            {12160, Body().u8(1).u16(64).u8(64).bytes}};
    for (const auto& [id, body] : expected) {
        const auto sent = sentBodies(id);
        ASSERT_EQ(1u, sent.size()) << id;
        EXPECT_EQ(body, sent[0]) << id;
    }
}

TEST_F(KingModel, TheStateReplyReadsEveryFieldAndEmptiesTheLiveList)
{
    // Puts a fight in the list first, so that finding it empty after the state reply proves it was
    // cleared.
    push("A", "B", 3);
    deliver(king(), 12103, Body().u32(1800001234u).bytes);
    EXPECT_EQ(1800001234, king()->getFirstSignTime());
    deliver(king(), 12102, stateBody(3, "", 2));
    // The state reply resets the first sign-up time that 12103 had just set.
    EXPECT_EQ(0, king()->getFirstSignTime());
    EXPECT_EQ(1800000000, king()->getBeginTime());
    EXPECT_EQ(3, king()->getState());
    EXPECT_EQ(2, king()->getRound());
    EXPECT_EQ(14, king()->getScore());
    EXPECT_EQ(6, king()->getLastPeriodId());
    // An empty champion name in the reply is stored as two dashes.
    EXPECT_EQ("--", king()->lastChampionName);
    EXPECT_EQ(4, king()->getMyLastRank());
    EXPECT_EQ(3, king()->getBufferLevel());
    // The joined byte is not a plain truth value: 2 means not joined, and 1 means joined.
    EXPECT_FALSE(king()->getIsJoin()) << "joined 2";
    EXPECT_EQ(9, king()->getMyCurRank());
    EXPECT_TRUE(list().empty());
    deliver(king(), 12102, stateBody(1, "Ash", 1));
    EXPECT_EQ("Ash", king()->lastChampionName);
    EXPECT_TRUE(king()->getIsJoin());
}

// Unlike a body that is dropped whole, a short state reply stores each field that arrived complete
// and leaves the others at their initial values.
TEST_F(KingModel, AStateReplyCutShortStoresTheWholeFieldsBeforeTheCut)
{
    const ByteVector whole = stateBody(3, "Ash", 1);
    for (size_t length = 0; length < whole.size(); ++length) {
        // A new store for each length keeps fields stored by the previous pass from hiding a
        // missing one.
        QD_KingDataManager::destroyInstance();
        deliver(king(), 12102, ByteVector(whole.begin(), whole.begin() + length));
        // The time takes bytes 0 to 3 and the state byte 4, so 5 bytes are enough. The name begins
        // at byte 12 and takes 5, ending at 17. The joined byte is number 20, so it needs 21.
        EXPECT_EQ(length >= 5 ? 3 : 255, king()->getState()) << length;
        EXPECT_EQ(length >= 17 ? "Ash" : "--", king()->lastChampionName) << length;
        EXPECT_EQ(length >= 21, king()->getIsJoin()) << length;
    }
}

TEST_F(KingModel, SignUpAndEncouragementResultsSayWhatHappened)
{
    const std::pair<uint8_t, std::string> signs[] = {
            {9, ""}, {2, "报名失败，报名人数已满"}, {3, "报名失败，报名时间已过"}, {1, "报名成功"}};
    for (const auto& [code, text] : signs) {
        deliver(king(), 12111, Body().u8(code).bytes);
        EXPECT_EQ(text, toastText()) << int(code);
    }
    EXPECT_TRUE(king()->getIsJoin());

    const std::pair<uint8_t, std::string> buffs[] = {
            {2, "激励已满，不能再激励"}, {3, "资源不足"}, {4, "未报名皇权"}, {7, "现在不能激励"}};
    for (const auto& [code, text] : buffs) {
        // Puts up the waiting message, as it stands after a request, so the check below shows that
        // a refusal also takes it down.
        QD_Message::sharedQD_Message()->showMessage("", 60.0f);
        deliver(king(), 12121, Body().u8(code).bytes);
        EXPECT_FALSE(waiting()) << int(code);
        EXPECT_EQ(text, toastText()) << int(code);
    }
    // On success the new level is the third byte. The 99 before it must not be taken for the
    // level.
    deliver(king(), 12121, Body().u8(1).u8(99).u8(4).bytes);
    EXPECT_EQ(4, king()->getBufferLevel());
}

// In the live list a header precedes the fights of its stage and appears only when the stage
// changes, so C-D follows A-B without one. The final adds the champion line after itself.
TEST_F(KingModel, TheLiveListOpensEachStageWithItsHeaderAndEndsWithTheChampion)
{
    push("A", "B", 3);
    push("C", "D", 3);
    push("E", "F", 2);
    push("G", "H", 0x80 | 1, 77);
    EXPECT_EQ((std::vector<std::string>{"2:-----------------8进4-----------------", "A-B", "C-D",
                                        "2:-----------------半决赛-----------------", "E-F",
                                        "2:-----------------决赛-----------------", "G-H", "3:恭喜G获得了本轮的冠军"}),
              list());
    // Three headers and three fights stand before it, so the final is at index 6 of 8 entries.
    auto* final = dynamic_cast<QD_KingFightUnit*>(king()->getFightList()->objectAtIndex(6));
    ASSERT_NE(nullptr, final);
    EXPECT_TRUE(final->getIsNew());
    EXPECT_EQ(77u, final->getFightReplayUID());

    // After the champion line no header comes; a cut push adds nothing.
    push("I", "J", 2);
    EXPECT_EQ("I-J", list().back());
    EXPECT_EQ(9u, list().size());
    SerBuffer cut;
    for (uint8_t byte : fightPush("K", "L", 2, 1)) cut.WriteUINT8(byte);
    // Removing one byte leaves the fight's id incomplete. The handler returns false and the list
    // keeps its 9 entries.
    cut.m_vecData.pop_back();
    cut.m_nReadPos = 0;
    EXPECT_FALSE(king()->sc_king_new_fight(&cut));
    EXPECT_EQ(9u, list().size());
}

// A final starts a five-second wait, after which the store sends 12101, the same request as
// entering. The reply to it then clears the finished tournament from the list.
TEST_F(KingModel, FiveSecondsAfterAFinalTheStateIsAskedAgain)
{
    push("G", "H", 1);
    EXPECT_EQ("3:恭喜H获得了本轮的冠军", list().back()) << "bit 7 clear: the second fighter won";
    // The two steps straddle the limit: nothing may be sent at 4.9 seconds, and exactly one
    // request by 5.1.
    frames(4.9);
    EXPECT_TRUE(sentBodies(12101).empty());
    frames(0.2);
    EXPECT_EQ(1u, sentBodies(12101).size());
    deliver(king(), 12102, stateBody(1, "H", 2));
    EXPECT_TRUE(list().empty());
}

// Stages 1 and 2 have names of their own. From 3 on the header gives 2^n and its half: stage 3 is
// 8 to 4, stage 9 is 512 to 256, and stage 30 is 1073741824 to 536870912. Stages 0, 31 and 127
// give dashes alone.
TEST_F(KingModel, StageHeadersOfEveryStageByte)
{
    const std::string dashes(17, '-');
    const std::pair<unsigned int, std::string> cases[] = {
            {1, dashes + "决赛" + dashes},           {2, dashes + "半决赛" + dashes},
            {3, dashes + "8进4" + dashes},           {9, dashes + "512进256" + dashes},
            {30, dashes + "1073741824进536870912" + dashes}, {0, dashes + dashes},
            {31, dashes + dashes},                     {127, dashes + dashes}};
    for (const auto& [stage, text] : cases) EXPECT_EQ(text, kingtext::stageHeader(stage)) << stage;
}

TEST_F(KingModel, TheReplayButtonOfAKingFightAsksForTheChosenFightAgain)
{
    ASSERT_NE(nullptr, runMainScene());
    push("A", "B", 0x80 | 3, 4242);
    // Index 0 holds the stage header, so the fight itself is at index 1. Storing it as the current
    // replay comes before opening the battle, as the battle's replay button is to ask for that
    // fight.
    king()->setNowReplayData(dynamic_cast<QD_KingFightUnit*>(king()->getFightList()->objectAtIndex(1)));
    SerBuffer record;
    for (uint8_t byte : laddertest::fightBody(1)) record.WriteUINT8(byte);
    record.m_nReadPos = 0;
    QD_NetStructFight reader;
    sc_fight* fight = reader.sc_fight_request(&record);
    ASSERT_NE(nullptr, fight);
    // The kind is set by hand on a fight read from the ladder kit's body, so that the battle
    // treats it as a king fight and its replay sends 12140.
    fight->kind = 7;
    director()->pushScene(QD_SceneGame::scene(fight, "B", "A", 4242, 0, 1));
    frame();
    ASSERT_NE(nullptr, battle());
    battle()->rePlay();
    // Replaying leaves the battle scene first. The fight is then shown again only through the
    // server's answer to the request.
    EXPECT_TRUE(backHome());
    EXPECT_EQ(std::vector<ByteVector>{Body().u64(4242).bytes}, sentBodies(12140));
}

// -1 marks a round without a score from creation on, so a row that receives fewer than three
// scores needs no further filling.
TEST_F(KingModel, ARankRowStartsWithoutRoundScores)
{
    QD_KingRankUnit* row = QD_KingRankUnit::create();
    EXPECT_EQ(-1, row->getScore1());
    EXPECT_EQ(-1, row->getScore2());
    EXPECT_EQ(-1, row->getScore3());
}

}  // namespace
