// The World King's windows drawn over a solid scene: the sign-up window with
// its countdown, the attempt purchase dialog with its second choice taken
// and the rules window, each compared with a frame painted from its
// layout's rectangles and the generated art's colours; labels and text are
// masked and checked for glyph ink.

#include <gtest/gtest.h>

#include <vector>

#include "WorldKingKit.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "features/worldking/JN_LayerWorldKingBuyTimes.h"
#include "features/worldking/JN_LayerWorldKingJoin.h"
#include "features/worldking/JN_LayerWorldKingRule.h"
#include "model/worldking/JN_WorldKingInfo.h"

namespace {

using mainscenetest::deliver;
using testsupport::Rgba8;
using namespace testsupport::layoutframe;

const Rgba8 kScene{40, 70, 90, 255};
/// The battlefield's ground (images/worldking/field_bg.png).
const Rgba8 kFieldGround{0x14, 0x1a, 0x2c, 0xff};
const Rgba8 kBoxFill{0x1e, 0x2a, 0x44, 0xff};
const Rgba8 kYellow{0xe0, 0xa9, 0x3a, 0xff};
const Rgba8 kBlue{0x3a, 0x78, 0xd0, 0xff};
const Rgba8 kMask{255, 0, 255, 255};

class WorldKingScreenshot : public worldkingtest::WorldKingTest {
protected:
    /// `window` over the scene colour, settled, saved under `name`.
    testsupport::Frame shoot(engine::CCNode* window, const char* name)
    {
        scene->addChild(engine::CCLayerColor::create({kScene.r, kScene.g, kScene.b, 255}), -1);
        scene->addChild(window);
        frames(1.2);
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        testsupport::saveFrameForInspection(actual, name);
        return actual;
    }

    /// A button's art: `edge` is the band of its rounded corners (scaled
    /// menu item images have wide ones) that is masked.
    struct Button {
        Box box;
        Rgba8 fill;
        int edge = 14;
    };

    /// Paints the background, the box and the buttons, masks the edges of
    /// the generated art and the labels (each checked for ink) and compares.
    static void compare(testsupport::Frame actual, Rgba8 under, const Box& box, const std::vector<Button>& buttons,
                        const std::vector<Box>& labels)
    {
        const Rgba8 boxFill = overTexture(under, kBoxFill);
        testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, under);
        paint(expected, box, 0, boxFill);
        for (const Button& b : buttons) paint(expected, b.box, 0, overTexture(boxFill, b.fill));
        for (const Box& label : labels) EXPECT_TRUE(hasInk(actual, label, boxFill)) << label.cx << "," << label.cy;
        for (testsupport::Frame* frame : {&actual, &expected}) {
            maskEdges(*frame, box, 18, kMask);
            for (const Button& b : buttons) maskEdges(*frame, b.box, b.edge, kMask);
            for (const Box& label : labels) paint(*frame, label, 0, kMask);
        }
        EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
    }
};

TEST_F(WorldKingScreenshot, TheSignUpWindowWithItsCountdown)
{
    JN_WorldKingInterface* wk = king();
    deliver(wk, 13603, worldkingtest::signInfoBody(6, 30, 0, worldkingtest::serverNow() + 3661));
    auto* join = dynamic_cast<JN_LayerWorldKingJoin*>(wk->createJoinDialog());
    ASSERT_NE(nullptr, join);
    const testsupport::Frame shot = shoot(join, ".join.png");
    EXPECT_STREQ("01:01:01", join->getTimeLabel()->getString());
    // A page of the main scene's slot: the battlefield's ground covers the
    // whole screen around the box, nothing of the scene shows through.
    compare(shot, kFieldGround, {320, 480, 580, 600},
            {{{320, 350, 200, 64}, kYellow}, {{320, 250, 140, 60}, kBlue, 44}},
            {{320, 740, 220, 40}, {320, 660, 420, 40}, {320, 590, 420, 40}, {320, 520, 420, 40},
             {320, 450, 420, 40}, {320, 350, 90, 34}, {320, 250, 70, 34}});
}

TEST_F(WorldKingScreenshot, ThePurchaseDialogWithTheSecondChoiceTaken)
{
    king()->getInfo()->setPrice(12);
    JN_LayerWorldKingBuyTimes* dialog = JN_LayerWorldKingBuyTimes::create();
    ASSERT_NE(nullptr, dialog);
    dialog->onButtonClicked1(nullptr);
    const testsupport::Frame shot = shoot(dialog, ".buy.png");
    EXPECT_STREQ("12", dialog->getPriceLabel()->getString());
    const Rgba8 dimmed = overStraight(kScene, {0, 0, 0, 255}, 128 / 255.0);
    compare(shot, dimmed, {320, 480, 540, 420},
            {{{170, 500, 140, 60}, kBlue, 44}, {{320, 500, 140, 60}, kYellow, 44}, {{470, 500, 140, 60}, kBlue, 44},
             {{210, 360, 200, 64}, kYellow}, {{430, 360, 200, 64}, kBlue}},
            {{320, 650, 220, 40}, {310, 590, 470, 36}, {170, 500, 60, 34}, {320, 500, 60, 34}, {470, 500, 70, 34},
             {210, 360, 80, 34}, {430, 360, 80, 34}});
}

TEST_F(WorldKingScreenshot, TheRulesWindow)
{
    JN_LayerWorldKingRule* rules = JN_LayerWorldKingRule::create();
    ASSERT_NE(nullptr, rules);
    const testsupport::Frame shot = shoot(rules, ".rules.png");
    // The box is sized to the rule's text: 276 points of its 680 go, half
    // above the title and half below the close button, so the title stands
    // at 642, the text under it and the close button at 328.
    // A modal window: its dimming veils the scene around the box.
    compare(shot, overStraight(kScene, {0, 0, 0, 255}, 160 / 255.0), {320, 480, 580, 404},
            {{{320, 328, 140, 60}, kBlue, 44}},
            {{320, 642, 220, 40}, {320, 500, 540, 220}, {320, 328, 70, 34}});
}

}  // namespace
