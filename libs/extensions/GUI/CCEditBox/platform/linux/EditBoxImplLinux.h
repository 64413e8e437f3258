#pragma once

// The platform object of an edit box: owns the text field laid over the GL
// view, is its delegate, tracks whether the box is being edited and turns
// the field's events into the box's delegate calls.

#include "GUI/CCEditBox/platform/linux/CustomUITextField.h"
#include "cocoa/CCObject.h"

namespace engine::extension {

class CCEditBoxImplLinux;

class EditBoxImplLinux : public CCObject, public CustomUITextFieldDelegate {
public:
    /// A field with the frame (view points), white text in the system font of
    /// two thirds of the frame height, return key default, hidden, on the GL
    /// view. Null for a null implementation. Autoreleased.
    static EditBoxImplLinux* create(const CCRect& frame, CCEditBoxImplLinux* editBox);
    /// The field gives the keyboard up and leaves the view.
    ~EditBoxImplLinux() override;

    /// Owned by this object.
    CustomUITextField* getTextField() const { return m_pTextField; }
    /// True from the start to the end of editing.
    bool isEditState() const { return m_bEditState; }
    /// Moves the field's frame origin there (view points).
    void setPosition(const CCPoint& position);
    void openKeyboard();
    void closeKeyboard();
    /// Slides the GL view (seconds, design units).
    void doAnimationWhenKeyboardMoveWithDuration(float duration, float distance);
    /// Replays the stored keyboard will-show on the GL view (once, scheduled).
    void animationSelector(float dt);
    /// Its implementation is going: no replay, the field gives the keyboard
    /// up without calling back, and nothing reaches the implementation again.
    void detachFromEditBox();

    bool textFieldShouldBeginEditing(CustomUITextField* field) override;
    bool textFieldShouldChangeCharacters(CustomUITextField* field, unsigned int location, unsigned int length,
                                         const std::string& replacement) override;
    void textFieldEditingChanged(CustomUITextField* field) override;
    bool textFieldShouldReturn(CustomUITextField* field) override;
    bool textFieldShouldEndEditing(CustomUITextField* field) override;

private:
    EditBoxImplLinux(const CCRect& frame, CCEditBoxImplLinux* editBox);

    CustomUITextField* m_pTextField = nullptr;  // owned
    CCEditBoxImplLinux* m_pEditBox = nullptr;   // not owned: it owns this object
    bool m_bEditState = false;
};

}  // namespace engine::extension
