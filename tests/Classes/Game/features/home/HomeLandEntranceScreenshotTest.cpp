// The Home Land entrance drawn open and locked over a solid scene, compared
// with a frame painted from the entrance layout and the function sheet's
// generated colours; the name plate's label is checked for ink.

#include <gtest/gtest.h>

#include "HomeLandKit.h"
#include "features/home/JN_NodeHomeLandEntry.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "model/player/QD_RoleData.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using testsupport::Rgba8;
using namespace testsupport::layoutframe;

class HomeLandEntranceScreenshot : public hometest::HomeLandTest {};

TEST_F(HomeLandEntranceScreenshot, OpenAtTheNeedLevelAndLockedBelowIt)
{
    const Rgba8 sceneColour{30, 60, 40, 255};
    scene->addChild(engine::CCLayerColor::create({sceneColour.r, sceneColour.g, sceneColour.b, 255}), -1);
    struct Case {
        const char* name;
        int level;
        Rgba8 icon;
        Rgba8 plate;
    };
    // Function 401 opens at level 18 in the sample table.
    const Case cases[] = {
            {"open", 18, {0x3a, 0x9a, 0xe0, 0xff}, {0x2a, 0x3a, 0x60, 0xff}},
            {"locked", 17, {0x5a, 0x5a, 0x5a, 0xff}, {0x30, 0x30, 0x30, 0xff}},
    };
    for (const Case& c : cases) {
        QD_RoleData::getInstance()->setLevel(c.level);
        auto* entrance = dynamic_cast<JN_NodeHomeLandEntry*>(homeland()->createEntryDialog());
        ASSERT_NE(nullptr, entrance) << c.name;
        EXPECT_EQ(c.level >= 18, entrance->isEnabled()) << c.name;
        entrance->setPosition(engine::CCPoint(272, 418));
        scene->addChild(entrance);
        frames(0.1);
        testsupport::Frame actual;
        ASSERT_TRUE(testsupport::readFrame(surface(), actual));
        testsupport::saveFrameForInspection(actual, c.name);

        // The icon (84 x 84, border 4) at (48, 72) and the name plate (96 x 26) at (48, 16) of the entrance.
        const Box icon{272 + 48, 418 + 72, 84, 84};
        const Box plate{272 + 48, 418 + 16, 96, 26};
        testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, sceneColour);
        paint(expected, icon, 4, c.icon);
        const Rgba8 mask{255, 0, 255, 255};
        EXPECT_TRUE(hasInk(actual, {plate.cx, plate.cy, 60, 20}, c.plate)) << c.name << ": the plate names the feature";
        for (testsupport::Frame* frame : {&actual, &expected}) {
            maskEdges(*frame, icon, 22, mask);
            paint(*frame, plate, -3, mask);
        }
        EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4)) << c.name;
        entrance->removeFromParentAndCleanup(true);
    }
}

}  // namespace
