/*
 * Tests the window that shows one system mail: the title, text and button it builds from a letter,
 * the request its button sends, and how a reply closes it. A typical case delivers an 11402 mail
 * list to the mail manager, opens the detail by uid, calls the button handler directly and checks
 * the id of the frame sent. Replies are then handed first to the manager and then to the window.
 * The last case compares a drawn frame with one painted from flat rectangles.
 */
#include "features/mail/JN_LayerSystemMailDetail.h"

#include <gtest/gtest.h>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "MailFixture.h"
#include "MailPalette.h"
#include "cocoa/CCString.h"
#include "features/mail/JN_LayerMailView.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "model/social/JN_SystemDataManager.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using mailtest::Bytes;
using mailtest::deliver;
using mailtest::Letter;
using testsupport::Rgba8;
using namespace testsupport::layoutframe;

class SystemMailDetail : public mailtest::MailTest {
protected:
    void TearDown() override
    {
        // The data manager is a singleton, so a template added by one test would otherwise still
        // be there for the next.
        JN_SystemDataManager::destroyInstance();
        MailTest::TearDown();
    }
    // Reads the title set for the button's normal state; a button with no title string gives ""
    // instead of a null dereference.
    static std::string title(JN_LayerSystemMailDetail* detail)
    {
        engine::CCString* text = detail->getCommitButton()->getTitleForState(engine::extension::CCControlStateNormal);
        return text ? text->getCString() : "";
    }
    /// The detail of `uid` on the running scene (inside `parent` when given).
    JN_LayerSystemMailDetail* open(uint64_t uid, engine::CCNode* parent = nullptr)
    {
        // The window gets only the uid, so the 11402 list holding that letter has to be delivered
        // before this call.
        JN_LayerSystemMailDetail* detail = JN_LayerSystemMailDetail::create(uid);
        EXPECT_NE(detail, nullptr);
        // EXPECT_NE records the failure but carries on, so this return keeps a null layer away
        // from addChild. Callers still have to assert on the result.
        if (!detail) return nullptr;
        (parent ? parent : scene)->addChild(detail);
        frame();
        return detail;
    }
    // Each pair in `items` is an item id and its amount: {1, 5} shows as 晶石:5 in the text.
    static Letter letter(uint64_t uid, uint8_t type, std::vector<std::pair<uint16_t, uint32_t>> items = {},
                         bool attached = false)
    {
        Letter l;
        l.uid = uid;
        l.type = type;
        l.content = "周末补给";
        l.items = std::move(items);
        // Items set the flag by themselves; passing `attached` as true with no items makes the
        // letter that is flagged but has empty lists.
        l.attached = attached || !l.items.empty();
        return l;
    }
};

TEST_F(SystemMailDetail, ASystemRewardShowsItsTitleTextAttachmentsAndTakes)
{
    deliver(mail(), 11402, mailInfo(1, 1, {letter(7, 2, {{1, 5}, {3, 2}})}, {}));
    JN_LayerSystemMailDetail* detail = open(7);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getTitleText(), "<prop fffff00f-26>系统奖励");
    EXPECT_EQ(detail->getContentText(), "<prop ffffffff-24>周末补给\n获得:\n晶石:5;金币:2;");
    EXPECT_EQ(title(detail), "领取");
    EXPECT_TRUE(detail->hasRewards());
    ASSERT_NE(detail->getRewardArea(), nullptr);
    ASSERT_NE(detail->getRewardArea()->getChildren(), nullptr);
    EXPECT_NE(dynamic_cast<engine::extension::CCScrollView*>(detail->getRewardArea()->getChildren()->objectAtIndex(0)),
              nullptr)
        << "the grid scrolls sideways";
    EXPECT_FLOAT_EQ(detail->getBackground()->getPreferredSize().height, 560);
    detail->onComitClicked(nullptr, 0);
    const auto frames = receivedFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, 11406);
}

TEST_F(SystemMailDetail, ANoticeWithoutAttachmentsShrinksReadsCloseAndDeletesThenClosesOnTheReply)
{
    deliver(mail(), 11402, mailInfo(1, 1, {letter(8, 1)}, {}));
    JN_LayerSystemMailDetail* detail = open(8);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getTitleText(), "<prop fffff00f-26>系统信息");
    EXPECT_EQ(detail->getContentText(), "<prop ffffffff-24>周末补给");
    EXPECT_EQ(title(detail), "关闭");
    EXPECT_FLOAT_EQ(detail->getBackground()->getPreferredSize().height, 560 - 140) << "shrunk by the grid area";
    // The reply takes the window off its parent, which may drop the last reference. Without this
    // retain, the getParent check below could read a freed object; the release after it balances
    // the count.
    detail->retain();
    detail->onComitClicked(nullptr, 0);
    deliver(mail(), 11409, Bytes().u8(1));
    deliver(detail, 11409, Bytes().u8(1));
    frame();
    EXPECT_EQ(detail->getParent(), nullptr) << "closed on the reply";
    detail->release();
    const auto frames = receivedFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, 11408);
}

// The button's title and its request do not follow the same condition: with empty lists the title
// is 关闭, as on a notice, yet the commit sends 11406 and not the notice's 11408.
TEST_F(SystemMailDetail, AKindTwoMailWithEmptyAttachmentListsStillTakes)
{
    deliver(mail(), 11402, mailInfo(1, 1, {letter(9, 2, {}, true)}, {}));
    JN_LayerSystemMailDetail* detail = open(9);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(title(detail), "关闭");
    detail->onComitClicked(nullptr, 0);
    const auto frames = receivedFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, 11406);
}

TEST_F(SystemMailDetail, ATemplateGivesTitleAndTextAndAKindFiveLetterTheSmallHeader)
{
    // The template replaces the letter's own content. Its {prop ...} braces come out as <prop
    // ...>, and @(0)@ is filled from the first parameter in both title and text.
    JN_SystemDataManager::getInstance()->addMailData(JN_SystemMailData(12, "{prop fffff00f-26}第@(0)@名", "奖励@(0)@"));
    Letter ranked = letter(10, 1);
    ranked.templ = 12;
    ranked.paramCount = 1;
    // The four bytes after the leading 243 come out as 3, high byte first, so 第@(0)@名 becomes 第3名.
    ranked.params = {243, 0, 0, 0, 3};
    Letter personal = letter(11, 5);
    personal.sender = 4;
    personal.name = "<Ann";
    deliver(mail(), 11402, mailInfo(1, 1, {ranked, personal}, {}));
    JN_LayerSystemMailDetail* detail = open(10);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getTitleText(), "<prop fffff00f-26>第3名");
    EXPECT_EQ(detail->getContentText(), "奖励3");
    // The sender's "<" becomes the full-width form (EF BC 9C in UTF-8), so a name cannot open a
    // markup tag. The literal is split because the A of Ann is a hex digit and would be read as
    // part of the \x9C escape.
    EXPECT_EQ(JN_LayerSystemMailDetail::preProcessText("hi", *mail()->queryMail(11)),
              "<prop ffff0000-18>\xEF\xBC\x9C" "Ann/n<prop ffffffff-15>hi");
}

TEST_F(SystemMailDetail, AnAcceptedTakePushesTheSeveralRewardsPopUpOverTheMailWindow)
{
    deliver(mail(), 11402, mailInfo(1, 1, {letter(13, 2, {{1, 5}, {3, 2}, {2010, 1}})}, {}));
    JN_LayerMailView* window = JN_LayerMailView::create();
    ASSERT_NE(window, nullptr);
    scene->addChild(window);
    // Opened inside the mail window, not on the scene, because the pop-up is expected among that
    // window's children after the detail has gone.
    JN_LayerSystemMailDetail* detail = open(13, window);
    ASSERT_NE(detail, nullptr);
    detail->retain();
    detail->onComitClicked(nullptr, 0);
    deliver(mail(), 11407, Bytes().u8(1));
    deliver(detail, 11407, Bytes().u8(1));
    frame();
    EXPECT_EQ(detail->getParent(), nullptr);
    detail->release();
    bool found = false;
    // Looks through every child, so the test does not depend on where the pop-up lands in the
    // list; a window without children leaves `found` false.
    for (unsigned int i = 0; window->getChildren() && i < window->getChildren()->count(); ++i)
        found = found || dynamic_cast<QD_LayerRewardMore*>(window->getChildren()->objectAtIndex(i)) != nullptr;
    EXPECT_TRUE(found) << "the rewards over the mail window";
}

TEST_F(SystemMailDetail, ScreenshotOfASystemRewardWithItsGrid)
{
    deliver(mail(), 11402, mailInfo(1, 1, {letter(7, 2, {{1, 5}, {3, 2}})}, {}));
    JN_LayerSystemMailDetail* detail = open(7);
    ASSERT_NE(detail, nullptr);
    frames(0.5);
    testsupport::Frame shot;
    ASSERT_TRUE(testsupport::readFrame(surface(), shot));

    // The detail (gui_mail_rp): a half-dark veil over the screen, the
    // background (560 x 560, top at 760) centred at (320, 480), the close
    // button (64 x 56) at (552, 720), the commit button (200 x 64) at
    // (320, 240); the title (320, 715, 520 x 50), the text (320, 565,
    // 520 x 230) and the reward grid (320, 370, 520 x 140) are masked and
    // checked for ink.
    using namespace mailtest::palette;
    const Rgba8 veil = overStraight(kBackground, kBackground, 128 / 255.0);
    // Colours are built in drawing order: the panel texture is blended over the veil, not over the
    // bare background.
    const Rgba8 panel = overTexture(veil, kPanel);
    const Rgba8 close = kClose, commit = kLit, mask = kMask;
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, veil);
    paint(expected, Box{320, 480, 560, 560}, 0, panel);
    paint(expected, Box{552, 720, 64, 56}, 0, close);
    paint(expected, Box{320, 240, 200, 64}, 0, commit);
    // Applied to both frames, so masked areas are equal whatever was drawn there. Edge masks hide
    // the borders of the sprites, and the inner boxes hide labels and the grid.
    auto maskBoth = [&](testsupport::Frame& frame) {
        maskEdges(frame, Box{320, 480, 560, 560}, 10, mask);
        maskEdges(frame, Box{552, 720, 64, 56}, 8, mask);
        paint(frame, Box{552, 720, 50, 26}, 0, mask);
        maskEdges(frame, Box{320, 240, 200, 64}, 10, mask);
        paint(frame, Box{320, 240, 60, 32}, 0, mask);
        paint(frame, Box{320, 715, 520, 50}, 0, mask);
        paint(frame, Box{320, 565, 520, 230}, 0, mask);
        paint(frame, Box{320, 370, 520, 140}, 0, mask);
    };
    // Ink is checked before masking, because maskBoth paints over these same areas in `shot`.
    EXPECT_TRUE(hasInk(shot, Box{320, 715, 200, 40}, panel)) << "the title";
    // Boxes are given by centre, so this one spans y 600 to 680 and ends at the top edge of the
    // text area (565 + 115 = 680), where the first lines stand.
    EXPECT_TRUE(hasInk(shot, Box{200, 640, 260, 80}, panel)) << "the text";
    EXPECT_TRUE(hasInk(shot, Box{320, 370, 300, 120}, panel)) << "the reward grid";
    EXPECT_TRUE(hasInk(shot, Box{320, 240, 50, 28}, commit)) << "the take button's title";
    maskBoth(shot);
    maskBoth(expected);
    EXPECT_TRUE(testsupport::framesMatch(shot, expected, 4));
}

}  // namespace
