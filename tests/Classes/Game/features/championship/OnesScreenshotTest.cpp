// The cross-server championship drawn headless: the finals window of a
// finished edition (bracket lines, eight heads and the champion) and the
// sign-up window while the preliminaries end (both entrant lists), each
// compared with a frame painted from the layouts' flat-colour rectangles
// (heads, buttons and label areas masked, labels checked for ink); a PNG of
// each is kept for inspection.

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "FightRunner.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "OnesKit.h"
#include "features/championship/QD_LayerOnesFight.h"
#include "features/championship/QD_LayerOnesHelp.h"
#include "features/championship/QD_LayerOnesJonin.h"
#include "features/championship/QD_LayerOnesRankList.h"
#include "features/championship/QD_LayerOnesReplay.h"
#include "features/championship/QD_LayerOnesReport.h"
#include "features/championship/QD_LayerOnesSupport.h"
#include "features/arena/QD_LayerPVP.h"
#include "features/battle/QD_LayerResultRepLay.h"
#include "shell/main/SocketHeartBit.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "support/GameTestSeams.h"

namespace onestest::onesscreenshottest {

using testsupport::Rgba8;
using testsupport::layoutframe::Box;
using testsupport::layoutframe::hasInk;
using testsupport::layoutframe::maskEdges;
using testsupport::layoutframe::paint;
// Box positions count y upwards from the bottom of the window, while a frame's rows count from the
// top, so reading a pixel directly needs kHeight minus y.
constexpr int kHeight = testsupport::layoutframe::kFrameHeight;
// Painted over the same areas of the actual and the expected frame, so those pixels compare equal
// whatever the game drew there.
const Rgba8 kMask{255, 0, 255, 255};
const Rgba8 kBackdrop{0x14, 0x20, 0x30, 0xff};
const Rgba8 kBackdropEdge{0x4c, 0x7c, 0xac, 0xff};
const Rgba8 kGold{0xff, 0xd6, 0x6e, 0xff};
const Rgba8 kGrey{0x5a, 0x6a, 0x7a, 0xff};

/// The layout's bracket: the places, the pairs' and the halves' middles.
int placeX(int place) { return 40 + 80 * (place - 1); }
// Pair j joins places 2j-1 and 2j and stands midway between them: pair 1 is at 80, between places
// 1 (40) and 2 (120).
int pairX(int pair) { return 80 + 160 * (pair - 1); }
// Half h joins pairs 2h-1 and 2h: half 1 is at 160, between pairs 1 (80) and 2 (240). The final's
// line is midway between the halves, at 320.
int halfX(int half) { return 160 + 320 * (half - 1); }

// Opens the championship from a given state and reads back what was drawn. The tests check labels
// for ink first, then mask both frames alike and compare them.
class OnesScreenshot : public OnesTest {
protected:
    // Opens the championship hub on the state `s` and returns its window as a T. The result is
    // null when the main scene does not start, the hub is not its sub-layer, or the hub shows
    // another class of window, so callers assert on it before use.
    template <typename T>
    T* open(const State& s)
    {
        QD_SceneMain* main = runMainScene();
        if (!main) return nullptr;
        // The state goes in before the hub is entered, because its status decides which window the
        // tests expect there: 13 the finals, 2 and 4 the sign-up window.
        sendState(s);
        main->enterPvpHub(QD_LayerPVP::kChampionship);
        frames(10.0 / 60);
        auto* hub = dynamic_cast<QD_LayerPVP*>(main->getSubLayer());
        return hub ? dynamic_cast<T*>(hub->getSubLayer()) : nullptr;
    }
    testsupport::Frame shot(const char* suffix)
    {
        testsupport::Frame actual;
        // An ASSERT macro needs a function returning void, so a failed read is only recorded here
        // and the caller goes on with the frame as it is.
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        testsupport::saveFrameForInspection(actual, suffix);
        return actual;
    }
    /// What the main scene draws over its sub-layer.
    static void maskMainScene(testsupport::Frame& f)
    {
        // These areas are fixed to the main scene, not to a championship window, so each
        // comparison has to mask them in both frames.
        paint(f, Box{320, 64, 640, 128}, 0, kMask);   // the command bar and its badges
        paint(f, Box{600, 142, 100, 134}, 0, kMask);  // the chat button
        paint(f, Box{320, 900, 640, 120}, 0, kMask);  // the role header
    }
};

TEST_F(OnesScreenshot, TheFinalsOfAFinishedEdition)
{
    State s;
    s.status = 13;
    s.session = 6;
    s.supportName = "P104";
    s.supportPrice = 50000;
    s.supportServer = kNorth;
    // Round 4 gives the eight places their players: 101 to 108 each beat an opponent from 201 to
    // 208 by 2:0. The later rounds count down to 1, the final.
    for (uint32_t k = 1; k <= 8; ++k) s.fights.push_back(series(100 + k, 200 + k, 4, 2, 0));
    // Places 1, 4, 5 and 8 won their quarter-finals; 4 and 5 their semi-finals; 5 the final.
    for (const Fight& f : {series(101, 102, 3, 2, 1), series(103, 104, 3, 0, 2), series(105, 106, 3, 2, 0),
                           series(107, 108, 3, 1, 2), series(101, 104, 2, 1, 2), series(105, 108, 2, 2, 0),
                           series(104, 105, 1, 1, 2)})
        s.fights.push_back(f);
    // A player can be roleA in one fight and roleB in another, as 104 is, and the defaults of the
    // two sides differ. Copying A's title and sex to B makes every record agree on how a player's
    // head looks.
    for (Fight& f : s.fights) f.titleB = f.titleA, f.maleB = f.maleA;
    auto* w = open<QD_LayerOnesFight>(s);
    ASSERT_NE(nullptr, w);
    testsupport::Frame actual = shot(".finals.png");
    EXPECT_EQ("P105", text(w->getEmperorName()));

    // The whole frame starts in the edge colour and the backdrop is painted 6 inside it, which
    // leaves the rim.
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kBackdropEdge);
    paint(expected, Box{320, 480, 640, 960}, 6, kBackdrop);
    // The lines still standing: places 2, 3, 6 and 7 lost their quarter-finals,
    // pairs 1 and 4 their semi-finals, half 1 the final.
    for (int k : {2, 3, 6, 7}) paint(expected, Box{placeX(k), 350, 6, 40}, 0, kGold);
    // Pair 1 sent 101 to the semi-finals, where 104 beat it 2:1, and pair 4 sent 108, which lost
    // to 105. Half 1 sent 104, which lost the final, so its line is painted next.
    for (int j : {1, 4}) paint(expected, Box{pairX(j), 430, 6, 40}, 0, kGold);
    paint(expected, Box{halfX(1), 510, 6, 40}, 0, kGold);
    // The grey bars are painted after the gold lines because they overlap: a place's line covers y
    // 330-370 and the bar 367-373, and the bar has to win. The width is the 80 between two places
    // plus one line width of 6; the same sum gives 166 and 326 below.
    for (int j = 1; j <= 4; ++j) paint(expected, Box{pairX(j), 370, 86, 6}, 0, kGrey);
    for (int h = 1; h <= 2; ++h) paint(expected, Box{halfX(h), 450, 166, 6}, 0, kGrey);
    paint(expected, Box{320, 530, 326, 6}, 0, kGrey);

    const Box texts[] = {{320, 910, 200, 36}, {320, 815, 160, 30}, {200, 752, 120, 26}, {320, 698, 60, 26}};
    // The ink checks have to come before the masks, which paint over these very labels.
    for (const Box& b : texts) EXPECT_TRUE(hasInk(actual, b, kBackdrop)) << "text at " << b.cx << "," << b.cy;
    for (testsupport::Frame* f : {&actual, &expected}) {
        paint(*f, Box{320, 860, 640, 60}, 0, kMask);   // the tabs
        paint(*f, Box{320, 815, 640, 40}, 0, kMask);   // stage
        paint(*f, Box{320, 782, 640, 34}, 0, kMask);   // countdown
        paint(*f, Box{320, 752, 640, 34}, 0, kMask);   // support
        paint(*f, Box{320, 710, 640, 70}, 0, kMask);   // champion's title and name
        paint(*f, Box{320, 640, 90, 90}, 0, kMask);    // champion's head
        // The replay buttons lie over the bracket. This mask covers y 378-418 and hides the foot
        // of a pair's line, which runs from 410 to 450; the rest of the line is still compared.
        for (int j = 1; j <= 4; ++j) paint(*f, Box{pairX(j), 398, 80, 40}, 0, kMask);
        for (int h = 1; h <= 2; ++h) paint(*f, Box{halfX(h), 478, 80, 40}, 0, kMask);
        paint(*f, Box{320, 558, 80, 40}, 0, kMask);
        for (int k = 1; k <= 8; ++k) paint(*f, Box{placeX(k), 273, 80, 116}, 0, kMask);  // heads
        paint(*f, Box{320, 165, 640, 64}, 0, kMask);   // the report, support and guess buttons
        maskEdges(*f, Box{320, 480, 640, 960}, 8, kMask);
        maskMainScene(*f);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 6));
}

TEST_F(OnesScreenshot, TheSignUpWindowWithBothEntrantLists)
{
    State s;
    s.status = 4;
    s.preOver = 1;
    // The clock is pinned at kNow, so the stage has 5000 seconds left and the countdown has
    // something to show.
    s.end = kNow + 5000;
    // Two names share a row and both lists have an odd length, so each ends in a half-filled row:
    // five names take three rows, three names take two.
    s.sky = {"Arn", "Bea", "Cyr", "Dov", "Eli"};
    s.earth = {"Fay", "Gus", "Hal"};
    auto* w = open<QD_LayerOnesJonin>(s);
    ASSERT_NE(nullptr, w);
    testsupport::Frame actual = shot(".signup.png");
    EXPECT_TRUE(visible(w->getNodeOver()));
    EXPECT_EQ(7u, w->getRows()->count()) << "two headers, three rows of sky names, two of earth names";

    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kBackdropEdge);
    paint(expected, Box{320, 480, 640, 960}, 6, kBackdrop);
    const Box panel{320, 415, 620, 410};
    paint(expected, panel, 0, Rgba8{0x3a, 0x5a, 0x7a, 0xff});
    // The fill goes 3 inside the panel's edge colour and is blended with the backdrop by
    // overTexture, as the raw colour alone would not give the expected pixels.
    paint(expected, panel, 3, testsupport::layoutframe::overTexture(kBackdrop, Rgba8{0x0e, 0x18, 0x26, 0xff}));

    const Box texts[] = {{320, 890, 200, 36}, {320, 830, 160, 30}, {320, 790, 120, 30}};
    for (const Box& b : texts) EXPECT_TRUE(hasInk(actual, b, kBackdrop)) << "text at " << b.cx << "," << b.cy;
    // The first rows: the sky header and the first pair of names.
    EXPECT_TRUE(hasInk(actual, Box{320, 570, 240, 24}, actual.at(40, kHeight - 570)));
    // The reference colour is sampled from the shot itself at x 40, in the same row but outside
    // the box (x 240-400), so the check does not depend on how the row is coloured.
    EXPECT_TRUE(hasInk(actual, Box{320, 490, 160, 24}, actual.at(40, kHeight - 490)));
    for (testsupport::Frame* f : {&actual, &expected}) {
        paint(*f, Box{320, 890, 640, 56}, 0, kMask);   // title and help
        paint(*f, Box{320, 830, 640, 36}, 0, kMask);   // stage
        paint(*f, Box{320, 790, 640, 40}, 0, kMask);   // countdown
        paint(*f, Box{320, 415, 600, 390}, 0, kMask);  // the rows
        maskEdges(*f, panel, 12, kMask);
        paint(*f, Box{320, 170, 640, 64}, 0, kMask);   // the list buttons
        maskEdges(*f, Box{320, 480, 640, 960}, 8, kMask);
        maskMainScene(*f);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 6));
}

TEST_F(OnesScreenshot, TheSignUpWindowSaysWhatItsPanelWillHold)
{
    State s;
    // Status 2 with no names: sign-up is open and there is no entrant list to show yet.
    s.status = 2;
    s.end = kNow + 5000;
    auto* w = open<QD_LayerOnesJonin>(s);
    ASSERT_NE(nullptr, w);
    testsupport::Frame actual = shot(".signup-open.png");
    ASSERT_FALSE(visible(w->getNodeOver()));

    // Before any list the panel names itself and what it will show, in the
    // band its first two rows take (y 450-610); the rest of it is empty.
    const Box panel{320, 415, 620, 410};
    const Rgba8 panelFill = testsupport::layoutframe::overTexture(kBackdrop, Rgba8{0x0e, 0x18, 0x26, 0xff});
    for (const int y : {575, 532, 500}) EXPECT_TRUE(hasInk(actual, Box{320, y, 200, 20}, panelFill)) << "note at " << y;
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kBackdropEdge);
    paint(expected, Box{320, 480, 640, 960}, 6, kBackdrop);
    paint(expected, panel, 0, Rgba8{0x3a, 0x5a, 0x7a, 0xff});
    paint(expected, panel, 3, panelFill);
    for (testsupport::Frame* f : {&actual, &expected}) {
        paint(*f, Box{320, 790, 640, 300}, 0, kMask);  // title, stage, countdown, requirement, sign-up button
        // This hides y 450-610 only. The panel reaches down to 210, so the part below the note is
        // still compared, which is what shows it to be empty.
        paint(*f, Box{320, 530, 600, 160}, 0, kMask);  // the note
        maskEdges(*f, panel, 12, kMask);
        paint(*f, Box{320, 170, 640, 64}, 0, kMask);   // the list buttons
        maskEdges(*f, Box{320, 480, 640, 960}, 8, kMask);
        maskMainScene(*f);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 6));
}

}  // namespace onestest::onesscreenshottest

namespace onestest::onesscreenshottest {

/// The sample replay record's body (after its frame head).
ByteVector sampleReplay()
{
    // A file that cannot be opened gives no bytes. That, a record that does not decode and a frame
    // shorter than its five-byte head are all meant to end in an empty result, which the caller
    // asserts against.
    std::ifstream in(std::string(CLIENT_SAMPLE_RECORDS) + "/replay_13000.hex", std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as the
    // declaration of a function.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> frame;
    std::string error;
    if (!fightplay::readRecord(bytes, frame, error) || frame.size() < 5) return {};
    return ByteVector(frame.begin() + 5, frame.end());
}

// Plays one edition from sign-up to champion against the scripted server. The test moves the
// server's clock and taps; until() runs the client until the effect shows.
class OnesWalk : public OnesScreenshot {
protected:
    /// Steps frames until `ready` holds (replies arrive over the socket).
    bool until(const std::function<bool()>& ready, double step = 1.0 / 60)
    {
        // The bound is in real time, so a reply that never comes fails the test instead of hanging
        // it. Each turn waits up to 2 ms for one more frame to reach the server, then steps the
        // client. A larger `step` passes more game time per turn, which the waits for a new stage
        // use.
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
        return undrawn([&] {
            while (!ready() && std::chrono::steady_clock::now() < deadline) {
                server.waitForFrames(server.received().size() + 1, std::chrono::milliseconds(2));
                frame(step);
            }
            // Asked once more after the loop, so a condition met by the very last frame still
            // counts.
            return ready();
        });
    }
    /// The window the hub shows, or what covers it.
    QD_LayerWindow* top()
    {
        // Null while no main scene runs or its sub-layer is not the hub, so a wait can ask at any
        // moment, even in the middle of a change of scene.
        QD_SceneMain* main = QD_SceneMain::runningMainScene();
        auto* hub = main ? dynamic_cast<QD_LayerPVP*>(main->getSubLayer()) : nullptr;
        return hub ? hub->getSubLayer() : nullptr;
    }
    template <typename T>
    T* topAs()
    {
        return dynamic_cast<T*>(top());
    }
    void settle() { frames(10.0 / 60); }
};

TEST_F(OnesWalk, APlayerSignsUpFollowsTheFinalsAndSupportsAFinalist)
{
    installGameTestSeams();
    QD_RoleData::getInstance()->setRoleOnesSignLimit(30);
    // The server's clock, which its heartbeat replies carry: a stage ends when
    // the walk moves the clock past it.
    auto beat = std::make_shared<std::atomic<uint32_t>>(kNow);
    // The handler reads the value afresh for each heartbeat. Sharing an atomic lets the test store
    // a new time while the server is answering.
    server.answer(SocketHeartBit::kBeatId, SocketHeartBit::kBeatReplyId,
                  [beat](const ByteVector&) { return Body().u32(beat->load()).bytes; });
    // The states the server gives, one per request, the last repeated.
    auto states = std::make_shared<std::atomic<int>>(0);
    // Filled before the handler that reads it is installed and left alone afterwards; only the
    // index in `states` changes.
    auto bodies = std::make_shared<std::vector<ByteVector>>();
    State open;
    open.status = 2;
    // The stages end at +50, +150 and +250, and the walk later sets the clock to +60, +160 and
    // +260, each just past one end and short of the next.
    open.end = kNow + 50;
    State prelims;
    prelims.status = 4;
    prelims.isSign = 1;
    prelims.preOver = 1;
    prelims.end = kNow + 150;
    prelims.sky = {"Arn", "Bea", "Cyr", "Dov"};
    prelims.earth = {"Fay", "Gus", "Hal"};
    State eight;
    eight.status = 9;
    eight.isSign = 1;
    eight.end = kNow + 250;
    for (uint32_t k = 1; k <= 8; ++k) eight.fights.push_back(series(100 + k, 200 + k, 4, 2, 0));
    for (const Fight& f : {series(101, 102, 3, 2, 1), series(103, 104, 3, 0, 2), series(105, 106, 3, 2, 0),
                           series(107, 108, 3, 1, 2)})
        eight.fights.push_back(f);
    // The copy keeps the twelve fights played so far; the semi-finals and the final are added
    // below.
    State over = eight;
    over.status = 13;
    over.end = 0;
    over.supportName = "P105";
    over.supportPrice = 10000;
    over.supportServer = kNorth;
    for (const Fight& f : {series(101, 104, 2, 1, 2), series(105, 108, 2, 2, 0), series(104, 105, 1, 1, 2)})
        over.fights.push_back(f);
    // Both states need this, since `over` was copied before the sides were made alike.
    for (State* s : {&eight, &over})
        for (Fight& f : s->fights) f.titleB = f.titleA, f.maleB = f.maleA;
    *bodies = {stateBody(open), stateBody(prelims), stateBody(eight), stateBody(over)};
    server.answer(QD_OnesData::kInfoRequest, QD_OnesData::kInfoReply, [states, bodies](const ByteVector&) {
        // fetch_add returns the old count: request 0 gets `open`, 1 `prelims`, 2 `eight`, and 3
        // and later `over`. Each request uses up a state, so an extra one would put the walk a
        // stage ahead of its clock.
        const int i = states->fetch_add(1);
        return (*bodies)[std::min<size_t>(i, bodies->size() - 1)];
    });
    server.answer(QD_OnesData::kSignRequest, QD_OnesData::kSignReply, Body().u8(0).bytes);
    Body entrants;
    // The count has to match the entries, each a name and a server number. Hal's server, 99, is
    // not in the fixture's list, so the reply also carries an entrant whose server has no name
    // there.
    entrants.u8(3).u16(3).str("Fay").u16(kNorth).str("Gus").u16(kSouth).str("Hal").u16(kUnknown);
    server.answer(QD_OnesData::kViewListRequest, QD_OnesData::kViewListReply, entrants.bytes);
    // Two pages of preliminary fights and the final eight of each list.
    server.answer(QD_OnesData::kHistoryRequest, QD_OnesData::kHistoryReply, [](const ByteVector& request) {
        const uint8_t type = request.empty() ? 0 : request[0];
        // The start is two bytes, high byte first: 0x00 0x40 asks for the page from fight 64. A
        // shorter request counts as start 0.
        const int start = request.size() >= 3 ? (request[1] << 8 | request[2]) : 0;
        Body body;
        body.u8(type);
        if (type == 0) {
            const int fights = start == 0 ? 64 : 20;
            body.u16(fights);
            // The round falls from 7 to 5 over a page through integer division: with 64 fights, i
            // 0-21 give 7, 22-42 give 6 and 43-63 give 5.
            for (int i = 0; i < fights; ++i)
                put(body, series(1000 + start + 2 * i, 1001 + start + 2 * i, 7 - i * 3 / fights, 1 + i % 2, 1));
        } else {
            body.u16(8);
            // The list type goes into the ids, so the lists hold different players: type 1 has
            // 101-108, type 2 has 201-208. Odd k ends 2:1, even k 2:0.
            for (uint32_t k = 1; k <= 8; ++k) put(body, series(100 * type + k, 300 + k, 4, 2, k % 2));
        }
        return body.bytes;
    });
    Body found;
    found.u8(1);
    const ByteVector replay = sampleReplay();
    // Checked before it is appended, as an empty record would leave a reply that says "found" with
    // nothing behind it.
    ASSERT_FALSE(replay.empty());
    found.bytes.insert(found.bytes.end(), replay.begin(), replay.end());
    server.answer(QD_OnesData::kReplayRequest, QD_OnesData::kReplayReply, found.bytes);
    Body candidates;
    candidates.u16(3);
    // The three prices run from nothing to 120 million, and the last candidate's server is unknown
    // to the list.
    putCandidate(candidates, 105, "P105", 120000000, kNorth);
    putCandidate(candidates, 108, "P108", 40000, kSouth);
    putCandidate(candidates, 104, "P104", 0, kUnknown);
    candidates.u32(0);
    server.answer(QD_OnesData::kPriceListRequest, QD_OnesData::kPriceListReply, candidates.bytes);
    server.answer(QD_OnesData::kSupportRequest, QD_OnesData::kSupportReply, Body().u8(0).u32(105).bytes);

    QD_SceneMain* main = runMainScene();
    ASSERT_NE(nullptr, main);
    ones()->cs_cross_info(0);
    // This takes the first state. The hub is entered only once it has arrived, so that the sign-up
    // window is the one to open.
    ASSERT_TRUE(until([&] { return ones()->getStatus() == 2; }));
    main->enterPvpHub(QD_LayerPVP::kChampionship);
    settle();
    auto* signUp = topAs<QD_LayerOnesJonin>();
    ASSERT_NE(nullptr, signUp);
    shot(".walk-1-open.png");

    // 1. Sign up, the earth list's qualifiers, the help.
    tap(320, 685);
    // Waits for the window as well as the data: the button has to be gone before the label that
    // replaces it is read.
    ASSERT_TRUE(until([&] { return ones()->getIsSign() == 1 && !visible(signUp->getButton()); }));
    EXPECT_EQ("已报名", text(signUp->getSignLimit()));
    tap(515, 170);
    ASSERT_TRUE(until([&] { return topAs<QD_LayerOnesRankList>() != nullptr; }));
    settle();
    EXPECT_EQ((std::pair<std::string, std::string>{"Fay[北岭]", "Gus[南湾]"}),
              topAs<QD_LayerOnesRankList>()->rowTexts(1));
    shot(".walk-1-qualifiers.png");
    tap(320, 170);
    // Compares the pointer, not the class: closing the list has to bring back the same window,
    // since `signUp` is used until the preliminaries end.
    ASSERT_TRUE(until([&] { return top() == signUp; }));
    tap(570, 890);
    ASSERT_TRUE(until([&] { return topAs<QD_LayerOnesHelp>() != nullptr; }));
    settle();
    shot(".walk-1-help.png");
    tap(320, 170);
    ASSERT_TRUE(until([&] { return top() == signUp; }));

    // 2. The sign-up ends: the preliminaries, with live fights and the entrants.
    beat->store(kNow + 60);
    ASSERT_TRUE(until([&] { return ones()->getStatus() == 4; }, 0.25));
    settle();
    for (const Fight& f : {series(11, 12, 6, 1, 0), series(13, 14, 6, 0, 1), series(11, 14, 5, 1, 0)})
        ASSERT_TRUE(server.push(QD_OnesData::kNewFightPush, fightBytes(f)));
    // The three pushed fights replace the names and give five rows. The entrants then give six:
    // two headers, two rows for four names and two for three. The state already held those names,
    // so passing through five is what shows that the second push was handled.
    ASSERT_TRUE(until([&] { return signUp->getRows()->count() == 5; }));
    Body names;
    names.u16(4).str("Arn").str("Bea").str("Cyr").str("Dov").u16(3).str("Fay").str("Gus").str("Hal");
    ASSERT_TRUE(server.push(QD_OnesData::kEntrantsPush, names.bytes));
    ASSERT_TRUE(until([&] { return signUp->getRows()->count() == 6; }));
    settle();
    EXPECT_EQ("正赛开始倒计时:", text(signUp->getLabelDes()));
    shot(".walk-2-entrants.png");

    // 3. The preliminaries end: the hub shows the finals with the bracket.
    beat->store(kNow + 160);
    ASSERT_TRUE(until([&] { return topAs<QD_LayerOnesFight>() != nullptr; }, 0.25));
    auto* finals = topAs<QD_LayerOnesFight>();
    settle();
    // One character for each of the seven bracket matches. The state holds fights for the four
    // quarter-finals only, so the last three buttons stay hidden.
    EXPECT_EQ("1234---", [&] {
        std::string out;
        for (int i = 0; i < 7; ++i) out += visible(finals->getReplayButton(i)) ? char('1' + i) : '-';
        return out;
    }());
    shot(".walk-3-bracket.png");

    // 4. A quarter-final's games, and the first one replayed.
    tap(pairX(1), 398);
    ASSERT_TRUE(until([&] { return topAs<QD_LayerOnesReplay>() != nullptr; }));
    settle();
    shot(".walk-4-games.png");
    tap(550, 720);
    ASSERT_TRUE(until([&] { return battle() != nullptr; }, 0.05));
    // series() numbers games as 1000 times roleA's id plus the index, so game 0 of 101 against 102
    // is 101000.
    EXPECT_EQ(101000u, battle()->getReplayID());
    frames(20.0 / 60);
    shot(".walk-4-replay.png");
    director()->popScene();
    // The next tap is meant for the games window, so the battle has to be gone first.
    ASSERT_TRUE(backHome());
    tap(320, 170);
    ASSERT_TRUE(until([&] { return top() == finals; }));

    // 5. The preliminary reports, the next page pulled in.
    tap(90, 165);
    ASSERT_TRUE(until([&] { return finals->getReport() != nullptr; }));
    settle();
    shot(".walk-5-reports.png");
    // The report is reached through the finals window and is dropped when it closes, so this
    // pointer is used only up to the closing tap.
    QD_LayerOnesReport* report = finals->getReport();
    // A container at y 0 shows the end of the table; one row height above that is a pull past the
    // end. Setting the position by hand is no drag, so the scroll callback is called directly to
    // ask for the next page.
    report->getTable()->getContainer()->setPosition(engine::CCPoint(0, report->getRowSize().height));
    report->scrollViewDidScroll(report->getTable());
    // The first page holds 64 fights, so 64 is where the second one starts.
    ASSERT_TRUE(until([&] { return report->getPos() == 64; }));
    tap(320, 170);
    ASSERT_TRUE(until([&] { return top() == finals && finals->getReport() == nullptr; }));

    // 6. The support window: one supported.
    tap(400, 165);
    ASSERT_TRUE(until([&] { return topAs<QD_LayerOnesSupport>() != nullptr; }));
    settle();
    shot(".walk-6-support.png");
    tap(320, 170);
    ASSERT_TRUE(until([&] { return top() == finals; }));

    // 7. The edition ends: the champion.
    beat->store(kNow + 260);
    ASSERT_TRUE(until([&] { return ones()->getStatus() == 13; }, 0.25));
    settle();
    EXPECT_EQ("P105", text(finals->getEmperorName()));
    // The name and server come from supportName and supportServer of the last state: server 7 is
    // shown by its name in the fixture's list.
    EXPECT_EQ("P105[北岭]", text(finals->getBetRole()));
    shot(".walk-7-champion.png");
}

}  // namespace onestest::onesscreenshottest
