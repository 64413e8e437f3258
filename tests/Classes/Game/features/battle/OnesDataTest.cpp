// The championship's store and records: the requests, the state reply
// (whole, cut at every field), the fight records with their game results and
// winner, the round headers, the support candidate, the sign-up and replay
// replies and the battle's replay button.

#include <gtest/gtest.h>

#include "Classes/Game/features/championship/OnesKit.h"
#include "model/arena/QD_KingData.h"
#include "features/battle/QD_LayerResultRepLay.h"
#include "cocoa/CCString.h"
#include "layers_scenes_transitions_nodes/CCTransitionScene.h"
#include "support/LogCapture.h"
#include "support/GameTestSeams.h"

namespace {

using namespace onestest;

// Fills the caller's buffer byte by byte, then moves the read position back to 0 so that parsing
// starts at the first byte. The returned pointer is the caller's own buffer, which must outlive
// its use.
SerBuffer* bufferOf(SerBuffer& buffer, const ByteVector& bytes)
{
    for (uint8_t byte : bytes) buffer.WriteUINT8(byte);
    buffer.m_nReadPos = 0;
    return &buffer;
}

// Copies a list of strings out for comparison. The cast is unchecked, so the list may hold nothing
// but CCString objects.
std::vector<std::string> names(engine::CCArray* list)
{
    std::vector<std::string> out;
    for (unsigned int i = 0; i < list->count(); ++i)
        out.push_back(static_cast<engine::CCString*>(list->objectAtIndex(i))->getCString());
    return out;
}

/// Each entry of a fight list: "h:<text>" for a header, "f:<round>" for a fight.
std::vector<std::string> rows(engine::CCArray* list)
{
    std::vector<std::string> out;
    for (unsigned int i = 0; i < list->count(); ++i) {
        engine::CCObject* o = list->objectAtIndex(i);
        // The type of each object decides its prefix. An object of neither type adds no row, so a
        // list with strangers in it shows up as too short.
        if (auto* h = dynamic_cast<QD_KingFightUnitDescrible*>(o)) out.push_back("h:" + h->text);
        else if (auto* f = dynamic_cast<QD_OnesRec*>(o)) out.push_back("f:" + std::to_string(f->getRound()));
    }
    return out;
}

class OnesData : public OnesTest {
protected:
    // Builds a fight record the way a reply does, by writing the fight to bytes and parsing them.
    // The result is null when the bytes don't make a whole record, so callers check it before use.
    static QD_OnesRec* record(const Fight& f)
    {
        SerBuffer buffer;
        return QD_OnesRec::create(bufferOf(buffer, fightBytes(f)));
    }
};

TEST_F(OnesData, RequestsCarryTheirBodies)
{
    struct Case {
        const char* what;
        std::function<void()> send;
        uint16_t id;
        ByteVector body;
    };
    // Some body values are not arguments of the call: the history request adds a count of 64 after
    // its position, and the support request ends in a 1 although only the role id is passed.
    const Case cases[] = {
            {"history", [] { ones()->cs_cross_history(2, 128); }, 12903, Body().u8(2).u16(128).u16(64).bytes},
            {"replay", [] { ones()->cs_cross_replay(0x0102030405060708ull, 1); }, 12905,
             Body().u64(0x0102030405060708ull).u8(1).bytes},
            {"sign", [] { ones()->cs_cross_sign(); }, 12910, {}},
            {"info", [] { ones()->cs_cross_info(1); }, 12920, Body().u8(1).bytes},
            {"leave", [] { ones()->cs_cross_leave(); }, 12923, {}},
            {"view list", [] { ones()->cs_cross_view_list(3); }, 12924, Body().u8(3).bytes},
            {"support", [] { ones()->cs_cross_support(0xA1B2C3D4u); }, 12930, Body().u32(0xA1B2C3D4u).u8(1).bytes},
            {"price list", [] { ones()->cs_cross_price_list(5, 64, 1); }, 12932, Body().u16(5).u16(64).u8(1).bytes},
    };
    ones()->setLastType(1);
    for (const Case& c : cases) {
        c.send();
        // No two cases share an id, so finding exactly one body under it also shows that the call
        // did not send its request twice.
        const auto sent = sentBodies(c.id);
        ASSERT_EQ(1u, sent.size()) << c.what;
        EXPECT_EQ(c.body, sent[0]) << c.what;
    }
    // Requests also leave state behind: the history call keeps its position, and the replay call
    // keeps its id and its second argument for a later repeat.
    EXPECT_EQ(128, ones()->getLastPos());
    EXPECT_EQ(1, ones()->getIsPre());
    EXPECT_EQ(0x0102030405060708ull, ones()->getNowReplayID());
}

TEST_F(OnesData, TheReplayRequestRemovesPopupsFirstAndTheLeaveNamesItsOwnId)
{
    // The message would stay up for 15 seconds, so its absence right after the request comes from
    // the request and not from its running out.
    QD_Message::sharedQD_Message()->showMessage("", 15.0f);
    ASSERT_TRUE(waiting());
    ones()->cs_cross_replay(9, 0);
    EXPECT_FALSE(waiting());
    EXPECT_EQ(0, ones()->getIsPre());
    ones()->cs_cross_leave();
    EXPECT_EQ(1u, sentBodies(12923).size());
}

TEST_F(OnesData, TheStateReplyReadsEveryFieldAndReplacesTheWholeState)
{
    QD_Message::sharedQD_Message()->showMessage("", 15.0f);
    ASSERT_TRUE(waiting());
    State s;
    s.status = 9;
    s.end = 1000;
    s.session = 12;
    s.isSign = 1;
    // Two fights with different scores, so that the list length shows both were read one after the
    // other; a fight read with the wrong length would shift every field behind it.
    s.fights = {series(1, 2, 3, 2, 1), series(3, 4, 3, 0, 2)};
    s.supportName = "Kato";
    s.supportPrice = 300;
    s.supportServer = kSouth;
    s.lastType = 1;
    s.preOver = 1;
    s.allOk = 0;
    s.sky = {"A", "", "C"};
    s.earth = {"E"};
    sendState(s);
    EXPECT_FALSE(waiting()) << "every pop-up goes first";
    QD_OnesData* m = ones();
    EXPECT_EQ(9, m->getStatus());
    EXPECT_EQ(1001u, m->getLeftSeconds());
    EXPECT_EQ(12, m->getSessionID());
    EXPECT_EQ(1, m->getIsSign());
    ASSERT_EQ(2u, m->getArray()->count());
    EXPECT_FALSE(static_cast<QD_OnesRec*>(m->getArray()->objectAtIndex(0))->getIsNew()) << "state records are not new";
    EXPECT_EQ("Kato", m->supportName);
    EXPECT_EQ(300u, m->getSupportPrice());
    EXPECT_EQ(kSouth, m->getSupportServerID());
    EXPECT_EQ(1, m->getLastType());
    EXPECT_EQ(1, m->getIsPreOver());
    EXPECT_EQ(0, m->getIsAllServerOK());
    EXPECT_EQ((std::vector<std::string>{"A", "C"}), names(m->getListSKy())) << "the absent name is skipped";
    EXPECT_EQ(std::vector<std::string>{"E"}, names(m->getListEarth()));

    // A second state with mostly default fields goes over the full one. Lists, the supported name
    // and the countdown must all come back empty, which fails if the reply only adds to what is
    // there.
    State next;
    next.end = 0;
    sendState(next);
    EXPECT_EQ(0u, m->getLeftSeconds()) << "no end, no countdown";
    EXPECT_EQ(0u, m->getArray()->count());
    EXPECT_EQ("", m->supportName);
    EXPECT_EQ(0u, m->getListSKy()->count());
    EXPECT_EQ(0u, m->getListEarth()->count());
    EXPECT_EQ(1, m->getIsAllServerOK());
}

TEST_F(OnesData, SupportPricesComeFromTheLastRowThePlayerReached)
{
    const std::string plain = "<root><item rolelevel=\"1\" moneysky=\"100\" moneyearth=\"200\"/>"
                              "<item rolelevel=\"50\" moneysky=\"300\" moneyearth=\"400\"/></root>";
    // A row without a level applies to everyone past the row above; other
    // elements are not rows.
    const std::string odd = "<root><item rolelevel=\"1\" moneysky=\"100\" moneyearth=\"200\"/>"
                            "<other rolelevel=\"999\"/><item moneysky=\"7\"/>"
                            "<item rolelevel=\"50\" moneysky=\"300\" moneyearth=\"400\"/></root>";
    struct Case {
        const std::string* table;
        uint16_t level;
        int64_t sky, earth;
    };
    // In the plain table level 30 reaches row 1 but not row 50, giving 100 and 200, and level 0
    // reaches no row, giving 0 and 0. In the odd table level 30 also takes the row without a
    // level: it sets sky to 7, and earth stays 200 because that row names no earth price.
    for (const Case& c : {Case{&plain, 30, 100, 200}, Case{&plain, 60, 300, 400}, Case{&plain, 0, 0, 0},
                          Case{&odd, 30, 7, 200}, Case{&odd, 60, 300, 400}}) {
        placeFile("xml/support_cross.xml", *c.table);
        QD_RoleData::getInstance()->setLevel(c.level);
        sendState(State{});
        EXPECT_EQ(c.sky, ones()->moneySky) << c.level;
        EXPECT_EQ(c.earth, ones()->moneyEarth) << c.level;
    }
    // The loop ended with prices of 300 and 400, and level 60 would reach both rows. Zeros here
    // therefore show that a table that can't be parsed clears the old prices.
    placeFile("xml/support_cross.xml", "not xml <");
    QD_RoleData::getInstance()->setLevel(60);
    sendState(State{});
    EXPECT_EQ(0, ones()->moneySky);
    EXPECT_EQ(0, ones()->moneyEarth);
}

TEST_F(OnesData, AStateCutAtEveryFieldKeepsWhatItLacksAndBuildsNoRecordFromMissingBytes)
{
    State full;
    full.status = 7;
    full.end = 50;
    full.session = 4;
    full.isSign = 1;
    full.fights = {series(1, 2, 3, 2, 0)};
    full.supportName = "Kato";
    full.supportPrice = 5;
    full.supportServer = kNorth;
    full.lastType = 1;
    full.preOver = 1;
    full.allOk = 1;
    full.sky = {"A", "B"};
    full.earth = {"E"};
    const ByteVector body = stateBody(full);
    for (size_t cut = 0; cut < body.size(); ++cut) {
        // Each cut starts from a fresh store holding the same earlier state, so nothing read at
        // one length can hide a fault at the next.
        QD_OnesData::destroyInstance();
        State before;
        before.status = 1;
        before.session = 1;
        before.fights = {series(8, 9, 4, 1, 0)};
        before.sky = {"Z"};
        sendState(before);
        deliver(ones(), QD_OnesData::kInfoReply, ByteVector(body.begin(), body.begin() + cut));
        QD_OnesData* m = ones();
        // The status is the first byte, and the session id is complete once seven bytes have come.
        // With fewer bytes each keeps the earlier value, 1.
        EXPECT_EQ(cut >= 1 ? 7 : 1, m->getStatus()) << cut;
        EXPECT_EQ(cut >= 7 ? 4 : 1, m->getSessionID()) << cut;
        for (unsigned int i = 0; i < m->getArray()->count(); ++i) {
            auto* rec = static_cast<QD_OnesRec*>(m->getArray()->objectAtIndex(i));
            // The earlier fight gave roleA one win and the new one gives two, so a leftover or
            // half-read record fails here. An empty list passes.
            EXPECT_EQ(2, rec->roleA->getWinCount()) << cut << ": only the whole new fight";
        }
        // The earlier name together with both new ones would make three, so this catches a list
        // that was added to instead of replaced.
        EXPECT_LE(m->getListSKy()->count(), 2u) << cut;
    }
}

TEST_F(OnesData, GameResultsTurnAttackersIntoWinsAndTheWinner)
{
    struct Case {
        std::vector<uint8_t> bytes;
        std::string atkWins;  // IsAtkWin of each game
        int winsA, winsB;
        char winner;  // 'A', 'B' or '-'
    };
    // The two sides take turns attacking, so a byte means the opposite in every second game. For
    // 1, 1, 0 roleA wins game 0 as attacker, loses game 1 to an attacking roleB, and loses game 2
    // as attacker, which is 1 to 2. A 2 counts for roleB in either kind of game, and 1 to 1 leaves
    // no winner.
    const Case cases[] = {
            {{1, 1, 0}, "100", 1, 2, 'B'},
            {{0, 0}, "01", 1, 1, '-'},
            {{2, 2, 2}, "000", 0, 3, 'B'},
            {{1, 0, 1}, "111", 3, 0, 'A'},
    };
    for (const Case& c : cases) {
        Fight f;
        f.results = c.bytes;
        f.ids = {1, 2, 3};
        QD_OnesRec* rec = record(f);
        ASSERT_NE(nullptr, rec);
        std::string atk;
        for (unsigned int i = 0; i < c.bytes.size(); ++i)
            atk += char('0' + static_cast<QD_OnesReplayUint*>(rec->replays->objectAtIndex(i))->getIsAtkWin());
        EXPECT_EQ(c.atkWins, atk);
        EXPECT_EQ(c.winsA, rec->roleA->getWinCount());
        EXPECT_EQ(c.winsB, rec->roleB->getWinCount());
        QD_OnesRole* w = rec->getWinner();
        EXPECT_EQ(c.winner, w == rec->roleA ? 'A' : w == rec->roleB ? 'B' : '-');
    }
    Fight empty;
    // These results give roleA all three games, yet role id 0 marks an empty place, so the win
    // goes to roleB.
    empty.idA = 0;
    empty.results = {1, 0, 1};
    QD_OnesRec* rec = record(empty);
    ASSERT_NE(nullptr, rec);
    EXPECT_EQ(rec->roleB, rec->getWinner()) << "an empty place loses whatever the counts";
    empty.idA = 5;
    empty.idB = 0;
    QD_OnesRec* noB = record(empty);
    EXPECT_EQ(noB->roleA, noB->getWinner());
}

TEST_F(OnesData, AFightRecordReadsEveryFieldInWireOrder)
{
    Fight f;
    f.nameA = "";
    // Two ids of different value, so reading the second one back shows that the games keep their
    // order.
    f.ids = {0x1111, 0x2222};
    f.results = {1, 0};
    QD_OnesRec* rec = record(f);
    ASSERT_NE(nullptr, rec);
    EXPECT_EQ(" ", rec->roleA->name) << "an absent name keeps the blank";
    EXPECT_EQ("Brin", rec->roleB->name);
    ASSERT_EQ(2u, rec->replays->count());
    EXPECT_EQ(0x2222u, static_cast<QD_OnesReplayUint*>(rec->replays->objectAtIndex(1))->getRelayID());
    EXPECT_EQ(501u, rec->roleA->getRoleID());
    EXPECT_EQ(502u, rec->roleB->getRoleID());
    EXPECT_EQ(9000u, rec->roleA->getFightPower());
    EXPECT_EQ(8000u, rec->roleB->getFightPower());
    // The round is a field of the record and not of either role; addDescribe goes by it when it
    // places headers.
    EXPECT_EQ(4, rec->getRound());
    EXPECT_EQ(1, rec->roleA->getIsMale());
    EXPECT_EQ(0, rec->roleB->getIsMale());
    EXPECT_EQ(1, rec->roleA->getTitle());
    EXPECT_EQ(2, rec->roleB->getTitle());
    EXPECT_EQ(kNorth, rec->roleA->getServerID());
    EXPECT_EQ(kSouth, rec->roleB->getServerID());
    EXPECT_FALSE(rec->getIsNew());
    EXPECT_FALSE(rec->getIsLeft());
}

TEST_F(OnesData, GameCountsOtherThanTheGamesAreSafe)
{
    struct Case {
        size_t results;
        int winsTotal;
    };
    // k of 0, g - 1 and g + 3 with g = 3 games: results past the games count
    // but touch no game; games without a result stay roleB's.
    for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{6, 6}}) {
        Fight f;
        f.ids = {1, 2, 3};
        f.results.assign(c.results, 1);
        QD_OnesRec* rec = record(f);
        ASSERT_NE(nullptr, rec) << c.results;
        // The list of games is sized by the ids alone, so it stays at three however many results
        // follow.
        EXPECT_EQ(3u, rec->replays->count());
        // Every result byte is one win for one side or the other, so the two counts add up to the
        // number of results, even when that is six for three games.
        EXPECT_EQ(c.winsTotal, rec->roleA->getWinCount() + rec->roleB->getWinCount()) << c.results;
    }
    const ByteVector bytes = fightBytes(Fight{});
    // Every length short of the full record must give null, so a caller never gets a record with
    // only some fields set.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        SerBuffer buffer;
        EXPECT_EQ(nullptr, QD_OnesRec::create(bufferOf(buffer, ByteVector(bytes.begin(), bytes.begin() + cut))))
                << cut;
    }
}

TEST_F(OnesData, RoundHeadersGoBeforeTheFirstFightOfEachRun)
{
    engine::CCArray* list = engine::CCArray::create();
    QD_OnesRec::addDescribe(list, record(series(1, 2, 3, 1, 0)));
    EXPECT_EQ((std::vector<std::string>{"h:-------------8进4-------------", "f:3"}), rows(list));
    QD_OnesRec::addDescribe(list, record(series(3, 4, 3, 1, 0)));
    // One header and two fights: the second fight has the same round as the one before it, so it
    // joins that run.
    EXPECT_EQ(3u, list->count()) << "no second header";
    QD_OnesRec::addDescribe(list, record(series(1, 3, 2, 1, 0)));
    QD_OnesRec::addDescribe(list, record(series(1, 5, 1, 1, 0)));
    EXPECT_EQ((std::vector<std::string>{"h:-------------8进4-------------", "f:3", "f:3",
                                        "h:-------------半决赛-------------", "f:2", "h:-------------决赛-------------",
                                        "f:1"}),
              rows(list));
    const std::string dashes(26, '-');
    // Rounds 0, 31 and 255 have no title, which leaves just the two runs of 13 dashes.
    for (unsigned int round : {0u, 31u, 255u}) EXPECT_EQ(dashes, QD_OnesRec::roundHeader(round)) << round;
    EXPECT_EQ("-------------16进8-------------", QD_OnesRec::roundHeader(4));
    // Round r reads as 2^r going down to 2^(r-1), so round 4 gives 16 and 8. Round 30 is the last
    // with a title; its 1073741824 still fits a signed 32-bit int, while the next power would not.
    EXPECT_EQ("-------------1073741824进536870912-------------", QD_OnesRec::roundHeader(30));
}

TEST_F(OnesData, ASupportCandidateReadsInWireOrder)
{
    Body body;
    // Neighbouring fields carry different values, so two fields read in the wrong order can't
    // pass. The price of 250000000 and the power of 777 are both 64 bits wide.
    body.u32(44).str("Nell").u8(1).u16(62).u64(777).u64(250000000).u8(3).u16(kSouth);
    SerBuffer buffer;
    QD_OnesSupport* c = QD_OnesSupport::create(bufferOf(buffer, body.bytes));
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(44u, c->getRoleID());
    EXPECT_EQ("Nell", c->name);
    EXPECT_TRUE(c->getIsMale());
    EXPECT_EQ(62, c->getLevel());
    EXPECT_EQ(777u, c->getFightPower());
    EXPECT_EQ(250000000u, c->getPrice());
    EXPECT_EQ(3, c->getTitle());
    EXPECT_EQ(kSouth, c->getServerId());
    Body two;
    two.u32(1).str("x").u8(2).u16(1).u64(1).u64(1).u8(1).u16(1);
    SerBuffer b2;
    EXPECT_FALSE(QD_OnesSupport::create(bufferOf(b2, two.bytes))->getIsMale()) << "male only for 1";
    // As with fight records, a candidate cut at any byte gives null and not a partly filled
    // object.
    for (size_t cut = 0; cut < body.bytes.size(); ++cut) {
        SerBuffer b;
        EXPECT_EQ(nullptr, QD_OnesSupport::create(bufferOf(b, ByteVector(body.bytes.begin(), body.bytes.begin() + cut))));
    }
}

TEST_F(OnesData, SignUpCodesToastTheirTextsAndAreLogged)
{
    // The index is the reply code. Code 0 is success and shows no text; code 9 lies past the known
    // codes and shows none either, but it does not sign the player up.
    const char* texts[] = {"",           "此服务器不能报名",   "不再报名时间内",   "报名等级不够",        "已经报名",
                           "报名人数已满", "联盟大赛服务器关闭", "获取角色信息失败", "联盟大赛服主务器关闭", ""};
    ASSERT_NE(nullptr, runMainScene());
    for (int code = 0; code <= 9; ++code) {
        clearToast();
        // Code 0 sets the flag, so without this reset the refusals after it would still read 1.
        ones()->setIsSign(0);
        QD_Message::sharedQD_Message()->showMessage("", 15.0f);
        // The capture lives for one round only, so a line logged for an earlier code can't satisfy
        // a later check.
        testsupport::LogCapture log;
        deliver(ones(), QD_OnesData::kSignReply, Body().u8(code).bytes);
        EXPECT_FALSE(waiting()) << code;
        EXPECT_EQ(texts[code], toastText()) << code;
        EXPECT_EQ(code == 0 ? 1 : 0, ones()->getIsSign()) << code;
        EXPECT_TRUE(log.contains("sign code " + std::to_string(code))) << code;
    }
}

TEST_F(OnesData, AMissingReplayToastsAndAFoundOnePlaysUnderTheKeptNames)
{
    ASSERT_NE(nullptr, runMainScene());
    installGameTestSeams();
    deliver(ones(), QD_OnesData::kReplayReply, Body().u8(0).bytes);
    EXPECT_EQ("战报不存在", toastText());
    // Time is allowed to pass before the check, since a scene that was pushed would need some
    // frames to become the running one.
    frames(0.3);
    EXPECT_EQ(scene, running());

    ones()->atkName = "Alda";
    ones()->defName = "Brin";
    // The request comes before the reply because the reply carries no id: the 4242 seen on the
    // battle layer is the one kept here.
    ones()->cs_cross_replay(4242, 1);
    Body found;
    // A leading 1 says the replay was found, and the fight record follows it directly.
    found.u8(1);
    const ByteVector fight = laddertest::fightBody(1);
    found.bytes.insert(found.bytes.end(), fight.begin(), fight.end());
    deliver(ones(), QD_OnesData::kReplayReply, found.bytes);
    frame();
    EXPECT_NE(nullptr, dynamic_cast<engine::CCTransitionScene*>(running())) << "slides in";
    // Waits for the slide to end, for at most 40 frames of 0.05 seconds, or two seconds. If no
    // battle comes up, the loop still ends and the null check below reports it.
    for (int i = 0; i < 40 && !battle(); ++i) frame(0.05);
    QD_SceneGame* layer = battle();
    ASSERT_NE(nullptr, layer);
    EXPECT_EQ(7u, layer->getFight()->kind);
    EXPECT_EQ(4, layer->getReplayType());
    EXPECT_EQ(0, layer->getTable());
    EXPECT_EQ(4242u, layer->getReplayID());
    EXPECT_STREQ("Brin", layer->getAttackName()) << "the first name is defName";
    EXPECT_STREQ("Alda", layer->getDefenceName());

    // The button closes the battle and sends the request again with the kept id and flag, so the
    // two bodies under 12905 must be the same.
    layer->rePlay();
    EXPECT_TRUE(backHome());
    EXPECT_EQ((std::vector<ByteVector>{Body().u64(4242).u8(1).bytes, Body().u64(4242).u8(1).bytes}),
              sentBodies(12905));
    // A cut record opens nothing.
    deliver(ones(), QD_OnesData::kReplayReply, ByteVector{1, 0});
    // The first byte promised a replay but the record behind it is a single byte, so after the
    // same wait the home scene must still be running.
    frames(0.3);
    EXPECT_EQ(scene, running());
}

}  // namespace
