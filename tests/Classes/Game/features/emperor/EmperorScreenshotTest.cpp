// The emperor tournament drawn headless: the bracket page of a finished
// tournament (eight heads, a champion, the lines of how far each came) and
// the bet window, each compared with a frame painted from the layouts'
// flat-colour rectangles (heads, buttons and label areas masked, labels
// checked for ink); a PNG of each is kept for inspection.

#include <gtest/gtest.h>

#include "EmperorKit.h"
#include <fstream>
#include <functional>
#include <iterator>

#include "FightRunner.h"
#include "features/emperor/QD_LayerEmperorBet.h"
#include "features/emperor/QD_LayerEmperorGuess.h"
#include "features/emperor/QD_LayerEmperorHelp.h"
#include "features/emperor/QD_LayerEmperorReplay.h"
#include "features/battle/QD_LayerResultRepLay.h"
#include "shell/main/SocketHeartBit.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "support/GameTestSeams.h"

namespace emperortest::emperorscreenshottest {

using testsupport::Rgba8;
using testsupport::layoutframe::Box;
using testsupport::layoutframe::hasInk;
using testsupport::layoutframe::maskEdges;
using testsupport::layoutframe::paint;
constexpr int kHeight = testsupport::layoutframe::kFrameHeight;
const Rgba8 kMask{255, 0, 255, 255};
const Rgba8 kBackdrop{0x1c, 0x14, 0x30, 0xff};
const Rgba8 kBackdropEdge{0x6a, 0x4c, 0x9c, 0xff};
const Rgba8 kGold{0xff, 0xd6, 0x6e, 0xff};
const Rgba8 kGrey{0x5a, 0x5a, 0x6a, 0xff};

// Centre x of a first-stage place, 1 to 8, in steps of 80: place 1 is at 40, place 8 at 600.
int placeX(int place) { return 40 + 80 * (place - 1); }
// Centre x of a first-stage match, 1 to 4, midway between its two places: places 1 and 2 at 40 and
// 120 give 80.
int pairX(int pair) { return 80 + 160 * (pair - 1); }
// Centre x of a half of the bracket, 1 or 2, midway between its two pairs: 80 and 240 give 160.
int halfX(int half) { return 160 + 320 * (half - 1); }

class EmperorScreenshot : public EmperorTest {
protected:
    /// Steps frames until `ready` holds (replies arrive over the socket).
    bool until(const std::function<bool()>& ready)
    {
        // The limit is real time, not game time, because the replies come over a socket; a reply
        // that does not come ends the wait with false instead of hanging the test.
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
        return undrawn([&] {
            while (!ready() && std::chrono::steady_clock::now() < deadline) {
                // Gives the socket up to 2 ms for one more frame before the next step, so the loop
                // neither spins nor depends on traffic to go on.
                server.waitForFrames(server.received().size() + 1, std::chrono::milliseconds(2));
                frame();
            }
            // Asked once more after the loop, so a condition met by the very last frame still
            // counts. `ready` runs many times and must bear being repeated.
            return ready();
        });
    }
    // Saves the picture before the caller compares it, so a failing comparison still leaves a PNG
    // to look at.
    testsupport::Frame shot(const char* suffix)
    {
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        testsupport::saveFrameForInspection(actual, suffix);
        return actual;
    }
};

TEST_F(EmperorScreenshot, TheBracketOfAFinishedTournament)
{
    QD_LayerEmperor* page = openPage();
    ASSERT_NE(nullptr, page);
    State s;
    s.round = 4;
    s.lround = 3;
    s.isBet = 1;
    s.betRoleId = 103;
    s.betMoney = 5000;
    s.emperorId = 103;
    // Three whole days, so the countdown label shows days and does not change while the frames
    // run.
    s.secondsLeft = 3 * 86400;
    s.players = eightPlayers();
    // Places 1, 3, 6 and 8 won their first stage; 3 and 6 reached the
    // final, which 3 won.
    for (int place : {1, 8}) s.players[place - 1].roundNum = 2;
    // Place 3's victory in the final is told by emperorId 103, not by its roundNum, which equals
    // that of the beaten finalist in place 6.
    for (int place : {3, 6}) s.players[place - 1].roundNum = 3;
    sendState(s, page);
    frames(10.0 / 60);
    testsupport::Frame actual = shot(".bracket.png");

    // Boxes are given as centre x, centre y, width and height. The frame starts in the edge colour
    // and the backdrop is painted 6 inside it, which leaves the page's border.
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kBackdropEdge);
    paint(expected, Box{320, 480, 640, 960}, 6, kBackdrop);
    // The gold path, then the grey lines still standing over it.
    for (int k = 1; k <= 8; ++k) paint(expected, Box{placeX(k), 360, 6, 40}, 0, kGold);
    // The bars overlap the posts they join: 86 wide around 80 runs from 37 to 123, the outer sides
    // of the 6 wide posts at 40 and 120. The same sum gives 166 for a half and 326 for the final.
    for (int j = 1; j <= 4; ++j) paint(expected, Box{pairX(j), 380, 86, 6}, 0, kGold);
    for (int j = 1; j <= 4; ++j) paint(expected, Box{pairX(j), 410, 6, 60}, 0, kGold);
    for (int h = 1; h <= 2; ++h) paint(expected, Box{halfX(h), 440, 166, 6}, 0, kGold);
    for (int h = 1; h <= 2; ++h) paint(expected, Box{halfX(h), 470, 6, 60}, 0, kGold);
    paint(expected, Box{320, 500, 326, 6}, 0, kGold);
    paint(expected, Box{320, 515, 6, 30}, 0, kGold);
    // Grey goes on after gold because it covers it. Places 2, 4, 5 and 7 lost their first match;
    // pairs 1 and 4 sent places 1 and 8, who lost the next one; half 2 sent place 6, who lost the
    // final.
    for (int k : {2, 4, 5, 7}) paint(expected, Box{placeX(k), 360, 6, 40}, 0, kGrey);
    for (int j : {1, 4}) paint(expected, Box{pairX(j), 410, 6, 60}, 0, kGrey);
    paint(expected, Box{halfX(2), 470, 6, 60}, 0, kGrey);

    const Box texts[] = {{320, 840, 260, 36}, {320, 800, 160, 30}, {180, 700, 60, 26}, {480, 700, 80, 26},
                         {395, 624, 50, 30}};
    // Must run before the masks below, which paint over these same label areas.
    for (const Box& b : texts) EXPECT_TRUE(hasInk(actual, b, kBackdrop)) << "text at " << b.cx << "," << b.cy;
    // Both frames get the same masks, so a masked area compares equal whatever was drawn there.
    for (testsupport::Frame* f : {&actual, &expected}) {
        paint(*f, Box{320, 840, 640, 60}, 0, kMask);    // title
        paint(*f, Box{320, 800, 640, 40}, 0, kMask);    // countdown
        paint(*f, Box{320, 700, 640, 36}, 0, kMask);    // own guess
        paint(*f, Box{320, 750, 640, 60}, 0, kMask);    // guess result and help buttons
        paint(*f, Box{460, 624, 200, 40}, 0, kMask);    // champion's name
        paint(*f, Box{320, 606, 90, 124}, 0, kMask);    // champion's head
        for (int k = 1; k <= 8; ++k) paint(*f, Box{placeX(k), 286, 80, 124}, 0, kMask);  // heads
        // Each match's replay button over its bet button, at the match's middle.
        for (int j = 1; j <= 4; ++j) paint(*f, Box{pairX(j), 171, 76, 74}, 0, kMask);    // first-stage buttons
        for (int h = 1; h <= 2; ++h) paint(*f, Box{halfX(h), 393, 76, 70}, 0, kMask);    // second-stage buttons
        paint(*f, Box{320, 453, 76, 70}, 0, kMask);                                       // final's buttons
        // The mask is 8 wide over a border of 6, which also takes in the pixels where border and
        // backdrop meet.
        maskEdges(*f, Box{320, 480, 640, 960}, 8, kMask);
        paint(*f, Box{320, 64, 640, 128}, 0, kMask);    // the main scene's command bar and its badges
        paint(*f, Box{600, 142, 100, 134}, 0, kMask);   // and its chat button
        paint(*f, Box{320, 900, 640, 120}, 0, kMask);   // and its role header
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 6));
}

TEST_F(EmperorScreenshot, TheBetWindow)
{
    QD_LayerEmperor* page = openPage();
    ASSERT_NE(nullptr, page);
    State s;
    s.players = eightPlayers();
    sendState(s, page);
    page->onBetClick<1>(nullptr, 0);
    // Result 1, three stakes as id and amount, then two candidates as role id and the total
    // already bet on them. It goes to the page alone, which opens the window from it.
    deliver(page, 12816,
            Body().u8(1).u8(1).u32(1000).u8(2).u32(5000).u8(3).u32(20000).u32(101).u32(123000).u32(102).u32(45000)
                    .bytes);
    auto* bet = find<QD_LayerEmperorBet>(director()->getRunningScene());
    ASSERT_NE(nullptr, bet);
    // The window picks its first candidate at random, so the test presses one to know which card
    // is highlighted. The second stake is pressed to move the highlight off the first.
    bet->onRoleOneClick(nullptr);
    bet->oFiCoin2Click(nullptr);
    frames(10.0 / 60);
    testsupport::Frame actual = shot(".bet.png");

    // The dimmed page colour is measured, not computed: x 20 lies left of the window, which spans
    // 40 to 600, and inside the page's border.
    const Rgba8 dimmed = actual.at(20, 480);
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, dimmed);
    // The window's fill is blended over the dimmed colour, so the expected value follows whatever
    // was measured above.
    const Rgba8 frameFill = testsupport::layoutframe::overTexture(dimmed, Rgba8{0x1e, 0x1a, 0x34, 0xff});
    paint(expected, Box{320, 480, 560, 560}, 4, frameFill);
    const Rgba8 card{0x2c, 0x34, 0x50, 0xff};
    const Rgba8 cardOn{0x5a, 0x4a, 0x20, 0xff};
    // The highlighted colour belongs to the two pressed cards, the first candidate at x 190 and
    // the second stake at x 320.
    paint(expected, Box{190, 610, 220, 110}, 5, cardOn);
    paint(expected, Box{450, 610, 220, 110}, 5, card);
    paint(expected, Box{150, 450, 140, 60}, 5, card);
    paint(expected, Box{320, 450, 140, 60}, 5, cardOn);
    paint(expected, Box{490, 450, 140, 60}, 5, card);

    const Box texts[] = {{190, 630, 80, 26}, {450, 630, 80, 26}, {190, 590, 100, 22}, {450, 590, 100, 22},
                         {150, 450, 70, 24}, {320, 450, 70, 24}, {490, 450, 70, 24}};
    // Ink is judged against the expected colour at the label's own centre, because highlighted and
    // plain cards have different backgrounds. This too has to come before the masks.
    for (const Box& b : texts) EXPECT_TRUE(hasInk(actual, b, expected.at(b.cx, b.cy))) << b.cx << "," << b.cy;
    for (testsupport::Frame* f : {&actual, &expected}) {
        maskEdges(*f, Box{320, 480, 560, 560}, 14, kMask);
        paint(*f, Box{320, 730, 200, 44}, 0, kMask);   // title
        paint(*f, Box{320, 690, 260, 30}, 0, kMask);   // hint
        paint(*f, Box{320, 510, 160, 30}, 0, kMask);   // stake title
        for (const Box& b : {Box{190, 610, 220, 110}, Box{450, 610, 220, 110}}) {
            maskEdges(*f, b, 14, kMask);
            paint(*f, Box{b.cx, 630, 200, 30}, 0, kMask);
            paint(*f, Box{b.cx, 590, 200, 26}, 0, kMask);
        }
        for (int x : {150, 320, 490}) {
            maskEdges(*f, Box{x, 450, 140, 60}, 12, kMask);
            paint(*f, Box{x, 450, 110, 30}, 0, kMask);
        }
        paint(*f, Box{320, 360, 210, 66}, 0, kMask);   // confirm
        paint(*f, Box{320, 280, 170, 62}, 0, kMask);   // close
        maskEdges(*f, Box{320, 480, 640, 960}, 8, kMask);  // the page's edge under the dimming
        paint(*f, Box{320, 64, 640, 128}, 0, kMask);   // the main scene's command bar and its badges
        paint(*f, Box{600, 142, 100, 134}, 0, kMask);  // and its chat button
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 6));
}

/// Thursday 2026-12-10 09:00 UTC: the first stage's day of guesses.
constexpr uint32_t kThursdayMorning = 1796893200u;

/// The sample replay record's body (after its frame head).
ByteVector sampleReplay()
{
    std::ifstream in(std::string(CLIENT_SAMPLE_RECORDS) + "/replay_13000.hex", std::ios::binary);
    // The extra parentheses around the first iterator matter: without them the line would declare
    // a function instead of reading the file.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> frame;
    std::string error;
    // A missing or unreadable record, or one shorter than its 5 byte head, gives an empty body,
    // which the caller checks before using it.
    if (!fightplay::readRecord(bytes, frame, error) || frame.size() < 5) return {};
    return ByteVector(frame.begin() + 5, frame.end());
}

TEST_F(EmperorScreenshot, APlayerGuessesReadsTheGuessesWatchesAReplayAndTheLivePanel)
{
    // The server clock on Thursday morning, the device in its zone.
    server.answer(SocketHeartBit::kBeatId, SocketHeartBit::kBeatReplyId, Body().u32(kThursdayMorning).bytes);
    // More than the largest stake offered below, 20000, so the coin check cannot refuse the guess.
    QD_RoleData::getInstance()->setCoin(100000);
    State state;
    state.players = eightPlayers();
    // The countdown has to outlast steps 1 to 3 and run out during the 62 seconds stepped in step
    // 4.
    state.secondsLeft = 60;
    const ByteVector replay = sampleReplay();
    ASSERT_FALSE(replay.empty());
    // The replies are laid down before the scene starts and serve the whole walk. The one to 12803
    // is needed again in step 4, when closing the live panel asks for the state.
    server.answer(12801, 12802, Body().u64(kThursdayMorning + 3600).bytes);
    server.answer(12803, 12804, stateBody(state, kThursdayMorning));
    server.answer(12807, 12808, Body().u16(2).str("P1").str("P2").u8(1).u64(880001).str("P1").str("P2").u8(2)
                                        .u64(880002).bytes);
    // Outcome 3 is a match not yet finished, which fits a guess placed before the first game.
    server.answer(12810, 12811, Body().u8(1).u16(1).str("P1").str("P2").str("P1").u32(5000).u8(3).bytes);
    server.answer(12813, 12814, Body().u8(1).bytes);
    server.answer(12815, 12816, Body().u8(1).u8(1).u32(1000).u8(2).u32(5000).u8(3).u32(20000).u32(101).u32(8000)
                                        .u32(102).u32(3000).bytes);
    server.answer(12817, 12818, replay);
    installGameTestSeams();

    ASSERT_NE(nullptr, runMainScene());
    frames(10.5, 0.5);
    // The clock must be right before the page opens, since the weekday and the countdown decide
    // which buttons it shows.
    ASSERT_TRUE(waitForServerTime(kThursdayMorning));
    // Later beats leave the clock running on its own (a zero time is not taken).
    server.answer(SocketHeartBit::kBeatId, SocketHeartBit::kBeatReplyId, Body().u32(0).bytes);
    emperor()->cs_emperor_get_open_time();
    ASSERT_TRUE(until([&] { return emperor()->getFirstStartTime() == kThursdayMorning + 3600; }));
    // The state the server sends when it likes.
    ASSERT_TRUE(server.push(12804, stateBody(state, kThursdayMorning)));
    // Eight entries mean the manager has read the pushed state, so the page opens on known
    // players.
    ASSERT_TRUE(until([&] { return emperor()->getBetArray()->count() == 8; }));
    QD_SceneMain* main = dynamic_cast<QD_SceneMain*>(scene->getChildByTag(QD_SceneMain::kTag));
    ASSERT_NE(nullptr, main);
    main->enterPvpHub(QD_LayerPVP::kEmperor);
    auto* hub = dynamic_cast<QD_LayerPVP*>(main->getSubLayer());
    ASSERT_NE(nullptr, hub);
    auto* page = dynamic_cast<QD_LayerEmperor*>(hub->getSubLayer());
    ASSERT_NE(nullptr, page);
    frames(5.0 / 60);
    // Thursday morning is the first stage's time for guesses, so its four matches offer a bet
    // button.
    EXPECT_EQ("1234---", buttons(page, true));
    shot(".walk-0-bracket.png");

    // 1. The bet window of position 1, and the guess.
    tap(pairX(1), 152);
    ASSERT_TRUE(until([&] { return shown<QD_LayerEmperorBet>() != nullptr; }));
    frames(5.0 / 60);
    shot(".walk-1-bet.png");
    // The confirm button, which sends the preselected candidate and stake. The window closes once
    // the 12814 reply has come, hence the wait.
    tap(320, 360);
    ASSERT_TRUE(until([&] { return shown<QD_LayerEmperorBet>() == nullptr; }));
    EXPECT_EQ(1, emperor()->getIsBet());
    frames(5.0 / 60);
    EXPECT_FALSE(text(page->getBetRole()).empty());

    // 2. The guess list.
    tap(130, 750);
    ASSERT_TRUE(until([&] { return shown<QD_LayerEmperorGuess>() != nullptr; }));
    frames(5.0 / 60);
    shot(".walk-2-guesses.png");
    tap(320, 170);
    ASSERT_TRUE(until([&] { return shown<QD_LayerEmperorGuess>() == nullptr; }));

    // 3. The replay list of position 1, and a replay.
    tap(pairX(1), 190);
    ASSERT_TRUE(until([&] { return shown<QD_LayerEmperorReplay>() != nullptr; }));
    frames(5.0 / 60);
    shot(".walk-3-replays.png");
    tap(540, 730);
    ASSERT_TRUE(until([&] { return battle() != nullptr; }));
    // One request with the first row's id, 880001, shows that the tap hit the first of the two
    // listed fights.
    EXPECT_EQ(std::vector<ByteVector>{Body().u64(880001).bytes}, sentBodies(12817));
    frames(30 * 0.05, 0.05);
    shot(".walk-3-battle.png");
    QD_SceneGame* layer = battle();
    // Ends the battle at once instead of playing the record to its end.
    layer->onMainOver(nullptr);
    QD_LayerResultRepLay* result = nullptr;
    // The assignment inside the condition keeps the window found for the click that follows.
    ASSERT_TRUE(until([&] { return (result = find<QD_LayerResultRepLay>(layer)) != nullptr; }));
    result->onBackClicked(nullptr, 0);
    ASSERT_TRUE(until([&] { return running() == scene; }));
    // The list has to be still open under the main scene when the battle is left.
    auto* replays = shown<QD_LayerEmperorReplay>();
    ASSERT_NE(nullptr, replays);
    replays->onCloseClick(nullptr);
    ASSERT_TRUE(until([&] { return shown<QD_LayerEmperorReplay>() == nullptr; }));

    // 4. The countdown ends; the server broadcasts the games and ends.
    frames(62.0, 1.0);
    EXPECT_EQ("比赛中", text(page->getTimeCount()));
    const std::pair<const char*, const char*> fights[] = {{"P1", "P2"}, {"P3", "P4"}, {"P5", "P6"}, {"P7", "P8"}};
    uint8_t pos = 1;
    for (const auto& [a, b] : fights) {
        ASSERT_TRUE(server.push(12806, Body().str(a).str(b).u8(1).u8(pos).u8(2).u64(990000 + pos).bytes));
        ++pos;
    }
    // Four fights of the same game share one header row, which makes five.
    ASSERT_TRUE(until([&] { return page->getLiveList() && page->getLiveList()->count() == 5; }));
    ASSERT_TRUE(server.push(12820, {}));
    ASSERT_TRUE(until([&] { return visible(page->getLiveClose()); }));
    frames(20 * 0.1, 0.1);
    shot(".walk-4-live.png");
    tap(320, 166);
    ASSERT_TRUE(until([&] { return !visible(page->getLivePanel()); }));
    // Closing the panel asks for the state; the waiting indicator must go before the help button
    // is tapped.
    ASSERT_TRUE(until([&] { return !waiting(); })) << "the state asked again has come";

    // 5. The help window.
    tap(510, 750);
    ASSERT_TRUE(until([&] { return shown<QD_LayerEmperorHelp>() != nullptr; }));
    frames(5.0 / 60);
    shot(".walk-5-help.png");
}

}  // namespace emperortest::emperorscreenshottest
