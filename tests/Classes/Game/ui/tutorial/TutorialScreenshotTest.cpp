// The tutorial's highlight overlay and dialogue box from the sample layouts
// over a solid scene, compared with frames painted from the layouts'
// rectangles and the generated colours. Label areas and the rounded or
// round edges of generated art are masked in both frames; labels are checked
// for ink on their own.

#include <gtest/gtest.h>

#include <cmath>

#include "TutorialTestKit.h"
#include "ui/tutorial/QD_LayerTutorial.h"
#include "ui/tutorial/QD_LayerTutorialDialog.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using namespace tutorialtest;
using testsupport::Rgba8;
using testsupport::layoutframe::Box;
using testsupport::layoutframe::hasInk;
using testsupport::layoutframe::overTexture;
constexpr int kHeight = testsupport::layoutframe::kFrameHeight;
const Rgba8 kScene{40, 120, 200, 255};
const Rgba8 kMask{255, 0, 255, 255};

void paint(testsupport::Frame& frame, const Box& box, Rgba8 colour)
{
    testsupport::layoutframe::paint(frame, box, 0, colour);
}

void maskEdges(testsupport::Frame& frame, const Box& box, int inset)
{
    testsupport::layoutframe::maskEdges(frame, box, inset, kMask);
}

class TutorialScreenshot : public TutorialTest {
protected:
    void SetUp() override
    {
        TutorialTest::SetUp();
        scene->addChild(engine::CCLayerColor::create({kScene.r, kScene.g, kScene.b, 255}), -1);
    }
};

TEST_F(TutorialScreenshot, HighlightAroundAnAnchorWithTheSkipButtonAboveTheCommandBarsLeftEnd)
{
    tutorialWith("<tutorial id=\"1\" part=\"1\" tagid=\"1101\" rolelevel=\"0\"/>\n");
    guideState(0);
    AnchorWindow* window = AnchorWindow::create();
    window->addAnchor(1101, engine::CCPoint(200, 500));
    scene->addChild(window);
    ASSERT_NE(dynamic_cast<QD_LayerTutorial*>(host->getChildByTag(1101)), nullptr);
    frames(0.1);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // The highlight: a 50-point ring, 5 points wide, 13 points right of the
    // anchor, so that it stays on the target's picture, clear of the badge on
    // the picture's top left corner and of the caption below it; inside it the
    // target keeps its own look. The skip box sits 10 points from
    // the screen's top left; its button, 110 x 46 from the blue frame of
    // "images/common/buttons.plist", stands low on the left (x 25 to 135, y
    // 147 to 193): on the home's free corner under its last row of
    // entrances, clear of the role header, of the broadcast strip in the
    // header's lower band and of the command bar (up to y 120).
    const Box ring{213, 500, 54, 54};
    const Box ringInside{213, 500, 28, 28};
    const Box skip{10 + 70, kHeight - 10 - 780, 110, 46};
    const Box skipTitle{10 + 70, kHeight - 10 - 780, 60, 30};
    EXPECT_GE(skip.cy - skip.h / 2, 120) << "above the command bar";
    EXPECT_LE(skip.cy + skip.h / 2, 822) << "under the strip and the role header";
    const Rgba8 blue = overTexture(kScene, {0x3a, 0x78, 0xd0, 0xff});
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kScene);
    paint(expected, skip, blue);
    EXPECT_TRUE(hasInk(actual, skipTitle, blue)) << "the skip title is drawn";
    EXPECT_TRUE(hasInk(actual, Box{213 + 23, 500, 4, 4}, kScene)) << "the ring is drawn";
    for (testsupport::Frame* frame : {&actual, &expected}) {
        maskEdges(*frame, ring, (ring.w - ringInside.w) / 2);
        maskEdges(*frame, skip, 12);
        paint(*frame, skipTitle, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(TutorialScreenshot, HighlightOnTheCommandBarsLastEntranceLeavesItsBadgeAndCaptionFree)
{
    // The command bar's campaign anchor (gui_main_command1, 583, 60): the whole
    // ring lies on the entrance's picture (541 to 625, 17 to 101), right of
    // its energy badge (527 to 567, 55 to 81) and above its caption (below
    // y 28), and covers neither.
    tutorialWith("<tutorial id=\"1\" part=\"1\" tagid=\"1101\" rolelevel=\"0\"/>\n");
    guideState(0);
    AnchorWindow* window = AnchorWindow::create();
    window->addAnchor(1101, engine::CCPoint(583, 60));
    scene->addChild(window);
    frames(0.1);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    EXPECT_TRUE(hasInk(actual, Box{596 + 23, 60, 3, 3}, kScene)) << "the ring's right side";
    EXPECT_TRUE(hasInk(actual, Box{596, 60 - 23, 3, 3}, kScene)) << "the ring's bottom side";
    EXPECT_TRUE(hasInk(actual, Box{596 - 23, 60, 3, 3}, kScene)) << "the ring's left side";
    EXPECT_FALSE(hasInk(actual, Box{596, 60, 28, 28}, kScene)) << "the target is left as it is";
    EXPECT_FALSE(hasInk(actual, Box{547, 68, 40, 26}, kScene)) << "the badge's place";
    EXPECT_FALSE(hasInk(actual, Box{583, 14, 96, 28}, kScene)) << "the caption's place";
    EXPECT_FALSE(hasInk(actual, Box{632, 60, 14, 100}, kScene)) << "right of the picture";
}

TEST_F(TutorialScreenshot, DialogueBoxOnceTypingHasFinished)
{
    tutorialWith("<tutorial id=\"1\" part=\"1\" tagid=\"2001\" rolelevel=\"0\" text=\"你好吗\"/>\n");
    guideState(0);
    windowWithAnchor(2001);
    auto* box = dynamic_cast<QD_LayerTutorialDialog*>(host->getChildByTag(2001));
    ASSERT_NE(box, nullptr);
    frames(0.5);  // typing (3 frames) and the 0.3 s opening animation are over
    ASSERT_FALSE(box->isTyping());
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // The speaker on the left, the guide's portrait ("pic_npc_1.png" of
    // pic_19.plist, 120 x 160 scaled to 150 x 200 around x 110), standing on
    // the box (600 x 148 at 20, 180, opaque: nothing of the scene shows
    // through), the text area (560 x 116, top left at 40, 312). The box ends
    // 180 points above the bottom edge, clear of the command bar and its chat
    // button.
    const Box speaker{110, 428, 150, 200};
    const Box panel{320, 254, 600, 148};
    const Box text{320, 254, 560, 116};
    const Rgba8 panelFill{30, 42, 68, 255};
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kScene);
    paint(expected, speaker, {0x6a, 0xb0, 0x4a, 255});
    paint(expected, panel, panelFill);
    EXPECT_TRUE(hasInk(actual, text, panelFill)) << "the text is drawn";
    for (testsupport::Frame* frame : {&actual, &expected}) {
        paint(*frame, text, kMask);
        // Layer edges may fall on either side of a pixel boundary; the
        // portrait's rounded corners (15 points) lie in its edge band.
        maskEdges(*frame, speaker, 16);
        maskEdges(*frame, panel, 2);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
