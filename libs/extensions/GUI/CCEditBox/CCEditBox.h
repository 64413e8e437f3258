#pragma once

// A one-line text input. While the user is not typing it is an engine node:
// a control button with a nine-slice background on which two engine labels
// show the text or the placeholder. A tap (touch up inside) opens a native
// text field over the GL view at the box's screen position; when editing
// ends the field hides again and the labels show the result. When the
// keyboard covers the box being edited, the GL view slides up.
//
// Every setting goes to the platform implementation (CCEditBoxImpl); the box
// keeps copies that it does not read back. Main thread only.

#include <string>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "text_input_node/CCIMEDelegate.h"

namespace engine::extension {

class CCEditBox;
class CCEditBoxImpl;

/// The keyboard a box asks for. Every int is a value (documents may hold any).
enum EditBoxInputMode : int {
    kEditBoxInputModeAny = 0,
    kEditBoxInputModeEmailAddr = 1,
    kEditBoxInputModeNumeric = 2,
    kEditBoxInputModePhoneNumber = 3,
    kEditBoxInputModeUrl = 4,
    kEditBoxInputModeDecimal = 5,
    kEditBoxInputModeSingleLine = 6,
    /// Plain ASCII (account names).
    kEditBoxInputModeAscii = 7,
};

/// How typed text is treated. Settings accumulate: a later flag does not
/// undo an earlier one.
enum EditBoxInputFlag : int {
    kEditBoxInputFlagPassword = 0,
    kEditBoxInputFlagSensitive = 1,
    kEditBoxInputFlagInitialCapsWord = 2,
    kEditBoxInputFlagInitialCapsSentence = 3,
    kEditBoxInputFlagInitialCapsAllCharacters = 4,
};

/// The label of the keyboard's return key.
enum KeyboardReturnType : int {
    kKeyboardReturnTypeDefault = 0,
    kKeyboardReturnTypeDone = 1,
    kKeyboardReturnTypeSend = 2,
    kKeyboardReturnTypeSearch = 3,
    kKeyboardReturnTypeGo = 4,
};

/// Told of editing; not retained by the box.
class CCEditBoxDelegate {
public:
    virtual ~CCEditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(CCEditBox* editBox) {}
    virtual void editBoxEditingDidEnd(CCEditBox* editBox) {}
    /// text: the current text, UTF-8.
    virtual void editBoxTextChanged(CCEditBox* editBox, const std::string& text) {}
    /// Follows every end of editing, by the return key or by losing focus.
    virtual void editBoxReturn(CCEditBox* editBox) = 0;
};

class CCEditBox : public CCControlButton, public CCIMEDelegate {
public:
    /// Registered with the input-method dispatcher (keyboard notifications).
    CCEditBox() = default;
    /// Deletes the implementation (its field gives up the keyboard).
    ~CCEditBox() override;

    /// A new, uninitialised box, autoreleased; initWithSizeAndBackgroundSprite follows.
    static CCEditBox* create();
    /// The button over the background, the platform implementation of that
    /// size, no press zoom, preferred size and position; the keyboard opens
    /// on touch up inside. False when the button or the platform side fails.
    bool initWithSizeAndBackgroundSprite(const CCSize& size, CCScale9Sprite* background,
                                         CCPoint position = CCPoint());

    /// Opens the keyboard (registered for touch up inside).
    void touchDownAction(CCObject* sender, unsigned int controlEvent);

    /// Not retained; null stops the calls.
    void setDelegate(CCEditBoxDelegate* delegate);
    CCEditBoxDelegate* getDelegate() const { return m_pDelegate; }
    /// UTF-8; null is ignored.
    void setText(const char* text);
    /// The field's text; "" before initialisation.
    const char* getText();
    /// UTF-8; null is ignored.
    void setPlaceHolder(const char* text);
    void setFontColor(const ccColor3B& color);
    void setInputMode(EditBoxInputMode mode);
    void setInputFlag(EditBoxInputFlag flag);
    /// UTF-16 units; below 0 no limit. A change that would exceed it is refused whole.
    void setMaxLength(int length);
    int getMaxLength();
    void setReturnType(KeyboardReturnType type);
    /// Design units the keyboard asked the view to move for this box.
    float getAdjustHeight() const { return m_fAdjustHeight; }
    /// The platform side; null before initialisation. Owned by the box.
    CCEditBoxImpl* getImpl() const { return m_pEditBoxImpl; }

    void setPosition(const CCPoint& position) override;
    void setAnchorPoint(const CCPoint& point) override;
    void setContentSize(const CCSize& size) override;
    void setVisible(bool visible) override;
    void onEnter() override;
    /// Also closes the keyboard.
    void onExit() override;
    void visit() override;

    /// Slides the view when the keyboard covers this box (only the box being
    /// edited moves it); the others remember their distance.
    void keyboardWillShow(CCIMEKeyboardNotificationInfo& info) override;
    void keyboardDidShow(CCIMEKeyboardNotificationInfo& info) override {}
    /// Slides the view back.
    void keyboardWillHide(CCIMEKeyboardNotificationInfo& info) override;
    void keyboardDidHide(CCIMEKeyboardNotificationInfo& info) override {}

private:
    /// The box's rectangle in world space, design units.
    CCRect worldRect();

    CCEditBoxImpl* m_pEditBoxImpl = nullptr;  // owned
    CCEditBoxDelegate* m_pDelegate = nullptr;  // not retained
    EditBoxInputMode m_eEditBoxInputMode = kEditBoxInputModeSingleLine;
    EditBoxInputFlag m_eEditBoxInputFlag = kEditBoxInputFlagInitialCapsAllCharacters;
    std::string m_strText;
    std::string m_strPlaceHolder;
    ccColor3B m_colText = ccWHITE;
    ccColor3B m_colPlaceHolder = {166, 166, 166};
    int m_nMaxLength = 0;
    float m_fAdjustHeight = 0.0f;
};

}  // namespace engine::extension
