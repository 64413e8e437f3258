// The emperor tournament's store: its requests, the state reply (whole, cut
// at every field, refused), the guess and offer results, the replay of a
// chosen fight and the battle's replay button, and the readers of the list
// replies the bracket page hands it.

#include <gtest/gtest.h>

#include "Classes/Game/features/arena/LadderKit.h"
#include "model/arena/QD_EmperorData.h"
#include "model/arena/QD_EmperorDataManager.h"
#include "features/battle/QD_LayerResultRepLay.h"
#include "layers_scenes_transitions_nodes/CCTransitionScene.h"
#include "support/GameTestSeams.h"

namespace {

using laddertest::ByteVector;
using mainscenetest::Body;
using mainscenetest::deliver;

// One entry of the state reply's player list. The defaults let a test that only counts players
// give just an ID and a name.
struct Player {
    uint32_t roleId;
    std::string name;
    uint8_t title = 1;
    uint8_t roundNum = 1;
    uint8_t sex = 1;
};

// Builds an accepted state reply, which starts with result 1. After it come session 6, round 2,
// lround 1, the two-byte isBet 0x0201, money 3000, the bet role 1003 and the emperor 1005, 18
// bytes in all, then the player count. The values differ from field to field, so a reader that
// swaps two of them fails the comparison.
ByteVector stateBody(const std::vector<Player>& players, uint64_t next = 0x1122334455667788ull)
{
    Body body;
    body.u8(1).u8(6).u8(2).u8(1).u16(0x0201).u32(3000).u32(1003).u32(1005).u16(players.size());
    for (const Player& p : players) body.u32(p.roleId).str(p.name).u8(p.title).u8(p.roundNum).u8(p.sex);
    // This time lies behind the variable-length list, so it only reads back right when each player
    // entry was consumed to its exact length.
    body.u64(next);
    return body.bytes;
}

// Fills the caller's buffer and returns its address, so the buffer must outlive the read. Each
// caller passes a fresh one, because the bytes are appended to what it holds.
SerBuffer* bufferOf(SerBuffer& buffer, const ByteVector& bytes)
{
    for (uint8_t byte : bytes) buffer.WriteUINT8(byte);
    buffer.m_nReadPos = 0;
    return &buffer;
}

class EmperorModel : public laddertest::LadderTest {
protected:
    void TearDown() override
    {
        // The store is a singleton. Without this, the fields one test delivers would still be
        // there when the next one starts, and the test of a new store would depend on the run
        // order.
        QD_EmperorDataManager::destoryInstance();
        LadderTest::TearDown();
    }
    static QD_EmperorDataManager* emperor() { return QD_EmperorDataManager::getInstance(); }
    /// Takes the toast standing on the running scene away.
    static void clearToast()
    {
        // Looks the tag up again after each removal, so several toasts standing at once all go. A
        // leftover would otherwise be read as the text of a case that expects none.
        while (engine::CCNode* toast = director()->getRunningScene()->getChildByTag(popup::kToastTag))
            toast->removeFromParentAndCleanup(true);
    }
    // Writes each listed player as "id:name:title/round/sex", so one comparison covers the whole
    // list, its order and every field. An empty name leaves two colons together, as in
    // "1002::4/1/0".
    static std::vector<std::string> players()
    {
        std::vector<std::string> names;
        engine::CCArray* list = emperor()->getBetArray();
        for (unsigned int i = 0; i < list->count(); ++i) {
            auto* p = static_cast<QD_EmperorData*>(list->objectAtIndex(i));
            names.push_back(std::to_string(p->getRoleID()) + ":" + p->name + ":" + std::to_string(p->getTitle()) +
                            "/" + std::to_string(p->getRoundNum()) + "/" + std::to_string(p->getSex()));
        }
        return names;
    }
};

TEST_F(EmperorModel, ANewStoreHoldsNothing)
{
    QD_EmperorDataManager* m = emperor();
    EXPECT_EQ(0u, m->getFirstStartTime());
    EXPECT_EQ(0, m->getSession());
    EXPECT_EQ(0, m->getRound());
    EXPECT_EQ(0, m->getIsBet());
    EXPECT_EQ(0u, m->getBetMoney());
    EXPECT_EQ(0u, m->getBetRoleID());
    EXPECT_EQ(0u, m->getemperorID());
    EXPECT_EQ(0u, m->getNextFIghtTime());
    EXPECT_EQ(0, m->getLround());
    EXPECT_EQ(0, m->getNowBetPos());
    EXPECT_EQ(0u, m->getBetArray()->count());
    // With no chosen fight, an arriving replay is dropped; a test below relies on this starting
    // state.
    EXPECT_EQ(nullptr, m->getNowData());
}

TEST_F(EmperorModel, RequestsCarryTheirBodiesAndTheButtonsOnesWait)
{
    struct Case {
        const char* what;
        std::function<void()> send;
        uint16_t id;
        ByteVector body;
        bool waits;
    };
    // Each case gives the request ID, the exact body and whether sending it puts up the wait.
    // Multi-digit hex arguments such as 0xA0B0C0D0 have a different value in every byte, so a
    // wrong width or byte order shows.
    const Case cases[] = {
            {"open time", [] { emperor()->cs_emperor_get_open_time(); }, 12801, {}, false},
            {"enter", [] { emperor()->cs_emperor_enter(); }, 12803, {}, false},
            {"replay list", [] { emperor()->cs_emperor_replay(5); }, 12807, Body().u8(5).bytes, true},
            {"quit", [] { emperor()->cs_emperor_quit(); }, 12809, {}, false},
            {"guess list", [] { emperor()->cs_emperor_get_bet_info(); }, 12810, {}, false},
            {"guess", [] { emperor()->cs_emperor_role_bet(3, 2, 0xA0B0C0D0u); }, 12813,
             Body().u8(3).u8(2).u32(0xA0B0C0D0u).bytes, true},
            {"offer", [] { emperor()->cs_emperor_bet_info(6); }, 12815, Body().u8(6).bytes, true},
            {"replay", [] { emperor()->cs_emperor_get_replay(0x0102030405060708ull); }, 12817,
             Body().u64(0x0102030405060708ull).bytes, false},
    };
    for (const Case& c : cases) {
        // Takes down the wait a former case put up, so waiting() tells only about the request sent
        // next.
        QD_Message::sharedQD_Message()->removeALLMessage();
        c.send();
        EXPECT_EQ(c.waits, waiting()) << c.what;
        const auto sent = sentBodies(c.id);
        ASSERT_EQ(1u, sent.size()) << c.what;
        EXPECT_EQ(c.body, sent[0]) << c.what;
    }
    // The 6 comes from the offer request, the only case that sends that number; a new store reads
    // 0 here.
    EXPECT_EQ(6, emperor()->getNowBetPos()) << "kept before any reply";
}

TEST_F(EmperorModel, TheStateReplyReadsEveryFieldInWireOrder)
{
    // The value needs more than 32 bits: a reader that kept only the low word would give
    // 0xF0000000.
    deliver(emperor(), 12802, Body().u64(0x00000001F0000000ull).bytes);
    EXPECT_EQ(0x00000001F0000000ull, emperor()->getFirstStartTime());
    deliver(emperor(), 12804, stateBody({{1001, "Alda", 3, 2, 1}, {1002, "", 4, 1, 0}}));
    EXPECT_EQ(6, emperor()->getSession());
    EXPECT_EQ(2, emperor()->getRound());
    EXPECT_EQ(1, emperor()->getLround());
    EXPECT_EQ(0x0201, emperor()->getIsBet());
    // The low byte of 0x0201 is 1, the same value a successful guess leaves, so the guess counts
    // as closed although the whole field is not 1.
    EXPECT_FALSE(emperor()->betOpen()) << "compared by the low byte";
    EXPECT_EQ(3000u, emperor()->getBetMoney());
    EXPECT_EQ(1003u, emperor()->getBetRoleID());
    EXPECT_EQ(1005u, emperor()->getemperorID());
    EXPECT_EQ(0x1122334455667788ull, emperor()->getNextFIghtTime());
    EXPECT_EQ((std::vector<std::string>{"1001:Alda:3/2/1", "1002::4/1/0"}), players());

    // A second accepted state replaces the list instead of adding to it, so no player of the first
    // reply remains.
    deliver(emperor(), 12804, stateBody({}, 77));
    EXPECT_TRUE(players().empty());
    EXPECT_EQ(77u, emperor()->getNextFIghtTime()) << "read after an empty list";
}

TEST_F(EmperorModel, RefusedStatesKeepTheBracketAndSayWhy)
{
    deliver(emperor(), 12804, stateBody({{1001, "Alda"}}, 500));
    const std::pair<uint8_t, std::string> cases[] = {{2, "尚未开启"}, {3, "未知错误"}, {9, ""}};
    for (const auto& [code, text] : cases) {
        clearToast();
        // The three 9s stand where session, round and lround would be. A handler that read on
        // after a refusal would set the round to 9 instead of keeping 2.
        deliver(emperor(), 12804, Body().u8(code).u8(9).u8(9).u8(9).bytes);
        EXPECT_EQ(text, toastText()) << int(code);
        EXPECT_EQ(2, emperor()->getRound()) << int(code);
        EXPECT_EQ(500u, emperor()->getNextFIghtTime()) << int(code);
        EXPECT_EQ(1u, players().size()) << int(code);
    }
}

TEST_F(EmperorModel, AStateCutAtEveryFieldKeepsTheFieldsAfterTheCut)
{
    // A player entry takes 9 bytes plus its name: a four-byte ID, a two-byte name length and three
    // single bytes. "Alda" makes 13 and "Bo" 11, so from the count's end at 20 the entries end at
    // 33 and 44, and the eight-byte time at 52.
    const ByteVector whole = stateBody({{1001, "Alda"}, {1002, "Bo"}}, 90);
    // Field ends: result 1, session 2, round 3, lround 4, isBet 6, money 10,
    // betRole 14, emperor 18, count 20, players 33 and 44, next 52.
    for (size_t length = 0; length <= whole.size(); ++length) {
        // Each length starts from a new store, so a field that was not reached reads 0 and not the
        // value of the longer or shorter run before.
        QD_EmperorDataManager::destoryInstance();
        deliver(emperor(), 12804, ByteVector(whole.begin(), whole.begin() + length));
        EXPECT_EQ(length >= 3 ? 2 : 0, emperor()->getRound()) << length;
        EXPECT_EQ(length >= 6 ? 0x0201 : 0, emperor()->getIsBet()) << length;
        EXPECT_EQ(length >= 18 ? 1005u : 0u, emperor()->getemperorID()) << length;
        // A player joins the list only once its entry is complete: 32 bytes give none, 33 give
        // one.
        EXPECT_EQ(length >= 44 ? 2u : length >= 33 ? 1u : 0u, players().size()) << length;
        EXPECT_EQ(length >= 52 ? 90u : 0u, emperor()->getNextFIghtTime()) << length;
    }
}

TEST_F(EmperorModel, GuessAndOfferResults)
{
    struct Case {
        uint16_t id;
        uint8_t result;
        std::string toast;
        uint16_t isBet;
    };
    // Only the guess result 12814 with code 1 changes isBet, from 2 to 1. The same code for the
    // offer, 12816, leaves it alone, and refusals keep it at 2 whether or not they have a text.
    const Case cases[] = {{12814, 2, "该位置不存在", 2}, {12814, 3, "已下过注", 2}, {12814, 7, "", 2},
                          {12814, 1, "", 1},          {12816, 2, "该位置不存在", 2}, {12816, 3, "已下过注", 2},
                          {12816, 1, "", 2},          {12811, 3, "已下过注", 2}};
    for (const Case& c : cases) {
        emperor()->setIsBet(2);
        clearToast();
        // Puts up the wait that the guess and offer requests would have shown, so the reply has
        // one to take down. The guess list, 12811, answers a request that shows none.
        if (c.id != 12811) QD_Message::sharedQD_Message()->showMessage("", 15.0f);
        deliver(emperor(), c.id, Body().u8(c.result).bytes);
        EXPECT_FALSE(waiting()) << c.id << "/" << int(c.result);
        EXPECT_EQ(c.toast, toastText()) << c.id << "/" << int(c.result);
        EXPECT_EQ(c.isBet, emperor()->getIsBet()) << c.id << "/" << int(c.result);
    }
}

TEST_F(EmperorModel, AReplayPlaysTheChosenFightAndItsReplayButtonAsksAgain)
{
    ASSERT_NE(nullptr, runMainScene());
    installGameTestSeams();
    Body list;
    // One replay entry: both names, the winner's number and the replay ID that the battle must
    // carry through to its replay button.
    list.u16(1).str("Alda").str("Bo").u8(1).u64(9001);
    engine::CCArray* fights = engine::CCArray::create();
    SerBuffer buffer;
    ASSERT_TRUE(emperorwire::readReplayList(bufferOf(buffer, list.bytes), fights));
    emperor()->setNowData(static_cast<QD_EmperorLiveData*>(fights->objectAtIndex(0)));

    QD_Message::sharedQD_Message()->showMessage(" ", 60.0f);
    deliver(emperor(), 12818, laddertest::fightBody(1));
    EXPECT_FALSE(waiting());
    frame();
    EXPECT_NE(nullptr, dynamic_cast<engine::CCTransitionScene*>(running())) << "slides in";
    // The battle is reachable only after the transition, so this steps up to 40 frames of 0.05 s,
    // two seconds in all, and stops as soon as it is found.
    for (int i = 0; i < 40 && !battle(); ++i) frame(0.05);
    QD_SceneGame* layer = battle();
    ASSERT_NE(nullptr, layer);
    EXPECT_EQ(7u, layer->getFight()->kind);
    EXPECT_EQ(2, layer->getReplayType());
    EXPECT_EQ(0, layer->getTable());
    EXPECT_EQ(9001u, layer->getReplayID());
    // The sides are crossed: the second name of the list entry, Bo, is the attacker, and the
    // first, Alda, the defender.
    EXPECT_STREQ("Bo", layer->getAttackName());
    EXPECT_STREQ("Alda", layer->getDefenceName());

    layer->rePlay();
    EXPECT_TRUE(backHome());
    // The first fight was delivered without a request, so the single 12817 here can only come from
    // the replay button, and it names the same fight, 9001.
    EXPECT_EQ(std::vector<ByteVector>{Body().u64(9001).bytes}, sentBodies(12817));
}

TEST_F(EmperorModel, AReplayWithNoChosenFightIsDropped)
{
    ASSERT_NE(nullptr, runMainScene());
    QD_Message::sharedQD_Message()->showMessage(" ", 60.0f);
    deliver(emperor(), 12818, laddertest::fightBody(1));
    // The wait must go even when the reply is dropped, or the player would be left behind it.
    EXPECT_FALSE(waiting());
    frames(0.5);
    EXPECT_EQ(scene, running());
    // A cut record opens nothing either.
    emperor()->setNowData(QD_EmperorLiveData::create());
    // A fight is chosen this time, so the cut record alone must keep the battle from opening.
    deliver(emperor(), 12818, ByteVector{0, 1});
    frames(0.5);
    EXPECT_EQ(scene, running());
}

TEST_F(EmperorModel, TheListReadersStopAtTheCut)
{
    SerBuffer live;
    // Wire order is both names, the winner's number, pos, lround and the eight-byte replay ID. The
    // cut body below lacks only that ID and gives no object at all.
    QD_EmperorLiveData* fight =
            emperorwire::readLiveFight(bufferOf(live, Body().str("A").str("B").u8(2).u8(7).u8(3).u64(44).bytes));
    ASSERT_NE(nullptr, fight);
    EXPECT_EQ("A", fight->nameA);
    EXPECT_EQ("B", fight->winner()) << "IsWin 2";
    EXPECT_EQ(7, fight->getPos());
    EXPECT_EQ(3, fight->getlround());
    EXPECT_EQ(44u, fight->getFightReplayUID());
    EXPECT_TRUE(fight->getIsNew());
    SerBuffer cutLive;
    EXPECT_EQ(nullptr, emperorwire::readLiveFight(bufferOf(cutLive, Body().str("A").str("B").u8(1).u8(1).u8(1).bytes)));

    // Announcing three, carrying one and a half.
    SerBuffer replays;
    engine::CCArray* fights = engine::CCArray::create();
    // The second entry ends after its names. The reader reports failure but leaves the one
    // complete entry in the array, so callers can find rows there even when it returns false.
    EXPECT_FALSE(emperorwire::readReplayList(
            bufferOf(replays, Body().u16(3).str("A").str("B").u8(1).u64(1).str("C").str("D").bytes), fights));
    ASSERT_EQ(1u, fights->count());
    auto* first = static_cast<QD_EmperorLiveData*>(fights->objectAtIndex(0));
    EXPECT_EQ("A", first->winner());
    // A replay entry carries no position, and unlike a live fight it is not marked as new.
    EXPECT_EQ(0, first->getPos());
    EXPECT_FALSE(first->getIsNew());

    SerBuffer guesses;
    engine::CCArray* rows = engine::CCArray::create();
    // A guess row is three strings, a four-byte amount and a result byte. The second row breaks
    // off after its first string and is not added.
    EXPECT_FALSE(emperorwire::readGuessList(
            bufferOf(guesses, Body().u16(2).str("A").str("B").str("A").u32(0xFFFFFFFFu).u8(1).str("C").bytes), rows));
    ASSERT_EQ(1u, rows->count());
    auto* guess = static_cast<QD_EmperorBetInfoData*>(rows->objectAtIndex(0));
    EXPECT_EQ(0xFFFFFFFFu, guess->getBetMoney());
    EXPECT_EQ(1, guess->getIsRight());

    // Three coins of 5 bytes each (ID and amount) and two roles of 8 (ID and value) make 31 bytes.
    // Amounts with the top bit set must come back unsigned.
    const ByteVector offer = Body().u8(1).u32(100).u8(2).u32(1000).u8(3).u32(0x80000000u).u32(11).u32(5).u32(12)
                                     .u32(0xFFFFFFFFu).bytes;
    for (size_t length = 0; length < offer.size(); ++length) {
        SerBuffer cut;
        EmperorBetOffer read;
        // A marker in the first field the reader would fill. It must survive even a cut at 30 of
        // 31 bytes, so the offer is written only once everything has been read.
        read.coinIds[0] = 42;
        EXPECT_FALSE(emperorwire::readBetOffer(bufferOf(cut, ByteVector(offer.begin(), offer.begin() + length)), read));
        EXPECT_EQ(42, read.coinIds[0]) << "untouched";
    }
    SerBuffer whole;
    EmperorBetOffer read;
    ASSERT_TRUE(emperorwire::readBetOffer(bufferOf(whole, offer), read));
    EXPECT_EQ(3, read.coinIds[2]);
    EXPECT_EQ(0x80000000u, read.coinMoney[2]);
    EXPECT_EQ(12u, read.roleIds[1]);
    EXPECT_EQ(0xFFFFFFFFu, read.roleValues[1]);
}

TEST_F(EmperorModel, StageHeadersByPosition)
{
    // Positions 1 and 4 bound the first stage, 5 and 6 the semi-final, and 7 starts the final. 200
    // shows that larger positions fall to the final too; the second number is printed as it is.
    const std::tuple<uint8_t, uint8_t, std::string> cases[] = {
            {1, 1, "-------------8进4  第1局-------------"},   {4, 2, "-------------8进4  第2局-------------"},
            {5, 1, "-------------半决赛  第1局-------------"}, {6, 3, "-------------半决赛  第3局-------------"},
            {7, 1, "-------------决赛  第1局-------------"},   {200, 9, "-------------决赛  第9局-------------"}};
    for (const auto& [pos, lround, text] : cases) EXPECT_EQ(text, emperorwire::stageHeader(pos, lround)) << int(pos);
}

TEST_F(EmperorModel, TheCountdownReadsTheLowWordSigned)
{
    // The low word is 0x64, or 100, and 100 - 60 gives 40; the set high word has no effect.
    emperor()->setNextFIghtTime(0xFFFFFFFF00000064ull);
    EXPECT_EQ(40, emperor()->secondsLeft(60));
    // The low word is -1 as a signed number, and -1 - 60 gives -61: a time already past comes out
    // negative and is not held at 0.
    emperor()->setNextFIghtTime(0xFFFFFFFFull);
    EXPECT_EQ(-61, emperor()->secondsLeft(60));
}

}  // namespace
