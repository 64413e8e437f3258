// The task window, the achievement window, the achievement toast, the daily
// reward window and the home entrances from the sample layouts and images,
// compared with frames painted from the layouts' rectangles and the generated
// colours. Labels, icons, buttons and the round edges of generated art are
// masked in both frames; labels are checked for ink on their own.

#include <gtest/gtest.h>

#include "TaskKit.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/player/ItemManager.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "features/tasks/JN_AchievementInterface.h"
#include "features/tasks/JN_LayerAchievementWnd.h"
#include "features/tasks/JN_LayerTaskMain.h"
#include "features/tasks/QD_LayerDailyReward.h"

namespace {

using namespace tasktest;
using testsupport::Rgba8;
using testsupport::layoutframe::Box;
using testsupport::layoutframe::hasInk;
constexpr int kHeight = testsupport::layoutframe::kFrameHeight;
const Rgba8 kMask{255, 0, 255, 255};
const Rgba8 kBlack{0, 0, 0, 255};
/// The window picture's fill (#162238, alpha 0xf2) over the black clear colour.
const Rgba8 kWindow{0x15, 0x20, 0x35, 255};
/// The title bar's fill (#22345a).
const Rgba8 kTitleBar{0x22, 0x34, 0x5a, 255};
/// A row's picture (#22345a).
const Rgba8 kRow{0x22, 0x34, 0x5a, 255};

void paint(testsupport::Frame& frame, const Box& box, Rgba8 colour)
{
    testsupport::layoutframe::paint(frame, box, 0, colour);
}

class TaskScreenshot : public TaskTest {
protected:
    void plainScene()
    {
        engine::CCScene* plain = engine::CCScene::create();
        director()->replaceScene(plain);
        frame();
        scene = plain;
    }
    testsupport::Frame shot()
    {
        frames(0.2);
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        testsupport::saveFrameForInspection(actual, ".png");
        return actual;
    }
    /// The window picture (600 x 702, from 8 points under the broadcast
    /// strip down to the command bar) under its title bar (640 x 130: the role
    /// header's place, the strip's lane in its lower part), with the title
    /// and close button in the bar above the lane; borders and corners masked
    /// in both frames.
    static testsupport::Frame windowFrame()
    {
        testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kBlack);
        paint(expected, kWindowBox, kWindow);
        paint(expected, kTitleBox, kTitleBar);
        return expected;
    }
    static void maskWindow(testsupport::Frame& f)
    {
        testsupport::layoutframe::maskEdges(f, kWindowBox, 20, kMask);
        testsupport::layoutframe::maskEdges(f, kTitleBox, 5, kMask);
        paint(f, {320, 909, 300, 44}, kMask);  // the title
        paint(f, {572, 909, 96, 58}, kMask);   // the close button
    }
    static constexpr Box kWindowBox{320, 471, 600, 702};
    static constexpr Box kTitleBox{320, 895, 640, 130};
};

/// A task or achievement row's picture (560 x 150, centre y `cy`) painted,
/// its round edge, its left picture and its right-hand buttons masked, its
/// title checked for ink.
void rowFrame(testsupport::Frame& actual, testsupport::Frame& expected, int cy)
{
    const Box row{320, cy, 560, 150};
    paint(expected, row, kRow);
    EXPECT_TRUE(hasInk(actual, {200, cy + 45, 60, 28}, kRow)) << "the title of the row at " << cy;
    for (testsupport::Frame* f : {&actual, &expected}) {
        testsupport::layoutframe::maskEdges(*f, row, 14, kMask);
        paint(*f, {100, cy + 15, 110, 110}, kMask);   // the task or reward picture
        paint(*f, {250, cy + 45, 190, 36}, kMask);    // title
        paint(*f, {250, cy + 10, 190, 30}, kMask);    // description
        paint(*f, {280, cy - 48, 260, 50}, kMask);    // reward strip or first reward
        paint(*f, {520, cy, 160, 150}, kMask);        // status button, marks, progress, go-to
    }
}

/// The tab buttons and badges of a window: masked, each checked for ink.
void tabs(testsupport::Frame& actual, testsupport::Frame& expected, const std::vector<Box>& buttons,
          const std::vector<Box>& badges)
{
    for (const Box& b : buttons) EXPECT_TRUE(hasInk(actual, {b.cx, b.cy, 60, 24}, kWindow)) << b.cx;
    for (testsupport::Frame* f : {&actual, &expected}) {
        for (const Box& b : buttons) paint(*f, {b.cx, b.cy, b.w + 6, b.h + 6}, kMask);
        for (const Box& b : badges) paint(*f, {b.cx, b.cy, 34, 34}, kMask);
    }
}

TEST_F(TaskScreenshot, TaskWindowWithRowsOfEachStatusAndTheTabBadges)
{
    reply(20104, infoBody({{11, 3, 0}}, {{21, 2, 150000}, {22, 1, 0}, {23, 3, 0}}, {{31, 3, 0}}));
    std::string table = kTaskTable;
    table.replace(table.rfind("</task>"), 7,
                  R"(<task id="23" name="日三" description="每日三"><condition value="1"/>)"
                  R"(<rewards><reward typeid="20007" value="100" rewardType="0"/></rewards></task></task>)");
    writeTaskTable(table);
    plainScene();
    auto* window = dynamic_cast<JN_LayerTaskMain*>(tasks()->createFunctionDialog());
    ASSERT_NE(window, nullptr);
    scene->addChild(window);
    testsupport::Frame actual = shot();

    // The window picture (600 x 702, #162238 at 95 %) under the bar, the
    // tabs (150 x 56) at y 780 with their badges 25 points up and right, the
    // table's view from (40, 130), 560 x 610, its rows 150 high from the top:
    // task 22 (can be accepted), 21 (in progress, 15万/20万) and 23 (ready).
    testsupport::Frame expected = windowFrame();
    tabs(actual, expected, {{150, 780, 150, 56}, {320, 780, 150, 56}, {490, 780, 150, 56}},
         {{220, 805, 30, 30}, {390, 805, 30, 30}, {560, 805, 30, 30}});
    for (int cy : {665, 515, 365}) rowFrame(actual, expected, cy);
    EXPECT_TRUE(hasInk(actual, {520, 525, 100, 24}, kRow)) << "the progress text";
    for (const Box& badge : {Box{220, 805, 30, 30}, Box{390, 805, 30, 30}, Box{560, 805, 30, 30}})
        EXPECT_TRUE(window->getDailyBadge()->isVisible() && hasInk(actual, badge, kWindow));
    for (testsupport::Frame* f : {&actual, &expected}) maskWindow(*f);
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(TaskScreenshot, AchievementWindowOnItsDoneTab)
{
    reply(20104, infoBody({}, {}, {{31, 3, 10}, {32, 4, 5}, {33, 2, 60000}}));
    plainScene();
    auto* window = dynamic_cast<JN_LayerAchievementWnd*>(
        JN_FunctionManager::getInstance()->queryFunctionByType<JN_AchievementInterface>(114)->createFunctionDialog());
    ASSERT_NE(window, nullptr);
    scene->addChild(window);
    testsupport::Frame actual = shot();

    // The done tab (200 x 56 at x 440) with the count badge, the table's
    // rows from the top: achievement 32 (handed in), then 31 (ready, with its
    // sparkles: two emitters around its picture and two around its take
    // button, masked).
    testsupport::Frame expected = windowFrame();
    tabs(actual, expected, {{200, 780, 200, 56}, {440, 780, 200, 56}}, {{510, 805, 30, 30}});
    for (int cy : {665, 515}) rowFrame(actual, expected, cy);
    for (testsupport::Frame* f : {&actual, &expected})
        for (const Box& sparkles : {Box{75, 515 + 30, 160, 170}, Box{440, 515 + 30, 100, 110},
                                    Box{595, 515 + 30, 90, 110}})
            paint(*f, sparkles, kMask);
    // Both rows' goals are reached: the 已达成 mark (92 x 36) stands beside
    // the title, clear of the row's button (its drawn text masked).
    for (int cy : {665, 515})
        for (testsupport::Frame* f : {&actual, &expected}) paint(*f, Box{382, cy + 43, 96, 40}, kMask);
    for (testsupport::Frame* f : {&actual, &expected}) maskWindow(*f);
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(TaskScreenshot, DailyRewardWindowWithTodaysRewardToCollect)
{
    mainscenetest::deliver(ItemManager::getInstance(), 11002, Body().u16(1).u8(2).u8(20).u8(0).bytes);
    plainScene();
    QD_LayerDailyReward* window = QD_LayerDailyReward::create();
    ASSERT_NE(window, nullptr);
    scene->addChild(window);
    testsupport::Frame actual = shot();

    // Today's panel (560 x 250, #2a3a60) at y 690 with day 20's two rewards
    // and the collect button at y 604; the caption "即将获得" between it and
    // the table; below, the table's view from (40, 130), 560 x 400, its rows
    // 130 high from the top (556 x 124, #22345a): the rows of days 21, 22 and
    // 23 and the top of the next one.
    const Rgba8 panel{0x2a, 0x3a, 0x60, 255};
    const Box today{320, 690, 560, 250};
    testsupport::Frame expected = windowFrame();
    paint(expected, today, panel);
    for (int x : {170, 320}) EXPECT_TRUE(hasInk(actual, {x, 652, 80, 20}, panel)) << "reward text " << x;
    EXPECT_TRUE(hasInk(actual, {320, 604, 60, 24}, panel)) << "the collect button";
    const int rows[] = {465, 335, 205};
    for (int cy : rows) {
        paint(expected, {320, cy, 556, 124}, kRow);
        EXPECT_TRUE(hasInk(actual, {90, cy, 50, 26}, kRow)) << "the day of the row at " << cy;
    }
    for (testsupport::Frame* f : {&actual, &expected}) {
        testsupport::layoutframe::maskEdges(*f, today, 17, kMask);
        paint(*f, {95, 770, 90, 40}, kMask);      // "今日"
        for (int x : {170, 320, 470}) {
            paint(*f, {x, 710, 110, 110}, kMask);  // a reward's widget
            paint(*f, {x, 652, 150, 28}, kMask);   // its text
        }
        paint(*f, {320, 604, 140, 60}, kMask);    // the collect button
        paint(*f, {112, 545, 120, 28}, kMask);    // "即将获得"
        for (int cy : rows) {
            testsupport::layoutframe::maskEdges(*f, {320, cy, 556, 124}, 12, kMask);
            paint(*f, {90, cy, 90, 40}, kMask);   // the day
            for (int x : {230, 380, 530}) {
                paint(*f, {x, cy + 12, 110, 100}, kMask);
                paint(*f, {x, cy - 45, 150, 26}, kMask);
            }
        }
        paint(*f, {320, 130, 560, 42}, kMask);    // the next row, cut by the view
        maskWindow(*f);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(TaskScreenshot, AchievementToastOverTheMainScene)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    frames(0.2);
    testsupport::Frame before;
    ASSERT_TRUE(testsupport::readFrame(surface(), before));
    reply(20104, infoBody({}, {}, {{33, 2, 0}}));
    reply(20108, changeBody(3, {{33, 3, 100000}}, {}));
    frames(2.4);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // The toast's opaque picture (440 x 150, #2a1e44) at the centre over
    // what the main scene showed, nothing of it showing through; outside it
    // nothing changed.
    const Box toast{320, 480, 440, 150};
    testsupport::Frame expected = before;
    testsupport::fillRect(expected, toast.left(), toast.top(), toast.w, toast.h, Rgba8{0x2a, 0x1e, 0x44, 0xff});
    const Rgba8 inside = expected.at(320, kHeight - 470);
    EXPECT_TRUE(hasInk(actual, {250, 530, 60, 30}, inside)) << "the title";
    EXPECT_TRUE(hasInk(actual, {460, 530, 80, 26}, inside)) << "the progress 10万/10万";
    EXPECT_TRUE(hasInk(actual, {340, 440, 80, 26}, inside)) << "the first reward";
    for (testsupport::Frame* f : {&actual, &expected}) {
        testsupport::layoutframe::maskEdges(*f, toast, 18, kMask);
        paint(*f, {160, 490, 110, 110}, kMask);   // the task's picture
        paint(*f, {320, 530, 200, 40}, kMask);    // title
        paint(*f, {470, 530, 120, 34}, kMask);    // progress
        paint(*f, {492, 440, 56, 34}, kMask);     // the 成就达成 caption
        paint(*f, {300, 492, 160, 32}, kMask);    // description
        paint(*f, {250, 440, 60, 60}, kMask);     // the reward's picture
        paint(*f, {380, 440, 180, 32}, kMask);    // the reward's text
        paint(*f, {574, 520, 34, 34}, kMask);     // the activity entrance's mark, shown after a second
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(TaskScreenshot, HomeEntrancesOfTasksAchievementsAndTheDailyRewardWithTheirBadges)
{
    QD_RoleData::getInstance()->setLevel(10);
    mainscenetest::deliver(ItemManager::getInstance(), 11002, Body().u16(1).u8(2).u8(20).u8(0).bytes);
    reply(20104, infoBody({{11, 3, 0}}, {{21, 3, 0}}, {{31, 3, 0}}));
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    testsupport::Frame actual = shot();

    // The three entrances' open pictures (84 x 84) in the home's slots, each
    // badge 36 points left of and 38 above its picture's middle: tasks "2"
    // (one main, one daily), achievements "1", the daily reward "1". Only
    // the pictures' middles and the badges are looked at.
    struct Entrance {
        Box icon;
        Rgba8 colour;
    } entrances[] = {{{88, 702, 84, 84}, {0xe0, 0x6a, 0x4a, 255}},
                     {{388, 402, 84, 84}, {0xe0, 0x4a, 0x9a, 255}},
                     {{538, 402, 84, 84}, {0x9a, 0x6a, 0xe0, 255}}};
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kMask);
    testsupport::Frame compared = testsupport::solidFrame(640, kHeight, kMask);
    for (const Entrance& e : entrances) {
        const Box middle{e.icon.cx, e.icon.cy, 50, 50};
        paint(expected, middle, e.colour);
        for (int y = middle.top(); y < middle.top() + middle.h; ++y)
            for (int x = middle.left(); x < middle.left() + middle.w; ++x)
                testsupport::fillRect(compared, x, y, 1, 1, actual.at(x, y));
        const Rgba8 beside = actual.at(e.icon.cx - 60, kHeight - (e.icon.cy + 38));
        EXPECT_TRUE(hasInk(actual, {e.icon.cx - 36, e.icon.cy + 38, 14, 16}, beside))
            << "the badge of the entrance at " << e.icon.cx;
    }
    EXPECT_TRUE(testsupport::framesMatch(compared, expected, 4));
}

}  // namespace
