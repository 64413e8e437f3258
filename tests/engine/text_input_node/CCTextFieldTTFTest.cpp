/*
 * Drives a text field both through the shared input dispatcher and by direct calls, with a
 * delegate that logs what the field reports and can refuse it. The fixture makes an empty field
 * with a placeholder and gives it the delegate; a test then types, deletes or attaches, and
 * compares the field's string and character count, the delegate's logs and the dispatcher's
 * current holder. The dispatcher outlives a single test, so TearDown detaches the field from it.
 */
#include "text_input_node/CCTextFieldTTF.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocoa/CCPoolManager.h"
#include "platform/CCConfiguration.h"
#include "shaders/CCShaderCache.h"
#include "support/HeadlessGL.h"
#include "support/PooledGLTest.h"
#include "text_input_node/CCIMEDispatcher.h"
#include "textures/CCTextureCache.h"
#include "support/TestFonts.h"

namespace engine {
namespace {

using testsupport::kSans;

/// Records every hook; vetoes what it is told to.
class RecordingFieldDelegate : public CCTextFieldDelegate {
public:
    bool vetoAttach = false;
    // Affects only a lone "\n": other text is accepted whatever this says.
    bool vetoLineFeed = false;
    bool vetoDelete = false;
    std::vector<std::string> inserts;
    std::vector<std::string> deletes;

    bool onTextFieldAttachWithIME(CCTextFieldTTF*) override { return vetoAttach; }
    bool onTextFieldDetachWithIME(CCTextFieldTTF*) override { return false; }
    bool onTextFieldInsertText(CCTextFieldTTF*, const char* text, int len) override
    {
        // Built from the reported length, so the log holds exactly those bytes and does not depend
        // on a terminator.
        inserts.emplace_back(text, static_cast<std::size_t>(len));
        return vetoLineFeed && inserts.back() == "\n";
    }
    bool onTextFieldDeleteBackward(CCTextFieldTTF*, const char* text, int len) override
    {
        deletes.emplace_back(text, static_cast<std::size_t>(len));
        return vetoDelete;
    }
};

class TextField : public testsupport::PooledGLTest {
protected:
    void SetUp() override
    {
        PooledGLTest::SetUp();
        field = CCTextFieldTTF::textFieldWithPlaceHolder("Your name", CCSize(0, 0),
                                                         kCCTextAlignmentLeft, kSans, 20);
        ASSERT_NE(field, nullptr);
        field->setDelegate(&hooks);
    }
    void TearDown() override
    {
        // Runs whether or not the test attached the field, so that no later test finds it as the
        // holder.
        CCIMEDispatcher::sharedDispatcher()->detachDelegateWithIME(field);
        PooledGLTest::TearDown();
    }

    CCTextFieldTTF* field = nullptr;
    // A member, so the pointer given to setDelegate stays good until after TearDown.
    RecordingFieldDelegate hooks;
};

TEST_F(TextField, PlaceholderShowsWhileEmptyButIsNotTheString)
{
    EXPECT_STREQ(field->getString(), "");
    EXPECT_STREQ(field->getPlaceHolder(), "Your name");
    ASSERT_NE(field->getTexture(), nullptr);
    // The string is empty, so this width can only come from the placeholder.
    EXPECT_GT(field->getContentSize().width, 0.0f);
    EXPECT_EQ(field->getCharCount(), 0);
    const ccColor3B grey = field->getColorSpaceHolder();
    EXPECT_EQ(grey.r, 127);
    EXPECT_EQ(grey.g, 127);
    EXPECT_EQ(grey.b, 127);
}

TEST_F(TextField, TypedTextIsAppendedAndCounted)
{
    ASSERT_TRUE(field->attachWithIME());
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText("ab", 2);
    // One character of three UTF-8 bytes: the string grows to five bytes, but the count to 3.
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText("\xE4\xB8\xAD", 3);
    EXPECT_STREQ(field->getString(), "ab\xE4\xB8\xAD");
    EXPECT_STREQ(field->getContentText(), "ab\xE4\xB8\xAD");
    EXPECT_EQ(field->getCharCount(), 3);
    EXPECT_EQ(hooks.inserts, (std::vector<std::string>{"ab", "\xE4\xB8\xAD"}));
}

TEST_F(TextField, LineFeedInsertsThePartBeforeItThenDetaches)
{
    ASSERT_TRUE(field->attachWithIME());
    // "there" reaches neither the string nor the delegate: what follows the line feed is dropped.
    field->insertText("hi\nthere", 8);
    EXPECT_STREQ(field->getString(), "hi");
    EXPECT_EQ(hooks.inserts, (std::vector<std::string>{"hi", "\n"}));
    EXPECT_EQ(CCIMEDispatcher::sharedDispatcher()->getDelegateWithIME(), nullptr);
}

TEST_F(TextField, LineFeedAloneInsertsNothingAndDetaches)
{
    ASSERT_TRUE(field->attachWithIME());
    field->insertText("\n", 1);
    EXPECT_STREQ(field->getString(), "");
    EXPECT_EQ(hooks.inserts, (std::vector<std::string>{"\n"}));
    EXPECT_EQ(CCIMEDispatcher::sharedDispatcher()->getDelegateWithIME(), nullptr);
}

TEST_F(TextField, VetoedLineFeedKeepsTheKeyboard)
{
    hooks.vetoLineFeed = true;
    ASSERT_TRUE(field->attachWithIME());
    field->insertText("ok\n", 3);
    EXPECT_STREQ(field->getString(), "ok");
    EXPECT_EQ(CCIMEDispatcher::sharedDispatcher()->getDelegateWithIME(), field);
}

TEST_F(TextField, BackspaceRemovesAWholeThreeByteCharacter)
{
    field->setString("a\xE4\xB8\xAD");
    EXPECT_EQ(field->getCharCount(), 2);
    field->deleteBackward();
    EXPECT_STREQ(field->getString(), "a");
    EXPECT_EQ(field->getCharCount(), 1);
    EXPECT_EQ(hooks.deletes, (std::vector<std::string>{"\xE4\xB8\xAD"}));
}

TEST_F(TextField, BackspaceOnTheLastCharacterShowsThePlaceholderAgain)
{
    CCTexture2D* placeholderTexture = field->getTexture();
    field->setString("x");
    // A different texture shows that the text has replaced the placeholder on screen.
    EXPECT_NE(field->getTexture(), placeholderTexture);
    field->deleteBackward();
    EXPECT_STREQ(field->getString(), "");
    EXPECT_EQ(field->getCharCount(), 0);
    const CCSize shown = field->getContentSize();
    // Setting the same placeholder on the empty field must not change the width; if it did, the
    // backspace had left something else showing.
    field->setPlaceHolder("Your name");
    EXPECT_EQ(field->getContentSize().width, shown.width);
    field->deleteBackward();  // empty: nothing happens
    EXPECT_EQ(hooks.deletes.size(), 1u);
}

TEST_F(TextField, VetoedBackspaceKeepsTheText)
{
    hooks.vetoDelete = true;
    field->setString("abc");
    field->deleteBackward();
    EXPECT_STREQ(field->getString(), "abc");
}

TEST_F(TextField, BackspaceOverContinuationBytesNeverScansBeforeTheStart)
{
    // Continuation bytes with no lead byte count as no character, yet the string is not empty. The
    // backspace therefore goes ahead, steps back to the first byte and removes all three at once.
    field->setString("\x80\x80\x80");
    EXPECT_EQ(field->getCharCount(), 0);
    field->deleteBackward();
    EXPECT_EQ(hooks.deletes, (std::vector<std::string>{"\x80\x80\x80"}));
    EXPECT_STREQ(field->getString(), "");
}

TEST_F(TextField, VetoedAttachLeavesTheEarlierHolderAttached)
{
    CCTextFieldTTF* other = CCTextFieldTTF::textFieldWithPlaceHolder("Other", CCSize(0, 0),
                                                                     kCCTextAlignmentLeft, kSans, 20);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->attachWithIME());
    hooks.vetoAttach = true;
    EXPECT_FALSE(field->attachWithIME());
    // The veto has to be asked before the earlier holder is detached; otherwise a refusal would
    // leave no holder at all.
    EXPECT_EQ(CCIMEDispatcher::sharedDispatcher()->getDelegateWithIME(), other);
    // TearDown detaches only the fixture's own field, so this one is detached here.
    EXPECT_TRUE(other->detachWithIME());
}

}  // namespace
}  // namespace engine
