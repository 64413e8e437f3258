// The own base and a friend's base drawn over a solid scene: the window's box,
// its six machines in their states' pictures (a growing, a mature, an empty
// and three locked ones), the buttons, compared with a frame painted from the
// layouts' rectangles and the Home Land sheet's generated colours; labels,
// bars, stars and effects are masked and the labels checked for ink.

#include <gtest/gtest.h>

#include <vector>

#include "HomeLandKit.h"
#include "model/home/JN_HomeSteadData.h"
#include "model/home/JN_HomeSteadFriendData.h"
#include "features/home/JN_LayerHomeLandMain.h"
#include "features/home/JN_NodeHomeLandMachine.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using hometest::Body;
using mainscenetest::deliver;
using testsupport::Rgba8;
using namespace testsupport::layoutframe;

const Rgba8 kScene{40, 90, 60, 255};
const Rgba8 kLock{0x5a, 0x5a, 0x5a, 0xff};
const Rgba8 kEmpty{0x4a, 0x7a, 0x5a, 0xff};
const Rgba8 kCoin{0xc0, 0x9a, 0x2a, 0xff};
const Rgba8 kCoinRipe{0xe0, 0xc0, 0x40, 0xff};

class HomeLandBaseScreenshot : public hometest::HomeLandTest {
protected:
    /// Machine slot i's centre in the base layout.
    static Box machineBox(int i) { return {140 + (i % 3) * 180, 680 - (i / 3) * 190, 120, 120}; }
    /// Whether `box` lies within one of `panels`.
    static bool inside(const Box& box, const std::vector<Box>& panels)
    {
        for (const Box& p : panels)
            if (box.left() >= p.left() && box.left() + box.w <= p.left() + p.w && box.top() >= p.top() &&
                box.top() + box.h <= p.top() + p.h)
                return true;
        return false;
    }

    /// The base window of `stead` over the scene colour, its effects stopped
    /// and left to die out (they are random), saved under `name`.
    testsupport::Frame shootBase(JN_HomeSteadData* stead, const char* name)
    {
        scene->addChild(engine::CCLayerColor::create({kScene.r, kScene.g, kScene.b, 255}), -1);
        testsupport::Frame actual;
        auto* window = dynamic_cast<JN_LayerHomeLandMain*>(homeland()->createHomeStead(stead));
        EXPECT_NE(nullptr, window);
        if (!window) return actual;
        scene->addChild(window);
        for (int i = 0; i < JN_LayerHomeLandMain::kSlots; ++i)
            if (JN_NodeHomeLandMachine* widget = window->getMachineSlot(i)) widget->stopAllAnimation();
        frames(1.5);
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        testsupport::saveFrameForInspection(actual, name);
        return actual;
    }

    /// Paints the title band in the role header's place (the broadcast strip
    /// runs in its lower part), the box from 8 points under the strip down to
    /// the command bar, the machines' pictures (inner parts, under their
    /// labels and bars), the panels over the box (the pet cell; `masked` are
    /// the pictures on them) and the buttons shown, and compares.
    static void compare(const testsupport::Frame& shot, Rgba8 sceneColour, const std::vector<Rgba8>& machines,
                        const std::vector<Box>& buttons, const std::vector<Box>& labels,
                        const std::vector<Box>& panels = {}, const std::vector<Box>& masked = {})
    {
        testsupport::Frame actual = shot;
        const Rgba8 boxFill = overTexture(sceneColour, {0x1e, 0x2a, 0x44, 0xff});
        const Rgba8 buttonFill = overTexture(boxFill, {0x3a, 0x78, 0xd0, 0xff});
        testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, sceneColour);
        const Box band{320, 895, 640, 130};
        paint(expected, band, 0, {0xd9, 0xb2, 0x5c, 0xff});
        paint(expected, band, 3, {0x22, 0x34, 0x5a, 0xff});
        const Box box{320, 471, 620, 702};
        paint(expected, box, 0, boxFill);
        for (size_t i = 0; i < machines.size(); ++i) paint(expected, machineBox(static_cast<int>(i)), 0, machines[i]);
        const Rgba8 panelFill = overTexture(boxFill, {0x1e, 0x2a, 0x44, 0xff});
        for (const Box& panel : panels) paint(expected, panel, 0, panelFill);
        const Rgba8 yellowFill = overTexture(panelFill, {0xe0, 0xa9, 0x3a, 0xff});
        for (const Box& button : buttons) paint(expected, button, 0, inside(button, panels) ? yellowFill : buttonFill);
        const Rgba8 mask{255, 0, 255, 255};
        for (const Box& label : labels)
            EXPECT_TRUE(hasInk(actual, label, inside(label, panels) ? panelFill : boxFill)) << label.cx << "," << label.cy;
        for (testsupport::Frame* frame : {&actual, &expected}) {
            maskEdges(*frame, box, 18, mask);
            for (size_t i = 0; i < machines.size(); ++i) {
                const Box m = machineBox(static_cast<int>(i));
                maskEdges(*frame, m, 14, mask);
                // The labels of the generated picture and everything drawn over it.
                paint(*frame, {m.cx, m.cy, 124, 60}, 0, mask);
                paint(*frame, {m.cx, m.cy - 84, 130, 44}, 0, mask);
                paint(*frame, {m.cx, m.cy + 100, 130, 80}, 0, mask);
                paint(*frame, {m.cx + 26, m.cy + 36, 70, 44}, 0, mask);  // the uproot button
            }
            for (const Box& button : buttons) {
                maskEdges(*frame, button, 14, mask);
                paint(*frame, {button.cx, button.cy, button.w - 20, 30}, 0, mask);
            }
            for (const Box& label : labels) paint(*frame, label, 0, mask);
            for (const Box& panel : panels) maskEdges(*frame, panel, 18, mask);
            for (const Box& area : masked) paint(*frame, area, 0, mask);
        }
        EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
    }
};

/// The labels of the counters and the name; the first two captions say the
/// counts are the remaining ones (剩余融合, 剩余充能).
std::vector<Box> counterLabels()
{
    std::vector<Box> labels{{320, 909, 200, 36}};
    for (int i = 0; i < 5; ++i) {
        labels.push_back({80 + i * 120, 798, i < 2 ? 88 : 48, 26});
        labels.push_back({80 + i * 120, 768, 30, 26});
    }
    return labels;
}

TEST_F(HomeLandBaseScreenshot, TheOwnBaseWithAGrowingAMatureAnEmptyAndLockedMachines)
{
    JN_HomeLandInterface* home = homeland();
    Body b;
    hometest::stead(b, hometest::Information("Me", 2, 4),
                    {{1, 30002, hometest::serverNow() + 900}, {2, 30001, 0, 600}, {3}});
    deliver(home, 20206, b.bytes);
    const testsupport::Frame shot = shootBase(home->getSelfStead(), ".own.png");
    // Buttons: the pet choice, back, rules and log (the way home is hidden); machine 4 offers unlocking.
    compare(shot, kScene, {kCoin, kCoinRipe, kEmpty, kLock, kLock, kLock},
            {{320, 280, 160, 56}, {80, 160, 118, 56}, {216, 160, 118, 56}, {352, 160, 118, 56}, {140, 454, 80, 40}},
            counterLabels());
}

TEST_F(HomeLandBaseScreenshot, AFriendsBaseWithAChargeableMachine)
{
    JN_HomeLandInterface* home = homeland();
    Body b;
    b.u32(7001);
    hometest::stead(b, hometest::Information("Pal"), {{1, 30002, hometest::serverNow() + 900}, {2}});
    deliver(home, 20208, b.bytes);
    const testsupport::Frame shot = shootBase(home->getFriendStead(), ".friend.png");
    // Back, rules, log and the way home; machine 1 offers a charge above its picture.
    compare(shot, kScene, {kCoin, kEmpty, kLock, kLock, kLock, kLock},
            {{80, 160, 118, 56}, {216, 160, 118, 56}, {352, 160, 118, 56}, {488, 160, 118, 56}, {140, 710, 80, 40}},
            counterLabels());
}

TEST_F(HomeLandBaseScreenshot, AFriendsBaseWithItsGuardianPet)
{
    JN_HomeLandInterface* home = homeland();
    Body b;
    b.u32(7001);
    // Kind 11 (star 4) of rank 4 and level 22, fusion cooling down for a minute.
    hometest::stead(b, hometest::Information("Pal", 0, 0, hometest::serverNow() + 60, 2, 11, 8801, 4, 22),
                    {{1}, {2}});
    deliver(home, 20208, b.bytes);
    const testsupport::Frame shot = shootBase(home->getFriendStead(), ".pet.png");
    // The pet cell (600 x 140 over the pet holder at 320, 280): its card,
    // name, level, stars, bonus, cool-down and its button.
    const Box cell{320, 280, 600, 140};
    std::vector<Box> labels = counterLabels();
    for (const Box& text : {Box{205, 330, 120, 28}, Box{198, 302, 82, 26}, Box{217, 238, 124, 26},
                            Box{470, 332, 120, 26}, Box{470, 304, 150, 26}})
        labels.push_back(text);
    compare(shot, kScene, {kEmpty, kEmpty, kLock, kLock, kLock, kLock},
            {{80, 160, 118, 56}, {216, 160, 118, 56}, {352, 160, 118, 56}, {488, 160, 118, 56}, {470, 245, 160, 44}},
            labels, {cell}, {{95, 280, 96, 130}, {234, 270, 180, 28}, {470, 245, 100, 30}});
}

}  // namespace
