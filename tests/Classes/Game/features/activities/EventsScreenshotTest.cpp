// The events screen on its first page, its worship page and its gift-money
// page (rows open, ready and taken), the worship window opened as function
// 102 for the king, from the sample layouts and images, compared
// with frames painted from the layouts' rectangles and the generated
// colours. Labels, icons, buttons and the round edges of generated art are
// masked in both frames; labels are checked for ink on their own.

#include <gtest/gtest.h>

#include <tuple>

#include "EventsKit.h"
#include "model/player/QD_RoleData.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "features/activities/QD_LayerAllEvent.h"
#include "features/activities/QD_LayerEventEmperor.h"
#include "model/activities/QD_GiftMoneyManager.h"
#include "model/activities/QD_LevelMatchManager.h"
#include "features/activities/QD_MainLayerGiftMoney.h"

namespace {

using namespace eventstest;
using testsupport::Rgba8;
using testsupport::layoutframe::Box;
using testsupport::layoutframe::hasInk;
constexpr int kHeight = testsupport::layoutframe::kFrameHeight;
const Rgba8 kMask{255, 0, 255, 255};
const Rgba8 kHub{0x14, 0x1c, 0x30, 255};
const Rgba8 kBlack{0, 0, 0, 255};
/// The panel picture (#1c2a48, opaque) over `below`.
Rgba8 panelOver(Rgba8 below)
{
    Rgba8 c = testsupport::layoutframe::overStraight(below, Rgba8{0x1c, 0x2a, 0x48, 255}, 1.0);
    c.a = 255;
    return c;
}
const Rgba8 kDaySlot{0x2a, 0x3a, 0x60, 255};
const Rgba8 kBoxWaiting{0x6a, 0x4a, 0x2a, 255};

void paint(testsupport::Frame& frame, const Box& box, Rgba8 colour)
{
    testsupport::layoutframe::paint(frame, box, 0, colour);
}

/// The worship window's painted parts with its centre at y 480 + dy: the
/// panel, the five day slots and the waiting box.
void paintWorship(testsupport::Frame& expected, Rgba8 panel, int dy)
{
    paint(expected, {320, 505 + dy, 600, 550}, panel);
    for (int k = 0; k < 5; ++k) paint(expected, {90 + 115 * k, 520 + dy, 100, 110}, kDaySlot);
    paint(expected, {320, 380 + dy, 130, 90}, kBoxWaiting);
}

/// Masks the worship window's labels, marks, buttons and round edges.
void maskWorship(testsupport::Frame& f, int dy)
{
    testsupport::layoutframe::maskEdges(f, {320, 505 + dy, 600, 550}, 20, kMask);
    for (const Box& b : {Box{320, 740 + dy, 200, 44}, Box{320, 695 + dy, 420, 36}, Box{320, 635 + dy, 580, 30},
                         Box{320, 580 + dy, 600, 30}, Box{320, 445 + dy, 170, 34}, Box{320, 290 + dy, 210, 70},
                         Box{565, 740 + dy, 90, 54}})
        paint(f, b, kMask);
    for (int k = 0; k < 5; ++k) {
        testsupport::layoutframe::maskEdges(f, {90 + 115 * k, 520 + dy, 100, 110}, 16, kMask);
        paint(f, {90 + 115 * k, 510 + dy, 84, 84}, kMask);
    }
    testsupport::layoutframe::maskEdges(f, {320, 380 + dy, 130, 90}, 14, kMask);
    paint(f, {320, 380 + dy, 90, 30}, kMask);  // the box's label
}

class EventsScreenshot : public EventsTest {
protected:
    testsupport::Frame shot()
    {
        frames(0.6, 0.1);
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        return actual;
    }
};

TEST_F(EventsScreenshot, TheScreenOnItsFirstPageWithoutOptionalPanels)
{
    reply(11944, activitytest::energyBody({{kNow - 600, kNow + 6600, 30, 1}, {kNow + 21600, kNow + 28800, 30, 1}}));
    QD_RoleData::getInstance()->setLevel(10);
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    main->onOtherClicked(nullptr);
    ASSERT_NE(dynamic_cast<QD_LayerAllEvent*>(main->getSubLayer()), nullptr);
    testsupport::Frame actual = shot();

    // The hub's picture, the energy page (its panel 600 x 550 from (20, 200)), two
    // buttons in the row (150 wide from x 20, centre y 825) with their names,
    // the currencies along the top.
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kHub);
    const Rgba8 panel = panelOver(kHub);
    paint(expected, {320, 475, 600, 550}, panel);
    for (int cx : {95, 245}) EXPECT_TRUE(hasInk(actual, {cx, 787, 60, 20}, kHub)) << "button name " << cx;
    for (int cx : {42, 222, 392}) EXPECT_TRUE(hasInk(actual, {cx, 915, 24, 24}, kHub)) << "currency " << cx;
    EXPECT_TRUE(hasInk(actual, {320, 700, 120, 30}, panel)) << "the page's title";
    for (testsupport::Frame* f : {&actual, &expected}) {
        paint(*f, {320, 915, 640, 60}, kMask);   // currencies and close button
        paint(*f, {320, 822, 640, 136}, kMask);  // the button row
        paint(*f, {320, 80, 640, 160}, kMask);   // the main scene's command bar
        paint(*f, {600, 145, 90, 130}, kMask);   // the chat button
        testsupport::layoutframe::maskEdges(*f, {320, 475, 600, 550}, 20, kMask);
        for (const Box& b : {Box{320, 700, 300, 44}, Box{320, 630, 560, 40}, Box{320, 560, 560, 50},
                             Box{320, 450, 600, 40}, Box{180, 360, 210, 70}, Box{460, 360, 210, 70}})
            paint(*f, b, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(EventsScreenshot, TheWorshipWindowForTheKingOnTheThirdDay)
{
    reply(11946, mainscenetest::Body().u8(0).u8(3).u8(0).u8(1).str("Orla").bytes);
    QD_RoleData::getInstance()->setLevel(20);
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    JN_FunctionManager::getInstance()->goFunction(102, nullptr);
    frame();
    ASSERT_NE(dynamic_cast<QD_LayerEventEmperor*>(shown()), nullptr);
    testsupport::Frame actual = shot();

    // The window centred (its panel 600 x 550 from (20, 230)) over the empty slot: five
    // day slots (100 x 110, centre y 520, 115 apart from x 90) with the
    // king's marks on the first three, the waiting box (130 x 90 at 320,
    // 380) and the prayer button (320, 290).
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kBlack);
    const Rgba8 panel = panelOver(kBlack);
    paintWorship(expected, panel, 0);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(hasInk(actual, {90 + 115 * k, 510, 40, 40}, kDaySlot)) << "the mark of day " << k + 1;
    EXPECT_FALSE(hasInk(actual, {90 + 115 * 3, 510, 40, 40}, kDaySlot)) << "day 4 is not signed";
    EXPECT_TRUE(hasInk(actual, {320, 740, 100, 30}, panel)) << "the title";
    EXPECT_TRUE(hasInk(actual, {340, 695, 60, 26}, panel)) << "the king's name";
    EXPECT_TRUE(hasInk(actual, {320, 635, 300, 24}, panel)) << "the king's line";
    for (testsupport::Frame* f : {&actual, &expected}) {
        paint(*f, {320, 905, 640, 110}, kMask);  // the role header's place
        paint(*f, {320, 80, 640, 160}, kMask);   // the main scene's command bar
        paint(*f, {600, 145, 90, 130}, kMask);   // the chat button
        maskWorship(*f, 0);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(EventsScreenshot, TheLevelRacePageWithFourRanks)
{
    reply(11944, activitytest::energyBody({{kNow - 600, kNow + 6600, 30, 1}, {kNow + 21600, kNow + 28800, 30, 1}}));
    QD_LevelMatchManager* races = QD_LevelMatchManager::getInstance();
    races->setEndTime(kNow + 86400);
    races->setStopTime(kNow + 4000);
    RaceUnit a, b, c, d;
    a.name = "Ardo";
    a.amounts[0] = 500;
    a.items = {{1001, 1, 1, 2}};
    b.name = "Bela";
    b.amounts[3] = 50;
    c.name = "";
    d.name = "Dara";
    d.amounts[4] = 30;
    mainscenetest::deliver(races, 11963, raceRefresh({a, b, c, d}));
    QD_RoleData::getInstance()->setLevel(10);
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    main->onOtherClicked(nullptr);
    auto* screen = dynamic_cast<QD_LayerAllEvent*>(main->getSubLayer());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(3, screen->getFixedCount());
    testsupport::Frame actual = shot();

    // The race's page (its panel 600 x 550 from (20, 200)): its title plate
    // (300 x 50 at 320, 715), the countdown line (y 668), and four rows 116
    // apart from y 584 (576 x 110; the first three on the top ranks' plate),
    // the table ending at y 206, above the panel's foot.
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kHub);
    const Rgba8 panel = panelOver(kHub);
    paint(expected, {320, 475, 600, 550}, panel);
    const Rgba8 top{0x3a, 0x2a, 0x60, 255};
    const Rgba8 plain{0x22, 0x34, 0x5a, 255};
    paint(expected, {320, 715, 300, 50}, top);
    const int rows[] = {584, 468, 352, 236};
    for (int k = 0; k < 4; ++k) paint(expected, {320, rows[k], 576, 110}, k < 3 ? top : plain);
    paint(expected, {320, 187, 640, 26}, kHub);  // below the panel
    EXPECT_TRUE(hasInk(actual, {320, 715, 80, 30}, top)) << "the title";
    EXPECT_TRUE(hasInk(actual, {230, 668, 120, 26}, panel)) << "the countdown";
    for (int k = 0; k < 4; ++k) {
        const Rgba8 row = k < 3 ? top : plain;
        EXPECT_TRUE(hasInk(actual, {150, rows[k] + 20, 40, 24}, row)) << "the name of rank " << k + 1;
        EXPECT_TRUE(hasInk(actual, {160, rows[k] - 22, 60, 22}, row)) << "the level of rank " << k + 1;
    }
    EXPECT_TRUE(hasInk(actual, {380, rows[0] + 8, 40, 40}, top)) << "the first reward";
    for (testsupport::Frame* f : {&actual, &expected}) {
        paint(*f, {320, 915, 640, 60}, kMask);
        paint(*f, {320, 822, 640, 136}, kMask);
        paint(*f, {320, 80, 640, 160}, kMask);
        paint(*f, {600, 145, 90, 130}, kMask);
        testsupport::layoutframe::maskEdges(*f, {320, 475, 600, 550}, 20, kMask);
        testsupport::layoutframe::maskEdges(*f, {320, 715, 300, 50}, 12, kMask);
        paint(*f, {320, 715, 200, 40}, kMask);
        paint(*f, {320, 668, 600, 34}, kMask);
        for (int cy : rows) {
            testsupport::layoutframe::maskEdges(*f, {320, cy, 576, 110}, 14, kMask);
            paint(*f, {75, cy, 66, 66}, kMask);    // the rank's disc
            paint(*f, {230, cy, 244, 96}, kMask);  // the name and the level
            paint(*f, {445, cy, 290, 104}, kMask); // the two rewards
        }
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(EventsScreenshot, TheScreenOnItsWorshipPage)
{
    reply(11946, mainscenetest::Body().u8(0).u8(3).u8(0).u8(0).str("Orla").bytes);
    // The noon energy window is open: the energy button carries its mark.
    reply(11944, activitytest::energyBody({{kNow - 600, kNow + 6600, 30, 1}, {kNow + 21600, kNow + 28800, 30, 1}}));
    QD_RoleData::getInstance()->setLevel(30);
    QD_RoleData::getInstance()->setRoleEmperorLimit(20);
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    main->onOtherClicked(nullptr);
    auto* screen = dynamic_cast<QD_LayerAllEvent*>(main->getSubLayer());
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(dynamic_cast<QD_LayerEventEmperor*>(screen->getPage(0)), nullptr);
    testsupport::Frame actual = shot();

    // The worship window as the screen's first page: as the window opened
    // alone, 30 points lower (its panel from (20, 200)), under the button
    // row with the worship button current.
    constexpr int dy = -30;
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kHub);
    const Rgba8 panel = panelOver(kHub);
    paintWorship(expected, panel, dy);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(hasInk(actual, {90 + 115 * k, 510 + dy, 40, 40}, kDaySlot)) << "the mark of day " << k + 1;
    EXPECT_FALSE(hasInk(actual, {90 + 115 * 3, 510 + dy, 40, 40}, kDaySlot)) << "day 4 is not signed";
    EXPECT_TRUE(hasInk(actual, {320, 740 + dy, 100, 30}, panel)) << "the title";
    EXPECT_TRUE(hasInk(actual, {340, 695 + dy, 60, 26}, panel)) << "the king's name";
    EXPECT_TRUE(hasInk(actual, {95, 787, 60, 20}, actual.at(60, kHeight - 787))) << "the worship button's name";
    testsupport::saveFrameForInspection(actual, ".events-worship.png");
    // Only the worship button looks chosen: the marked energy button beside
    // it (150 x 120 round (245, 822)) has no bright frame round its edge.
    int bright = 0;
    for (int y = 822 - 64; y <= 822 + 64; ++y)
        for (int x = 245 - 79; x <= 245 + 79; ++x) {
            const bool edge = x < 245 - 69 || x > 245 + 69 || y < 822 - 54 || y > 822 + 54;
            const testsupport::Rgba8 p = actual.at(x, kHeight - y);
            if (edge && p.g > 200 && p.r < 160 && p.b < 180) ++bright;
        }
    EXPECT_EQ(bright, 0) << "a green frame round the energy button";
    for (testsupport::Frame* f : {&actual, &expected}) {
        paint(*f, {320, 915, 640, 60}, kMask);   // currencies and close button
        paint(*f, {320, 822, 640, 136}, kMask);  // the button row
        paint(*f, {320, 80, 640, 160}, kMask);   // the main scene's command bar
        paint(*f, {600, 145, 90, 130}, kMask);   // the chat button
        maskWorship(*f, dy);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(EventsScreenshot, TheGiftMoneyPageWithRowsOpenReadyAndTaken)
{
    RebateEvent gift;
    const uint8_t statuses[] = {1, 3, 4};
    for (uint8_t k = 0; k < 3; ++k) {
        RebateActivity a;
        a.id = static_cast<uint8_t>(k + 1);
        a.status = statuses[k];
        a.lines = {{1, 15, 1000u * (k + 1)}, {2, 10, 500}};
        gift.activities.push_back(a);
    }
    mainscenetest::deliver(QD_GiftMoneyManager::getInstance(), 11952, rebateInfo(gift));
    QD_RoleData::getInstance()->setLevel(10);
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    main->onOtherClicked(nullptr);
    auto* screen = dynamic_cast<QD_LayerAllEvent*>(main->getSubLayer());
    ASSERT_NE(screen, nullptr);
    const int page = screen->getFixedCount() - 1;
    ASSERT_NE(dynamic_cast<QD_MainLayerGiftMoney*>(screen->getPage(page)), nullptr);
    screen->changeSubLayer(page);
    testsupport::Frame actual = shot();
    testsupport::saveFrameForInspection(actual, ".events-gift.png");

    // The page's panel (600 x 550 from (20, 200)) and title plate (300 x 50
    // at 320, 715) painted; the event's text and the rows below it are
    // masked and their labels checked for ink on their own fills: the
    // countdown, each row's name and status and its collect button.
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kHub);
    const Rgba8 panel = panelOver(kHub);
    const Rgba8 plate{0x3a, 0x2a, 0x60, 255};
    paint(expected, {320, 475, 600, 550}, panel);
    paint(expected, {320, 715, 300, 50}, plate);
    EXPECT_TRUE(hasInk(actual, {320, 715, 120, 30}, plate)) << "the event's name";
    auto fill = [&](int x, int y) { return actual.at(x, kHeight - y); };
    EXPECT_TRUE(hasInk(actual, {148, 653, 180, 26}, fill(400, 653))) << "the countdown";
    const struct {
        int y;  // the row's status line
        const char* what;
    } rows[] = {{504, "open"}, {304, "ready"}};
    for (const auto& r : rows) {
        const Rgba8 row = fill(380, r.y);
        EXPECT_TRUE(hasInk(actual, {95, r.y, 96, 28}, row)) << r.what << ": the name";
        EXPECT_TRUE(hasInk(actual, {502, r.y, 70, 28}, row)) << r.what << ": the status";
        EXPECT_TRUE(hasInk(actual, {533, r.y - 90, 60, 28}, fill(485, r.y - 90))) << r.what << ": the button";
    }
    const Rgba8 disabled = fill(485, 414), enabled = fill(485, 214);
    EXPECT_NE(std::make_tuple(disabled.r, disabled.g, disabled.b), std::make_tuple(enabled.r, enabled.g, enabled.b))
        << "the open row's button is disabled, the ready one's not";
    for (testsupport::Frame* f : {&actual, &expected}) {
        paint(*f, {320, 915, 640, 60}, kMask);
        paint(*f, {320, 822, 640, 136}, kMask);
        paint(*f, {320, 80, 640, 160}, kMask);
        paint(*f, {600, 145, 90, 130}, kMask);
        testsupport::layoutframe::maskEdges(*f, {320, 475, 600, 550}, 20, kMask);
        testsupport::layoutframe::maskEdges(*f, {320, 715, 300, 50}, 12, kMask);
        paint(*f, {320, 715, 200, 40}, kMask);
        paint(*f, {320, 425, 584, 520}, kMask);  // the text and the rows
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));

    // Scrolled to its end the list shows the taken row.
    auto* gifts = dynamic_cast<QD_MainLayerGiftMoney*>(screen->getPage(page));
    engine::extension::CCScrollView* list = gifts->getScrollow();
    ASSERT_NE(list, nullptr);
    list->setContentOffset(engine::CCPoint(0, 0), false);
    testsupport::Frame scrolled = shot();
    const Rgba8 taken = scrolled.at(380, kHeight - 376);
    EXPECT_TRUE(hasInk(scrolled, {95, 376, 96, 28}, taken)) << "taken: the name";
    EXPECT_TRUE(hasInk(scrolled, {502, 376, 70, 28}, taken)) << "taken: the status";
    const Rgba8 button = scrolled.at(485, kHeight - 286);
    EXPECT_EQ(std::make_tuple(disabled.r, disabled.g, disabled.b), std::make_tuple(button.r, button.g, button.b))
        << "the taken row's button is disabled";
    EXPECT_TRUE(hasInk(scrolled, {533, 286, 60, 28}, button)) << "taken: the button";
}

}  // namespace
