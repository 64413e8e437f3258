// The emperor tournament's bracket page and its windows against the fake
// game server: the title, countdown and buttons by state and local time, the
// bracket's lines and heads, the live panel, the bet window's checks, the
// guess list, the replay list, the help text and the hub's type 19.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "EmperorKit.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "model/arena/QD_KingData.h"
#include "features/emperor/QD_LayerEmperorBet.h"
#include "features/emperor/QD_LayerEmperorGuess.h"
#include "features/emperor/QD_LayerEmperorHelp.h"
#include "features/emperor/QD_LayerEmperorReplay.h"
#include "features/emperor/QD_NodeEmperorGuess.h"
#include "features/emperor/QD_NodeEmperorHead.h"
#include "features/emperor/QD_NodeEmperorRpUnit.h"
#include "cocoa/CCString.h"
#include "features/arena/QD_PvpTable.h"
#include "features/campaign/JN_LayerWorld.h"
#include "ui/frame/RichBox.h"
#include "menu_nodes/CCMenuItem.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/ShownItemAt.h"

namespace emperortest::emperorwindowstest {

class EmperorWindows : public EmperorTest {};

using testsupport::shownItemAt;

TEST_F(EmperorWindows, ThePagesCloseGoesBackToTheWorldMenu)
{
    QD_LayerEmperor* page = openPage();
    ASSERT_NE(nullptr, page);
    // "关闭" in the page's top right corner (the PVP hub has no close of its own).
    engine::CCMenuItem* close = shownItemAt(page, engine::CCPoint(596, 916));
    ASSERT_NE(nullptr, close);
    EXPECT_TRUE(close->isEnabled());
    close->activate();
    frame();
    // The main scene is looked up again after the frame, because the close button has changed what
    // is on show.
    QD_SceneMain* main = QD_SceneMain::runningMainScene();
    ASSERT_NE(nullptr, main);
    EXPECT_NE(nullptr, dynamic_cast<JN_LayerWorld*>(main->getMainLayer())) << "function 402, the world window";
}

TEST_F(EmperorWindows, TitleAndReplayButtonsFollowTheStageAndTheCountdown)
{
    QD_LayerEmperor* page = openPage();
    ASSERT_NE(nullptr, page);
    struct Case {
        uint8_t round, lround;
        int64_t left;
        std::string title;
        std::string replays;
    };
    // While time is left, lround games are done and the title names the next one: lround 1 with 60
    // seconds left reads game 2. Once it has run out, game lround is being played. A stage's
    // replay buttons appear when its first game is done, so stage 2 adds buttons 5 and 6 with
    // lround 1 and time left, but not with the time run out. Round 4 shows the seven buttons,
    // round 5 none.
    const Case cases[] = {
            {2, 1, 60, "半决赛  第2局", "123456-"}, {2, 1, -5, "半决赛 第1局", "1234---"},
            {1, 1, 60, "四强赛  第2局", "1234---"}, {1, 1, -5, "四强赛 第1局", "-------"},
            {1, 0, -5, "四强赛  第1局", "-------"}, {3, 2, -5, "决赛 第2局", "1234567"},
            {3, 1, -5, "决赛 第1局", "123456-"},    {0, 0, 60, "  第1局", "-------"},
            {4, 3, 600, "下一届开始时间", "1234567"}, {5, 3, 600, "下一届开始时间", "-------"}};
    // One page takes the cases in turn, so a refresh must also hide buttons that the case before
    // it had shown.
    for (const Case& c : cases) {
        State s;
        s.round = c.round;
        s.lround = c.lround;
        s.isBet = 1;
        s.secondsLeft = c.left;
        sendState(s, page);
        EXPECT_EQ(c.title, text(page->getRoundLabel())) << int(c.round) << "/" << int(c.lround) << "/" << c.left;
        EXPECT_EQ(c.replays, buttons(page, false)) << int(c.round) << "/" << int(c.lround) << "/" << c.left;
    }
}

TEST_F(EmperorWindows, EachReplayButtonStandsInTheMiddleOfItsMatch)
{
    // A match's replay button stands midway between the heads of the
    // players it sets against each other (the four first-round pairs, the two
    // semi-finals of four heads each and the final of all eight), whether or
    // not the match's bet button shows: that one stands just below it.
    QD_LayerEmperor* page = openPage();
    ASSERT_NE(nullptr, page);
    // Button number, then the first and last place of the match it stands for. Match 5 joins
    // places 1 to 4, so its middle lies between heads 1 and 4.
    const struct {
        int button, first, last;
    } matches[] = {{1, 1, 2}, {2, 3, 4}, {3, 5, 6}, {4, 7, 8}, {5, 1, 4}, {6, 5, 8}, {7, 1, 8}};
    // Compares in world space, because heads and buttons need not share a parent node.
    auto screenX = [](engine::CCNode* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition()).x;
    };
    for (const auto& m : matches) {
        ASSERT_NE(nullptr, page->getReplayButton(m.button));
        const float middle = (screenX(page->getHolder(m.first)) + screenX(page->getHolder(m.last))) / 2;
        EXPECT_NEAR(middle, screenX(page->getReplayButton(m.button)), 2.0f) << "replay button " << m.button;
        // The bet button is there to be measured even while it is hidden; hiding does not remove
        // it.
        ASSERT_NE(nullptr, page->getBetButton(m.button));
        EXPECT_NEAR(middle, screenX(page->getBetButton(m.button)), 2.0f) << "bet button " << m.button;
        EXPECT_FALSE(page->getBetButton(m.button)->boundingBox().intersectsRect(
                page->getReplayButton(m.button)->boundingBox()))
                << "match " << m.button;
        EXPECT_LT(page->getBetButton(m.button)->getPositionY(), page->getReplayButton(m.button)->getPositionY());
    }
}

TEST_F(EmperorWindows, TheCountdownReadsDaysOrAClock)
{
    QD_LayerEmperor* page = openPage();
    ASSERT_NE(nullptr, page);
    // A full day or more reads as whole days, rounded down: 172805 / 86400 gives 2. One second
    // less than a day, 86399, already reads as a clock, and 61 shows the padding of hours, minutes
    // and seconds.
    const std::pair<int64_t, std::string> cases[] = {
            {86400, "1天后开启"}, {86399, "23:59:59"}, {172800 + 5, "2天后开启"}, {61, "00:01:01"}};
    for (const auto& [left, shownText] : cases) {
        State s;
        s.secondsLeft = left;
        sendState(s, page);
        EXPECT_EQ(shownText, text(page->getTimeCount())) << left;
    }
}

TEST_F(EmperorWindows, AnExpiredCountdownAsksAgainOnlyAfterTheTournament)
{
    QD_LayerEmperor* page = openPage();
    ASSERT_NE(nullptr, page);
    sentSoFar();
    // Round 5 (or any but 4): "比赛中", the bet buttons go, nothing is asked.
    State s;
    // One second is left, so the buttons are first seen in place and then seen to go when the two
    // stepped seconds pass the end.
    s.round = 5;
    s.secondsLeft = 1;
    sendState(s, page);
    EXPECT_EQ("----56-", buttons(page, true)) << "Friday";
    frames(2.0, 0.1);
    EXPECT_EQ("比赛中", text(page->getTimeCount()));
    EXPECT_EQ("-------", buttons(page, true));
    EXPECT_TRUE(sentBodies(12803).empty());

    // Round 4: the state is asked with the waiting indicator, and the
    // countdown stops.
    s.round = 4;
    // With nothing left the refresh itself asks, without waiting for a tick.
    s.secondsLeft = 0;
    sendState(s, page);
    EXPECT_TRUE(waiting());
    EXPECT_EQ(1u, sentBodies(12803).size());
    // A refused state: asked again, but not before five seconds.
    deliver(emperor(), 12804, Body().u8(2).bytes);
    deliver(page, 12804, Body().u8(2).bytes);
    EXPECT_EQ("尚未开启", toastText());
    // Four seconds stay under the five second pause; the 1.7 that follow bring the sum to 5.7 and
    // the second request. Six more bring no third, so one refusal leads to one new request and not
    // to a steady poll.
    frames(4.0, 0.1);
    EXPECT_EQ(1u, sentBodies(12803).size());
    frames(1.7, 0.1);
    EXPECT_EQ(2u, sentBodies(12803).size());
    frames(6.0, 0.1);
    EXPECT_EQ(2u, sentBodies(12803).size()) << "the countdown stopped after asking";
}

// Steps the local time through zones while the server clock stands still, then checks what a tick
// may change compared with a refresh.
TEST_F(EmperorWindows, BetButtonsShowOnTheirWeekdayBeforeEightInTheEvening)
{
    QD_LayerEmperor* page = openPage();
    ASSERT_NE(nullptr, page);
    // The server clock stands on Friday 19:59 UTC; the zone moves the
    // device's calendar.
    const std::pair<const char*, std::string> cases[] = {
            {"XXX24", "1234---"},      // Thursday 19:59
            {"UTC0", "----56-"},       // Friday 19:59
            {"XXX-24", "------7"},     // Saturday 19:59
            {"XXX-0:01", "-------"},   // Friday 20:00
            {"XXX23:59", "-------"}};  // Thursday 20:00
    for (const auto& [zone, bets] : cases) {
        pinZone(zone);
        State s;
        s.secondsLeft = 600;
        sendState(s, page);
        EXPECT_EQ(bets, buttons(page, true)) << zone;
    }
    // The running countdown shows buttons but never hides one; a refresh does.
    pinZone("UTC0");
    State s;
    s.secondsLeft = 600;
    sendState(s, page);
    pinZone("XXX-0:01");
    // The local time is now 20:00, yet the tick leaves buttons 5 and 6 standing; the full refresh
    // after it takes them away.
    page->tickTime(0);
    EXPECT_EQ("----56-", buttons(page, true));
    page->onResetWnd();
    EXPECT_EQ("-------", buttons(page, true));
    // No guess open: no buttons, the guess labels keep their text.
    pinZone("UTC0");
    // Neither 1 nor 2 as a 16 bit number, though its low byte is 1 and its high byte 2, so the
    // value has to be read and compared whole.
    s.isBet = 0x0201;
    sendState(s, page);
    EXPECT_EQ("-------", buttons(page, true));
}

TEST_F(EmperorWindows, TheBracketMarksHowFarEachCameAndCrownsTheChampion)
{
    QD_LayerEmperor* page = openPage();
    ASSERT_NE(nullptr, page);
    State s;
    s.round = 4;
    s.isBet = 2;
    s.secondsLeft = 3600;
    s.players = eightPlayers();
    // The index is the place less one: place 2 gets 2, place 6 gets 3, place 7 gets 4, place 4
    // gets 255 and place 5 gets 0. The last two lie outside the stages and must be drawn like a
    // player who won nothing.
    s.players[1].roundNum = 2;
    s.players[5].roundNum = 3;
    s.players[6].roundNum = 4;
    s.players[3].roundNum = 255;
    s.players[4].roundNum = 0;
    s.emperorId = 106;
    sendState(s, page);
    EXPECT_EQ("--", text(page->getBetRole()));
    EXPECT_EQ("--", text(page->getBetCoin()));
    // A hidden line stands for a stage won, so places 2, 6 and 7 have none. The 255 of place 4
    // does not count as having come very far.
    const bool lines[] = {true, false, true, true, true, false, false, true};
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(lines[k - 1], visible(page->getLine(k))) << k;
        auto* head = find<QD_NodeEmperorHead>(page->getHolder(k));
        ASSERT_NE(nullptr, head) << k;
        EXPECT_EQ("P" + std::to_string(k), text(head->getNameLabel()));
    }
    // Place 2 won its first match but went no further, so the second line of pair 1 stays, as does
    // that of pair 2, which nobody left.
    EXPECT_TRUE(visible(page->getLine2(1)));
    EXPECT_TRUE(visible(page->getLine2(2)));
    EXPECT_FALSE(visible(page->getLine2(3))) << "place 6 reached the final";
    EXPECT_FALSE(visible(page->getLine2(4))) << "place 7 reached the final";
    EXPECT_TRUE(visible(page->getLine3(1)));
    EXPECT_FALSE(visible(page->getLine3(2))) << "the champion sits in place 6";
    auto* crowned = find<QD_NodeEmperorHead>(page->getEmperorHolder());
    ASSERT_NE(nullptr, crowned);
    // The champion's head carries a blank name because the page writes the name in a label of its
    // own.
    EXPECT_EQ(" ", text(crowned->getNameLabel()));
    EXPECT_TRUE(visible(page->getEmperorName()));
    EXPECT_EQ("P6", text(page->getEmperorName()));

    // A placed guess on a listed player shows it; one on nobody listed
    // leaves the labels as they were.
    s.isBet = 1;
    s.betRoleId = 103;
    // Above the largest signed 32 bit number, so the label must be written from an unsigned value.
    s.betMoney = 3000000000u;
    // Moves the crown to place 1 and leaves roundNum as it was. The last line of half 2 comes back
    // although place 7 still has 4, so that line follows emperorId and not roundNum.
    s.emperorId = 101;
    sendState(s, page);
    EXPECT_EQ("P3", text(page->getBetRole()));
    EXPECT_EQ("3000000000", text(page->getBetCoin()));
    EXPECT_FALSE(visible(page->getLine3(1)));
    EXPECT_TRUE(visible(page->getLine3(2))) << "every refresh starts from whole lines";
    s.betRoleId = 999;
    sendState(s, page);
    EXPECT_EQ("P3", text(page->getBetRole()));

    // Players beyond the eighth have no place.
    s.players.push_back({109, "P9"});
    sendState(s, page);
    // One child in each holder also shows that the repeated refreshes replaced the heads and did
    // not stack them.
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(1u, page->getHolder(k)->getChildrenCount()) << k;
}

TEST_F(EmperorWindows, AHeadShowsItsTitlesFaceAndComparesOthers)
{
    QD_LayerEmperor* page = openPage();
    ASSERT_NE(nullptr, page);
    QD_EmperorData* female = QD_EmperorData::create();
    // 77 is the player's own role id here, which is why the comparison is refused and nothing is
    // sent.
    female->setRoleID(77);
    female->setTitle(1);
    female->setSex(0);
    QD_NodeEmperorHead* head = QD_NodeEmperorHead::create(female);
    ASSERT_NE(nullptr, head);
    engine::CCSpriteFrame* expected =
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("pic_fem1_1.png");
    ASSERT_NE(nullptr, expected);
    EXPECT_TRUE(sameFrame(expected, head->getIcon()->displayFrame()));
    head->onCompareClick(nullptr);
    EXPECT_EQ("不能对比自己", toastText());
    EXPECT_TRUE(sentBodies(10419).empty());

    QD_EmperorData* other = QD_EmperorData::create();
    // Four different bytes, so a swapped byte order in the request would show.
    other->setRoleID(0x01020304);
    // A title without a known face must still give a head that can be compared.
    other->setTitle(250);
    QD_NodeEmperorHead* unknown = QD_NodeEmperorHead::create(other);
    ASSERT_NE(nullptr, unknown);
    unknown->onCompareClick(nullptr);
    EXPECT_EQ(std::vector<ByteVector>{Body().u32(0x01020304).u16(0).bytes}, sentBodies(10419));
}

TEST_F(EmperorWindows, TheLivePanelListsEachGameUnderItsHeaderAndClosesAMinuteAfterTheBroadcast)
{
    QD_LayerEmperor* page = openPage();
    ASSERT_NE(nullptr, page);
    EXPECT_FALSE(visible(page->getLivePanel()));
    // Sends one finished game to the page: both names, a win for the first, match position, game
    // number, and a replay id built from the last two, such as 201 for position 2, game 1.
    auto push = [&](const std::string& a, const std::string& b, uint8_t pos, uint8_t game) {
        deliver(page, 12806, Body().str(a).str(b).u8(1).u8(pos).u8(game).u64(pos * 100 + game).bytes);
    };
    push("A", "B", 2, 1);
    EXPECT_TRUE(visible(page->getLivePanel()));
    EXPECT_FALSE(visible(page->getLiveClose()));
    // A header is added when the game number changes, and the position of the fight that caused
    // the change names the stage. E-F at position 5 is still game 1 and joins the rows above it;
    // G-H starts game 2.
    push("C", "D", 2, 1);
    push("E", "F", 5, 1);
    push("G", "H", 1, 2);
    push("I", "J", 7, 3);
    // Cut off after the first name, so it must add neither a row nor a header.
    deliver(page, 12806, Body().str("cut").bytes);
    // Flattens the mixed list into strings, fights as "A-B" and headers as "type:text", so that
    // order and kind are checked in one comparison.
    std::vector<std::string> rows;
    engine::CCArray* list = page->getLiveList();
    ASSERT_NE(nullptr, list);
    for (unsigned int i = 0; i < list->count(); ++i) {
        if (auto* fight = dynamic_cast<QD_EmperorLiveData*>(list->objectAtIndex(i)))
            rows.push_back(fight->nameA + "-" + fight->nameB);
        else if (auto* line = dynamic_cast<QD_KingFightUnitDescrible*>(list->objectAtIndex(i)))
            rows.push_back(std::to_string(line->getType()) + ":" + line->text);
    }
    EXPECT_EQ((std::vector<std::string>{"2:-------------8进4  第1局-------------", "A-B", "C-D", "E-F",
                                        "2:-------------8进4  第2局-------------", "G-H",
                                        "2:-------------决赛  第3局-------------", "I-J"}),
              rows);
    // The table must count headers as rows too: three headers and five fights.
    EXPECT_EQ(8u, page->numberOfCellsInTableView(page->getLiveTable()));

    // The broadcast ends: a minute later the panel closes and the state is asked.
    sentSoFar();
    deliver(page, 12820, {});
    EXPECT_EQ("1分钟后自动或点按钮关闭", toastText());
    EXPECT_TRUE(visible(page->getLiveClose()));
    // Stops half a second short of the minute; the next second crosses it, at 60.5.
    frames(59.5, 0.5);
    EXPECT_TRUE(visible(page->getLivePanel()));
    EXPECT_TRUE(sentBodies(12803).empty());
    frames(1.0, 0.5);
    EXPECT_FALSE(visible(page->getLivePanel()));
    EXPECT_EQ(nullptr, page->getLiveList());
    EXPECT_EQ(1u, sentBodies(12803).size());
    EXPECT_TRUE(waiting());

    // Closed early: the pending close goes with it, so one request only.
    push("K", "L", 5, 1);
    // The header and the fight. Closing has dropped the old list, so the game number before it no
    // longer suppresses the header.
    EXPECT_EQ(2u, page->getLiveList()->count()) << "a new broadcast opens on its own header";
    deliver(page, 12820, {});
    page->onCloseLiveClick(nullptr);
    EXPECT_EQ(2u, sentBodies(12803).size());
    // Runs past the minute that the second 12820 started. A third request here would mean that the
    // click had left the timed close pending.
    frames(61.0, 0.5);
    EXPECT_EQ(2u, sentBodies(12803).size());
}

TEST_F(EmperorWindows, TheBetWindowKeepsGuessesUnderTheCapAndWithinTheCoins)
{
    QD_LayerEmperor* page = openPage();
    ASSERT_NE(nullptr, page);
    State s;
    s.players = eightPlayers();
    sendState(s, page);
    QD_RoleData::getInstance()->setCoin(1000);

    struct Case {
        uint32_t total;
        uint32_t stake;
        int32_t coins;
        bool listed;
        std::string toast;
    };
    // The total plus the stake may reach 2000000000 but not pass it: 1999999000 + 1000 is sent, +
    // 1001 is refused. 0xFFFFFFFF + 1 would wrap to 0 in 32 bits, so the sum must be wider.
    // 0x80000000 must not turn negative. It is also one more than the coins held, yet the cap's
    // toast shows, so the cap is checked first. A candidate who is not listed is sent without the
    // cap check.
    const Case cases[] = {
            {1999999000u, 1000, 1000, true, ""},
            {1999999000u, 1001, 5000, true, "此身价已达上限，请选择其他训练师"},
            {0xFFFFFFFFu, 1, 5000, true, "此身价已达上限，请选择其他训练师"},
            {1999999999u, 0x80000000u, 0x7FFFFFFF, true, "此身价已达上限，请选择其他训练师"},
            {0xFFFFFFFFu, 1000, 1000, false, ""},
            {0, 1000, 999, true, "金币不足，选择其他档位"},
            {0, 0x80000000u, 0x7FFFFFFF, true, "此身价已达上限，请选择其他训练师"},
            {0, 1500000000u, 1499999999, true, "金币不足，选择其他档位"},
    };
    uint8_t pos = 1;
    for (const Case& c : cases) {
        QD_RoleData::getInstance()->setCoin(c.coins);
        sentSoFar();
        // The sent frames add up over the cases, so a bet is recognised by the count growing by
        // one.
        const size_t before = sentBodies(12813).size();
        page->onBetClick<3>(nullptr, 0);
        deliver(emperor(), 12816, {});
        Body offer;
        // The window starts on the first stake, which carries the case's amount under id 11.
        offer.u8(1).u8(11).u32(c.stake).u8(12).u32(5).u8(13).u32(c.stake);
        // Both candidates are the same, because the window chooses its first one at random and the
        // case must not depend on that.
        offer.u32(c.listed ? 103 : 999).u32(c.total).u32(c.listed ? 103 : 999).u32(c.total);
        deliver(page, 12816, offer.bytes);
        auto* bet = shown<QD_LayerEmperorBet>();
        ASSERT_NE(nullptr, bet) << c.total << "/" << c.stake;
        EXPECT_EQ(c.listed ? "P3" : " ", text(bet->getRoleName(0)));
        // An earlier toast would otherwise be read as this case's answer where none is expected.
        clearToast();
        bet->onBetClick(nullptr, 0);
        EXPECT_EQ(c.toast, toastText()) << c.total << "/" << c.stake;
        const auto sent = sentBodies(12813);
        EXPECT_EQ(before + (c.toast.empty() ? 1 : 0), sent.size()) << c.total << "/" << c.stake;
        if (c.toast.empty()) {
            // Position, stake id and role id. The amount is not sent; the server knows it by the
            // id.
            EXPECT_EQ(Body().u8(3).u8(11).u32(c.listed ? 103 : 999).bytes, sent.back());
        }
        // No reply is delivered in these cases, so the window stays open after a bet and has to be
        // closed before the next.
        bet->onCloseClick(nullptr);
        frame();
        ++pos;
    }
}

TEST_F(EmperorWindows, ABetWindowChoosesAndPlacesTheGuess)
{
    QD_LayerEmperor* page = openPage();
    ASSERT_NE(nullptr, page);
    State s;
    s.players = eightPlayers();
    sendState(s, page);
    QD_RoleData::getInstance()->setCoin(1000000);

    page->onBetClick<6>(nullptr, 0);
    EXPECT_TRUE(waiting());
    EXPECT_EQ(6, emperor()->getNowBetPos());
    // Stake ids 21 to 23 differ from the button indexes 0 to 2, so sending an index by mistake
    // would show. The second candidate's total does not fit a signed 32 bit number.
    const ByteVector offer = Body().u8(1).u8(21).u32(1000).u8(22).u32(5000).u8(23).u32(20000)
                                     .u32(105).u32(40000).u32(107).u32(0x80000000u).bytes;
    // The first candidate's total and the largest stake stay under the cap.
    // A seeded source decides the first candidate.
    std::srand(7);
    // Draws the first number of the seed and then seeds again, so the window's own draw gives the
    // same value. This holds while nothing else calls std::rand before the window opens.
    const int first = std::rand() % 2;
    std::srand(7);
    deliver(emperor(), 12816, offer);
    deliver(page, 12816, offer);
    EXPECT_FALSE(waiting());
    auto* bet = shown<QD_LayerEmperorBet>();
    ASSERT_NE(nullptr, bet);
    EXPECT_EQ(first, bet->getSelectedRole());
    EXPECT_EQ(0, bet->getSelectedCoin());
    EXPECT_EQ("P5", text(bet->getRoleName(0)));
    EXPECT_EQ("40000", text(bet->getRoleCoin(0)));
    EXPECT_EQ("P7", text(bet->getRoleName(1)));
    EXPECT_EQ("2147483648", text(bet->getRoleCoin(1)));
    EXPECT_EQ("20000", text(bet->getStakeLabel(2)));

    // Selected buttons show their selected frame.
    auto frameOf = [](engine::CCMenuItemImage* item) {
        return static_cast<engine::CCSprite*>(item->getNormalImage())->displayFrame();
    };
    // Taken while the third stake is not selected. After the press the first stake must show this
    // same frame, which proves that the old selection was put back.
    engine::CCSpriteFrame* normalStake = frameOf(bet->getStakeButton(2));
    bet->oFiCoin3Click(nullptr);
    EXPECT_EQ(2, bet->getSelectedCoin());
    EXPECT_FALSE(sameFrame(normalStake, frameOf(bet->getStakeButton(2))));
    EXPECT_TRUE(sameFrame(normalStake, frameOf(bet->getStakeButton(0))));
    bet->oFiCoin3Click(nullptr);
    EXPECT_EQ(2, bet->getSelectedCoin()) << "pressing the selected stake changes nothing";
    // Pressed twice to show that a second press keeps the candidate selected and does not switch
    // it off.
    bet->onRoleTwoClick(nullptr);
    bet->onRoleTwoClick(nullptr);
    EXPECT_EQ(1, bet->getSelectedRole());
    bet->onRoleOneClick(nullptr);
    EXPECT_EQ(0, bet->getSelectedRole());

    bet->onBetClick(nullptr, 0);
    // Position 6, the id of the third stake and the role id of the first candidate, each taken
    // from the current selection.
    EXPECT_EQ(std::vector<ByteVector>{Body().u8(6).u8(23).u32(105).bytes}, sentBodies(12813));
    // A refusal closes the window without changing the guess.
    deliver(emperor(), 12814, Body().u8(3).bytes);
    deliver(bet, 12814, Body().u8(3).bytes);
    frame();
    EXPECT_EQ(nullptr, shown<QD_LayerEmperorBet>());
    // The manager keeps 2, a guess still open, and no role id, so the player may bet again.
    EXPECT_EQ(2, emperor()->getIsBet());
    EXPECT_EQ(0u, emperor()->getBetRoleID());
    EXPECT_EQ("已下过注", toastText());

    // Placed: the stored stake, never a re-read label.
    page->onBetClick<6>(nullptr, 0);
    deliver(page, 12816, offer);
    bet = shown<QD_LayerEmperorBet>();
    ASSERT_NE(nullptr, bet);
    // The start is random, so pressing one, two and one again makes sure that the selection
    // changes and ends on the first candidate.
    bet->onRoleOneClick(nullptr);
    bet->onRoleTwoClick(nullptr);
    bet->onRoleOneClick(nullptr);
    bet->oFiCoin2Click(nullptr);
    bet->onBetClick(nullptr, 0);
    EXPECT_EQ(Body().u8(6).u8(22).u32(105).bytes, sentBodies(12813).back());
    // The manager takes the reply before the window, as in `sendState`, so the refresh that
    // follows the closing reads the new guess.
    deliver(emperor(), 12814, Body().u8(1).bytes);
    deliver(bet, 12814, Body().u8(1).bytes);
    EXPECT_EQ("竞猜完成，扣除5000金币", toastText());
    EXPECT_EQ(1, emperor()->getIsBet());
    EXPECT_EQ(5000u, emperor()->getBetMoney());
    EXPECT_EQ(105u, emperor()->getBetRoleID());
    // The page refreshes on its next frame; before that its labels still hold the old text.
    frame();
    EXPECT_EQ(nullptr, shown<QD_LayerEmperorBet>());
    EXPECT_EQ("P5", text(page->getBetRole())) << "the page refreshed";
    EXPECT_EQ("5000", text(page->getBetCoin()));
}

TEST_F(EmperorWindows, OffersThatOpenNothing)
{
    QD_LayerEmperor* page = openPage();
    ASSERT_NE(nullptr, page);
    // Results 2 to 4 have a toast, the unlisted 9 is silent. The last offer claims success but
    // ends after the second stake's id, so no window may open on half the data.
    const std::pair<ByteVector, std::string> cases[] = {
            {Body().u8(2).bytes, "该位置不存在"},
            {Body().u8(3).bytes, "已下过注"},
            {Body().u8(4).bytes, "不在下注时间内"},
            {Body().u8(9).bytes, ""},
            {Body().u8(1).u8(1).u32(100).u8(2).bytes, ""},  // announced whole, carried cut
    };
    for (const auto& [body, toastShown] : cases) {
        clearToast();
        deliver(page, 12816, body);
        frame();
        EXPECT_EQ(toastShown, toastText());
        EXPECT_EQ(nullptr, shown<QD_LayerEmperorBet>());
    }
}

TEST_F(EmperorWindows, TheGuessListShowsEachOutcome)
{
    QD_LayerEmperor* page = openPage();
    ASSERT_NE(nullptr, page);
    // No guess to show: refused at once.
    State s;
    // With no guess placed the page refuses by itself, so the 12810 count stays at zero until
    // isBet is 1.
    s.isBet = 0;
    sendState(s, page);
    page->onBetResultClick(nullptr, 0);
    EXPECT_EQ("训练师您尚未参与竞猜", toastText());
    EXPECT_TRUE(sentBodies(12810).empty());
    s.isBet = 1;
    sendState(s, page);
    page->onBetResultClick(nullptr, 0);
    EXPECT_TRUE(waiting());
    EXPECT_EQ(1u, sentBodies(12810).size());
    deliver(page, 12811, Body().u8(2).bytes);
    EXPECT_EQ("训练师您尚未参与竞猜", toastText());
    EXPECT_FALSE(waiting());

    // An entry holds both names, the guessed one, the stake and the outcome. Outcome 1 pays
    // double, 1001 giving 2002. Outcome 2 returns half, rounded down, 1001 giving 500. Outcome 3
    // is still open and shows blanks. The unlisted 9 still counts as a row.
    Body list;
    list.u8(1).u16(4);
    list.str("P1").str("P2").str("P2").u32(1001).u8(2);
    list.str("P3").str("P4").str("P3").u32(1001).u8(1);
    list.str("P5").str("P6").str("P6").u32(300).u8(3);
    list.str("P7").str("P8").str("P7").u32(300).u8(9);
    deliver(page, 12811, list.bytes);
    frame();
    auto* guesses = shown<QD_LayerEmperorGuess>();
    ASSERT_NE(nullptr, guesses);
    EXPECT_EQ(4u, guesses->numberOfCellsInTableView(guesses->getTable()));
    struct Row {
        std::string match, guessed, result, word, coins;
    };
    const Row expected[] = {{"P1  对阵  P2", "P2", "错误", "返还", "金币*500"},
                            {"P3  对阵  P4", "P3", "正确", "获得", "金币*2002"},
                            {"P5  对阵  P6", "P6", "还没结束", " ", " "}};
    for (unsigned int i = 0; i < 3; ++i) {
        auto* row = find<QD_NodeEmperorGuess>(guesses->getTable()->cellAtIndex(i));
        ASSERT_NE(nullptr, row) << i;
        EXPECT_EQ(expected[i].match, text(row->getBetInfo())) << i;
        EXPECT_EQ(expected[i].guessed, text(row->getBetRole())) << i;
        EXPECT_EQ(expected[i].result, text(row->getResult())) << i;
        EXPECT_EQ(expected[i].word, text(row->getLabelResult())) << i;
        EXPECT_EQ(expected[i].coins, text(row->getCoin())) << i;
    }
    // Closing does not refresh the page.
    guesses->onCloseClick(nullptr);
    frame();
    EXPECT_EQ(nullptr, shown<QD_LayerEmperorGuess>());
    // Reading guesses changes nothing on the page, so closing the list must not mark it for a
    // refresh.
    EXPECT_FALSE(page->isDirty());

    // An empty list opens empty; one announcing more than it carries shows what came.
    deliver(page, 12811, Body().u8(1).u16(0).bytes);
    frame();
    guesses = shown<QD_LayerEmperorGuess>();
    ASSERT_NE(nullptr, guesses);
    EXPECT_EQ(0u, guesses->numberOfCellsInTableView(guesses->getTable()));
    guesses->onCloseClick(nullptr);
    frame();
    // Announces 60000 entries but carries one whole and the start of a second. The row count must
    // come from the entries read, not from the announced number.
    deliver(page, 12811, Body().u8(1).u16(60000).str("P1").str("P2").str("P1").u32(5).u8(1).str("x").bytes);
    frame();
    guesses = shown<QD_LayerEmperorGuess>();
    ASSERT_NE(nullptr, guesses);
    EXPECT_EQ(1u, guesses->numberOfCellsInTableView(guesses->getTable()));
}

TEST_F(EmperorWindows, TheReplayListOpensOnlyWithFights)
{
    QD_LayerEmperor* page = openPage();
    ASSERT_NE(nullptr, page);
    page->onReplayClick<5>(nullptr, 0);
    EXPECT_TRUE(waiting());
    EXPECT_EQ(std::vector<ByteVector>{Body().u8(5).bytes}, sentBodies(12807));
    // The manager gets the reply too, then the page. An empty list means that no game is finished,
    // which gives a toast and no window.
    deliver(emperor(), 12808, Body().u16(0).bytes);
    deliver(page, 12808, Body().u16(0).bytes);
    frame();
    EXPECT_FALSE(waiting());
    EXPECT_EQ("本轮尚未结束", toastText());
    EXPECT_EQ(nullptr, shown<QD_LayerEmperorReplay>());

    // Three fights are announced and two carried, so the list opens with two rows.
    deliver(page, 12808, Body().u16(3).str("A").str("B").u8(1).u64(11).str("C").str("D").u8(2).u64(12).bytes);
    frame();
    auto* replays = shown<QD_LayerEmperorReplay>();
    ASSERT_NE(nullptr, replays);
    EXPECT_EQ(2u, replays->numberOfCellsInTableView(replays->getTable()));
    replays->onCloseClick(nullptr);
    frame();
    EXPECT_EQ(nullptr, shown<QD_LayerEmperorReplay>());
    EXPECT_TRUE(page->isDirty() || shown<QD_LayerEmperor>() == page) << "back with a refresh";
}

TEST_F(EmperorWindows, TheHelpShowsTheRulesText)
{
    QD_LayerEmperor* page = openPage();
    ASSERT_NE(nullptr, page);
    page->onDetailClick(nullptr, 0);
    frame();
    auto* help = shown<QD_LayerEmperorHelp>();
    ASSERT_NE(nullptr, help);
    ASSERT_NE(nullptr, help->getBox());
    const std::string& markup = help->getBox()->getRbContent()->text;
    EXPECT_EQ(0u, markup.find("<prop ffffd66e-26>"));
    // A brace left in the text would mean that a part of the markup had not been filled in.
    EXPECT_EQ(std::string::npos, markup.find('{'));
    EXPECT_EQ(1, help->getBox()->getRbContent()->scrollable);
    help->onCloseClick(nullptr);
    frame();
    EXPECT_EQ(nullptr, shown<QD_LayerEmperorHelp>());
    EXPECT_FALSE(page->isDirty());

    // A missing file and a root without the text both give an empty text.
    EXPECT_EQ("", QD_LayerEmperorHelp::loadDetail("xml/no_such_help.xml"));
    EXPECT_EQ("", QD_LayerEmperorHelp::loadDetail("xml/title.xml"));
}

TEST_F(EmperorWindows, TheHubOpensThePageForType19AndOnlyTheNewestPageLeaves)
{
    QD_LayerEmperor* page = openPage();
    ASSERT_NE(nullptr, page);
    auto* hub = dynamic_cast<QD_LayerPVP*>(page->getParent());
    ASSERT_NE(nullptr, hub);
    // The hub's type number is what other screens use to reach this page, so it has to stay 19.
    EXPECT_EQ(19, hub->getLayerPVPType());

    // The arena in its place, then the page again: one window at a time.
    hub->enterLayer(QD_LayerPVP::kArena);
    frame();
    EXPECT_NE(nullptr, dynamic_cast<QD_PvpTable*>(hub->getSubLayer()));
    // The page tells the server that it goes, with an empty 12809 body, when the hub replaces it.
    EXPECT_EQ(std::vector<ByteVector>{ByteVector{}}, sentBodies(12809)) << "the page left";
    hub->enterLayer(QD_LayerPVP::kEmperor);
    frame();
    auto* again = dynamic_cast<QD_LayerEmperor*>(hub->getSubLayer());
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(nullptr, find<QD_PvpTable>(hub));

    // An older page going while a newer one stands sends nothing.
    QD_LayerEmperor* older = QD_LayerEmperor::create();
    ASSERT_NE(nullptr, older);
    // `create` returns an autoreleased node. The extra reference keeps it past the frame, and the
    // frame drops the pool's own, so the `release` below is the last one and destroys the page at
    // a known moment.
    older->retain();
    frame();
    QD_LayerEmperor* newer = QD_LayerEmperor::create();
    ASSERT_NE(nullptr, newer);
    newer->retain();
    frame();
    // The count stays at the one sent when the hub changed windows. If the older page spoke here,
    // the server would take the player for gone while a newer page is open.
    older->release();
    EXPECT_EQ(1u, sentBodies(12809).size());
    newer->release();
    EXPECT_EQ(2u, sentBodies(12809).size()) << "the newest page leaves";
}

TEST_F(EmperorWindows, FightRowsNameTheWinnerAndRevealALiveFightOnce)
{
    ASSERT_NE(nullptr, openPage());
    struct Case {
        uint8_t isWin;
        std::string winner;
    };
    // Only 1 names the first player; 0 and the unlisted 2 both name the second.
    const Case cases[] = {{1, "胜利方: Alda"}, {0, "胜利方: Bo"}, {2, "胜利方: Bo"}};
    for (const Case& c : cases) {
        QD_EmperorLiveData* fight = QD_EmperorLiveData::create();
        fight->nameA = "Alda";
        fight->nameB = "Bo";
        fight->setIsWin(c.isWin);
        QD_NodeEmperorRpUnit* row = QD_NodeEmperorRpUnit::create(fight);
        ASSERT_NE(nullptr, row);
        EXPECT_EQ("Alda 对阵 Bo", text(row->getFighter()));
        EXPECT_EQ(c.winner, text(row->getWiner())) << int(c.isWin);
        EXPECT_TRUE(visible(row->getWiner())) << "a listed fight shows its winner at once";
        EXPECT_FALSE(visible(row->getLabelWait()));
        // A fight that is not marked new has no reveal to play, so the waiting label is hidden
        // from the start.
        EXPECT_FALSE(row->revealed());
    }

    // A live fight plays its reveal in the first row built for it only.
    QD_EmperorLiveData* live = QD_EmperorLiveData::create();
    live->nameA = "Cai";
    live->nameB = "Dun";
    live->setIsNew(true);
    // Two rows are built for this fight with frames in between, so the test holds a reference of
    // its own until both are done.
    live->retain();
    QD_NodeEmperorRpUnit* first = QD_NodeEmperorRpUnit::create(live);
    ASSERT_NE(nullptr, first);
    // The row must stand in the running scene, or its reveal would not advance with the frames.
    director()->getRunningScene()->addChild(first);
    EXPECT_TRUE(first->revealed());
    // Building the row clears the mark on the fight itself. A table that builds its cells again
    // while scrolling therefore does not play the reveal twice.
    EXPECT_FALSE(live->getIsNew());
    EXPECT_FALSE(visible(first->getWiner())) << "the winner waits for the reveal";
    frames(1.5, 0.1);
    EXPECT_TRUE(visible(first->getWiner()));
    first->removeFromParentAndCleanup(true);
    QD_NodeEmperorRpUnit* again = QD_NodeEmperorRpUnit::create(live);
    ASSERT_NE(nullptr, again);
    EXPECT_FALSE(again->revealed());
    EXPECT_TRUE(visible(again->getWiner()));
    live->release();

    // The replay button lets a drag on it scroll the table.
    auto* control = find<engine::extension::CCControlButton>(again);
    ASSERT_NE(nullptr, control);
    // A button that swallowed touches would stop a drag that begins on it.
    EXPECT_FALSE(control->getSwallowsTouches());
}

TEST_F(EmperorWindows, TextRowsTakeTheirDocumentByTypeAndHoldNoFight)
{
    ASSERT_NE(nullptr, openPage());
    QD_NodeEmperorRpUnit* header = QD_NodeEmperorRpUnit::create(
            QD_KingFightUnitDescrible::create(QD_KingFightUnitDescrible::kStageHeader, "-- 决赛 --"));
    ASSERT_NE(nullptr, header);
    EXPECT_EQ("-- 决赛 --", text(header->getFighter()));
    EXPECT_EQ(nullptr, header->getRecord());
    // A header has no record, so a press must neither send a request nor raise the waiting
    // indicator, which no reply would take down.
    header->onClickReport(nullptr, 0);
    EXPECT_TRUE(sentBodies(12817).empty());
    EXPECT_FALSE(waiting());

    // Types the client does not own, and other records, give empty rows.
    for (engine::CCObject* other : {static_cast<engine::CCObject*>(QD_KingFightUnitDescrible::create(5, "x")),
                                    static_cast<engine::CCObject*>(engine::CCString::create("x"))}) {
        QD_NodeEmperorRpUnit* row = QD_NodeEmperorRpUnit::create(other);
        ASSERT_NE(nullptr, row);
        EXPECT_EQ(nullptr, row->getFighter());
        EXPECT_EQ(0u, row->getChildrenCount());
    }
    // Made without a record just to ask for the size, so the height must not depend on the
    // content.
    QD_NodeEmperorRpUnit* probe = QD_NodeEmperorRpUnit::create(nullptr);
    ASSERT_NE(nullptr, probe);
    EXPECT_GT(probe->getUnitSize().height, 0);
}

TEST_F(EmperorWindows, AReplayRowAsksForItsFightAndTheBattleCanAskAgain)
{
    QD_LayerEmperor* page = openPage();
    ASSERT_NE(nullptr, page);
    // The id goes out as 64 bits, and 0xABCDEF01 lies above the signed 32 bit range, so narrowing
    // it on the way would change the request.
    deliver(page, 12808, Body().u16(2).str("Alda").str("Bo").u8(1).u64(0xABCDEF01ull).str("C").str("D").u8(0).u64(7)
                                 .bytes);
    frame();
    auto* replays = shown<QD_LayerEmperorReplay>();
    ASSERT_NE(nullptr, replays);
    auto* row = find<QD_NodeEmperorRpUnit>(replays->getTable()->cellAtIndex(0));
    ASSERT_NE(nullptr, row);
    EXPECT_EQ("Alda 对阵 Bo", text(row->getFighter()));
    EXPECT_EQ("胜利方: Alda", text(row->getWiner()));
    EXPECT_TRUE(visible(row->getWiner()));
    row->onClickReport(nullptr, 0);
    EXPECT_TRUE(waiting());
    // The manager keeps the row's record, which ties the battle that follows to the fight asked
    // for.
    EXPECT_EQ(row->getRecord(), emperor()->getNowData());
    EXPECT_EQ(std::vector<ByteVector>{Body().u64(0xABCDEF01ull).bytes}, sentBodies(12817));

    // The record arrives: the battle plays Bo first, then its replay button
    // asks for the same fight.
    deliver(emperor(), 12818, laddertest::fightBody(0));
    EXPECT_FALSE(waiting());
    // Waits at most 40 frames of 0.05, two seconds of game time, for the battle to open.
    for (int i = 0; i < 40 && !battle(); ++i) frame(0.05);
    QD_SceneGame* layer = battle();
    ASSERT_NE(nullptr, layer);
    // The attacker's name comes from the fight record, not from the order in the row, where Alda
    // stands first.
    EXPECT_STREQ("Bo", layer->getAttackName());
    EXPECT_EQ(0xABCDEF01ull, layer->getReplayID());
    layer->rePlay();
    // Playing again first leaves the battle; the second request then carries the id that the
    // battle layer kept.
    EXPECT_TRUE(backHome());
    EXPECT_EQ(2u, sentBodies(12817).size());
    EXPECT_EQ(Body().u64(0xABCDEF01ull).bytes, sentBodies(12817).back());
}

}  // namespace emperortest::emperorwindowstest
