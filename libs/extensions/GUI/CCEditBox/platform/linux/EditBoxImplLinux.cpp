/*
 * Turns the text field's questions and events into calls on the edit box and its delegate.
 * openKeyboard and closeKeyboard only ask the field to change focus; the field then calls back
 * here, and the callbacks switch the editing state and inform the delegate. They need m_pEditBox,
 * so detachFromEditBox takes the field's delegate away before it clears that pointer.
 */
#include "GUI/CCEditBox/platform/linux/EditBoxImplLinux.h"

#include "CCDirector.h"
#include "CCScheduler.h"
#include "GUI/CCEditBox/platform/linux/CCEditBoxImplLinux.h"
#include "platform/linux/CCEGLView.h"

namespace engine::extension {

namespace {

/// Points of the field's text inset, before the GL scale.
constexpr float kTextInset = 5.0f;

// Scheduling and unscheduling share this value, so detachFromEditBox cancels exactly what
// textFieldShouldBeginEditing planned.
const auto kAnimationSelector = static_cast<ScheduleSelector>(&EditBoxImplLinux::animationSelector);

}  // namespace

EditBoxImplLinux* EditBoxImplLinux::create(const CCRect& frame, CCEditBoxImplLinux* editBox)
{
    if (!editBox) return nullptr;
    auto* object = new EditBoxImplLinux(frame, editBox);
    object->autorelease();
    return object;
}

EditBoxImplLinux::EditBoxImplLinux(const CCRect& frame, CCEditBoxImplLinux* editBox) : m_pEditBox(editBox)
{
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    m_pTextField = new CustomUITextField(frame);
    m_pTextField->setTextColor(ccColor4F{1, 1, 1, 1});
    // A frame 30 points high gets a font of 20. The inset below is 5 x GL scale x / content scale:
    // 5 points at scales 2 and 2, 10 points at 2 and 1.
    m_pTextField->setFont("", frame.size.height * 2 / 3);
    m_pTextField->setTextInset(kTextInset * view->getScaleX() / view->getViewContentScaleFactor());
    m_pTextField->setDelegate(this);
    m_pTextField->setReturnKeyType(CustomUITextField::kReturnKeyDefault);
    m_pTextField->setHidden(true);
}

EditBoxImplLinux::~EditBoxImplLinux()
{
    detachFromEditBox();
    delete m_pTextField;
}

// Can run again from the destructor after a direct call: by then nothing is scheduled and the
// field no longer holds the keyboard.
void EditBoxImplLinux::detachFromEditBox()
{
    if (CCDirector::hasSharedDirector()) {
        if (CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler())
            scheduler->unscheduleSelector(kAnimationSelector, this);
    }
    // The field resigns without asking: its owner is going.
    m_pTextField->setDelegate(nullptr);
    m_pTextField->resignFirstResponder();
    m_pEditBox = nullptr;
    m_bEditState = false;
}

void EditBoxImplLinux::setPosition(const CCPoint& position)
{
    CCRect frame = m_pTextField->getFrame();
    frame.origin = position;
    m_pTextField->setFrame(frame);
}

void EditBoxImplLinux::openKeyboard() { m_pTextField->becomeFirstResponder(); }

void EditBoxImplLinux::closeKeyboard() { m_pTextField->resignFirstResponder(); }

void EditBoxImplLinux::doAnimationWhenKeyboardMoveWithDuration(float duration, float distance)
{
    CCEGLView::sharedOpenGLView()->doAnimationWhenKeyboardMoveWithDuration(duration, distance);
}

void EditBoxImplLinux::animationSelector(float /*dt*/)
{
    CCEGLView::sharedOpenGLView()->doAnimationWhenAnotherEditBeClicked();
}

// Asked before the field takes the focus, so isKeyboardShown still tells of the keyboard another
// box has up.
bool EditBoxImplLinux::textFieldShouldBeginEditing(CustomUITextField* /*field*/)
{
    m_bEditState = true;
    // Focus moves from another box: the keyboard stays up and posts nothing,
    // so its last will-show is replayed once this event is over.
    if (CCEGLView::sharedOpenGLView()->isKeyboardShown() && CCDirector::hasSharedDirector()) {
        if (CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler())
            scheduler->scheduleSelector(kAnimationSelector, this, 0, 0, 0, false);
    }
    if (CCEditBoxDelegate* delegate = m_pEditBox->getDelegate())
        delegate->editBoxEditingDidBegin(m_pEditBox->getCCEditBox());
    return true;
}

bool EditBoxImplLinux::textFieldShouldChangeCharacters(CustomUITextField* field, unsigned int /*location*/,
                                                       unsigned int length, const std::string& replacement)
{
    const int maxLength = m_pEditBox->getMaxLength();
    if (maxLength < 0) return true;
    // With a limit of 5 and 5 units held, typing one more gives 5 - 0 + 1 = 6 and is refused,
    // while deleting one gives 4 and passes. A negative limit has to return before the cast, which
    // would make it a huge number.
    const unsigned int newLength =
        field->getTextLength() - length + CustomUITextField::utf16Length(replacement);
    return newLength <= static_cast<unsigned int>(maxLength);
}

void EditBoxImplLinux::textFieldEditingChanged(CustomUITextField* field)
{
    if (CCEditBoxDelegate* delegate = m_pEditBox->getDelegate())
        delegate->editBoxTextChanged(m_pEditBox->getCCEditBox(), field->getText());
}

bool EditBoxImplLinux::textFieldShouldReturn(CustomUITextField* field)
{
    // Resigning leads into textFieldShouldEndEditing, so the return key ends editing on the same
    // path as a loss of focus.
    if (field == m_pTextField) field->resignFirstResponder();
    return false;
}

// The state is cleared first, so isEditState is already false in everything called below. The
// delegate gets editBoxReturn whenever editing ends, not just for the return key, and hears both
// calls before onEndEditing hides the field.
bool EditBoxImplLinux::textFieldShouldEndEditing(CustomUITextField* /*field*/)
{
    m_bEditState = false;
    const std::string text = m_pEditBox->getText();
    m_pEditBox->setText(text.c_str());
    if (CCEditBoxDelegate* delegate = m_pEditBox->getDelegate()) {
        CCEditBox* box = m_pEditBox->getCCEditBox();
        delegate->editBoxEditingDidEnd(box);
        delegate->editBoxReturn(box);
    }
    m_pEditBox->onEndEditing();
    return true;
}

}  // namespace engine::extension
