/*
 * Drives edit boxes on a running director stage and checks how the text field, the engine labels,
 * the keyboard and the delegate change as a box gains and loses focus. A test adds boxes with
 * addBox, opens one by a tap, by touchDownAction or by openKeyboard, feeds text to the field or
 * the view, then reads the state back. Boxes share one delegate that appends to one log, so the
 * tag tells whose call it was and the log shows the order across boxes. Box positions have y going
 * up, while field frames and window presses count y down from the top of the 960-high view.
 */
#include "GUI/CCEditBox/CCEditBox.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCEditBox/platform/linux/CCEditBoxImplLinux.h"
#include "GUI/CCEditBox/platform/linux/CustomUITextField.h"
#include "GUI/CCEditBox/platform/linux/EditBoxImplLinux.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/CCEGLView.h"
#include "support/DirectorStage.h"
#include "text_input_node/CCIMEDispatcher.h"

using namespace engine;
using namespace engine::extension;

namespace {

using Log = std::vector<std::string>;

/// Records the box's delegate calls as "<tag>:<call>".
class DelegateLog : public CCEditBoxDelegate {
public:
    // Only the pointer is kept, so the log has to outlive this object; a test may clear the log
    // between steps.
    explicit DelegateLog(Log* log) : log_(log) {}
    void editBoxEditingDidBegin(CCEditBox* box) override { add(box, "begin"); }
    void editBoxEditingDidEnd(CCEditBox* box) override { add(box, "end"); }
    void editBoxTextChanged(CCEditBox* box, const std::string& text) override { add(box, "changed " + text); }
    void editBoxReturn(CCEditBox* box) override { add(box, "return"); }

private:
    // The tag is read when the call arrives, so a box needs its tag before its first event, and
    // two live boxes with the same tag could not be told apart in the log.
    void add(CCEditBox* box, const std::string& call) { log_->push_back(std::to_string(box->getTag()) + ":" + call); }
    Log* log_;
};

/// A running scene with edit boxes of 200 x 40 (anchored at their centre)
/// on a 640 x 960 view at scale 1; the keyboard covers the bottom 300 points.
class EditBoxTest : public testsupport::DirectorStageTest {
protected:
    void SetUp() override
    {
        DirectorStageTest::SetUp();
        view()->setViewContentScaleFactor(1);
        // The rectangle is in view coordinates, so the keyboard's top edge is at 960 - 300 = 660.
        // The 0.25 comes back as the slide duration in the keyboard tests.
        view()->setKeyboardFrame(CCRect(0, 960 - 300, 640, 300), 0.25f);
        scene = CCScene::create();
        director()->runWithScene(scene);
        frame();
    }
    void TearDown() override
    {
        // Some tests leave the scale at 2, and the slide test restores only the design resolution
        // itself, so the scale is put back here for whatever runs next.
        view()->setViewContentScaleFactor(1);
        DirectorStageTest::TearDown();
    }

    /// A box with tag `tag` whose centre is at `centre`.
    CCEditBox* addBox(int tag, CCPoint centre, CCSize size = CCSize(200, 40))
    {
        // Needs the scene made in SetUp. The box joins a running scene, so it can be tapped or
        // opened without another runWithScene.
        CCEditBox* box = CCEditBox::create();
        EXPECT_TRUE(box->initWithSizeAndBackgroundSprite(size, CCScale9Sprite::create(), centre));
        box->setTag(tag);
        box->setDelegate(&delegate);
        scene->addChild(box);
        return box;
    }
    // The cast is unchecked, so these two helpers hold only where the box is backed by the Linux
    // implementation.
    static CCEditBoxImplLinux* impl(CCEditBox* box) { return static_cast<CCEditBoxImplLinux*>(box->getImpl()); }
    static CustomUITextField* field(CCEditBox* box) { return impl(box)->getPlatformObject()->getTextField(); }
    /// A press on the window as the platform sends it (view pixels, top-left origin).
    void pointer(engine::platform::PointerPhase phase, float x, float y)
    {
        // Flips y for the window: a press at height 700 is sent as 260. It enters at the surface's
        // listener, so the view decides whether the press ends editing or goes on to the engine's
        // handlers.
        view()->getSurface()->listener()->onPointer(phase, 7, x, 960 - y);
    }

    // Declared before the delegate that keeps its address, so it is destroyed after it.
    Log log;
    DelegateLog delegate{&log};
    CCScene* scene = nullptr;
};

// At rest the box is drawn by its own labels and the field is hidden; a tap swaps the two. The
// text "name" is therefore looked for in two different labels, the box's placeholder before the
// tap and the field's display label after it.
TEST_F(EditBoxTest, TapOpensTheFieldOverTheBoxAndTheKeyboard)
{
    CCEditBox* box = addBox(1, CCPoint(320, 120));
    box->setPlaceHolder("name");
    frame();
    CustomUITextField* f = field(box);
    // World rectangle (220, 100, 200, 40): its top-left corner on the view.
    EXPECT_TRUE(f->getFrame().equals(CCRect(220, 960 - 140, 200, 40)));
    EXPECT_TRUE(f->isHidden());
    EXPECT_TRUE(impl(box)->getPlaceholderLabel()->isVisible());
    EXPECT_STREQ("name", impl(box)->getPlaceholderLabel()->getString());

    tap(320, 120);
    EXPECT_TRUE(f->isFirstResponder());
    EXPECT_FALSE(f->isHidden());
    EXPECT_TRUE(impl(box)->isEditing());
    EXPECT_TRUE(view()->isKeyboardShown());
    EXPECT_TRUE(view()->isUseUITextField());
    EXPECT_FALSE(impl(box)->getPlaceholderLabel()->isVisible());
    EXPECT_FALSE(impl(box)->getTextLabel()->isVisible());
    // The field draws itself with an engine label: the placeholder until typed.
    EXPECT_TRUE(f->getDisplayLabel()->isVisible());
    EXPECT_STREQ("name", f->getDisplayLabel()->getString());
    EXPECT_EQ((Log{"1:begin"}), log);

    box->getImpl()->closeKeyboard();
    EXPECT_FALSE(view()->isKeyboardShown());
}

TEST_F(EditBoxTest, TypingPressingReturnEndsEditingWithDelegateCallsInOrder)
{
    CCEditBox* box = addBox(1, CCPoint(320, 500));
    tap(320, 500);
    // Text goes in one character at a time, and the two-byte é is one step: the log gets "changed
    // h" and "changed hé", with no call for half a character.
    ASSERT_TRUE(field(box)->type("hé"));
    EXPECT_STREQ("hé", field(box)->getDisplayLabel()->getString());
    field(box)->pressReturn();
    EXPECT_EQ((Log{"1:begin", "1:changed h", "1:changed hé", "1:end", "1:return"}), log);
    EXPECT_FALSE(field(box)->isFirstResponder());
    EXPECT_TRUE(field(box)->isHidden());
    EXPECT_FALSE(impl(box)->isEditing());
    EXPECT_FALSE(view()->isKeyboardShown());
    // The typed text has to survive the switch back: the box returns it and its own label shows it
    // again, in place of the hidden field.
    EXPECT_STREQ("hé", box->getText());
    EXPECT_TRUE(impl(box)->getTextLabel()->isVisible());
    EXPECT_STREQ("hé", impl(box)->getTextLabel()->getString());
    EXPECT_FALSE(impl(box)->getPlaceholderLabel()->isVisible());
}

TEST_F(EditBoxTest, TappingElsewhereWhileEditingOnlyEndsEditing)
{
    CCEditBox* box = addBox(1, CCPoint(320, 500));
    CCEditBox* other = addBox(2, CCPoint(320, 700));
    tap(320, 500);
    field(box)->type("x");
    // Drops "1:begin" and "1:changed x", so the comparison below holds just what the outside press
    // causes.
    log.clear();

    // A press on the other box while the keyboard shows reaches no engine handler.
    pointer(engine::platform::PointerPhase::Began, 320, 700);
    pointer(engine::platform::PointerPhase::Ended, 320, 700);
    // There is no "2:begin" although the press lay on the second box: closing the keyboard used
    // the press up.
    EXPECT_EQ((Log{"1:end", "1:return"}), log);
    EXPECT_FALSE(field(box)->isFirstResponder());
    EXPECT_FALSE(field(other)->isFirstResponder());
    EXPECT_FALSE(view()->isKeyboardShown());

    // With the keyboard gone, presses reach the engine again.
    pointer(engine::platform::PointerPhase::Began, 320, 700);
    pointer(engine::platform::PointerPhase::Ended, 320, 700);
    EXPECT_TRUE(field(other)->isFirstResponder());
    other->getImpl()->closeKeyboard();
}

TEST_F(EditBoxTest, TextFromTheViewGoesToTheFocusedFieldNotTheDispatcher)
{
    CCEditBox* box = addBox(1, CCPoint(320, 500));
    tap(320, 500);
    // Typing "ab" and deleting once leaves "a"; the "c" inserted next makes "ac". The three calls
    // take different entry points of the view and must all reach the focused field.
    view()->getSurface()->listener()->onTextInput("ab");
    view()->getSurface()->listener()->onDeleteBackward();
    view()->insertText("c", 1);
    EXPECT_STREQ("ac", box->getText());
    box->getImpl()->closeKeyboard();
    // Closed: typing goes nowhere.
    view()->insertText("d", 1);
    EXPECT_STREQ("ac", box->getText());
}

// One row: the box starts with `before`, `input` is then typed or pasted, and `after` is the whole
// text expected.
struct LengthCase {
    const char* name;
    int maxLength;  // 0: never set
    std::string before;
    bool paste;
    const char* input;
    std::string after;
};

// With a limit of 20 and 18 letters present, pasting five would give 23, so nothing is taken,
// while typing the same five takes two and refuses the rest. With a limit of 3 and "ab" present, a
// character of two UTF-16 units would give 4 and is refused; an accented letter of one unit gives
// 3 and fits, though it is two bytes long.
TEST_F(EditBoxTest, MaximumLengthCountsUtf16UnitsAndRefusesAWholePaste)
{
    const std::string eighteen(18, 'a');
    const std::string nineteen(19, 'a');
    const std::string twenty(20, 'a');
    const LengthCase cases[] = {
        {"20th character accepted", 20, nineteen, false, "b", nineteen + "b"},
        {"21st refused", 20, twenty, false, "b", twenty},
        {"paste over the limit refused whole", 20, eighteen, true, "bbbbb", eighteen},
        {"paste to the limit taken", 20, eighteen, true, "bb", eighteen + "bb"},
        {"typing stops at the limit", 20, eighteen, false, "bbbbb", eighteen + "bb"},
        {"no limit", 0, twenty, true, "bbbbbbbbbb", twenty + "bbbbbbbbbb"},
        {"four-byte character is two units", 3, "ab", false, "\xF0\x9F\x98\x80", "ab"},
        {"accented letter is one unit", 3, "ab", false, "\xC3\xA9", "ab\xC3\xA9"},
    };
    for (const LengthCase& c : cases) {
        CCEditBox* box = addBox(1, CCPoint(320, 500));
        // Zero skips the call, so that row checks a box whose limit was never set, not a limit of
        // zero.
        if (c.maxLength) box->setMaxLength(c.maxLength);
        box->setText(c.before.c_str());
        box->getImpl()->openKeyboard();
        if (c.paste) {
            field(box)->paste(c.input);
        } else {
            field(box)->type(c.input);
        }
        EXPECT_EQ(c.after, box->getText()) << c.name;
        box->getImpl()->closeKeyboard();
        // The next row puts its box at the same place with the same tag, so this one has to leave
        // the scene first.
        box->removeFromParentAndCleanup(true);
    }
}

// The idle label and the field count differently. One accented letter of two bytes gives two dots
// in the label, but a single dot in the field while it is being edited.
TEST_F(EditBoxTest, PasswordBoxShowsOneDotPerUtf8ByteWhileInactive)
{
    CCEditBox* box = addBox(1, CCPoint(320, 500));
    box->setInputFlag(kEditBoxInputFlagPassword);
    box->setText("\xC3\xA9");
    EXPECT_STREQ("\xE2\x97\x8F\xE2\x97\x8F", impl(box)->getTextLabel()->getString());
    EXPECT_TRUE(impl(box)->getTextLabel()->isVisible());
    // While editing the field shows one dot per character.
    box->getImpl()->openKeyboard();
    EXPECT_STREQ("\xE2\x97\x8F", field(box)->getDisplayLabel()->getString());
    box->getImpl()->closeKeyboard();
}

// The box is 80 wide, so the label is cut to 80 - 10 = 70. The short text set afterwards shows
// that the width is an upper limit and that an earlier cut does not stick to the label.
TEST_F(EditBoxTest, InactiveTextWiderThanTheBoxIsCutToItsWidthLessTen)
{
    CCEditBox* box = addBox(1, CCPoint(320, 500), CCSize(80, 40));
    box->setText("a rather long name that cannot fit");
    EXPECT_FLOAT_EQ(70, impl(box)->getTextLabel()->getContentSize().width);
    box->setText("ab");
    EXPECT_LT(impl(box)->getTextLabel()->getContentSize().width, 70);
}

// Each box works out its own height, but the view moves by that of the edited one. The keyboard's
// top is at 300 and a box's bottom counts 4 lower: 300 - (100 - 4) = 204 for the edited box and
// 300 - (30 - 4) = 274 for the low one. The high box has its bottom at 780, which would give a
// negative height, so it reports 0. A slide of 274 would mean that the wrong box was used.
TEST_F(EditBoxTest, KeyboardSlidesTheViewForTheEditedBoxOnly)
{
    CCEditBox* box = addBox(1, CCPoint(320, 120));    // bottom at 100
    CCEditBox* low = addBox(2, CCPoint(320, 50));     // bottom at 30, not edited
    CCEditBox* high = addBox(3, CCPoint(320, 800));   // above the keyboard
    tap(320, 120);
    // End rectangle up to y 300; the box's bottom lowered by 4: 300 - 96.
    EXPECT_FLOAT_EQ(204, box->getAdjustHeight());
    EXPECT_FLOAT_EQ(274, low->getAdjustHeight());
    EXPECT_FLOAT_EQ(0, high->getAdjustHeight());
    EXPECT_FLOAT_EQ(204, view()->getKeyboardSlide());
    EXPECT_FLOAT_EQ(0.25f, view()->getKeyboardSlideDuration());

    box->getImpl()->closeKeyboard();
    EXPECT_FLOAT_EQ(0, view()->getKeyboardSlide());
}

TEST_F(EditBoxTest, MovingFocusReplaysTheStoredWillShowForTheNewBox)
{
    addBox(1, CCPoint(320, 120));
    CCEditBox* second = addBox(2, CCPoint(320, 200));  // bottom at 180
    tap(320, 120);
    EXPECT_FLOAT_EQ(204, view()->getKeyboardSlide());
    log.clear();

    // The game moves the focus (as on the return of the first box).
    second->touchDownAction(second, CCControlEventTouchUpInside);
    EXPECT_EQ((Log{"2:begin", "1:end", "1:return"}), log);
    EXPECT_TRUE(view()->isKeyboardShown());
    EXPECT_TRUE(field(second)->isFirstResponder());
    // The replay runs after the event, from the scheduler (whose first step
    // after scheduling only starts a timer's clock).
    EXPECT_FLOAT_EQ(204, view()->getKeyboardSlide());
    frame();
    frame();
    // The second box has its bottom at 180, lowered by 4 to 176, so the slide drops from 204 to
    // 124. Until the replay has run, the view still stands where the first box put it.
    EXPECT_FLOAT_EQ(300 - 176, view()->getKeyboardSlide());
    EXPECT_FLOAT_EQ(300 - 176, second->getAdjustHeight());

    second->getImpl()->closeKeyboard();
    EXPECT_FLOAT_EQ(0, view()->getKeyboardSlide());
    EXPECT_FALSE(view()->isKeyboardShown());
}

// The removal comes between the focus change, which schedules the replay, and the frames that
// would run it. A replay that still fired would slide the view for a box that has gone.
TEST_F(EditBoxTest, BoxRemovedWhileItsReplayIsPendingLeavesNothingBehind)
{
    addBox(1, CCPoint(320, 120));
    CCEditBox* second = addBox(2, CCPoint(320, 200));
    tap(320, 120);
    second->touchDownAction(second, CCControlEventTouchUpInside);
    second->removeFromParentAndCleanup(true);
    EXPECT_FALSE(view()->isKeyboardShown());
    // The replay needs two frames to fire, as the previous test shows; the third leaves a margin,
    // so a late one would be seen too.
    frame();
    frame();
    frame();
    EXPECT_EQ(nullptr, view()->getFirstResponderSubview());
    EXPECT_FLOAT_EQ(0, view()->getKeyboardSlide());
}

// The expected slide is the distance, not below 0, times designScale and divided by contentScale.
struct SlideCase {
    float distance;
    float designScale;  // frame 640 wide over a design this much smaller
    float contentScale;
    float expected;
};

// The rows trace as 204 * 2 = 408, 204 / 2 = 102 and 100 * 2 / 2 = 100, while -50 is raised to 0.
// The view's slide function is called directly, without a box or a keyboard.
TEST_F(EditBoxTest, SlideIsClampedAtZeroScaledVerticallyAndHalvedAtContentScaleTwo)
{
    const SlideCase cases[] = {
        {204, 1, 1, 204}, {-50, 1, 1, 0}, {204, 2, 1, 408}, {204, 1, 2, 102}, {100, 2, 2, 100},
    };
    for (const SlideCase& c : cases) {
        view()->setDesignResolutionSize(640 / c.designScale, 960 / c.designScale, kResolutionFit);
        view()->setViewContentScaleFactor(c.contentScale);
        view()->doAnimationWhenKeyboardMoveWithDuration(0.3f, c.distance);
        EXPECT_FLOAT_EQ(c.expected, view()->getKeyboardSlide())
            << c.distance << " at " << c.designScale << " / " << c.contentScale;
    }
    // Puts back the design size and takes the last slide away, since TearDown here resets only the
    // content scale.
    view()->setDesignResolutionSize(640, 960, kResolutionFit);
    view()->doAnimationWhenKeyboardMoveWithDuration(0, 0);
}

// The box covers (220, 100, 200, 40) in the world, which is (220, 820, 200, 40) from the top of
// the view; at content scale 2 each number is halved, giving (110, 410, 100, 20).
TEST_F(EditBoxTest, RetinaViewHalvesTheNativeFrame)
{
    view()->setViewContentScaleFactor(2);
    CCEditBox* box = addBox(1, CCPoint(320, 120));
    frame();
    EXPECT_TRUE(field(box)->getFrame().equals(CCRect(110, (960 - 140) / 2.0f, 100, 20)));
}

struct ModeCase {
    EditBoxInputMode mode;
    CustomUITextField::KeyboardType keyboard;
};

// One box goes through all the settings in turn, so what an earlier step left on the field is part
// of each later check.
TEST_F(EditBoxTest, InputModesFlagsAndReturnTypesMapToTheField)
{
    CCEditBox* box = addBox(1, CCPoint(320, 500));
    CustomUITextField* f = field(box);
    using F = CustomUITextField;
    const ModeCase modes[] = {
        {kEditBoxInputModeAny, F::kKeyboardTypeDefault},
        {kEditBoxInputModeEmailAddr, F::kKeyboardTypeEmailAddress},
        {kEditBoxInputModeNumeric, F::kKeyboardTypeNumbersAndPunctuation},
        {kEditBoxInputModePhoneNumber, F::kKeyboardTypePhonePad},
        {kEditBoxInputModeUrl, F::kKeyboardTypeURL},
        {kEditBoxInputModeDecimal, F::kKeyboardTypeDecimalPad},
        {kEditBoxInputModeSingleLine, F::kKeyboardTypeDefault},
        {kEditBoxInputModeAscii, F::kKeyboardTypeASCIICapable},
        {static_cast<EditBoxInputMode>(42), F::kKeyboardTypeDefault},
    };
    // The unknown mode 42 comes right after the ASCII one, so it passes only if an unknown mode
    // sets the default keyboard instead of keeping the last.
    for (const ModeCase& c : modes) {
        box->setInputMode(c.mode);
        EXPECT_EQ(c.keyboard, f->getKeyboardType()) << "mode " << c.mode;
    }

    // A new box keeps the field's defaults: nothing was pushed.
    EXPECT_FALSE(f->isSecureTextEntry());
    EXPECT_EQ(F::kCapitalizationSentences, f->getAutocapitalizationType());
    box->setInputFlag(kEditBoxInputFlagPassword);
    box->setInputFlag(kEditBoxInputFlagInitialCapsWord);
    EXPECT_TRUE(f->isSecureTextEntry());  // never undone
    EXPECT_EQ(F::kCapitalizationWords, f->getAutocapitalizationType());
    box->setInputFlag(kEditBoxInputFlagInitialCapsAllCharacters);
    EXPECT_EQ(F::kCapitalizationAllCharacters, f->getAutocapitalizationType());
    box->setInputFlag(kEditBoxInputFlagSensitive);
    EXPECT_EQ(F::kCorrectionNo, f->getAutocorrectionType());
    box->setInputFlag(static_cast<EditBoxInputFlag>(9));
    // An unknown flag, unlike an unknown mode, changes nothing: the capitalisation set two steps
    // earlier is still there.
    EXPECT_EQ(F::kCapitalizationAllCharacters, f->getAutocapitalizationType());

    const std::pair<KeyboardReturnType, F::ReturnKey> returns[] = {
        {kKeyboardReturnTypeDefault, F::kReturnKeyDefault}, {kKeyboardReturnTypeDone, F::kReturnKeyDone},
        {kKeyboardReturnTypeSend, F::kReturnKeySend},       {kKeyboardReturnTypeSearch, F::kReturnKeySearch},
        {kKeyboardReturnTypeGo, F::kReturnKeyGo},           {static_cast<KeyboardReturnType>(7), F::kReturnKeyDefault},
    };
    // The unknown type 7 follows Go, so the default key has to be set again, not merely left
    // alone.
    for (const auto& [type, key] : returns) {
        box->setReturnType(type);
        EXPECT_EQ(key, f->getReturnKeyType()) << "return type " << type;
    }
}

// Removing a box in mid-edit closes the edit as usual: the delegate still gets "end" and "return",
// and the view is left without a first responder.
TEST_F(EditBoxTest, LeavingTheSceneClosesTheKeyboard)
{
    CCEditBox* box = addBox(1, CCPoint(320, 500));
    tap(320, 500);
    ASSERT_TRUE(view()->isKeyboardShown());
    box->removeFromParentAndCleanup(true);
    EXPECT_FALSE(view()->isKeyboardShown());
    EXPECT_EQ(nullptr, view()->getFirstResponderSubview());
    EXPECT_EQ((Log{"1:begin", "1:end", "1:return"}), log);
}

TEST_F(EditBoxTest, NullTextAndPlaceholderAreIgnored)
{
    CCEditBox* box = addBox(1, CCPoint(320, 500));
    box->setText("kept");
    box->setText(nullptr);
    box->setPlaceHolder(nullptr);
    EXPECT_STREQ("kept", box->getText());
    // This box was created but never given a size or background, and its text still reads as an
    // empty string, not null.
    CCEditBox* bare = CCEditBox::create();
    EXPECT_STREQ("", bare->getText());
}

}  // namespace
