// A small pop-up over a window leaves one 关闭 on the screen, its own: the
// window below dims around the pop-up's panel, but its close (a button, or a
// red box with the word laid over it as a label of its own) is not drawn
// while the pop-up stands, and comes back exactly as it was once the pop-up
// goes, whether the pop-up is the window's child, stands on the scene above
// or is the input box, a layer of its own.

#include <cstdlib>
#include <string>

#include "GameWindowTest.h"
#include "cocoa/CCArray.h"
#include "features/tasks/QD_LayerDailyReward.h"
#include "support/FramePixels.h"
#include "model/base/QD_Message.h"
#include "ui/frame/QD_LayerWindow.h"
#include "ui/frame/QD_MessageBox5.h"
#include "ui/widgets/QD_LayerRewardMore.h"

namespace {

/// A layout rectangle: its middle and size, y up from the bottom.
struct CloseBox {
    int cx, cy, w, h;
};

/// The pop-up: a reward pop-up as the window's child or on the scene above
/// it, or the input box (a layer of its own, no window) on the scene.
enum class CoveringPopUp { RewardAsChild, RewardOnScene, InputBox };

struct CloseCase {
    const char* name;
    /// The window below: the daily reward window, or a plain window holding
    /// the mailbox's layout (whose 关闭 is a label over a red box).
    bool dailyReward;
    CloseBox close;
    CoveringPopUp popUp;
};

struct CloseInk {
    int reddish = 0;  // red well above blue: the close's fill
    int bright = 0;   // light pixels: its word, its border
};

CloseInk closeInkIn(const testsupport::Frame& frame, const CloseBox& box)
{
    CloseInk ink;
    for (int y = box.cy - box.h / 2; y < box.cy + box.h / 2; ++y)
        for (int x = box.cx - box.w / 2; x < box.cx + box.w / 2; ++x) {
            const testsupport::Rgba8 p = frame.at(x, frame.height - 1 - y);
            if (p.r > p.b + 25) ++ink.reddish;
            if (p.r + p.g + p.b > 3 * 70) ++ink.bright;
        }
    return ink;
}

/// How many pixels of `box` differ between two frames by more than 4 in a channel.
int pixelsDiffering(const testsupport::Frame& a, const testsupport::Frame& b, const CloseBox& box)
{
    int count = 0;
    for (int y = box.cy - box.h / 2; y < box.cy + box.h / 2; ++y)
        for (int x = box.cx - box.w / 2; x < box.cx + box.w / 2; ++x) {
            const testsupport::Rgba8 p = a.at(x, a.height - 1 - y);
            const testsupport::Rgba8 q = b.at(x, b.height - 1 - y);
            if (std::abs(p.r - q.r) > 4 || std::abs(p.g - q.g) > 4 || std::abs(p.b - q.b) > 4) ++count;
        }
    return count;
}

class ModalDimmingCloses : public gametest::GameWindowTest, public ::testing::WithParamInterface<CloseCase> {
protected:
    testsupport::Frame shot()
    {
        frames(0.2);
        testsupport::Frame frame;
        EXPECT_TRUE(testsupport::readFrame(surface(), frame));
        return frame;
    }
};

TEST_P(ModalDimmingCloses, OnlyThePopUpsOwnCloseShowsWhileItStands)
{
    const CloseCase& c = GetParam();
    QD_LayerWindow* window = nullptr;
    if (c.dailyReward) {
        window = QD_LayerDailyReward::create();
    } else {
        window = QD_LayerWindow::create();
        if (engine::CCNode* root = window->loadResource("ccbfiles/gui_main_maillist.ccbi")) window->addChild(root);
    }
    ASSERT_NE(window, nullptr);
    scene->addChild(window);
    const testsupport::Frame before = shot();
    const CloseInk shown = closeInkIn(before, c.close);
    ASSERT_GT(shown.reddish, c.close.w * c.close.h / 3) << "the window's close is drawn";
    ASSERT_GT(shown.bright, 20) << "its word 关闭 is drawn";

    // A reward pop-up (a panel in the middle over a 160 / 255 black
    // dimming) or the input box (its panel over a 128 / 255 one).
    QD_LayerRewardMore* popup = nullptr;
    if (c.popUp == CoveringPopUp::InputBox) {
        QD_Message::sharedQD_Message()->showEditBox("输入邀请码", "点击输入", "确定", nullptr);
    } else {
        popup = QD_LayerRewardMore::create(engine::CCArray::create());
        ASSERT_NE(popup, nullptr);
        if (c.popUp == CoveringPopUp::RewardAsChild)
            window->pushLayer(popup, false);
        else
            scene->addChild(popup, 7);
    }
    const testsupport::Frame covered = shot();
    const CloseInk under = closeInkIn(covered, c.close);
    EXPECT_EQ(under.reddish, 0) << "no dimmed close shows beside the pop-up";
    EXPECT_EQ(under.bright, 0) << "no dimmed 关闭 shows beside the pop-up";
    if (HasFailure()) testsupport::saveFrameForInspection(covered, std::string("closes-") + c.name + ".png");

    if (c.popUp == CoveringPopUp::InputBox) {
        // Its own button closes it.
        QD_MessageBox5* box = nullptr;
        engine::CCArray* children = scene->getChildren();
        for (unsigned int i = 0; children && i < children->count() && !box; ++i)
            box = dynamic_cast<QD_MessageBox5*>(children->objectAtIndex(i));
        ASSERT_NE(box, nullptr);
        box->onConfirmClicked2(nullptr, 0);
    } else if (c.popUp == CoveringPopUp::RewardAsChild)
        popup->popLayer(false);
    else
        popup->removeFromParentAndCleanup(true);
    const testsupport::Frame after = shot();
    EXPECT_EQ(pixelsDiffering(before, after, c.close), 0) << "the close is back as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ModalDimmingCloses,
    ::testing::Values(
        CloseCase{"DailyRewardCloseUnderAPopUpItHolds", true, {572, 909, 90, 52}, CoveringPopUp::RewardAsChild},
        CloseCase{"MailboxCloseAndItsLabelUnderAPopUpOnTheScene", false, {582, 786, 64, 56},
                  CoveringPopUp::RewardOnScene},
        CloseCase{"MailboxCloseUnderTheInputBox", false, {582, 786, 64, 56}, CoveringPopUp::InputBox}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

}  // namespace
