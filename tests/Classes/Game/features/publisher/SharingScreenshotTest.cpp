// The sharing windows from the sample layouts, compared with frames painted
// from the layouts' rectangles and the generated art's colours: the share
// window with its reward, the binding window, and the invite card as the
// messaging-app share saves it ("webchat.png" read back). Texts, buttons and
// rounded edges are masked in both frames; texts are checked for ink.

#include <gtest/gtest.h>

#include <string>

#include "Classes/Game/ui/frame/RoleDataFixture.h"
#include "ClientSettings.h"
#include "platform/CCFileUtils.h"
#include "features/publisher/QD_LayerWeiboBand.h"
#include "features/publisher/QD_LayerWeiboShare.h"
#include "features/publisher/QD_WeChatManager.h"
#include "model/publisher/ShareImage.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace sharingscreenshottest {

using testsupport::Rgba8;
using namespace testsupport::layoutframe;

// The generated chat art (resources/images/chat.json): the frame's fill.
constexpr Rgba8 kBlack{0, 0, 0, 255};
/// The black scene under a modal window's dimming (black at 160 of 255).
const Rgba8 kVeiled = overStraight(kBlack, kBlack, 160 / 255.0);
constexpr Rgba8 kMask{255, 0, 255, 255};
constexpr Rgba8 kFrameFill{0x1c, 0x2a, 0x42, 0xff};

class SharingScreenshot : public roletest::RoleTest {
protected:
    testsupport::Frame shoot()
    {
        frames(0.3);
        testsupport::Frame shot;
        EXPECT_TRUE(testsupport::readFrame(surface(), shot));
        testsupport::saveFrameForInspection(shot, ".png");
        return shot;
    }
};

TEST_F(SharingScreenshot, TheShareWindowWithItsReward)
{
    role()->setWeiboCount(2);
    QD_LayerWeiboShare* share = QD_LayerWeiboShare::create();
    ASSERT_NE(nullptr, share);
    share->setString("训练师升到了30级，快来一起冒险！", "1300");
    scene->addChild(share);
    testsupport::Frame shot = shoot();

    // gui_warning_share: the frame (320, 480, 520 x 420); the title at
    // (320, 650), the text at (320, 540), the reward at (300..., 420), the
    // buttons (160 x 56) at (220, 330) and (420, 330).
    const Rgba8 panel = overTexture(kBlack, kFrameFill);
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kVeiled);
    paint(expected, Box{320, 480, 520, 420}, 0, panel);
    EXPECT_TRUE(hasInk(shot, Box{320, 650, 200, 40}, panel)) << "the title";
    EXPECT_TRUE(hasInk(shot, Box{320, 540, 440, 140}, panel)) << "the share text";
    EXPECT_TRUE(hasInk(shot, Box{300, 420, 120, 30}, panel)) << "the reward's description";
    EXPECT_TRUE(hasInk(shot, Box{430, 420, 100, 30}, panel)) << "the reward";
    EXPECT_TRUE(hasInk(shot, Box{220, 330, 120, 40}, panel)) << "the share button";
    EXPECT_TRUE(hasInk(shot, Box{420, 330, 120, 40}, panel)) << "the back button";
    auto maskBoth = [&](testsupport::Frame& frame) {
        maskEdges(frame, Box{320, 480, 520, 420}, 14, kMask);
        paint(frame, Box{320, 650, 480, 44}, 0, kMask);
        paint(frame, Box{320, 540, 460, 150}, 0, kMask);
        paint(frame, Box{320, 420, 480, 36}, 0, kMask);
        paint(frame, Box{220, 330, 170, 66}, 0, kMask);
        paint(frame, Box{420, 330, 170, 66}, 0, kMask);
    };
    maskBoth(shot);
    maskBoth(expected);
    EXPECT_TRUE(testsupport::framesMatch(shot, expected, 4));
}

TEST_F(SharingScreenshot, TheBindingWindow)
{
    QD_LayerWeiboBand* band = QD_LayerWeiboBand::create();
    ASSERT_NE(nullptr, band);
    band->setString("分享", "训练师,您还没有绑定微博，绑定后分享更有海量金币奖励。");
    scene->addChild(band);
    testsupport::Frame shot = shoot();

    // gui_warning_share_2: the frame (320, 480, 520 x 420), the share
    // window's own, so nothing of that window shows round it; the title at
    // (320, 650), the text at (320, 540), the service buttons at (220, 400)
    // and (420, 400), the close item (72 x 52) at (528, 650), inside the frame.
    const Rgba8 panel = overTexture(kBlack, kFrameFill);
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kVeiled);
    paint(expected, Box{320, 480, 520, 420}, 0, panel);
    EXPECT_TRUE(hasInk(shot, Box{320, 650, 100, 40}, panel)) << "the title";
    EXPECT_TRUE(hasInk(shot, Box{320, 540, 420, 90}, panel)) << "the text";
    EXPECT_TRUE(hasInk(shot, Box{220, 400, 120, 40}, panel)) << "the Sina button";
    EXPECT_TRUE(hasInk(shot, Box{420, 400, 120, 40}, panel)) << "the Tencent button";
    auto maskBoth = [&](testsupport::Frame& frame) {
        maskEdges(frame, Box{320, 480, 520, 420}, 14, kMask);
        paint(frame, Box{320, 650, 440, 44}, 0, kMask);
        paint(frame, Box{320, 540, 440, 100}, 0, kMask);
        paint(frame, Box{220, 400, 170, 66}, 0, kMask);
        paint(frame, Box{420, 400, 170, 66}, 0, kMask);
        paint(frame, Box{528, 650, 84, 64}, 0, kMask);
    };
    maskBoth(shot);
    maskBoth(expected);
    EXPECT_TRUE(testsupport::framesMatch(shot, expected, 4));
}

TEST_F(SharingScreenshot, TheInviteCardAsSaved)
{
    // The app is not reached: the share stops after the card is saved when
    // the peer refuses, which is all this test reads.
    client::ClientSettings::shared().messagingServer = "http://127.0.0.1:1/";
    QD_WeChatManager::getInstance()->sendTextAndImage("来", "K7Q2ZX", 1);
    const std::string path = engine::CCFileUtils::sharedFileUtils()->getWritablePath() + "webchat.png";
    shareimage::Picture card;
    ASSERT_TRUE(shareimage::loadFile(path, &card));
    ASSERT_EQ(640u, card.width);
    ASSERT_EQ(960u, card.height);
    testsupport::Frame shot;
    shot.width = 640;
    shot.height = 960;
    shot.pixels = card.rgba;
    for (size_t i = 3; i < shot.pixels.size(); i += 4) shot.pixels[i] = 255;
    testsupport::saveFrameForInspection(shot, ".png");

    // gui_warning_share_3 over the login artwork: the code's frame
    // (320, 300, 520 x 220) with the code (320, 310) and the detail (320, 240).
    const Rgba8 under = shot.at(320, kFrameHeight - 200);
    EXPECT_TRUE(hasInk(shot, Box{320, 310, 200, 40}, under)) << "the invite code";
    EXPECT_TRUE(hasInk(shot, Box{320, 240, 300, 30}, under)) << "the detail";
    EXPECT_TRUE(hasInk(shot, Box{320, 370, 100, 30}, under)) << "the code's caption";
    const Rgba8 art = shot.at(320, kFrameHeight - 700);
    EXPECT_GT(art.r + art.g + art.b, 0) << "the login artwork";
}

}  // namespace sharingscreenshottest
