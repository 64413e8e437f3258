// The composition result pop-up from the sample layout over a solid scene:
// three item cards centred in the row, the critical mark shown, compared with
// a frame painted from the layout's rectangles. Label areas are masked in
// both frames and checked for ink on their own; the rounded edges of the
// button art are masked too.

#include <gtest/gtest.h>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "Classes/Game/features/player/PlayerStoreFixture.h"
#include "cocoa/CCArray.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "ui/widgets/JN_LayerRewardMoreCard.h"
#include "model/shop/JN_RewardDataDetail.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using testsupport::Rgba8;
using namespace testsupport::layoutframe;

class RewardPopupScreenshot : public gametest::GameWindowTest {
protected:
    void TearDown() override
    {
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        playertest::releaseStores();
        JN_CardPropertyMgr::destroyInstance();
        GameWindowTest::TearDown();
    }
};

TEST_F(RewardPopupScreenshot, ThreeCardsCentredWithTheCriticalMark)
{
    const Rgba8 sceneColour{40, 120, 200, 255};
    scene->addChild(engine::CCLayerColor::create({sceneColour.r, sceneColour.g, sceneColour.b, 255}), -1);
    auto* details = engine::CCArray::create();
    for (int i = 0; i < 3; ++i) {
        auto* detail = new JN_RewardDataDetail();
        detail->setType(1);
        detail->setTemplateID(1001);
        details->addObject(detail);
        detail->release();
    }
    JN_LayerRewardMoreCard* popup = JN_LayerRewardMoreCard::create(details);
    ASSERT_NE(nullptr, popup);
    popup->setCritVisable(true);
    scene->addChild(popup);
    frames(0.1);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // The layout: a black veil at 160 round the panel; the row area (600 x 280 from 20, 340)
    // holding 180-point cards, each a 170 x 250 colour layer round its centre
    // with its text 100 points below; the critical mark (160 x 60 from
    // 240, 660); each card's item icon ("item_sword.png", 64 x 64) 30 points
    // above its centre inside the 72-point head frame of star 3 (a 4-point
    // border of "pic_3.plist"); the button (180 x 64 at 320, 260) from the yellow frame of
    // "images/common/buttons.plist".
    const Rgba8 veiled = overStraight(sceneColour, {0, 0, 0, 255}, 160 / 255.0);
    const Rgba8 cardFill{70, 50, 110, 255};
    const Rgba8 critFill{240, 200, 40, 255};
    const Rgba8 buttonFill = overTexture(veiled, {0xe0, 0xa9, 0x3a, 0xff});
    const Box cards[] = {{140, 470, 170, 250}, {320, 470, 170, 250}, {500, 470, 170, 250}};
    const Box crit{320, 690, 160, 60};
    const Box button{320, 260, 180, 64};
    const Box buttonTitle{320, 260, 120, 40};

    // The opaque panel (620 x 600 round 320, 500, a 3-point gold frame with rounded corners)
    // headed 合成成功 near its top.
    const Box panel{320, 500, 620, 600};
    const Box heading{320, 760, 200, 44};
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, veiled);
    paint(expected, panel, 0, Rgba8{30, 42, 68, 255});
    for (const Box& card : cards) {
        paint(expected, card, 0, cardFill);
        paint(expected, Box{card.cx, card.cy + 30, 72, 72}, 0, Rgba8{0x40, 0x90, 0xff, 0xff});
        paint(expected, Box{card.cx, card.cy + 30, 64, 64}, 0, Rgba8{0xc8, 0x4a, 0x3a, 0xff});
    }
    paint(expected, crit, 0, critFill);
    paint(expected, button, 0, buttonFill);

    const Rgba8 mask{255, 0, 255, 255};
    for (const Box& card : cards) {
        const Box text{card.cx, 370, 166, 48};
        EXPECT_TRUE(hasInk(actual, text, cardFill)) << "the card's text is drawn at " << card.cx;
        for (testsupport::Frame* frame : {&actual, &expected}) paint(*frame, text, 0, mask);
    }
    EXPECT_TRUE(hasInk(actual, buttonTitle, buttonFill)) << "the button's title is drawn";
    for (testsupport::Frame* frame : {&actual, &expected}) {
        maskEdges(*frame, button, 16, mask);
        paint(*frame, buttonTitle, 0, mask);
        for (const Box& card : cards) {
            maskEdges(*frame, card, 1, mask);
            maskEdges(*frame, Box{card.cx, card.cy + 30, 64, 64}, 5, mask);  // rounded corners
            maskEdges(*frame, Box{card.cx, card.cy + 30, 72, 72}, 1, mask);  // the sheet's filtered edge
        }
        maskEdges(*frame, crit, 1, mask);
        maskEdges(*frame, panel, 12, mask);  // rounded corners
        paint(*frame, heading, 0, mask);
        paint(*frame, Box{crit.cx, crit.cy, crit.w - 16, crit.h - 16}, 0, mask);  // the mark's words
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
