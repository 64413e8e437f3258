// The activity hub on an exchange activity's page, the coin exchange and
// the energy claims from the sample layouts and images, compared with frames
// painted from the layouts' rectangles and the generated colours. Labels,
// icons, buttons and the round edges of generated art are masked in both
// frames; labels are checked for ink on their own.

#include <gtest/gtest.h>

#include "ActivityKit.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "model/player/QD_RoleData.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "features/activities/JN_ActivatyMainLayer.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "features/activities/JN_NodeActivatyEntry.h"
#include "features/activities/JN_NodeSubActivatyEntry.h"

namespace {

using namespace activitytest;
using testsupport::Rgba8;
using testsupport::layoutframe::Box;
using testsupport::layoutframe::hasInk;
constexpr int kHeight = testsupport::layoutframe::kFrameHeight;
const Rgba8 kMask{255, 0, 255, 255};
/// The hub's picture (#141c30).
const Rgba8 kHub{0x14, 0x1c, 0x30, 255};
/// The panel picture (#1c2a48, opaque) over the hub.
Rgba8 panelColour()
{
    Rgba8 c = testsupport::layoutframe::overStraight(kHub, Rgba8{0x1c, 0x2a, 0x48, 255}, 1.0);
    c.a = 255;
    return c;
}
const Rgba8 kPanel = panelColour();
/// An entry row (#22345a) and the description row (#2a3a60).
const Rgba8 kRow{0x22, 0x34, 0x5a, 255};
const Rgba8 kDescription{0x2a, 0x3a, 0x60, 255};

void paint(testsupport::Frame& frame, const Box& box, Rgba8 colour)
{
    testsupport::layoutframe::paint(frame, box, 0, colour);
}

class ActivityScreenshot : public ActivityTest {
protected:
    testsupport::Frame shot()
    {
        frames(0.3, 0.1);
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        return actual;
    }
    JN_ActivatyMainLayer* openHub()
    {
        QD_RoleData* role = QD_RoleData::getInstance();
        role->setLevel(10);
        role->setVipLevel(7);
        role->setCoinBuyTimes(3);
        role->setBuyConinValue(12000);
        role->setCoin(25000);
        role->setGold(600);
        role->setReputation(900);
        runMainScene();
        JN_FunctionManager::getInstance()->goFunction(305, nullptr);
        frame();
        return dynamic_cast<JN_ActivatyMainLayer*>(shown());
    }
    /// The hub's picture with the panel picture below the strip; the header,
    /// the strip, the main scene's bar and the panel's edges masked, the
    /// header's labels and each strip button's name checked for ink.
    static testsupport::Frame hubFrame(testsupport::Frame& actual, int buttons)
    {
        testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kHub);
        paint(expected, {320, 475, 600, 550}, kPanel);
        for (int cx : {80, 260, 430}) EXPECT_TRUE(hasInk(actual, {cx, 915, 60, 24}, kHub)) << "header " << cx;
        for (int i = 0; i < buttons; ++i)
            EXPECT_TRUE(hasInk(actual, {95 + 150 * i, 782, 50, 20}, Rgba8{0x2a, 0x4a, 0x80, 255}) ||
                        hasInk(actual, {95 + 150 * i, 782, 50, 20}, Rgba8{0x80, 0x5a, 0x1c, 255}))
                << "button " << i;
        for (testsupport::Frame* f : {&actual, &expected}) {
            paint(*f, {320, 915, 640, 60}, kMask);   // header and close button
            paint(*f, {320, 822, 640, 136}, kMask);  // the strip
            paint(*f, {320, 80, 640, 160}, kMask);   // the main scene's command bar
            paint(*f, {600, 160, 90, 90}, kMask);    // and its chat button
            testsupport::layoutframe::maskEdges(*f, {320, 475, 600, 550}, 20, kMask);
        }
        return expected;
    }
    /// A page's row (576 x 146, centre y `cy`) painted, its edges and contents masked.
    static void rowFrame(testsupport::Frame& actual, testsupport::Frame& expected, int cy, Rgba8 colour,
                         bool description)
    {
        const Box row{320, cy, 576, 146};
        paint(expected, row, colour);
        EXPECT_TRUE(hasInk(actual, {110, cy + 50, 60, 24}, colour)) << "the first line of the row at " << cy;
        for (testsupport::Frame* f : {&actual, &expected}) {
            testsupport::layoutframe::maskEdges(*f, row, 14, kMask);
            if (description) {
                paint(*f, {320, cy + 45, 560, 34}, kMask);
                paint(*f, {320, cy, 560, 46}, kMask);
                paint(*f, {320, cy - 45, 560, 34}, kMask);
                continue;
            }
            paint(*f, {180, cy + 55, 290, 34}, kMask);   // the entry's text
            paint(*f, {560, cy + 50, 90, 34}, kMask);    // claims left
            paint(*f, {235, cy + 2, 400, 84}, kMask);    // icons and covers
            paint(*f, {235, cy - 50, 440, 24}, kMask);   // their names
            paint(*f, {530, cy - 10, 130, 66}, kMask);   // the claim button
        }
    }
};

TEST_F(ActivityScreenshot, TheHubOnAnExchangePageWithACoveredCost)
{
    reply(11902, listBody({{7, "evt_icon_exchange", "积分兑换"}, {8, "evt_icon_recharge", "累计充值"}}));
    Entry payable;
    payable.drawId = 1;
    payable.text = "金币换刷新券";
    payable.costs = {{1, 10000}};
    payable.items = {{20003, 0, 0, 1}};
    Entry covered;
    covered.drawId = 2;
    covered.text = "碎片换宝珠";
    covered.costs = {{3, 500}, {6, 21143, 10}};
    covered.items = {{4001, 0, 0, 1}};
    reply(11911, detailBody({7, 1, "活动期间，可用金币和材料兑换道具。", {payable, covered}}));
    JN_ActivatyMainLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    auto* button = dynamic_cast<JN_NodeSubActivatyEntry*>(hub->getStrip()->getContainer()->getChildByTag(7));
    ASSERT_NE(button, nullptr);
    button->onEntranceClicked(nullptr);
    testsupport::Frame actual = shot();

    // Four strip buttons, the exchange's page: its title (300 x 50 at y 715),
    // the table's view from (30, 160), 580 x 520, its rows 150 high from the
    // top: the description, an entry anyone can pay, one whose item cost is
    // covered.
    testsupport::Frame expected = hubFrame(actual, 4);
    EXPECT_TRUE(hasInk(actual, {320, 715, 120, 30}, Rgba8{0x3a, 0x2a, 0x60, 255})) << "the page's title";
    rowFrame(actual, expected, 605, kDescription, true);
    rowFrame(actual, expected, 455, kRow, false);
    rowFrame(actual, expected, 305, kRow, false);
    for (testsupport::Frame* f : {&actual, &expected}) paint(*f, {320, 715, 310, 60}, kMask);
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(ActivityScreenshot, TheCoinExchangeWithSevenOfTenPurchasesLeft)
{
    JN_ActivatyMainLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    testsupport::Frame actual = shot();

    // Two strip buttons, the coin exchange: its lines from y 700 down and
    // the buy button (y 370); the purchases left beside "今日剩余次数".
    testsupport::Frame expected = hubFrame(actual, 2);
    EXPECT_TRUE(hasInk(actual, {430, 550, 50, 24}, kPanel)) << "7/10";
    EXPECT_TRUE(hasInk(actual, {320, 370, 60, 24}, Rgba8{0xff, 0xff, 0xff, 255}) ||
                hasInk(actual, {320, 370, 60, 24}, kPanel))
        << "the buy button";
    for (testsupport::Frame* f : {&actual, &expected})
        for (const Box& b : {Box{320, 700, 300, 44}, Box{320, 610, 560, 44}, Box{320, 550, 560, 44},
                             Box{320, 490, 560, 44}, Box{320, 370, 220, 70}})
            paint(*f, b, kMask);
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(ActivityScreenshot, TheEnergyClaimsDuringTheNoonWindow)
{
    reply(11944, energyBody({{kNow - 600, kNow + 6600, 30, 1}, {kNow + 21600, kNow + 28800, 30, 1}}));
    JN_ActivatyMainLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    auto* button = dynamic_cast<JN_NodeSubActivatyEntry*>(hub->getStrip()->getContainer()->getChildByTag(501));
    ASSERT_NE(button, nullptr);
    button->onEntranceClicked(nullptr);
    testsupport::Frame actual = shot();

    // The panel's lines from y 700 down, the hours of both windows (y 450)
    // and the two claim buttons (y 360).
    testsupport::Frame expected = hubFrame(actual, 2);
    for (int cx : {180, 460}) EXPECT_TRUE(hasInk(actual, {cx, 450, 80, 24}, kPanel)) << "hours " << cx;
    for (testsupport::Frame* f : {&actual, &expected})
        for (const Box& b : {Box{320, 700, 300, 44}, Box{320, 630, 560, 40}, Box{320, 560, 560, 50},
                             Box{320, 450, 600, 40}, Box{180, 360, 210, 70}, Box{460, 360, 210, 70}})
            paint(*f, b, kMask);
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(ActivityScreenshot, ACumulativeRechargePageWithItsProgressLine)
{
    reply(11902, listBody({{8, "evt_icon_recharge", "累计充值"}}));
    Entry ready;
    ready.text = "累计充值100元";
    ready.maxTimes = 1;
    ready.can = 1;
    ready.coin = 20000;
    ready.gold = 50;
    Detail d{8, 2, "活动期间累计充值，可领取对应奖励。", {ready}};
    d.typeValue = 1280;
    d.permanent = 1;
    reply(11911, detailBody(d));
    JN_ActivatyMainLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    auto* button = dynamic_cast<JN_NodeSubActivatyEntry*>(hub->getStrip()->getContainer()->getChildByTag(8));
    ASSERT_NE(button, nullptr);
    button->onEntranceClicked(nullptr);
    testsupport::Frame actual = shot();
    testsupport::saveFrameForInspection(actual, ".activities-recharge.png");

    // Three strip buttons; the description row with "永久" and the progress
    // line at its bottom (y 560), then the one entry.
    testsupport::Frame expected = hubFrame(actual, 3);
    EXPECT_TRUE(hasInk(actual, {150, 560, 120, 24}, kDescription)) << "the progress line";
    rowFrame(actual, expected, 605, kDescription, true);
    rowFrame(actual, expected, 455, kRow, false);
    for (testsupport::Frame* f : {&actual, &expected}) paint(*f, {320, 715, 310, 60}, kMask);
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(ActivityScreenshot, TheHomeEntranceWithItsEventMark)
{
    reply(11944, energyBody({{kNow - 600, kNow + 6600, 30, 1}, {kNow + 21600, kNow + 28800, 30, 1}}));
    JN_FunctionManager::getInstance();  // the function table the entrance reads
    engine::CCScene* plain = engine::CCScene::create();
    director()->replaceScene(plain);
    frame();
    scene = plain;
    JN_NodeActivatyEntry::resetAccumulator();
    JN_NodeActivatyEntry* entry = JN_NodeActivatyEntry::create();
    ASSERT_NE(entry, nullptr);
    entry->setPosition(engine::CCPoint(200, 400));
    scene->addChild(entry);
    frames(1.2, 0.1);
    ASSERT_TRUE(entry->getNodeEvent()->isVisible());
    testsupport::Frame actual = shot();

    // The feature's open picture (84 x 84, its middle 48, 72 from the
    // entrance's corner) and the mark (a red disc, 30 across, at 84, 40):
    // two patches of the disc beside its white "!" are compared.
    const Rgba8 kBlack{0, 0, 0, 255};
    const Rgba8 kRed{0xe0, 0x30, 0x30, 255};
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kBlack);
    testsupport::Frame compared = testsupport::solidFrame(640, kHeight, kBlack);
    for (const Box& patch : {Box{276, 440, 4, 6}, Box{292, 440, 4, 6}}) {
        paint(expected, patch, kRed);
        for (int y = patch.top(); y < patch.top() + patch.h; ++y)
            for (int x = patch.left(); x < patch.left() + patch.w; ++x)
                testsupport::fillRect(compared, x, y, 1, 1, actual.at(x, y));
    }
    EXPECT_TRUE(hasInk(actual, {248, 472, 60, 60}, kBlack)) << "the entrance's picture";
    EXPECT_TRUE(testsupport::framesMatch(compared, expected, 4));
}

}  // namespace
