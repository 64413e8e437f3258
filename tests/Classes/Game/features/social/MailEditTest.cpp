/*
 * The tests cover the letter window from typing to closing. Text typed into the body passes
 * through the window's delegate, which cuts it to 84 bytes, while setString fills the field
 * directly and is used to prepare a state. Sending checks the body and the recipient, masks
 * forbidden words in the field and then sends the letter. The window stays open until the server's
 * reply says the letter was taken. The last two tests follow the friend button, which opens the
 * friend list in mail mode and clears away a pop-up the letter was written in.
 */
#include "features/social/QD_MailEdit.h"

#include <gtest/gtest.h>

#include "Common/QD_DirtyWordsCheck.h"
#include "Classes/Game/features/mail/MailFixture.h"
#include "ui/nav/CCFunctionInterface.h"
#include "shell/main/QD_SceneMain.h"
#include "model/social/QD_FriendManager.h"
#include "features/social/QD_LayerFriend.h"

namespace {

using mailtest::Bytes;
using mailtest::deliver;

class MailEditWindow : public mailtest::MailTest {
protected:
    // The forbidden words are the sample list's (read once per process),
    // "admin" among them.
    void TearDown() override
    {
        MailTest::TearDown();
    }
    // Runs one frame after adding the window, so callers get it after its first tick. Returns null
    // when creation fails, and callers assert on that.
    QD_MailEdit* open(const std::string& name = "")
    {
        QD_MailEdit* edit = QD_MailEdit::create(name);
        EXPECT_NE(edit, nullptr);
        if (edit) scene->addChild(edit);
        frame();
        return edit;
    }
    /// Types `text` as the keyboard does: the delegate first, then the field.
    static void type(QD_MailEdit* edit, const std::string& text)
    {
        edit->getBodyField()->insertText(text.data(), static_cast<int>(text.size()));
    }
};

TEST_F(MailEditWindow, TheBodyKeepsItsLimitInWholeCharactersWithAToast)
{
    QD_MailEdit* edit = open();
    ASSERT_NE(edit, nullptr);
    engine::CCTextFieldTTF* body = edit->getBodyField();
    // Each of these characters takes 3 bytes: 80 + 3 = 83 fits the limit of 84, and 86 would not,
    // so one is kept and two are dropped.
    body->setString(std::string(80, 'a').c_str());
    type(edit, "训练师");  // 9 bytes: one fits
    EXPECT_EQ(std::string(body->getString()), std::string(80, 'a') + "训");
    EXPECT_EQ(toastText(), "不能再输入了");
    clearPopups();
    body->setString(std::string(84, 'a').c_str());
    type(edit, "b");
    EXPECT_EQ(std::string(body->getString()).size(), 84u);
    EXPECT_EQ(toastText(), "不能再输入了");
    clearPopups();
    // A 4-byte character is never cut in half; a pasted 300 bytes keeps 84.
    body->setString(std::string(82, 'a').c_str());
    // 82 + 4 = 86 is over the limit, so the whole character is left out although two bytes are
    // free.
    type(edit, "\xF0\x9F\x98\x80");
    EXPECT_EQ(std::string(body->getString()), std::string(82, 'a'));
    body->setString("");
    type(edit, std::string(300, 'z'));
    EXPECT_EQ(std::string(body->getString()), std::string(84, 'z'));
    // A line feed is not inserted.
    body->setString("x");
    EXPECT_TRUE(edit->onTextFieldInsertText(body, "\n", 1) == false);
    // The three-byte character would end at byte 5, past the 4 allowed, so the prefix stops after
    // "ab" with room to spare.
    EXPECT_EQ(QD_MailEdit::utf8Prefix("ab\xE8\xAE\xAD\xFF", 4), "ab");
    EXPECT_EQ(QD_MailEdit::utf8Prefix("ab\xFF\xFE", 3), "ab\xFF") << "a stray byte counts as one";
}

TEST_F(MailEditWindow, SendingChecksTheBodyMasksForbiddenWordsAndSendsTheRecipientAsTyped)
{
    QD_MailEdit* edit = open();
    ASSERT_NE(edit, nullptr);
    engine::CCTextFieldTTF* body = edit->getBodyField();
    struct Case {
        const char* body;
        const char* recipient;
        const char* toast;
    };
    // Each case breaks one rule and has its own toast, which shows which check refused it.
    const Case refused[] = {
        {"hi \xF0\x9F\x98\x80", "Bob", "内容包含限制字符"},
        {"", "Bob", "训练师，不能发送空信件哦！"},
        {"hi", "", "训练师，收件人不能为空！"},
    };
    for (const Case& c : refused) {
        body->setString(c.body);
        edit->getRecipientBox()->setText(c.recipient);
        edit->OnClickSend(nullptr, 0);
        EXPECT_EQ(toastText(), c.toast) << c.body << "/" << c.recipient;
        clearPopups();
    }
    // A letter above U+036E (U+0400) is refused too.
    edit->getRecipientBox()->setText("Bob");
    body->setString("\xD0\x80");
    edit->OnClickSend(nullptr, 0);
    EXPECT_EQ(toastText(), "内容包含限制字符");
    clearPopups();

    body->setString("admin");
    edit->getRecipientBox()->setText("Bob");
    // Masking keeps the length: five letters become five stars. The masked text is sent, as the
    // first frame shows.
    edit->OnClickSend(nullptr, 0);
    EXPECT_STREQ(body->getString(), "*****") << "masked in the field";
    body->setString("hi");
    edit->OnClickSend(nullptr, 0);
    EXPECT_STREQ(body->getPlaceHolder(), "请输入内容");
    // Had a refused letter been sent, it would have been the first frame here.
    const auto frames = receivedFrames(2);
    ASSERT_EQ(frames.size(), 2u) << "only the masked letter and hi were sent";
    // After four zero bytes come the recipient and the text, each with a two-byte length in front.
    EXPECT_EQ(frames[0].body, (testsupport::ByteVector{0, 0, 0, 0, 0, 3, 'B', 'o', 'b', 0, 5, '*', '*', '*', '*', '*'}));
    // The whole frame as it travels: length 0x0012 is 18, made of 5 header bytes and 13 of body.
    // The id 0x2C92 is 11410.
    EXPECT_EQ(testsupport::FakeGameServer::frame(frames[1].id, frames[1].body),
              (testsupport::ByteVector{0x00, 0x12, 0x00, 0x2C, 0x92, 0, 0, 0, 0, 0, 3, 0x42, 0x6F, 0x62, 0, 2, 0x68,
                                       0x69}));
}

TEST_F(MailEditWindow, TheRecipientLosesItsSixPerEmSpacesAndTheWindowClosesOnlyWhenTheLetterIsTaken)
{
    QD_MailEdit* edit = open("Ann");
    ASSERT_NE(edit, nullptr);
    EXPECT_STREQ(edit->getRecipientBox()->getText(), "Ann");
    // The literal is split before the last b, because b is a hex digit and would be read as part
    // of the \x86 escape.
    edit->getRecipientBox()->setText("B\xE2\x80\x86o\xE2\x80\x86" "b");
    edit->editBoxEditingDidEnd(edit->getRecipientBox());
    EXPECT_STREQ(edit->getRecipientBox()->getText(), "Bob");
    // Starting to type swaps the hint for two blanks, and leaving the field brings it back and
    // masks the text.
    edit->onInputClick(nullptr);
    EXPECT_STREQ(edit->getBodyField()->getPlaceHolder(), "  ");
    edit->getBodyField()->setString("admin!");
    edit->onTextFieldDetachWithIME(edit->getBodyField());
    EXPECT_STREQ(edit->getBodyField()->getString(), "*****!");
    EXPECT_STREQ(edit->getBodyField()->getPlaceHolder(), "请输入内容");

    // The window leaves the scene when the letter is taken, and its parent is read after that.
    edit->retain();
    deliver(mail(), 11411, Bytes().u8(2));
    deliver(edit, 11411, Bytes().u8(2));
    // Closing happens on a tick, so a frame has to run before "still open" proves anything.
    frame();
    EXPECT_EQ(edit->getParent(), scene) << "refused: the letter stays";
    EXPECT_STREQ(edit->getBodyField()->getString(), "*****!");
    deliver(edit, 11411, Bytes().u8(1));
    frame();
    EXPECT_EQ(edit->getParent(), nullptr) << "taken: the window closes";
    edit->release();
}

TEST_F(MailEditWindow, TheFriendButtonOpensTheFriendListInMailMode)
{
    QD_SceneMain* main = QD_SceneMain::create();
    ASSERT_NE(main, nullptr);
    scene->addChild(main, 0, QD_SceneMain::kTag);
    QD_MailEdit* edit = open();
    ASSERT_NE(edit, nullptr);
    edit->OnClickFriend(nullptr);
    frame();
    auto* friends = dynamic_cast<QD_LayerFriend*>(NSGameFunction::CCFunctionInterface::getCurrentFunctionWnd());
    ASSERT_NE(friends, nullptr);
    EXPECT_TRUE(friends->isMail());
    // The windows go first and a frame runs before the friend manager is destroyed, so no window
    // is left using it.
    scene->removeAllChildrenWithCleanup(true);
    frame();
    QD_FriendManager::destroyInstance();
}

TEST_F(MailEditWindow, AFriendListOpenedFromAPopUpTakesThePopUpAwayAndAPageKeepsTheMainScene)
{
    QD_SceneMain* main = QD_SceneMain::create();
    ASSERT_NE(main, nullptr);
    scene->addChild(main, 0, QD_SceneMain::kTag);
    // Written inside a pop-up over the main scene (the role detail's settings).
    QD_LayerWindow* popup = QD_LayerWindow::create();
    ASSERT_NE(popup, nullptr);
    // Keeps the pop-up readable after it has been taken off the scene.
    popup->retain();
    scene->addChild(popup, 3);
    // Created directly, because open() would add the letter to the scene and not to the pop-up.
    QD_MailEdit* edit = QD_MailEdit::create(std::string());
    ASSERT_NE(edit, nullptr);
    popup->addChild(edit);
    edit->OnClickFriend(nullptr);
    frame();
    auto* friends = dynamic_cast<QD_LayerFriend*>(NSGameFunction::CCFunctionInterface::getCurrentFunctionWnd());
    ASSERT_NE(friends, nullptr);
    EXPECT_EQ(popup->getParent(), nullptr) << "the pop-up would stay drawn over the friend list";
    popup->release();

    // Written from a page of the main scene: the main scene stays.
    edit = QD_MailEdit::create(std::string());
    ASSERT_NE(edit, nullptr);
    // Here the letter's parent is the main scene itself, which must not be removed the way the
    // pop-up was.
    main->addChild(edit);
    edit->OnClickFriend(nullptr);
    frame();
    EXPECT_EQ(main->getParent(), scene);
    EXPECT_NE(dynamic_cast<QD_LayerFriend*>(NSGameFunction::CCFunctionInterface::getCurrentFunctionWnd()), nullptr);
    scene->removeAllChildrenWithCleanup(true);
    frame();
    QD_FriendManager::destroyInstance();
}

}  // namespace
