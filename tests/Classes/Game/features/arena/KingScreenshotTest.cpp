// The king tournament drawn headless and walked through the main scene: the
// king page in state 3 with six live rows and the report window shown
// bottom-up, each compared with a frame painted from the layouts' flat-colour
// rectangles (labels, buttons and rounded edges masked, labels checked for
// ink); then the road a player takes, by taps, against the fake game server,
// with a PNG of each screen kept for inspection.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "KingKit.h"
#include "cocoa/CCString.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using kingtest::Fight;
using kingtest::State;
using mainscenetest::Body;
using testsupport::ByteVector;
using testsupport::Rgba8;
using testsupport::layoutframe::Box;
using testsupport::layoutframe::hasInk;
using testsupport::layoutframe::maskEdges;
using testsupport::layoutframe::overTexture;
using testsupport::layoutframe::paint;
constexpr int kHeight = testsupport::layoutframe::kFrameHeight;
const Rgba8 kMask{255, 0, 255, 255};
const Rgba8 kHubBackdrop{0x1c, 0x18, 0x30, 0xff};
const Rgba8 kPageFill{0x1a, 0x22, 0x38, 0xff};
const Rgba8 kPageEdge{0x5c, 0x6e, 0xa8, 0xff};
const Rgba8 kWindowFill{0x1c, 0x1a, 0x34, 0xff};
const Rgba8 kWindowEdge{0x8a, 0x70, 0xc8, 0xff};
const Rgba8 kPanelArt{0x2c, 0x3a, 0x5c, 0xff};
const Rgba8 kFightArt{0x2a, 0x34, 0x56, 0xf0};
const Rgba8 kHeaderArt{0x16, 0x20, 0x3a, 0xf0};
const Rgba8 kChampionArt{0x4a, 0x3a, 0x12, 0xf0};

/// A generated image: its border colour, then its fill `border` inside.
void paintArt(testsupport::Frame& frame, const Box& box, int border, Rgba8 edge, Rgba8 fill)
{
    paint(frame, box, 0, edge);
    paint(frame, box, border, fill);
}

/// The list rows' kinds, as laid in a table.
enum class Row { Fight, Header, Champion };

/// Paints `rows` (top first) of a list whose first row's centre is at `topY`,
/// over `under`; masks their labels, buttons and rounded edges in both frames
/// and checks each fight row's names for ink.
void paintRows(testsupport::Frame& expected, testsupport::Frame& actual, const std::vector<Row>& rows, int topY,
               Rgba8 under)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const Box row{320, topY - 80 * static_cast<int>(i), 596, 76};
        const Rgba8 art = rows[i] == Row::Fight ? kFightArt : rows[i] == Row::Header ? kHeaderArt : kChampionArt;
        const Rgba8 inside = overTexture(under, art);
        paint(expected, row, 3, inside);
        if (rows[i] == Row::Fight) {
            EXPECT_TRUE(hasInk(actual, Box{130, row.cy + 14, 180, 24}, inside)) << "fighters of row " << i;
            EXPECT_TRUE(hasInk(actual, Box{110, row.cy - 18, 140, 22}, inside)) << "winner of row " << i;
        } else {
            EXPECT_TRUE(hasInk(actual, Box{320, row.cy, 300, 24}, inside)) << "text of row " << i;
        }
        for (testsupport::Frame* f : {&actual, &expected}) {
            maskEdges(*f, row, 12, kMask);
            if (rows[i] == Row::Fight) {
                paint(*f, Box{row.cx - 70, row.cy, 440, 70}, 0, kMask);  // texts
                paint(*f, Box{row.cx + 220, row.cy, 130, 60}, 0, kMask);  // replay button
            } else {
                paint(*f, Box{row.cx, row.cy, 572, 60}, 0, kMask);  // the line
            }
        }
    }
}

/// The main scene's command bar and chat button, in both frames.
void maskCommandBar(testsupport::Frame& actual, testsupport::Frame& expected)
{
    for (testsupport::Frame* f : {&actual, &expected}) {
        paint(*f, Box{320, 80, 640, 160}, 0, kMask);
        paint(*f, Box{600, 142, 100, 134}, 0, kMask);
        maskEdges(*f, Box{320, 480, 640, 960}, 12, kMask);
    }
}

class KingScreens : public kingtest::KingTest {
protected:
    testsupport::Frame shot(const char* suffix)
    {
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        testsupport::saveFrameForInspection(actual, suffix);
        return actual;
    }
    /// Steps frames until `ready` holds (replies arrive over the socket).
    bool until(const std::function<bool()>& ready, double step = 1.0 / 60)
    {
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
        return undrawn([&] {
            while (!ready() && std::chrono::steady_clock::now() < deadline) {
                server.waitForFrames(server.received().size() + 1, std::chrono::milliseconds(2));
                frame(step);
            }
            return ready();
        });
    }
};

TEST_F(KingScreens, ThePageWhileFightsRunWithSixLiveRows)
{
    State s;
    s.state = 3;
    s.round = 2;
    ASSERT_NE(nullptr, openPage(s));
    push({"Ash", "Birch", 0x83, 1});
    push({"Cedar", "Dune", 0x03, 2});
    push({"Elm", "Fern", 0x83, 3});
    push({"Gale", "Heath", 0x82, 4});
    push({"Iris", "Jade", 0x02, 5});
    ASSERT_EQ(7u, page->getLiveRowCount());
    frames(120.0 / 60);
    testsupport::Frame actual = shot(".live.png");

    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kHubBackdrop);
    paintArt(expected, Box{320, 530, 620, 860}, 5, kPageEdge, kPageFill);
    const Rgba8 panel = overTexture(kPageFill, kPanelArt);
    paint(expected, Box{320, 382, 612, 500}, 3, panel);
    for (testsupport::Frame* f : {&actual, &expected}) maskEdges(*f, Box{320, 382, 612, 500}, 10, kMask);
    // The newest six rows: three stage-3 fights, the semi-final header, two semi-finals.
    paintRows(expected, actual, {Row::Fight, Row::Fight, Row::Fight, Row::Header, Row::Fight, Row::Fight}, 580,
              panel);
    // The band at the top holds the title, the round, the last edition and the close.
    const Rgba8 bandFill{0x2a, 0x2a, 0x58, 0xff};
    paintArt(expected, Box{320, 860, 640, 200}, 4, Rgba8{0xa8, 0xb0, 0xf0, 0xff}, bandFill);
    EXPECT_TRUE(hasInk(actual, Box{320, 912, 220, 36}, bandFill)) << "period title";
    EXPECT_TRUE(hasInk(actual, Box{320, 872, 80, 28}, bandFill)) << "round";
    EXPECT_TRUE(hasInk(actual, Box{90, 830, 100, 24}, bandFill)) << "last champion";
    EXPECT_TRUE(hasInk(actual, Box{596, 916, 44, 44}, bandFill)) << "the close";
    EXPECT_TRUE(hasInk(actual, Box{90, 722, 100, 26}, kPageFill)) << "phase text";
    for (testsupport::Frame* f : {&actual, &expected}) {
        paint(*f, Box{320, 860, 620, 184}, 0, kMask);  // the band's texts and close
        maskEdges(*f, Box{320, 860, 640, 200}, 6, kMask);
        paint(*f, Box{320, 695, 640, 130}, 0, kMask);  // the phase line and the buttons
        maskEdges(*f, Box{320, 530, 620, 860}, 8, kMask);
    }
    maskCommandBar(actual, expected);
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 6));
}

TEST_F(KingScreens, TheReportWindowBottomUp)
{
    ASSERT_NE(nullptr, openPage());
    king()->cs_king_history(2, 1, 0, 64);
    reply(QD_KingDataManager::kHistoryReply,
          kingtest::historyBody({{"Ash", "Birch", 0x81, 1}, {"Ash", "Cedar", 0x82, 2}, {"Dune", "Birch", 0x02, 3}}));
    ASSERT_NE(nullptr, dynamic_cast<QD_LayerKingReport*>(top()));
    frames(20.0 / 60);
    testsupport::Frame actual = shot(".report.png");

    // Over the dimmed page: the window's art, its list panel and six rows
    // from the bottom up: the champion line, the final, its header, the two
    // semi-finals, their header.
    const Rgba8 dimmed = actual.at(320, 20);
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, dimmed);
    paintArt(expected, Box{320, 480, 620, 860}, 5, kWindowEdge, kWindowFill);
    const Rgba8 panel = overTexture(kWindowFill, kPanelArt);
    paint(expected, Box{320, 500, 612, 572}, 3, panel);
    for (testsupport::Frame* f : {&actual, &expected}) maskEdges(*f, Box{320, 500, 612, 572}, 10, kMask);
    paintRows(expected, actual,
              {Row::Header, Row::Fight, Row::Fight, Row::Header, Row::Fight, Row::Champion}, 260 + 5 * 80, panel);
    EXPECT_TRUE(hasInk(actual, Box{320, 872, 160, 36}, kWindowFill)) << "title";
    for (testsupport::Frame* f : {&actual, &expected}) {
        paint(*f, Box{320, 845, 640, 134}, 0, kMask);  // title and round tabs
        paint(*f, Box{320, 178, 640, 70}, 0, kMask);   // own-fights switch and close
        maskEdges(*f, Box{320, 480, 620, 860}, 8, kMask);
    }
    maskCommandBar(actual, expected);
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 6));
}

TEST_F(KingScreens, APlayerSignsUpWatchesARoundAndReadsItsReportsAndRanks)
{
    QD_RoleData::getInstance()->setVipLevel(3);
    // The states the server gives, one per request, the last repeated: sign-up
    // open with the fights three seconds ahead, the fights, the next round.
    State open;
    open.beginTime = static_cast<int32_t>(kingtest::kNow) + 3;
    State fighting = open;
    fighting.state = 3;
    fighting.joined = 1;
    State next = open;
    next.round = 2;
    next.joined = 1;
    next.score = 12;
    next.curRank = 5;
    next.beginTime = static_cast<int32_t>(kingtest::kNow) + 3600;
    auto states = std::make_shared<std::atomic<int>>(0);
    const std::vector<ByteVector> bodies = {kingtest::stateBody(fighting), kingtest::stateBody(next)};
    server.answer(QD_KingDataManager::kEnterRequest, QD_KingDataManager::kStateReply,
                  [states, bodies](const ByteVector&) {
                      const int i = states->fetch_add(1);
                      return bodies[std::min<size_t>(i, bodies.size() - 1)];
                  });
    server.answer(QD_KingDataManager::kSignRequest, QD_KingDataManager::kSignReply, Body().u8(1).bytes);
    server.answer(QD_KingDataManager::kBuffRequest, QD_KingDataManager::kBuffReply, Body().u8(1).u8(0).u8(1).bytes);
    server.answer(QD_KingDataManager::kReplayRequest, QD_KingDataManager::kReplayReply, laddertest::fightBody(1));
    // Reports and ranks by the page asked: 64 entries at start 0, fewer after.
    const std::vector<Fight> bracket = {{"Myra", "Birch", 0x81, 71}, {"Myra", "Cedar", 0x82, 72},
                                        {"Dune", "Birch", 0x02, 73}, {"Myra", "Elm", 0x83, 74},
                                        {"Fern", "Cedar", 0x03, 75}, {"Gale", "Dune", 0x03, 76},
                                        {"Heath", "Birch", 0x03, 77}};
    server.answer(QD_KingDataManager::kHistoryRequest, QD_KingDataManager::kHistoryReply,
                  [bracket](const ByteVector&) { return kingtest::historyBody(bracket); });
    server.answer(QD_KingDataManager::kRankRequest, QD_KingDataManager::kRankReply,
                  [](const ByteVector& request) {
                      const bool first = request.size() >= 3 && request[1] == 0 && request[2] == 0;
                      return kingtest::rankBody(kingtest::rankRows(first ? 64 : 9));
                  });

    ASSERT_NE(nullptr, openPage(open));
    frames(10.0 / 60);
    shot(".walk-1-open.png");

    // 1. Sign up, then the encouragement window and one purchase.
    tap(320, 400);
    ASSERT_TRUE(until([&] { return king()->getIsJoin() && shown("m_pNodeJoined"); }));
    shot(".walk-1-signed.png");
    tap(320, 380);
    ASSERT_TRUE(until([&] { return dynamic_cast<QD_LayerKingAddBuffer*>(page->getSubLayer()) != nullptr; }));
    tap(210, 430);
    ASSERT_TRUE(until([&] { return king()->getBufferLevel() == 1; }));
    frames(10.0 / 60);
    shot(".walk-1-encouraged.png");
    tap(320, 318);
    ASSERT_TRUE(until([&] { return page->getSubLayer() == nullptr && text("m_pAddBuff") == "+10%战斗力"; }));

    // 2. The countdown runs out, the fights start and are announced one a second.
    ASSERT_TRUE(until([&] { return page->getLiveTable() != nullptr; }, 0.25));
    const std::vector<Fight> live = {{"Myra", "Elm", 0x83, 74},   {"Fern", "Cedar", 0x03, 75},
                                     {"Gale", "Dune", 0x03, 76},  {"Heath", "Birch", 0x03, 77},
                                     {"Myra", "Cedar", 0x82, 72}, {"Dune", "Birch", 0x02, 73},
                                     {"Myra", "Birch", 0x81, 71}};
    for (const Fight& f : live) {
        const unsigned int before = king()->getFightList()->count();
        ASSERT_TRUE(server.push(QD_KingDataManager::kNewFightPush, kingtest::pushBody(f)));
        ASSERT_TRUE(until([&] { return king()->getFightList()->count() > before; }));
        frames(1.0, 0.1);
    }
    EXPECT_EQ(11u, page->getLiveRowCount()) << "three headers, seven fights, the champion";
    shot(".walk-2-live.png");
    // Five seconds after the final the state is asked again: the next round.
    ASSERT_TRUE(until([&] { return king()->getRound() == 2 && text("m_pRand") == "第2轮"; }, 0.25));
    EXPECT_EQ(nullptr, page->getLiveTable());
    EXPECT_EQ("本届战报", std::string(dynamic_cast<engine::extension::CCControlButton*>(page->member("m_pNext"))
                                           ->getTitleForState(1)
                                           ->getCString()));

    // 3. The report window, and the final replayed from it.
    tap(530, 656);
    ASSERT_TRUE(until([&] { return dynamic_cast<QD_LayerKingReport*>(top()) != nullptr; }));
    frames(10.0 / 60);
    shot(".walk-3-report.png");
    tap(540, 340);
    ASSERT_TRUE(until([&] { return battle() != nullptr; }, 0.05));
    EXPECT_EQ(71u, battle()->getReplayID());
    frames(20.0 / 60);
    shot(".walk-3-replay.png");
    director()->popScene();
    ASSERT_TRUE(backHome());
    ASSERT_NE(nullptr, dynamic_cast<QD_LayerKingReport*>(top()));

    // 4. Back to the page, the rank window, then the help window.
    tap(450, 178);
    ASSERT_TRUE(until([&] { return top() == page; }));
    tap(385, 656);
    ASSERT_TRUE(until([&] { return dynamic_cast<QD_LayerKingRank*>(top()) != nullptr; }));
    frames(10.0 / 60);
    shot(".walk-4-ranks.png");
    tap(320, 178);
    ASSERT_TRUE(until([&] { return top() == page; }));
    tap(90, 656);
    ASSERT_TRUE(until([&] { return dynamic_cast<QD_LayerKingHelp*>(top()) != nullptr; }));
    frames(10.0 / 60);
    shot(".walk-4-help.png");
    tap(320, 318);
    ASSERT_TRUE(until([&] { return top() == page; }));
}

}  // namespace
