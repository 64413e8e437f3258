// The role level-up pop-up over a solid scene, compared with a frame painted
// from the layout's flat-colour rectangles. Label areas and the buttons'
// rounded edges and titles are masked in both frames; labels are checked for
// ink on their own.

#include <gtest/gtest.h>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "model/main/JN_FunctionConfigure.h"
#include "features/campaign/QD_LayerRoleLevelUp.h"
#include "model/player/QD_RoleData.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace rolelevelupscreenshottest {

using testsupport::Rgba8;
using testsupport::layoutframe::Box;
using testsupport::layoutframe::hasInk;
using testsupport::layoutframe::overTexture;
constexpr int kHeight = testsupport::layoutframe::kFrameHeight;
const Rgba8 kScene{40, 120, 200, 255};
// Painted over the same areas of both frames, which makes those pixels equal whatever was drawn
// there.
const Rgba8 kMask{255, 0, 255, 255};
const Rgba8 kPanel{80, 50, 30, 255};

class RoleLevelUpScreenshot : public gametest::GameWindowTest {
protected:
    void TearDown() override
    {
        // Creating the pop-up also creates the feature table, which outlives it and has to be
        // destroyed before the base tears down.
        JN_FunctionConfigure::destroyInstance();
        GameWindowTest::TearDown();
    }
};

TEST_F(RoleLevelUpScreenshot, LevelTwelveFromNineWithTheSizeRowAndTitleHint)
{
    // Drawn at order -1, below the pop-up at 4, so the pixels around the panel have one known
    // colour.
    scene->addChild(engine::CCLayerColor::create({kScene.r, kScene.g, kScene.b, 255}), -1);
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setLevel(12);
    role->setEnergy(50);
    role->setDiscoveryTimes(9);
    role->setTitle(2);
    // Coming from level 9 brings up the line-up size row, and title 2 brings up the hint, so both
    // coloured rows are on screen for the comparison.
    QD_LayerRoleLevelUp* popup = QD_LayerRoleLevelUp::create(9, 4, 30);
    ASSERT_NE(popup, nullptr);
    scene->addChild(popup, 4);
    frames(5.0 / 60);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // The panel (560 x 640 from 40, 160), the exploration row, the line-up
    // size row and the title hint inside it, and the two 160 x 56 buttons.
    const Box panel{320, 480, 560, 640};
    const Box rows[] = {{320, 605, 440, 50}, {320, 530, 440, 60}, {320, 420, 440, 120}};
    const Rgba8 rowColours[] = {{100, 70, 40, 255}, {100, 90, 40, 255}, {110, 60, 80, 255}};
    const Box buttons[] = {{200, 220, 160, 56}, {440, 220, 160, 56}};
    // The button's face is drawn over the panel, so its expected colour is worked out from both.
    const Rgba8 blue = overTexture(kPanel, {0x3a, 0x78, 0xd0, 0xff});
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kScene);
    // The panel goes first, because it would otherwise paint over the rows and buttons lying
    // inside it.
    testsupport::layoutframe::paint(expected, panel, 0, kPanel);
    for (int i = 0; i < 3; ++i) testsupport::layoutframe::paint(expected, rows[i], 0, rowColours[i]);
    for (const Box& b : buttons) testsupport::layoutframe::paint(expected, b, 0, blue);

    // Each row: its caption, the value before, an arrow, the value now.
    const Box numbers[] = {{330, 720, 100, 32}, {470, 720, 100, 32}, {330, 660, 100, 32}, {470, 660, 100, 32},
                           {330, 605, 100, 32}, {470, 605, 100, 32}, {330, 530, 100, 32}, {470, 530, 100, 32},
                           {170, 720, 130, 32}, {170, 660, 130, 32}, {170, 605, 130, 32}, {170, 530, 130, 32},
                           {400, 720, 30, 32},  {400, 660, 30, 32},  {400, 605, 30, 32},  {400, 530, 30, 32}};
    const Box titles[] = {{320, 445, 420, 28}, {320, 395, 420, 28}};
    for (const Box& b : numbers) EXPECT_TRUE(hasInk(actual, Box{b.cx, b.cy, 30, 24}, kPanel) ||
                                             hasInk(actual, Box{b.cx, b.cy, 30, 24}, rowColours[0]) ||
                                             hasInk(actual, Box{b.cx, b.cy, 30, 24}, rowColours[1]))
        << "text drawn at " << b.cx << "," << b.cy;
    for (const Box& b : titles) EXPECT_TRUE(hasInk(actual, b, rowColours[2])) << "title hint drawn at " << b.cy;
    for (const Box& b : buttons) EXPECT_TRUE(hasInk(actual, Box{b.cx, b.cy, 60, 30}, blue)) << "button title drawn";
    // Masking wipes out the text, so it has to come after the ink checks above.
    for (testsupport::Frame* f : {&actual, &expected}) {
        for (const Box& b : numbers) testsupport::layoutframe::paint(*f, b, 0, kMask);
        for (const Box& b : titles) testsupport::layoutframe::paint(*f, b, 0, kMask);
        for (const Box& b : buttons) {
            testsupport::layoutframe::maskEdges(*f, b, 12, kMask);
            // The 80 x 36 mask is larger than the 60 x 30 area probed for the title, so strokes
            // just outside the probe are covered as well.
            testsupport::layoutframe::paint(*f, Box{b.cx, b.cy, 80, 36}, 0, kMask);
        }
        // Two pixels along each border are left out of the comparison.
        testsupport::layoutframe::maskEdges(*f, panel, 2, kMask);
        for (const Box& b : rows) testsupport::layoutframe::maskEdges(*f, b, 2, kMask);
    }
    // Colour channels may differ slightly, up to the tolerance of 4.
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace rolelevelupscreenshottest
