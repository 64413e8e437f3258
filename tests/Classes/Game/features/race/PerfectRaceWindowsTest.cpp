// The perfect race's windows against the fake game server: the main window
// (countdown, own group, bracket heads and lines, buttons by step, the group
// buttons' roads, the guess info), the sign-up window, the rule window and
// the banner, the guess window with its select controls, and the replay
// road every record window carries.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "Classes/Game/features/arena/LadderKit.h"
#include "RaceKit.h"
#include "features/race/JN_LayerPerfectRaceApply.h"
#include "features/race/JN_LayerPerfectRaceMain.h"
#include "features/race/JN_LayerPerfectRaceRule.h"
#include "features/race/JN_LayerRaceGuess.h"
#include "features/race/JN_NodePerfectRacePlayerHead.h"
#include "features/race/JN_NodePerfectRaceRround.h"
#include "features/race/JN_NodeSelectControl.h"
#include "features/race/JN_PerfectRaceEntrance.h"
#include "model/base/PopupTags.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/frame/QD_MessageBox4.h"
#include "features/battle/QD_SceneGame.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/RichBox.h"
#include "cocoa/CCAffineTransform.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "support/NodeBoxes.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBSequence.h"

namespace {

using racetest::Body;
using racetest::ByteVector;
using racetest::deliver;
using racetest::Info;

/// The record windows come with their own issue: the tests watch the road.
class WatchedRecordRoad : public JN_PerfectRaceInterface {
public:
    // Each of these four overrides passes a fixed word to `note` and so returns null: the caller
    // gets no record window to show, and the request stays behind as text.
    QD_LayerWindow* createGroupPlayerDialog(int group) override { return note("players", group); }
    QD_LayerWindow* createGroupRecordDialogByGroupID(int group) override { return note("history", group); }
    QD_LayerWindow* createGroupLivingDialog() override { return note("group-live", 0); }
    QD_LayerWindow* createFinalLivingDialog() override { return note("final-live", 0); }
    // Joins the word and the number with a colon, so `createGroupRecordDialogByGroupID(5)` leaves
    // "history:5". The two live roads take no group and are written with 0.
    QD_LayerWindow* note(const char* what, int arg)
    {
        asked.push_back(std::string(what) + ":" + std::to_string(arg));
        return nullptr;
    }
    // The requests in the order they came. Nothing here empties the list, so a test compares
    // either the whole of it or its last entry.
    std::vector<std::string> asked;
};

// Reads the node's own flag only and counts null as not shown. A node under a hidden parent still
// passes; the guess button's test needs the parents too and has its own check.
bool shown(engine::CCNode* node) { return node && node->isVisible(); }

std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }

// Holds one race interface, `r`, that the test feeds by hand. Windows made from it are put on the
// fixture's scene, and clearing that scene is what removes them at the end.
class PerfectRaceWindows : public racetest::RaceTest {
protected:
    void SetUp() override
    {
        RaceTest::SetUp();
        r = new WatchedRecordRoad();
    }
    void TearDown() override
    {
        // The windows go first and a frame runs before `r` is released, so that none made from it
        // is still on the scene when the fixture's reference is dropped.
        scene->removeAllChildrenWithCleanup(true);
        frame();
        r->release();
        RaceTest::TearDown();
    }

    // Delivers to the interface alone, not to a window. A test that changes the info under an open
    // window follows up with `onResetWnd`, or lets the window's timer run.
    void info(const Info& i) { deliver(r, 13413, racetest::infoBody(i)); }

    /// A main window over the given info, on the scene.
    JN_LayerPerfectRaceMain* mainWindow(const Info& i)
    {
        // The info has to be in place before the window is created, since the window draws itself
        // from the interface's state. A dialog of another type comes back as null, which the tests
        // assert against.
        info(i);
        auto* window = dynamic_cast<JN_LayerPerfectRaceMain*>(r->createFunctionDialog());
        if (window) scene->addChild(window);
        return window;
    }

    // Created with `new` in `SetUp`, so the fixture owns one reference and gives it back in
    // `TearDown`.
    WatchedRecordRoad* r = nullptr;
};

// The clock is a value the test sets, and `frames` does not move it. Each case places it a chosen
// distance before the step's end and then runs a little over a second, so that the timer ticks
// once and redraws.
TEST_F(PerfectRaceWindows, TheMainWindowCountsDownFromTheServerClock)
{
    Info i;
    i.step = 4;
    i.end = racetest::serverNow() + 86400;
    JN_LayerPerfectRaceMain* w = mainWindow(i);
    ASSERT_NE(nullptr, w);
    EXPECT_TRUE(r->getOpenRaceMainOrRaceApply());
    EXPECT_EQ("等待预选赛第二场:", text(w->getTimeTitle()));
    // Days appear only above a full day: 86400 seconds still read as hours, minutes and seconds,
    // while 86401 read "1天". Whole days are rounded down, so three days and five seconds give
    // "3天". At or past the end the label stays at zero.
    const struct {
        long long left;
        std::string shows;
    } cases[] = {{86400, NSGameHelper::formatTimeStringHMS(86400)},
                 {86401, "1天"},
                 {3 * 86400 + 5, "3天"},
                 {59, NSGameHelper::formatTimeStringHMS(59)},
                 {0, "00:00:00"},
                 {-5, "00:00:00"}};
    for (const auto& c : cases) {
        // With 59 left the clock stands at `end - 59`; with -5 it stands five seconds past the
        // end, which must not wrap round to a huge time.
        racetest::serverNow() = static_cast<unsigned int>(i.end - c.left);
        frames(1.05);
        EXPECT_EQ(c.shows, text(w->getTimeLabel())) << c.left;
    }
    // Running past the end does not stop the timer. Only a step without an end does, as the next
    // test shows.
    EXPECT_TRUE(w->isCounting());
}

// An end of 0 means the step has none: the title is empty and the first tick stops the timer.
TEST_F(PerfectRaceWindows, WithoutAStepEndTheCountdownStopsForGoodAndTheTextsStay)
{
    Info i;
    i.step = 4;
    i.end = 0;
    JN_LayerPerfectRaceMain* w = mainWindow(i);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("", text(w->getTimeTitle()));
    frames(1.1);
    EXPECT_FALSE(w->isCounting());
    // A later step end is drawn once by a refresh; the timer stays stopped.
    i.end = racetest::serverNow() + 30;
    info(i);
    w->onResetWnd();
    EXPECT_EQ("等待预选赛第二场:", text(w->getTimeTitle()));
    const std::string drawn = text(w->getTimeLabel());
    // Ten seconds pass on the clock and there is time for two ticks, so a running timer would have
    // redrawn 30 seconds as 20. The unchanged text shows that it has stopped.
    racetest::serverNow() += 10;
    frames(2.1);
    EXPECT_EQ(drawn, text(w->getTimeLabel()));
    EXPECT_FALSE(w->isCounting());
}

// Group 0 stands for no group. The same window is refreshed from 3 to 0, so the label, the button
// and the panel have to be hidden again, not merely left out when the window is built.
TEST_F(PerfectRaceWindows, TheOwnGroupShowsWithItsRecordButton)
{
    Info i;
    i.group = 3;
    JN_LayerPerfectRaceMain* w = mainWindow(i);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("您被分到第3组", text(w->getOwnGroupLabel()));
    EXPECT_TRUE(shown(w->getOwnGroupLabel()));
    EXPECT_TRUE(shown(w->getSelfRecordButton()));
    EXPECT_TRUE(shown(w->getSelfInfo()));
    i.group = 0;
    info(i);
    w->onResetWnd();
    EXPECT_FALSE(shown(w->getOwnGroupLabel()));
    EXPECT_FALSE(shown(w->getSelfRecordButton()));
    EXPECT_FALSE(shown(w->getSelfInfo()));
}

/// The row of buttons under the own group's band keeps clear of the band,
/// and 冠军 stands clear of that row.
TEST_F(PerfectRaceWindows, TheTopButtonsKeepClearOfTheGroupBandAndTheChampionsLabel)
{
    using testsupport::worldBox;
    Info i;
    i.group = 3;
    JN_LayerPerfectRaceMain* w = mainWindow(i);
    ASSERT_NE(nullptr, w);
    // The band is found by type, as the first colour layer under the own group's panel.
    engine::CCNode* band = testsupport::findNode(
            w->getSelfInfo(), [](engine::CCNode* node) { return dynamic_cast<engine::CCLayerColor*>(node) != nullptr; });
    engine::CCNode* champion = testsupport::findLabel(w, "冠军");
    ASSERT_TRUE(band && champion);
    const engine::CCRect bandBox = worldBox(band);
    std::vector<engine::CCRect> row;
    // Used as a walk over the tree: the predicate collects and then answers false, so the search
    // finds no match to stop at and visits every node.
    testsupport::findNode(w, [&](engine::CCNode* node) {
        if (!dynamic_cast<engine::extension::CCControlButton*>(node)) return false;
        // A button belongs to the row if its top edge is at most 4 points above the band's lower
        // edge and less than 60 points below it. Buttons further down the window are passed over.
        const engine::CCRect box = worldBox(node);
        // The buttons of the row right under the band.
        if (box.getMaxY() <= bandBox.getMinY() + 4 && box.getMaxY() > bandBox.getMinY() - 60) row.push_back(box);
        return false;
    });
    // Without this minimum an empty row would let the loop below pass with nothing checked.
    ASSERT_GE(row.size(), 3u) << "规则, 往届战报, 小组战报";
    for (const engine::CCRect& button : row) {
        // `gapBelow` takes the lower box first and the upper one second: the button hangs under
        // the band, and in the next line the champion's label under the button.
        EXPECT_GE(testsupport::gapBelow(button, bandBox), 8);
        EXPECT_GE(testsupport::gapBelow(worldBox(champion), button), 8);
    }
}

// Heads are placed in order of position, and the first gap ends the filling. The champion has
// position 15 in the data but stands in holder 9, after the eight finalists.
TEST_F(PerfectRaceWindows, HeadsFillTheBracketUpToTheFirstMissingPosition)
{
    Info i;
    i.step = 0;
    i.players = racetest::finalists(8);
    // Index 1 is the finalist at position 2. The copy keeps the name and changes only the
    // position, which is why the champion's label later reads "选手2".
    racetest::Pos champion = i.players[1];
    champion.pos = 15;
    i.players.push_back(champion);
    JN_LayerPerfectRaceMain* w = mainWindow(i);
    ASSERT_NE(nullptr, w);
    for (int p = 1; p <= 8; ++p) {
        ASSERT_EQ(1u, w->getHolder(p)->getChildrenCount()) << p;
        auto* head = dynamic_cast<JN_NodePerfectRacePlayerHead*>(w->getHolder(p)->getChildren()->objectAtIndex(0));
        ASSERT_NE(nullptr, head);
        EXPECT_EQ("选手" + std::to_string(p), text(head->getRoleName()));
        EXPECT_FALSE(shown(head->getMenu())) << "bracket heads take no taps";
    }
    ASSERT_EQ(1u, w->getHolder(9)->getChildrenCount());
    EXPECT_EQ("选手2", text(w->getKingName()));
    EXPECT_TRUE(shown(w->getKingName()));
    EXPECT_TRUE(shown(w->getNameBackground()));
    // Record button n belongs to the match whose winner takes position 8 + n, so button 7 goes
    // with position 15. Positions 9 to 14 are absent here and buttons 1 to 6 stay hidden.
    EXPECT_EQ(7, w->getRecordButton(7)->getTag());
    EXPECT_TRUE(shown(w->getRecordButton(7))) << "position 15 is decided";
    for (int n = 1; n <= 6; ++n) EXPECT_FALSE(shown(w->getRecordButton(n))) << n;

    // Position 4 missing: 5 to 8 and the champion stay out.
    i.players.erase(i.players.begin() + 3);
    // A second window is built over the changed info. Holder 3 is still filled, while 5 to 8 and
    // the champion stay empty although their players are in the data.
    JN_LayerPerfectRaceMain* gap = mainWindow(i);
    ASSERT_NE(nullptr, gap);
    EXPECT_EQ(1u, gap->getHolder(3)->getChildrenCount());
    for (int p : {4, 5, 8, 9}) EXPECT_EQ(0u, gap->getHolder(p)->getChildrenCount()) << p;
    EXPECT_FALSE(shown(gap->getKingName()));
}

// A line lights up when the player at its lower end is found again one round higher. With only
// positions 1 to 8 filled no match is decided, so neither lines nor record buttons show.
TEST_F(PerfectRaceWindows, BracketLinesTraceTheWinnerOnlyOnceTheMatchIsDecided)
{
    Info i;
    i.step = 20;
    i.players = racetest::finalists(8);
    JN_LayerPerfectRaceMain* w = mainWindow(i);
    ASSERT_NE(nullptr, w);
    EXPECT_FALSE(shown(w->getLine(1)));
    EXPECT_FALSE(shown(w->getLine(2)));
    EXPECT_FALSE(shown(w->getRecordButton(1)));

    racetest::Pos winner = i.players[1];
    winner.pos = 9;
    i.players.push_back(winner);
    info(i);
    w->onResetWnd();
    EXPECT_FALSE(shown(w->getLine(1)));
    EXPECT_TRUE(shown(w->getLine(2)));
    EXPECT_TRUE(shown(w->getRecordButton(1)));
    EXPECT_FALSE(shown(w->getLine(3)));
    EXPECT_FALSE(shown(w->getLine(13)));
}

// One window goes through all the steps, so each refresh also has to undo what the step before it
// showed. In every case here the live button and the time label exclude each other, and the guess
// button appears only together with the time.
TEST_F(PerfectRaceWindows, TheButtonsFollowTheStep)
{
    const struct {
        int step;
        bool live, guess, time;
    } cases[] = {{4, false, false, true},  {11, true, false, false}, {18, false, true, true},
                 {19, true, false, false}, {20, false, true, true},  {23, true, false, false},
                 {0, false, false, true}};
    Info i;
    // The end lies ahead, so the countdown has time left at every step of the table.
    i.end = racetest::serverNow() + 100;
    JN_LayerPerfectRaceMain* w = mainWindow(i);
    ASSERT_NE(nullptr, w);
    for (const auto& c : cases) {
        i.step = c.step;
        info(i);
        w->onResetWnd();
        EXPECT_EQ(c.live, shown(w->getLiveButton())) << c.step;
        EXPECT_EQ(c.guess, shown(w->getGuessButton())) << c.step;
        EXPECT_EQ(c.time, shown(w->getTimeLabel())) << c.step;
    }
}

// The click handler takes the group from the tag of the node it is given, so a plain node tagged 5
// is enough to stand for a button.
TEST_F(PerfectRaceWindows, AGroupButtonTakesTheRoadOfItsGroupsStatus)
{
    JN_LayerPerfectRaceMain* w = mainWindow(Info());
    ASSERT_NE(nullptr, w);
    auto* button = engine::CCNode::create();
    button->setTag(5);
    for (int step : {11, 10, 12, 0, 1}) {
        // The first byte of 13420 is the new step. The window is not refreshed before the click,
        // so the road has to follow the step as it is at that moment.
        deliver(r, 13420, Body().u8(step).u32(0).bytes);
        w->onGroupClicked(button);
    }
    // Step 11 opens the live window, which takes no group; step 10 lists the players of group 5;
    // steps 12, 0 and 1 all lead to the group's history.
    EXPECT_EQ((std::vector<std::string>{"group-live:0", "players:5", "history:5", "history:5", "history:5"}),
              r->asked);
    deliver(r, 13420, Body().u8(19).u32(0).bytes);
    w->onLiveClicked(nullptr, 0);
    EXPECT_EQ("final-live:0", r->asked.back()) << "the live final's own road";
}

/// The group buttons of `node`'s tree (menu items tagged 1-8) by group.
void collectGroupButtons(engine::CCNode* node, std::map<int, engine::CCNode*>& out)
{
    // The tag is the key: a later item with the same tag takes the place of an earlier one, and
    // the tags outside 1 to 8 are left out.
    if (auto* item = dynamic_cast<engine::CCMenuItem*>(node))
        if (item->getTag() >= 1 && item->getTag() <= 8) out[item->getTag()] = item;
    // A node that never had children returns null here, not an empty array.
    if (engine::CCArray* children = node->getChildren())
        for (unsigned int i = 0; i < children->count(); ++i)
            collectGroupButtons(static_cast<engine::CCNode*>(children->objectAtIndex(i)), out);
}

// A node's position is given in its parent's coordinates, so the parent does the conversion. The
// node must therefore be attached to one.
engine::CCPoint onScreen(engine::CCNode* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

TEST_F(PerfectRaceWindows, EachGroupsButtonLiesUnderTheHeadOfItsGroupsPosition)
{
    // Group g's winner takes position g. The bracket sets position 9 (1
    // against 2) against 11 (5 against 6), so its heads, and the group
    // buttons under them, read 1, 2, 5, 6, 3, 4, 7, 8 from left to right.
    const int leftToRight[] = {1, 2, 5, 6, 3, 4, 7, 8};
    JN_LayerPerfectRaceMain* w = mainWindow(Info());
    ASSERT_NE(nullptr, w);
    std::map<int, engine::CCNode*> buttons;
    collectGroupButtons(w, buttons);
    // Checked before the loop, because `buttons[group]` would otherwise insert a null entry for a
    // missing group and the next line would use it.
    ASSERT_EQ(8u, buttons.size());
    // Starts left of the screen so that the first button passes; from then on every button must
    // lie strictly right of the one before it.
    float left = -1.0f;
    for (int group : leftToRight) {
        engine::CCNode* button = buttons[group];
        const engine::CCPoint under = onScreen(button);
        EXPECT_GT(under.x, left) << "group " << group << " right of the one before it";
        left = under.x;
        ASSERT_NE(nullptr, w->getHolder(group));
        const engine::CCPoint head = onScreen(w->getHolder(group));
        // A button need not be centred exactly: a quarter of its own width is allowed to either
        // side of the head's holder.
        EXPECT_NEAR(head.x, under.x, button->getContentSize().width / 4) << "group " << group;
        EXPECT_LT(under.y, head.y) << "group " << group;
        engine::CCLabelTTF* label = nullptr;
        if (engine::CCArray* children = button->getChildren())
            for (unsigned int i = 0; i < children->count() && !label; ++i)
                label = dynamic_cast<engine::CCLabelTTF*>(children->objectAtIndex(i));
        EXPECT_EQ("第" + std::to_string(group) + "组", text(label));
    }
}

/// `node`'s bounds on the screen.
engine::CCRect screenRect(engine::CCNode* node)
{
    // The node's own rectangle, from (0, 0) to its content size, is carried through every parent's
    // transform. For a rotated node the result is the upright box around it.
    const engine::CCSize size = node->getContentSize();
    return engine::CCRectApplyAffineTransform(engine::CCRect(0, 0, size.width, size.height),
                                              node->nodeToWorldTransform());
}

/// The drawn segments under `node` (its colour layers, at any depth).
void collectSegments(engine::CCNode* node, std::vector<engine::CCRect>& out)
{
    // The walk goes on below a colour layer as well, so a segment nested in another one is listed
    // too.
    if (dynamic_cast<engine::CCLayerColor*>(node)) out.push_back(screenRect(node));
    if (engine::CCArray* children = node->getChildren())
        for (unsigned int i = 0; i < children->count(); ++i)
            collectSegments(static_cast<engine::CCNode*>(children->objectAtIndex(i)), out);
}

// Only the geometry counts here. With empty info no match is decided and the lines are hidden, yet
// their segments and the buttons already have their places.
TEST_F(PerfectRaceWindows, NoRecordButtonSitsOnTheBracketsLines)
{
    // A decided match's record button stands clear of every line of the
    // bracket, so the lines that trace the winners stay readable.
    JN_LayerPerfectRaceMain* w = mainWindow(Info());
    ASSERT_NE(nullptr, w);
    std::vector<engine::CCRect> segments;
    for (int n = 1; n <= 14; ++n) {
        ASSERT_NE(nullptr, w->getLine(n));
        collectSegments(w->getLine(n), segments);
    }
    // Fourteen lines, one for each position from 1 to 14, with two segments each make 28. The
    // exact count shows that the search has found them all before the buttons are compared.
    ASSERT_EQ(28u, segments.size()) << "two segments to a line";
    for (int n = 1; n <= 7; ++n) {
        ASSERT_NE(nullptr, w->getRecordButton(n));
        const engine::CCRect button = screenRect(w->getRecordButton(n));
        for (const engine::CCRect& segment : segments)
            EXPECT_FALSE(button.intersectsRect(segment))
                    << "record button " << n << " on the segment at " << segment.origin.x << ", " << segment.origin.y;
    }
}

// A tap on a head asks for the line-up comparison. The player's own id is turned away with a toast
// before anything is sent; any other id goes out and puts up the waiting layer.
TEST_F(PerfectRaceWindows, HeadsCompareLineUpsExceptTheOwn)
{
    auto* own = new JN_RacePos();
    // 9001 is the role id of the test's own player, and it is the id that makes this head the
    // player's own.
    SerBuffer ownBytes = racetest::bufferOf(Body().u32(9001).str("石岳").u8(1).u8(0).u32(0).u8(1).bytes);
    own->read(&ownBytes);
    JN_NodePerfectRacePlayerHead* head = JN_NodePerfectRacePlayerHead::create(own);
    ASSERT_NE(nullptr, head);
    head->onIconClicked(nullptr);
    EXPECT_EQ("不能对比自己", shownToast());
    EXPECT_TRUE(sentSoFar().empty());

    auto* other = new JN_RacePos();
    SerBuffer otherBytes = racetest::bufferOf(Body().u32(77).str("他人").u8(1).u8(0).u32(0).u8(2).bytes);
    other->read(&otherBytes);
    JN_NodePerfectRacePlayerHead* second = JN_NodePerfectRacePlayerHead::create(other);
    ASSERT_NE(nullptr, second);
    second->onIconClicked(nullptr);
    EXPECT_TRUE(waitingShown());
    EXPECT_EQ((std::vector<uint16_t>{10419}), sentSoFar());
    // The request names the tapped player, 77, followed by a 16-bit zero.
    EXPECT_EQ(Body().u32(77).u16(0).bytes, sentBody(10419));
    EXPECT_EQ(nullptr, JN_NodePerfectRacePlayerHead::create(nullptr));
    // Both positions were created with `new`, so the test drops its own references, and only after
    // the heads have been tapped.
    own->release();
    other->release();
}

// The round number is an index into ten texts: 0 is the unknown round, 1 the final, and from 4 on
// round n goes from 2^n players to half as many, so round 5 reads 32 to 16.
TEST_F(PerfectRaceWindows, TheRoundCellReadsItsTenHeadings)
{
    const char* const texts[10] = {
            "---------------未知赛----------------", "----------------决赛----------------",
            "---------------半决赛----------------", "---------------八强赛----------------",
            "---------------16进8----------------",  "---------------32进16---------------",
            "---------------64进32---------------",  "--------------128进64---------------",
            "--------------256进128--------------",  "--------------512进256--------------",
    };
    for (int round = 0; round <= 9; ++round) {
        JN_NodePerfectRaceRround* row = JN_NodePerfectRaceRround::create(static_cast<uint8_t>(round));
        ASSERT_NE(nullptr, row) << round;
        EXPECT_EQ(texts[round], text(row->getRoundLabel()));
    }
    // 9 is the last valid round. The next value and the largest a byte can hold both give null,
    // not a row with some other text.
    EXPECT_EQ(nullptr, JN_NodePerfectRaceRround::create(10));
    EXPECT_EQ(nullptr, JN_NodePerfectRaceRround::create(255));
    JN_NodePerfectRaceRround* row = JN_NodePerfectRaceRround::create(1);
    // A forced text replaces the heading that came from the round.
    row->forceSetShowString("自定");
    EXPECT_EQ("自定", text(row->getRoundLabel()));
}

// The button itself opens nothing. It sends 13429 and waits; the window appears only when the
// answer 13430 arrives.
TEST_F(PerfectRaceWindows, TheGuessButtonAsksAndTheGuessInfoOpensTheGuessWindow)
{
    Info i;
    i.step = 18;
    i.players = racetest::finalists(8);
    JN_LayerPerfectRaceMain* w = mainWindow(i);
    ASSERT_NE(nullptr, w);
    w->onGuessClicked(nullptr, 0);
    EXPECT_TRUE(waitingShown());
    EXPECT_EQ((std::vector<uint16_t>{13429}), sentSoFar());
    // Two zeros mean that there is no earlier guess. Then come the number of amounts, 3, and the
    // amounts themselves, the last of which is read back below as coin 3.
    deliver(w, 13430, Body().u32(0).u32(0).u16(3).u32(100).u32(200).u32(500).bytes);
    EXPECT_FALSE(waitingShown());
    frame();
    auto* guess = dynamic_cast<JN_LayerRaceGuess*>(w->getSubLayer());
    ASSERT_NE(nullptr, guess);
    EXPECT_EQ(500u, guess->getCoinAmount(3));
    // The main window's group buttons and 关闭 hide under the guess window
    // and come back when it closes.
    engine::CCNode* guessButton = w->getGuessButton();
    // Hides the helper of the same name and follows the parents up to the root, because the button
    // also disappears when a node above it is hidden while its own flag stays set.
    auto shown = [](engine::CCNode* node) {
        for (; node; node = node->getParent())
            if (!node->isVisible()) return false;
        return true;
    };
    EXPECT_FALSE(shown(guessButton));
    guess->popLayer(false);
    EXPECT_TRUE(shown(guessButton));
}

/// `node`'s box in scene points.
engine::CCRect sceneBox(engine::CCNode* node)
{
    // Converts two opposite corners and sorts them, so that the width and height stay positive
    // even if a node is mirrored by a negative scale.
    const engine::CCSize size = node->getContentSize();
    const engine::CCPoint low = node->convertToWorldSpace(engine::CCPoint(0, 0));
    const engine::CCPoint high = node->convertToWorldSpace(engine::CCPoint(size.width, size.height));
    return engine::CCRect(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                          std::abs(high.y - low.y));
}

/// Every shown button and menu item under `node`, but for the touch shields'
/// invisible items.
void collectControls(engine::CCNode* node, std::vector<engine::CCNode*>& out)
{
    // A hidden node ends the walk for its whole subtree, so the controls below it are not counted
    // even if their own flags are set.
    if (!node || !node->isVisible() || dynamic_cast<JN_LayerShielding*>(node)) return;
    // Only visibility matters: a disabled button still counts as a control. The children of a
    // control are searched too.
    if (dynamic_cast<engine::CCMenuItem*>(node) || dynamic_cast<engine::extension::CCControl*>(node))
        out.push_back(node);
    if (engine::CCArray* children = node->getChildren())
        for (unsigned int i = 0; i < children->count(); ++i)
            collectControls(static_cast<engine::CCNode*>(children->objectAtIndex(i)), out);
}

/// The box of the toast resting on `scene` in scene points (empty without one).
engine::CCRect restingToastBox(engine::CCNode* scene)
{
    // The toast is looked up by its tag among the scene's direct children. What is measured is the
    // first child of the label's parent, not the text alone.
    auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
    if (!toast) return engine::CCRect();
    engine::CCNode* holder = toast->getTextLabel()->getParent();
    return sceneBox(static_cast<engine::CCNode*>(holder->getChildren()->objectAtIndex(0)));
}

/// Every shown control of `window` clear of `toast`, as many as `least` at least.
void expectControlsClearOf(engine::CCNode* window, const engine::CCRect& toast, size_t least)
{
    // Without a toast the box is empty and would overlap nothing, so the check would pass for the
    // wrong reason. The width is tested first to rule that out.
    ASSERT_GT(toast.size.width, 0);
    std::vector<engine::CCNode*> controls;
    collectControls(window, controls);
    // Guards against a window that shows too few controls to prove anything. A failed `ASSERT`
    // leaves this helper only; the calling test runs on.
    ASSERT_GE(controls.size(), least);
    for (engine::CCNode* control : controls) {
        const engine::CCRect c = sceneBox(control);
        EXPECT_FALSE(toast.intersectsRect(c))
                << "a control at " << c.getMinX() << "," << c.getMinY() << " under the toast at " << toast.getMinY()
                << "-" << toast.getMaxY();
    }
}

// ---- Sign-up window ---------------------------------------------------------

class PerfectRaceSignUp : public PerfectRaceWindows {
protected:
    // Works like `mainWindow`, for the sign-up dialog: the info first, then the window, then the
    // scene.
    JN_LayerPerfectRaceApply* signUp(const Info& i)
    {
        info(i);
        auto* window = dynamic_cast<JN_LayerPerfectRaceApply*>(r->createApplyDialog());
        if (window) scene->addChild(window);
        return window;
    }
};

// The day text starts one second earlier than in the main window. Exactly 86400 seconds read "1天"
// here, whereas the main window still shows hours, minutes and seconds.
TEST_F(PerfectRaceSignUp, TheCountdownShowsOnlyWhileSignUpIsOpen)
{
    Info i;
    i.step = 1;
    i.end = racetest::serverNow() + 86399;
    JN_LayerPerfectRaceApply* w = signUp(i);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(NSGameHelper::formatTimeStringHMS(86399), text(w->getTimeLabel()));
    // Setting the clock back by one second lengthens the time left from 86399 to 86400.
    racetest::serverNow() -= 1;
    frames(1.05);
    EXPECT_EQ("1天", text(w->getTimeLabel()));
    EXPECT_TRUE(shown(w->getTimeTitle()));
    i.step = 0;
    info(i);
    // No refresh is called: the timer's next tick has to notice that the step is no longer 1 and
    // hide the title and the time.
    frames(1.05);
    EXPECT_FALSE(shown(w->getTimeTitle()));
    EXPECT_FALSE(shown(w->getTimeLabel()));
}

// The codes run downwards so that success, 0, comes last: it sets the signed flag and hides the
// button, while the refusals before it must leave both as they were.
TEST_F(PerfectRaceSignUp, SignUpResultsToastAndTheWindowRefreshes)
{
    Info i;
    i.step = 1;
    JN_LayerPerfectRaceApply* w = signUp(i);
    ASSERT_NE(nullptr, w);
    EXPECT_TRUE(shown(w->getSignButton()));
    EXPECT_FALSE(shown(w->getSignedLabel()));
    const char* const toasts[8] = {"已报名参加彩曜大赛", "不在报名时间内", "角色等级不够", "角色已报名",
                                   "报名名额已满",       "系统错误",       "获取角色信息失败", ""};
    for (int code = 7; code >= 0; --code) {
        // Clears the toast of the round before. Code 7 has no text of its own, so an old toast
        // left standing would be read in its place.
        dropToast();
        w->onSignClicked(nullptr, 0);
        EXPECT_TRUE(waitingShown());
        deliver(w, 13411, Body().u8(code).bytes);
        EXPECT_FALSE(waitingShown());
        EXPECT_EQ(toasts[code], shownToast()) << code;
        EXPECT_EQ(code == 0, r->getIsSign());
    }
    EXPECT_FALSE(shown(w->getSignButton()));
    EXPECT_TRUE(shown(w->getSignedLabel()));
    // One request for each of the eight codes: no refusal keeps the player from asking again.
    EXPECT_EQ(8u, sentSoFar().size());
}

TEST_F(PerfectRaceSignUp, TheSignUpToastRestsClearOfEveryControlOfTheWindow)
{
    Info i;
    i.step = 1;
    JN_LayerPerfectRaceApply* w = signUp(i);
    ASSERT_NE(nullptr, w);
    dropToast();
    w->onSignClicked(nullptr, 0);
    deliver(w, 13411, Body().u8(0).bytes);
    // Gives the toast half a second to come to rest, since its final place is what must stay clear
    // of the controls.
    frames(0.5);
    // The three record and rule buttons, the automatic sign-up and close.
    expectControlsClearOf(w, restingToastBox(scene), 5u);
}

// The toggle changes when the server answers, not when it is tapped. Switching on sends 13423,
// switching off 13425, and a refusal shows a toast and leaves the toggle selected.
TEST_F(PerfectRaceSignUp, TheLastChampionAndTheAutomaticSignUpToggle)
{
    Info i;
    i.step = 1;
    i.king = "旧王";
    JN_LayerPerfectRaceApply* w = signUp(i);
    ASSERT_NE(nullptr, w);
    EXPECT_TRUE(shown(w->getLastKing()));
    EXPECT_EQ("旧王", text(w->getLastKingName()));
    EXPECT_FALSE(w->getAutoToggle()->isSelected());

    w->onAutoSignClicked(nullptr);
    EXPECT_TRUE(waitingShown());
    // The same answer is handed to the interface and then to the window, in this order, so that
    // what the window reads from `r` is already up to date.
    deliver(r, 13424, Body().u8(0).bytes);
    deliver(w, 13424, Body().u8(0).bytes);
    EXPECT_FALSE(waitingShown());
    EXPECT_TRUE(w->getAutoToggle()->isSelected());
    w->onAutoSignClicked(nullptr);
    deliver(r, 13426, Body().u8(5).bytes);
    deliver(w, 13426, Body().u8(5).bytes);
    EXPECT_EQ("系统错误", shownToast());
    EXPECT_TRUE(w->getAutoToggle()->isSelected()) << "a refused switch keeps the look";
    EXPECT_EQ((std::vector<uint16_t>{13423, 13425}), sentSoFar());

    // An empty name means that there is no last champion, and the refresh hides the whole panel.
    i.king = "";
    info(i);
    w->onResetWnd();
    EXPECT_FALSE(shown(w->getLastKing()));
}

// This window has no group to choose from, so its button opens the history at group 1.
TEST_F(PerfectRaceSignUp, TheGroupRecordButtonOpensTheHistoryOfGroupOne)
{
    Info i;
    i.step = 1;
    JN_LayerPerfectRaceApply* w = signUp(i);
    ASSERT_NE(nullptr, w);
    w->onGroupRecordClicked(nullptr, 0);
    EXPECT_EQ((std::vector<std::string>{"history:1"}), r->asked);
}

TEST_F(PerfectRaceSignUp, TheRuleWindowReadsItsTextOnceAndClosesBackToTheRace)
{
    // Drops the stored text first, so that the next call reads it anew whatever an earlier test
    // has left behind.
    JN_LayerPerfectRaceRule::purgeRuleString();
    const std::string& rule = JN_LayerPerfectRaceRule::getRuleString();
    EXPECT_NE(std::string::npos, rule.find("<prop")) << "braces become angle brackets";
    EXPECT_EQ(std::string::npos, rule.find('{'));
    JN_LayerPerfectRaceRule* w = JN_LayerPerfectRaceRule::create();
    ASSERT_NE(nullptr, w);
    ASSERT_NE(nullptr, w->getRichBox());
    // The window shows the very text that `getRuleString` returns, braces already replaced.
    EXPECT_EQ(rule, w->getRichBox()->getRbContent()->text);
    // The text and its heading keep the panel's inner margin on both sides.
    engine::CCNode* panel = testsupport::findNode(
        w, [](engine::CCNode* n) { return dynamic_cast<engine::extension::CCScale9Sprite*>(n) != nullptr; });
    ASSERT_NE(nullptr, panel);
    // This local hides the fixture's `frame()` for the rest of the test.
    const engine::CCRect frame = testsupport::worldBox(panel);
    // A label that is not found stays null through the cast and is caught by the assertion in the
    // loop.
    for (engine::CCNode* n : {static_cast<engine::CCNode*>(w->getRichBox()),
                              static_cast<engine::CCNode*>(testsupport::findLabel(w, "彩曜大赛说明"))}) {
        ASSERT_NE(nullptr, n);
        const engine::CCRect box = testsupport::worldBox(n);
        EXPECT_GE(box.getMinX() - frame.getMinX(), 36.f);
        EXPECT_GE(frame.getMaxX() - box.getMaxX(), 36.f);
    }
}

// The effect depends on the step: at 0 no sequence runs, at 3 "starequip" does.
TEST_F(PerfectRaceSignUp, TheBannerGlowsWhileAnEditionRuns)
{
    Info i;
    i.step = 0;
    info(i);
    auto* quiet = JN_PerfectRaceEntrance::create(r);
    ASSERT_NE(nullptr, quiet);
    scene->addChild(quiet);
    ASSERT_TRUE(quiet->isEnabled()) << "level 40 has the race";
    ASSERT_NE(nullptr, quiet->getAnimationManager());
    EXPECT_EQ(nullptr, quiet->getAnimationManager()->getRunningSequence()) << "step 0: no effects";
    i.step = 3;
    info(i);
    // The interface has had the new info already; the banner gets the message as well, as its
    // signal to look at the step again.
    deliver(quiet, 13413, racetest::infoBody(i));
    ASSERT_NE(nullptr, quiet->getAnimationManager()->getRunningSequence());
    EXPECT_STREQ("starequip", quiet->getAnimationManager()->getRunningSequence()->getName());
    // This message must leave the running sequence as it is.
    deliver(quiet, 10107, Body().u16(41).bytes);
    EXPECT_STREQ("starequip", quiet->getAnimationManager()->getRunningSequence()->getName());
}

// ---- Guess window -------------------------------------------------------------

class PerfectRaceGuess : public PerfectRaceWindows {
protected:
    /// `winners`: the finalist positions (1-8) that won the decided matches,
    /// in bracket order (positions 9, 10, ... 15).
    JN_LayerRaceGuess* guess(uint32_t roleId, uint32_t coin, std::vector<uint32_t> coins = {100, 200, 500},
                             std::vector<int> winners = {})
    {
        // Builds the window as after the server's answer: the bracket, the coin list, then the
        // earlier guess, where a role id of 0 means none. Step 18 stands for an undecided bracket
        // and 20 for one with decided matches.
        Info i;
        i.step = winners.empty() ? 18 : 20;
        i.players = racetest::finalists(8);
        for (size_t k = 0; k < winners.size(); ++k) {
            // With winners {2, 3} finalist 2 is copied to position 9 and finalist 3 to position
            // 10. A finalist may appear twice: in {2, 3, 6, 8, 2} the last entry puts 2 on
            // position 13 as well.
            racetest::Pos up = i.players[winners[k] - 1];
            up.pos = 9 + static_cast<int>(k);
            i.players.push_back(up);
        }
        info(i);
        auto* window = dynamic_cast<JN_LayerRaceGuess*>(r->createGuessDialog());
        if (!window) return nullptr;
        // The amounts are set before the guess so that the earlier coin can be matched against
        // them: 200 in {100, 200, 500} selects coin 2.
        window->setCoinList(coins.data(), static_cast<uint16_t>(coins.size()));
        window->setGuessInfo(roleId, coin);
        scene->addChild(window);
        return window;
    }
    static JN_NodeSelectControl* control(JN_LayerRaceGuess* w, int tag)
    {
        // Tags 1 to 8 are finalists by position, 11 to 13 the coins. Tag 12 is looked for in coin
        // holder 2 but keeps the full number there. A position that is not offered has no holder
        // and gives null.
        engine::CCNode* holder = tag > 10 ? w->getCoinHolder(tag - 10) : w->getPlayerHolder(tag);
        return holder ? dynamic_cast<JN_NodeSelectControl*>(holder->getChildByTag(tag)) : nullptr;
    }
};

TEST_F(PerfectRaceGuess, NoEarlierGuessSelectsTheFirstFinalistAndCoin)
{
    JN_LayerRaceGuess* w = guess(0, 0);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(1, w->getSelectedPosition());
    EXPECT_EQ(1, w->getSelectedCoin());
    EXPECT_FALSE(w->isGuessed());
    EXPECT_TRUE(w->getGuessButton()->isEnabled());
    for (int p = 1; p <= 8; ++p) {
        ASSERT_NE(nullptr, control(w, p)) << p;
        EXPECT_EQ(p == 1, control(w, p)->isSelected());
        EXPECT_EQ("选手" + std::to_string(p), text(control(w, p)->getText()));
    }
    EXPECT_EQ("200", text(control(w, 12)->getText()));

    // A tap on a control reaches the window through its parents.
    control(w, 4)->onButtonClicked(nullptr);
    control(w, 13)->onButtonClicked(nullptr);
    EXPECT_EQ(4, w->getSelectedPosition());
    EXPECT_EQ(3, w->getSelectedCoin());
    EXPECT_TRUE(control(w, 4)->isSelected());
    EXPECT_FALSE(control(w, 1)->isSelected());
    w->onBetClick(nullptr, 0);
    EXPECT_TRUE(waitingShown());
    EXPECT_EQ((std::vector<uint16_t>{13431}), sentSoFar());
    // The amount comes first, then the role id. The finalist at position p has the id 100 + p, so
    // position 4 with the third coin gives 500 and 104.
    EXPECT_EQ(Body().u32(500).u32(104).bytes, sentBody(13431));
}

TEST_F(PerfectRaceGuess, OnlyTheFinalistsStillInAreOfferedInTheFirstHolders)
{
    // A finalist is offered until he loses a match. With winners {2, 3} the matches 1 against 2
    // and 3 against 4 are over, so 1 and 4 drop out. A fifth winner sits on position 13, where 9
    // meets 11, so there 2 puts 6 out.
    struct Case {
        std::vector<int> winners;    // finalist positions on 9, 10, ...
        std::vector<int> offered;    // positions offered, in holder order
        uint32_t guessedRole;        // an earlier guess, 0 none
        int selected;
    } cases[] = {
            {{}, {1, 2, 3, 4, 5, 6, 7, 8}, 0, 1},
            {{2, 3, 6, 8}, {2, 3, 6, 8}, 0, 2},          // after the quarter-finals
            {{2, 3}, {2, 3, 5, 6, 7, 8}, 0, 2},          // two of them decided
            {{2, 3, 6, 8, 2}, {2, 3, 8}, 0, 2},          // 2 beat 6 in a semi-final
            {{2, 3, 6, 8}, {1, 2, 3, 6, 8}, 101, 1},     // the earlier guess on 1 stays in view
    };
    // A negative value means not measured yet. The first case sets it and the later ones are
    // compared with it.
    float bandMiddle = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.winners));
        JN_LayerRaceGuess* w = guess(c.guessedRole, 0, {100, 200, 500}, c.winners);
        ASSERT_NE(nullptr, w);
        EXPECT_EQ(c.selected, w->getSelectedPosition());
        for (int p = 1; p <= 8; ++p) {
            const auto at = std::find(c.offered.begin(), c.offered.end(), p);
            if (at == c.offered.end()) {
                EXPECT_EQ(nullptr, w->getPlayerHolder(p)) << p;
                continue;
            }
            engine::CCNode* holder = w->getPlayerHolder(p);
            ASSERT_NE(nullptr, holder) << p;
            // The same holder is reached in two ways: by finalist position and by its place in the
            // row, counted from 0. With {2, 3, 6, 8} offered, position 6 sits in holder 2.
            EXPECT_EQ(holder, w->getPlayerHolderAt(static_cast<int>(at - c.offered.begin()))) << p;
            ASSERT_EQ(1u, holder->getChildrenCount()) << p;
            ASSERT_NE(nullptr, control(w, p)) << p;
            EXPECT_EQ(p == c.selected, control(w, p)->isSelected()) << p;
            EXPECT_EQ("选手" + std::to_string(p), text(control(w, p)->getText()));
        }
        // The holders left over still exist, so they can be asked for by place, but they carry no
        // control.
        for (size_t k = c.offered.size(); k < 8; ++k)
            EXPECT_EQ(0u, w->getPlayerHolderAt(static_cast<int>(k))->getChildrenCount()) << "holder " << k;
        // However many are offered, their rows stand in the middle of the names' band.
        const float middle = (w->getPlayerHolderAt(0)->getPositionY() +
                              w->getPlayerHolderAt(static_cast<int>(c.offered.size()) - 1)->getPositionY()) / 2;
        if (bandMiddle < 0) bandMiddle = middle;
        EXPECT_FLOAT_EQ(bandMiddle, middle);
        // A window with an earlier guess is locked and would send no bet, so that case is left
        // out.
        if (c.guessedRole == 0) {
            // The bet names the finalist selected: the last guess sent.
            w->onBetClick(nullptr, 0);
            // Called for its effect, with the result unused, before the server's list is read.
            sentSoFar();
            // The bets of the earlier cases are still in the list, so the loop keeps overwriting
            // and ends with the newest one.
            ByteVector last;
            for (const auto& f : server.received())
                if (f.id == 13431) last = f.body;
            EXPECT_EQ(Body().u32(100).u32(100 + c.selected).bytes, last);
            w->onMsgDeliver(13432, nullptr);
        }
        // Each case starts without the window of the one before.
        scene->removeChild(w, true);
    }
}

// A short list still leaves three coin controls. The unfilled one has an empty text and the amount
// 0, can be selected, and sends a bet of 0 on the first finalist, 101. With an empty list even the
// first amount is 0.
TEST_F(PerfectRaceGuess, ATwoAmountCoinListLeavesTheThirdEmptyAndZero)
{
    JN_LayerRaceGuess* w = guess(0, 0, {100, 200});
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("", text(control(w, 13)->getText()));
    EXPECT_EQ(0u, w->getCoinAmount(3));
    w->onControlClicked(control(w, 13));
    w->onBetClick(nullptr, 0);
    EXPECT_EQ((std::vector<uint16_t>{13431}), sentSoFar());
    EXPECT_EQ(Body().u32(0).u32(101).bytes, sentBody(13431));
    JN_LayerRaceGuess* none = guess(0, 0, {});
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0u, none->getCoinAmount(1));
}

// An earlier guess on role 106 selects position 6 and locks the window. The coin 999 is not in the
// list, so the selection falls back to the first coin without undoing the lock.
TEST_F(PerfectRaceGuess, AnEarlierGuessLocksTheWindowEvenWithAnUnknownCoin)
{
    JN_LayerRaceGuess* w = guess(106, 999);
    ASSERT_NE(nullptr, w);
    EXPECT_TRUE(w->isGuessed());
    EXPECT_EQ(6, w->getSelectedPosition());
    EXPECT_EQ(1, w->getSelectedCoin());
    EXPECT_FALSE(w->getGuessButton()->isEnabled());
    w->onControlClicked(control(w, 2));
    EXPECT_EQ("已竞猜，不可再选择", shownToast());
    EXPECT_EQ(6, w->getSelectedPosition());
    // The handler is called directly, past the disabled button, and must itself refuse to send a
    // second bet.
    w->onBetClick(nullptr, 0);
    EXPECT_TRUE(sentSoFar().empty());

    JN_LayerRaceGuess* matched = guess(103, 200);
    ASSERT_NE(nullptr, matched);
    EXPECT_EQ(3, matched->getSelectedPosition());
    EXPECT_EQ(2, matched->getSelectedCoin());
}

// Every refusal gets a new window, which must stay open for another try. Code 6 has no text and
// gives an empty toast. Success comes last, on a window of its own, and is the only result that
// locks.
TEST_F(PerfectRaceGuess, GuessResultsToastAndOnlySuccessLocks)
{
    const char* const toasts[7] = {"竞猜成功", "金币不足", "不在竞猜时间内", "已竞猜", "选择的选手不正确",
                                   "非法金币数量", ""};
    for (int code = 6; code >= 1; --code) {
        JN_LayerRaceGuess* w = guess(0, 0);
        ASSERT_NE(nullptr, w);
        dropToast();
        deliver(w, 13432, Body().u8(code).bytes);
        EXPECT_EQ(toasts[code], shownToast()) << code;
        EXPECT_TRUE(w->getGuessButton()->isEnabled()) << code;
        EXPECT_FALSE(w->isGuessed());
    }
    JN_LayerRaceGuess* w = guess(0, 0);
    dropToast();
    deliver(w, 13432, Body().u8(0).bytes);
    EXPECT_EQ("竞猜成功", shownToast());
    EXPECT_TRUE(w->isGuessed());
    EXPECT_FALSE(w->getGuessButton()->isEnabled());
    // Removes the success toast, so that the text read next can only come from the refused
    // selection.
    dropToast();
    w->onControlClicked(control(w, 3));
    EXPECT_EQ("已竞猜，不可再选择", shownToast());
}

// Once with all eight finalists and once with four: 8 + 3 + 2 makes 13 controls and 4 + 3 + 2
// makes 9. The success disables the confirm button, but it stays visible and counts.
TEST_F(PerfectRaceGuess, TheSuccessToastRestsClearOfEveryControlOfTheWindow)
{
    for (std::vector<int> winners : {std::vector<int>{}, std::vector<int>{1, 3, 5, 7}}) {
        JN_LayerRaceGuess* w = guess(0, 0, {100, 200, 500}, winners);
        ASSERT_NE(nullptr, w);
        dropToast();
        deliver(w, 13432, Body().u8(0).bytes);
        frames(0.5);
        // Finalists, coins, confirm and close.
        expectControlsClearOf(w, restingToastBox(scene), winners.empty() ? 13u : 9u);
        scene->removeChild(w, true);
    }
}

// Normally a tap is passed up to a parent that decides on the selection. With no such parent the
// control switches its own state, and its flag follows.
TEST_F(PerfectRaceGuess, AControlWithoutADelegateTogglesItself)
{
    JN_NodeSelectControl* loose = JN_NodeSelectControl::create();
    ASSERT_NE(nullptr, loose);
    loose->onButtonClicked(nullptr);
    EXPECT_TRUE(loose->isSelected());
    EXPECT_TRUE(loose->getSelectFlag()->isSelected());
    // A parent alone changes nothing: the scene takes no part in the selection, so the second tap
    // switches the control off again.
    scene->addChild(loose);
    loose->onButtonClicked(nullptr);
    EXPECT_FALSE(loose->isSelected());
    // A null text must be accepted without a crash.
    loose->setText(nullptr);
    EXPECT_NE(nullptr, JN_NodeSelectCoin::create());
}

// ---- Replay road ------------------------------------------------------------------

/// A small record window that carries the replay road.
class RecordWindow : public QD_LayerWindow, public JN_RaceRecordDelegate {};

// Follows one fight through the whole road: the request, an answer that refuses, an answer that
// plays, and the repeat from the battle's own button.
TEST_F(PerfectRaceWindows, TheReplayDelegateAsksPlaysAndAsksAgain)
{
    auto* window = new RecordWindow();
    // Made with `new`, so it has to be initialised by hand. Once the scene holds it the test gives
    // up its reference, and the pointer stays valid as long as the window is on the scene.
    window->init();
    scene->addChild(window);
    window->release();
    // The delegate asks through the registered race interface, not through the fixture's `r`, so
    // it must be there before the request.
    JN_PerfectRaceInterface* registered = race();
    ASSERT_NE(nullptr, registered);
    window->onRecrodRequest(77, "甲", "乙");
    EXPECT_TRUE(waitingShown());
    EXPECT_EQ(77u, window->getReplayId());
    EXPECT_EQ((std::vector<uint16_t>{13406}), sentSoFar());
    // The fight's id goes out as 64 bits.
    EXPECT_EQ(Body().u64(77).bytes, sentBody(13406));

    // Result 2 ends the waiting with a toast and leaves the running scene alone.
    SerBuffer expired = racetest::bufferOf(Body().u8(2).bytes);
    window->sc_race_replay(&expired);
    EXPECT_FALSE(waitingShown());
    EXPECT_EQ("战报已过期", shownToast());
    EXPECT_EQ(scene, director()->getRunningScene());

    // Result 0 is followed directly by the fight's data in the same body.
    ByteVector played = Body().u8(0).bytes;
    const ByteVector fight = laddertest::fightBody(1);
    played.insert(played.end(), fight.begin(), fight.end());
    SerBuffer replay = racetest::bufferOf(played);
    window->sc_race_replay(&replay);
    frame();
    ASSERT_NE(scene, director()->getRunningScene());
    // The window is remembered as the one whose fight is playing, so that the battle can turn to
    // it for the replay.
    EXPECT_EQ(window, JN_RaceRecordDelegate::replayingDelegate());

    // The battle's replay button asks for the same fight again.
    window->onReplayCallBack();
    const std::vector<uint16_t> sent = sentSoFar();
    // The list still holds the first request, so two entries mean exactly one new one, made from
    // the stored id.
    EXPECT_EQ(2, std::count(sent.begin(), sent.end(), 13406));
    // Leaves every battle scene on the stack until the test's own scene runs again, which
    // `TearDown` then clears.
    while (director()->getRunningScene() != scene) {
        director()->popScene();
        frame();
    }
    // These stores are shared by the whole process, so they are emptied here to keep the fight's
    // data from reaching later tests.
    QD_ActionManager::purgeFileCache();
    QD_ActionData::destroyInstance();
    JN_BattleConfigData::destroyInstance();
}

// An id of 0 means that no fight has been asked for, so the replay call does nothing.
TEST_F(PerfectRaceWindows, WithoutTheRaceOrAStoredIdNothingIsAsked)
{
    RecordWindow window;
    window.onReplayCallBack();
    EXPECT_TRUE(sentSoFar().empty()) << "no stored id";
    // Takes the registered race away. The request must then stop before it shows the waiting layer
    // or stores the id, or the player would wait for an answer to a question that was not sent.
    JN_FunctionManager::destroyInstance();
    window.onRecrodRequest(5, "甲", "乙");
    EXPECT_FALSE(waitingShown());
    EXPECT_EQ(0u, window.getReplayId());
    EXPECT_TRUE(sentSoFar().empty());
}

}  // namespace
