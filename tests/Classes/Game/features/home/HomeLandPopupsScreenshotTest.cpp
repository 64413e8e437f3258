// Screenshots of the Home Land's pop-ups over a solid scene: the unlock
// confirmation, the seed window with its three seeds, the information pop-up
// of a charged machine in a friend's base and the gene-fusion reminder.
// Expected frames are painted from the layouts' boxes and buttons; labels and
// pictures are masked, and labels checked for glyph ink.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HomeLandKit.h"
#include "model/home/JN_HomeSteadFriendData.h"
#include "features/home/JN_LayerHomeLandChooseSeed.h"
#include "features/home/JN_LayerMachineInformation.h"
#include "features/home/JN_LayerHomelandPetList.h"
#include "features/home/JN_LayerMatingRemind.h"
#include "features/home/JN_LayerUnLockMachineRemind.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "model/player/QD_GerManager.h"
#include "model/social/QD_FriendManager.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace homelandpopupsscreenshottest {

using hometest::Body;
using mainscenetest::deliver;
using testsupport::Rgba8;
using namespace testsupport::layoutframe;

const Rgba8 kScene{40, 120, 80, 255};

class HomeLandPopupsScreenshot : public hometest::HomeLandTest {
protected:
    void SetUp() override
    {
        HomeLandTest::SetUp();
        scene->addChild(engine::CCLayerColor::create({kScene.r, kScene.g, kScene.b, 255}), -1);
    }
    testsupport::Frame shoot(engine::CCNode* window, const char* name)
    {
        scene->addChild(window);
        frames(0.1);
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        testsupport::saveFrameForInspection(actual, name);
        return actual;
    }
};

bool inside(const Box& inner, const Box& outer)
{
    return inner.left() >= outer.left() && inner.left() + inner.w <= outer.left() + outer.w &&
           inner.top() >= outer.top() && inner.top() + inner.h <= outer.top() + outer.h;
}

/// The window's box and blue buttons painted over the scene, which the
/// window's dimming veils around them; `labels` must
/// carry ink, and they and `masked` (pictures, small buttons) are left out.
void compareShot(const testsupport::Frame& shot, const std::vector<Box>& boxes, const std::vector<Box>& buttons,
                 const std::vector<Box>& labels, const std::vector<Box>& masked)
{
    testsupport::Frame actual = shot;
    const Rgba8 boxFill = overTexture(kScene, {0x1e, 0x2a, 0x44, 0xff});
    const Rgba8 buttonFill = overTexture(boxFill, {0x3a, 0x78, 0xd0, 0xff});
    const Rgba8 veiled = overStraight(kScene, {0, 0, 0, 255}, 160 / 255.0);
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, veiled);
    for (const Box& box : boxes) paint(expected, box, 0, boxFill);
    for (const Box& button : buttons) paint(expected, button, 0, buttonFill);
    const Rgba8 mask{255, 0, 255, 255};
    for (testsupport::Frame* frame : {&actual, &expected}) {
        for (const Box& box : boxes) maskEdges(*frame, box, 18, mask);
        for (const Box& button : buttons) maskEdges(*frame, button, 16, mask);
    }
    for (const Box& label : labels) {
        bool onButton = false;
        for (const Box& button : buttons) onButton = onButton || inside(label, button);
        EXPECT_TRUE(hasInk(actual, label, onButton ? buttonFill : boxFill)) << label.cx << "," << label.cy;
    }
    for (testsupport::Frame* frame : {&actual, &expected}) {
        for (const Box& label : labels) paint(*frame, label, 0, mask);
        for (const Box& area : masked) paint(*frame, area, -2, mask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(HomeLandPopupsScreenshot, TheUnlockConfirmation)
{
    engine::CCNode* remind = homeland()->createUnlockMachineRemindDialog(4);
    ASSERT_NE(nullptr, remind);
    const testsupport::Frame actual = shoot(remind, "homeland-unlock");
    compareShot(actual, {{320, 480, 520, 360}}, {{220, 370, 160, 56}, {420, 370, 160, 56}},
                {{320, 610, 130, 36}, {235, 540, 140, 34}, {330, 540, 50, 34}, {235, 480, 140, 34},
                 {340, 480, 70, 34}, {220, 370, 60, 30}, {420, 370, 60, 30}},
                {{530, 620, 80, 50}});
}

TEST_F(HomeLandPopupsScreenshot, TheSeedWindow)
{
    engine::CCNode* window = homeland()->createChooseSeedDialog(2);
    ASSERT_NE(nullptr, window);
    const testsupport::Frame actual = shoot(window, "homeland-seeds");
    // Three cells, 180 wide: the coin row's two at y 590, the reputation seed at y 350.
    std::vector<Box> cells = {{130, 590, 176, 196}, {310, 590, 176, 196}, {130, 350, 176, 196}};
    std::vector<Box> boxes = {{320, 480, 600, 640}};
    compareShot(actual, boxes, {}, {{320, 760, 130, 36}, {90, 700, 110, 32}, {90, 460, 110, 32}},
                {cells[0], cells[1], cells[2], {560, 760, 80, 50}});
}

TEST_F(HomeLandPopupsScreenshot, TheInformationOfAChargedMachineInAFriendsBase)
{
    hometest::listFriend(7001, 18);
    const uint32_t now = hometest::serverNow();
    Body b;
    b.u32(7001);
    hometest::stead(b, hometest::Information("Pal"), {{1, 30001, now + 600, 0, 5, now + 90}});
    homeland()->goFriendStead(7001);
    deliver(homeland(), 20208, b.bytes);
    engine::CCNode* info = homeland()->createMachineInfoByNumber(homeland()->getFriendStead(), 1);
    ASSERT_NE(nullptr, info);
    const testsupport::Frame actual = shoot(info, "homeland-machine");
    // The panel's top stays under the base's figures row (y 818 and up).
    compareShot(actual, {{320, 468, 600, 684}}, {},
                {{320, 776, 130, 36}, {170, 500, 170, 30}, {245, 440, 100, 30}, {245, 395, 100, 30},
                 {240, 345, 90, 36}, {445, 620, 100, 30}, {440, 201, 80, 28}, {440, 171, 150, 26}},
                {{170, 620, 280, 220}, {360, 700, 80, 80}, {470, 700, 140, 36}, {360, 620, 56, 56},
                 {590, 700, 56, 56}, {535, 620, 80, 32}, {370, 440, 70, 32}, {370, 395, 70, 32},
                 {380, 345, 90, 36}, {560, 776, 80, 50}, {110, 345, 48, 48}});
}

TEST_F(HomeLandPopupsScreenshot, TheGeneFusionReminder)
{
    Body own;
    hometest::stead(own, hometest::Information("Me", 2, 3), {{1}});
    deliver(homeland(), 20206, own.bytes);
    engine::CCNode* remind = homeland()->createMattingRemindDialog();
    ASSERT_NE(nullptr, remind);
    const testsupport::Frame actual = shoot(remind, "homeland-born");
    compareShot(actual, {{320, 480, 520, 360}}, {{320, 370, 160, 56}},
                {{320, 610, 110, 36}, {320, 545, 300, 30}, {320, 515, 320, 30}, {218, 460, 176, 30},
                 {318, 460, 26, 30}, {320, 370, 52, 32}},
                {{530, 620, 80, 50}});
}

TEST_F(HomeLandPopupsScreenshot, TheGuardianList)
{
    Body generals;
    generals.u16(3);
    for (uint64_t uid : {601u, 602u, 603u})
        generals.u64(uid).u16(uid == 601 ? 20 : 10).u16(3).u16(30).u32(900).u32(5000).u64(0).u64(0);
    deliver(QD_GerManager::getInstance(), 10402, generals.bytes);
    JN_LayerHomelandPetList* list = JN_LayerHomelandPetList::create({602, 603}, 601);
    ASSERT_NE(nullptr, list);
    list->setTitle(JN_LayerHomelandPetList::kTitle);
    const testsupport::Frame actual = shoot(list, "homeland-pets");
    // The panel with its title; the current guardian's cell and the rows
    // (pictures, stars, names) are masked, the title carries ink.
    // The panel's top stays under the base's figures row (y 818 and up).
    compareShot(actual, {{320, 467, 580, 686}}, {}, {{320, 775, 220, 40}},
                {{552, 775, 100, 56}, {320, 440, 560, 630}});
}

}  // namespace homelandpopupsscreenshottest
