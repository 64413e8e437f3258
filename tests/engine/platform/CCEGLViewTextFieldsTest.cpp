#include "platform/linux/CCEGLView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/linux/CCEGLViewSubview.h"
#include "text_input_node/CCIMEDispatcher.h"

namespace engine {
namespace {

/// A text field over the view that takes and gives up the keyboard the way
/// the edit box's field does, recording what reaches it.
class FakeField : public CCEGLViewSubview {
public:
    explicit FakeField(const char* className = "CustomUITextField") : className_(className)
    {
        CCEGLView::sharedOpenGLView()->addSubview(this);
    }
    ~FakeField() override { CCEGLView::sharedOpenGLView()->removeSubview(this); }

    void focus()
    {
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        view->subviewWillBecomeFirstResponder(this);
        focused = true;
        view->subviewDidBecomeFirstResponder(this);
    }
    const char* getClassName() const override { return className_; }
    bool isFirstResponder() const override { return focused; }
    bool resignFirstResponder() override
    {
        ++resigns;
        focused = false;
        CCEGLView::sharedOpenGLView()->subviewDidResignFirstResponder(this);
        return true;
    }
    void insertText(const char* text, int len) override { typed.append(text, static_cast<std::size_t>(len)); }
    void deleteBackward() override { ++backspaces; }

    bool focused = false;
    int resigns = 0;
    int backspaces = 0;
    std::string typed;

private:
    const char* className_;
};

/// Records keyboard notifications and, while it holds the keyboard, text.
class Listener : public CCIMEDelegate {
public:
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const char* text, int len) override { typed.append(text, static_cast<std::size_t>(len)); }
    void keyboardWillShow(CCIMEKeyboardNotificationInfo&) override { notes.push_back("willShow"); }
    void keyboardDidShow(CCIMEKeyboardNotificationInfo&) override { notes.push_back("didShow"); }
    void keyboardWillHide(CCIMEKeyboardNotificationInfo&) override { notes.push_back("willHide"); }
    void keyboardDidHide(CCIMEKeyboardNotificationInfo&) override { notes.push_back("didHide"); }

    std::vector<std::string> notes;
    std::string typed;
};

using Notes = std::vector<std::string>;

class ViewTextFields : public ::testing::Test {
protected:
    void TearDown() override
    {
        view()->setIMEKeyboardState(false);
        view()->doAnimationWhenKeyboardMoveWithDuration(0, 0);
        listener.detachWithIME();
    }
    static CCEGLView* view() { return CCEGLView::sharedOpenGLView(); }

    Listener listener;
};

TEST_F(ViewTextFields, FocusedFieldTakesTypedTextAndTheKeyboardShowsOnce)
{
    ASSERT_TRUE(listener.attachWithIME());
    FakeField field;
    field.focus();
    EXPECT_TRUE(view()->isKeyboardShown());
    EXPECT_TRUE(view()->isUseUITextField());
    EXPECT_EQ(&field, view()->getFirstResponderSubview());

    view()->insertText("ab", 2);
    view()->deleteBackward();
    view()->setMarkedText("ni");
    view()->unmarkText();
    EXPECT_EQ("abni", field.typed);
    EXPECT_EQ(1, field.backspaces);
    EXPECT_EQ("", listener.typed);

    field.resignFirstResponder();
    EXPECT_FALSE(view()->isKeyboardShown());
    EXPECT_EQ((Notes{"willShow", "didShow", "willHide", "didHide"}), listener.notes);
    // Back with the input-method holder.
    view()->insertText("c", 1);
    EXPECT_EQ("c", listener.typed);
}

TEST_F(ViewTextFields, FocusMovingBetweenFieldsKeepsTheKeyboardUp)
{
    FakeField first;
    FakeField second;
    first.focus();
    second.focus();
    EXPECT_EQ(1, first.resigns);
    EXPECT_FALSE(first.focused);
    EXPECT_TRUE(view()->isKeyboardShown());
    EXPECT_EQ(&second, view()->getFirstResponderSubview());
    EXPECT_EQ((Notes{"willShow", "didShow"}), listener.notes);

    // The stored will-show is posted again for the new field's box.
    view()->doAnimationWhenAnotherEditBeClicked();
    EXPECT_EQ((Notes{"willShow", "didShow", "willShow"}), listener.notes);
    second.resignFirstResponder();
}

TEST_F(ViewTextFields, TouchDownWhileShownResignsOnlyTheFocusedTextField)
{
    FakeField other("SomethingElse");
    FakeField field;
    other.focus();
    view()->handleTouchesAfterKeyboardShow();
    EXPECT_EQ(0, other.resigns);
    field.focus();
    view()->handleTouchesAfterKeyboardShow();
    EXPECT_EQ(1, field.resigns);
    EXPECT_FALSE(view()->isKeyboardShown());
}

TEST_F(ViewTextFields, ViewTakingTheKeyboardFromAFieldKeepsItShown)
{
    ASSERT_TRUE(listener.attachWithIME());
    FakeField field;
    field.focus();
    view()->setIMEKeyboardState(true);
    EXPECT_EQ(1, field.resigns);
    EXPECT_FALSE(view()->isUseUITextField());
    EXPECT_TRUE(view()->isKeyboardShown());
    EXPECT_EQ((Notes{"willShow", "didShow"}), listener.notes);
    view()->insertText("x", 1);
    EXPECT_EQ("x", listener.typed);
}

TEST_F(ViewTextFields, RemovedHolderGoesWithoutNotifications)
{
    {
        FakeField field;
        field.focus();
    }
    EXPECT_EQ(nullptr, view()->getFirstResponderSubview());
    EXPECT_EQ((Notes{"willShow", "didShow"}), listener.notes);
    view()->setIMEKeyboardState(false);
    EXPECT_FALSE(view()->isKeyboardShown());
}

TEST_F(ViewTextFields, SlideIsRecordedInViewPointsAndZeroPutsTheViewBack)
{
    view()->doAnimationWhenKeyboardMoveWithDuration(0.25f, 120);
    EXPECT_FLOAT_EQ(120 * view()->getScaleY(), view()->getKeyboardSlide());
    EXPECT_FLOAT_EQ(0.25f, view()->getKeyboardSlideDuration());
    view()->doAnimationWhenKeyboardMoveWithDuration(0.25f, -120);
    EXPECT_FLOAT_EQ(0, view()->getKeyboardSlide());
}

}  // namespace
}  // namespace engine
