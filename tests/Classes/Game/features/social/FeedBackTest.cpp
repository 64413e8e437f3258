// Player feedback: the open flag asked while loading, the ten-minute rule on
// the server clock kept in the device's "FeedBackTime", the window's checks,
// its request and the verdicts.

#include <gtest/gtest.h>

#include "ChatFixture.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "model/main/JN_FunctionConfigure.h"
#include "features/social/JN_FeedBackEntrance.h"
#include "features/social/JN_FeedBackInterface.h"
#include "features/social/JN_LayerFeedBackMain.h"
#include "features/social/QD_LayerChatList.h"
#include "support/FramePixels.h"
#include "support/CCUserDefault.h"

namespace {

using chattest::Bytes;
using chattest::deliver;
using testsupport::ByteVector;

// Each test gets its own interface object, while the scene, role and server side come from the
// chat fixture. Tests feed replies with deliver() and judge the result by toasts, scene children
// and the stored time.
class FeedBack : public chattest::ChatTest {
protected:
    void SetUp() override
    {
        ChatTest::SetUp();
        feedback = new JN_FeedBackInterface();
    }
    void TearDown() override
    {
        // The windows go first and one frame runs while the interface still exists; only then is
        // it released. The base fixture is torn down last because the scene belongs to it.
        if (scene) scene->removeAllChildrenWithCleanup(true);
        frame();
        feedback->release();
        // The entrance reads the feature table.
        JN_FunctionConfigure::destroyInstance();
        ChatTest::TearDown();
    }
    // Presses the entry with no sender and finds the window among the scene's direct children. The
    // pointer is borrowed from the scene, so it is valid only while the window stays there; null
    // means no window opened.
    JN_LayerFeedBackMain* open()
    {
        feedback->onEntryClicked(nullptr);
        engine::CCArray* children = scene->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* window = dynamic_cast<JN_LayerFeedBackMain*>(children->objectAtIndex(i))) return window;
        return nullptr;
    }
    bool windowShown() const
    {
        // The count is 0 when there are no children, so a missing child array is never
        // dereferenced.
        for (unsigned int i = 0; i < scene->getChildrenCount(); ++i)
            if (dynamic_cast<JN_LayerFeedBackMain*>(scene->getChildren()->objectAtIndex(i))) return true;
        return false;
    }
    // Writes the stored time directly, so a test can choose how long ago the last feedback was
    // without an accepted verdict.
    static void lastFeedback(int time)
    {
        engine::CCUserDefault::sharedUserDefault()->setIntegerForKey(JN_FeedBackInterface::kTimeKey, time);
    }
    /// Fills both texts and commits.
    void commit(JN_LayerFeedBackMain* window, const char* title, const char* content)
    {
        // Both texts must be in place before the click, since the click judges them.
        window->getTitleBox()->setText(title);
        window->getContentField()->setString(content);
        window->onCommitClicked(nullptr, 0);
    }

    // Holds the one reference from new in SetUp, given back in TearDown.
    JN_FeedBackInterface* feedback = nullptr;
};

TEST_F(FeedBack, TheLoadingAsksWhetherFeedbackIsOpenAndOnlyOneOpensTheEntrance)
{
    feedback->onLoadingScene();
    const auto frames = receivedFrames(1);
    EXPECT_EQ(frames[0].id, 10132);
    // Five bytes in all, as the leading 0x0005 says, ending in 0x2794 = 10132: the question has no
    // body.
    EXPECT_EQ(testsupport::FakeGameServer::frame(10132, frames[0].body), (ByteVector{0x00, 0x05, 0x00, 0x27, 0x94}));
    EXPECT_FALSE(feedback->allowShow()) << "closed until the server answers";
    // Flag 2 shows that only 1 means open, though the raw value is kept. The round ends on 1, so
    // the empty reply below has an open state it could wrongly clear.
    for (uint8_t flag : {1, 0, 2, 1}) {
        deliver(feedback, 10133, Bytes().u8(flag));
        EXPECT_EQ(feedback->allowShow(), flag == 1) << int(flag);
        EXPECT_EQ(feedback->getIsOpen(), flag);
    }
    deliver(feedback, 10133, Bytes());  // no byte: nothing changes
    EXPECT_TRUE(feedback->allowShow());

    QD_LayerWindow* entrance = feedback->createEntryDialog();
    ASSERT_NE(entrance, nullptr);
    auto* typed = dynamic_cast<JN_FeedBackEntrance*>(entrance);
    ASSERT_NE(typed, nullptr);
    // Made with new to reach setDataSource directly, so it must be released by hand; create()
    // reports the same refusal as null.
    auto* other = new JN_FeedBackEntrance();
    EXPECT_FALSE(other->setDataSource(nullptr));
    other->release();
    EXPECT_EQ(JN_FeedBackEntrance::create(nullptr), nullptr);
}

TEST_F(FeedBack, TheEntranceIsAnEntranceButtonLockedBelowItsLevelAndOpeningTheWindowAbove)
{
    // Row 110 of the sample feature table opens at level 1.
    deliver(feedback, 10133, Bytes().u8(1));
    // Level 0 is one short of the required 1. The level is set before the entrance is created, and
    // a new entrance is built after the change to 1.
    role()->setLevel(0);
    auto* entrance = dynamic_cast<JN_FeedBackEntrance*>(feedback->createEntryDialog());
    ASSERT_NE(entrance, nullptr);
    scene->addChild(entrance);
    EXPECT_FALSE(entrance->isEnabled());
    entrance->onEntranceClicked(entrance);
    EXPECT_EQ(toastText(), "反馈将在1级开放");
    EXPECT_FALSE(windowShown()) << "a locked entrance leaves the interface alone";
    clearPopups();
    // This drops the locked entrance, so the pointer must not be used again until it is reassigned
    // below.
    scene->removeAllChildrenWithCleanup(true);

    role()->setLevel(1);
    entrance = dynamic_cast<JN_FeedBackEntrance*>(feedback->createEntryDialog());
    ASSERT_NE(entrance, nullptr);
    scene->addChild(entrance);
    EXPECT_TRUE(entrance->isEnabled());
    entrance->onEntranceClicked(entrance);
    EXPECT_TRUE(windowShown()) << "an open entrance goes to the interface, which opens the window";
}

TEST_F(FeedBack, OpenedFromTheChatWindowItDrawsWhollyAboveItAndDimsWhatLiesOutsideItsPanel)
{
    // The chat window's feedback entrance (gui_main_chat "node_feedback" at
    // 40, 60) and its mute-list button (445..615 x 92..148) reach above the
    // feedback window's panel (gui_main_feedback: 20..620 x 130..830).
    deliver(feedback, 10133, Bytes().u8(1));
    role()->setLevel(1);
    QD_LayerChatList* chat = QD_LayerChatList::create();
    ASSERT_NE(chat, nullptr);
    scene->addChild(chat, QD_LayerChatList::kZOrder, QD_LayerChatList::kTag);
    auto* entrance = dynamic_cast<JN_FeedBackEntrance*>(feedback->createEntryDialog());
    ASSERT_NE(entrance, nullptr);
    chat->addChild(entrance);
    frames(0.3);
    testsupport::Frame before;
    ASSERT_TRUE(testsupport::readFrame(surface(), before));

    entrance->onEntranceClicked(entrance);
    JN_LayerFeedBackMain* window = nullptr;
    // open() would press the entry itself; here the window has to come from the entrance's click,
    // so it is looked up by hand.
    for (unsigned int i = 0; i < scene->getChildrenCount(); ++i)
        if (auto* found = dynamic_cast<JN_LayerFeedBackMain*>(scene->getChildren()->objectAtIndex(i))) window = found;
    ASSERT_NE(window, nullptr);
    EXPECT_GT(window->getZOrder(), chat->getZOrder()) << "above the window it was opened from, in any order of arrival";
    // Whatever else comes to the scene at the chat window's z-order later
    // stays below the window opened from it.
    scene->reorderChild(chat, chat->getZOrder());
    frames(0.3);
    testsupport::Frame after;
    ASSERT_TRUE(testsupport::readFrame(surface(), after));

    // The mute-list button's middle, below the panel: dimmed by 160 / 255.
    const int x = 530, y = 960 - 1 - 110;
    // Frame rows count from the top and layout heights from the bottom, so height 110 is row 849.
    // Dimming by 160 leaves 95 of 255: a channel of 200 becomes 74, give or take 3. The brightness
    // check keeps a black pixel from passing as dimmed.
    const testsupport::Rgba8 bright = before.at(x, y), dim = after.at(x, y);
    EXPECT_GT(bright.r + bright.g + bright.b, 200) << "the button is drawn: " << bright;
    EXPECT_NEAR(dim.r, bright.r * 95 / 255, 3) << "outside the panel, dimmed: " << dim << " over " << bright;
    EXPECT_NEAR(dim.g, bright.g * 95 / 255, 3);
    // The button's top, under the panel's bottom border: the panel's border
    // colour, not the button's.
    const testsupport::Rgba8 border = after.at(530, 960 - 1 - 131);
    // Same row, but x 320 lies left of the button's 445..615, so it gives the border colour with
    // no button beneath it.
    const testsupport::Rgba8 panelEdge = after.at(320, 960 - 1 - 131);
    EXPECT_EQ(border, panelEdge) << "the panel's edge is whole over the chat window's button";
    if (HasFailure()) testsupport::saveFrameForInspection(after, "after");
}

TEST_F(FeedBack, TheWindowOpensOnTheRunningSceneWithItsContentField)
{
    JN_LayerFeedBackMain* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getZOrder(), JN_FeedBackInterface::kZOrder);
    ASSERT_NE(window->getContentField(), nullptr);
    EXPECT_STREQ(window->getContentField()->getPlaceHolder(), "点击输入内容");
    EXPECT_FLOAT_EQ(window->getContentField()->getFontSize(), 28);
    EXPECT_STREQ(window->getContentField()->getFontName(), "Helvetica");
    EXPECT_FALSE(window->setDataSource(nullptr));
}

TEST_F(FeedBack, TheTenMinutesAreCountedOnTheServerClockFromTheStoredTime)
{
    JN_LayerFeedBackMain* window = open();
    ASSERT_NE(window, nullptr);
    // Exactly 600 seconds back still blocks and 601 does not. A time ahead of the clock, here by
    // 50 seconds, does not block either, nor do zero and negative values.
    const std::vector<std::pair<int, bool>> cases = {
        {static_cast<int>(kNow) - 600, false}, {static_cast<int>(kNow) - 601, true}, {0, true},
        {static_cast<int>(kNow) + 50, true},   {-5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        lastFeedback(c.first);
        EXPECT_EQ(feedback->canFeedBack(), c.second);
        clearPopups();
        // Empty texts make the toast tell which check spoke: the interval is judged before the
        // title, and the title before the content.
        commit(window, "", "");
        EXPECT_EQ(toastText(), c.second ? "标题不能为空" : "提交反馈的间隔不能低于10分钟");
    }
}

TEST_F(FeedBack, AnEmptyTextIsRefusedAndTheRequestCarriesTheTitleAsTyped)
{
    JN_LayerFeedBackMain* window = open();
    ASSERT_NE(window, nullptr);
    commit(window, "t", "");
    EXPECT_EQ(toastText(), "内容不能为空");
    clearPopups();
    commit(window, "t", "c");
    EXPECT_TRUE(waiting());
    const auto frames = receivedFrames(1);
    ASSERT_EQ(frames.back().id, 10134);
    // Eleven bytes, as 0x000B says, then 0x2796 = 10134. Each text follows as a two-byte length
    // and its bytes: 1 and 0x74 for "t", 1 and 0x63 for "c".
    EXPECT_EQ(testsupport::FakeGameServer::frame(10134, frames.back().body),
              (ByteVector{0x00, 0x0B, 0x00, 0x27, 0x96, 0x00, 0x01, 0x74, 0x00, 0x01, 0x63}));
}

TEST_F(FeedBack, TheVerdictsShowTheirTextsAndOnlyAnAcceptedOneClosesAndIsRemembered)
{
    JN_LayerFeedBackMain* window = open();
    ASSERT_NE(window, nullptr);
    // Codes 7 and 255 have no text of their own: they must leave the toast empty, yet still end
    // the waiting and keep the window.
    const std::vector<std::pair<uint8_t, std::string>> refusals = {
        {1, "未开放功能"}, {2, "时间间隔未到"}, {3, "标题为空"}, {4, "标题过长"},
        {5, "内容为空"},   {6, "内容超长"},     {7, ""},         {255, ""}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(int(r.first));
        clearPopups();
        // No request is sent in this loop, so the waiting message is raised by hand to give the
        // verdict something to end.
        QD_Message::sharedQD_Message()->showMessage("", 15.0f);
        deliver(feedback, 10135, Bytes().u8(r.first));
        deliver(window, 10135, Bytes().u8(r.first));
        EXPECT_FALSE(waiting());
        EXPECT_EQ(toastText(), r.second);
        EXPECT_EQ(window->getParent(), scene);
    }
    // Still 0 after eight refusals, so none of them started the ten minutes.
    EXPECT_EQ(engine::CCUserDefault::sharedUserDefault()->getIntegerForKey(JN_FeedBackInterface::kTimeKey), 0);
    clearPopups();
    // Closing takes the window off the scene, which could free it; the extra reference keeps
    // getParent() valid until the release.
    window->retain();
    deliver(feedback, 10135, Bytes().u8(0));
    deliver(window, 10135, Bytes().u8(0));
    EXPECT_EQ(toastText(), "谢谢反馈");
    EXPECT_EQ(window->getParent(), nullptr);
    window->release();
    EXPECT_EQ(engine::CCUserDefault::sharedUserDefault()->getIntegerForKey(JN_FeedBackInterface::kTimeKey),
              static_cast<int>(kNow));
    // The stored time now equals the clock, so zero seconds have passed and the next feedback is
    // blocked.
    EXPECT_FALSE(feedback->canFeedBack());
}

TEST_F(FeedBack, ContentStopsAtFourHundredBytesBetweenWholeCharactersAndWordsAreMaskedOnClosing)
{
    JN_LayerFeedBackMain* window = open();
    ASSERT_NE(window, nullptr);
    engine::CCTextFieldTTF* field = window->getContentField();
    field->setString(std::string(399, 'a').c_str());
    // The character takes three bytes and 399 + 3 = 402 is over the limit, so none of it goes in.
    // True tells the field not to insert the text itself.
    EXPECT_TRUE(window->onTextFieldInsertText(field, "好", 3));
    EXPECT_EQ(std::string(field->getString()).size(), 399u);
    EXPECT_EQ(toastText(), "不能再输入了");
    clearPopups();
    EXPECT_FALSE(window->onTextFieldInsertText(field, "b", 1)) << "the 400th byte fits";
    EXPECT_EQ(toastText(), "");
    // A paste far above the limit keeps the whole characters that fit.
    field->setString("");
    std::string paste;
    for (int i = 0; i < 300; ++i) paste += "好";
    // Of 900 pasted bytes 133 characters fit, 133 * 3 = 399; one more would make 402. The window
    // sets the shortened text itself and returns true so that the field does not add the whole
    // paste.
    EXPECT_TRUE(window->onTextFieldInsertText(field, paste.c_str(), static_cast<int>(paste.size())));
    EXPECT_EQ(std::string(field->getString()).size(), 399u);
    EXPECT_FALSE(window->onTextFieldInsertText(field, "\n", 1)) << "a line feed ends the editing";

    field->setString("oh shit");
    // Masking happens when editing ends, not while typing. Four letters become four asterisks, so
    // the length stays the same.
    window->onTextFieldDetachWithIME(field);
    EXPECT_STREQ(field->getString(), "oh ****");
}

}  // namespace
