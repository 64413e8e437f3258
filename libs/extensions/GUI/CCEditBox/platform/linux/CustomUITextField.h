#pragma once

// Our own single-line text field, standing in for the phone's native text
// field under an edit box. It holds the text (UTF-8; lengths and ranges are
// counted in UTF-16 units, as the phone's field counts them), the
// placeholder, the keyboard settings, a frame in view points (top-left
// origin), whether it is hidden and whether it holds the keyboard. It lies
// over the GL view as a subview: taking and giving up the keyboard goes
// through the view, which posts the keyboard notifications; typed text
// reaches it from the view while it holds the keyboard. Its text is drawn
// by an engine label it is given. Every edit asks its delegate first.
//
// The typing calls (type, paste, deleteBackward, pressReturn) are what a
// user's keyboard does to the field; the setters are what a program does.

#include <string>

#include "ccTypes.h"
#include "cocoa/CCGeometry.h"
#include "platform/linux/CCEGLViewSubview.h"

namespace engine {
class CCLabelTTF;
}  // namespace engine

namespace engine::extension {

class CustomUITextField;

/// The field's delegate: asked before each change of focus or text.
class CustomUITextFieldDelegate {
public:
    virtual ~CustomUITextFieldDelegate() = default;
    /// False keeps the field from taking the keyboard.
    virtual bool textFieldShouldBeginEditing(CustomUITextField* field) = 0;
    /// Replacing `length` UTF-16 units at `location` by `replacement`
    /// (UTF-8); false refuses the whole change.
    virtual bool textFieldShouldChangeCharacters(CustomUITextField* field, unsigned int location,
                                                 unsigned int length, const std::string& replacement) = 0;
    /// After an accepted change of the text by the user.
    virtual void textFieldEditingChanged(CustomUITextField* field) = 0;
    /// The return key; the answer tells whether the field inserts a line
    /// break (a single-line field ignores it).
    virtual bool textFieldShouldReturn(CustomUITextField* field) = 0;
    /// False keeps the keyboard with the field.
    virtual bool textFieldShouldEndEditing(CustomUITextField* field) = 0;
};

class CustomUITextField : public CCEGLViewSubview {
public:
    /// Keyboard types of the phone's field.
    enum KeyboardType {
        kKeyboardTypeDefault = 0,
        kKeyboardTypeASCIICapable = 1,
        kKeyboardTypeNumbersAndPunctuation = 2,
        kKeyboardTypeURL = 3,
        kKeyboardTypePhonePad = 5,
        kKeyboardTypeEmailAddress = 7,
        kKeyboardTypeDecimalPad = 8,
    };
    /// Automatic capitalisation of the phone's field.
    enum Capitalization { kCapitalizationNone = 0, kCapitalizationWords = 1, kCapitalizationSentences = 2, kCapitalizationAllCharacters = 3 };
    /// Auto-correction of the phone's field.
    enum Correction { kCorrectionDefault = 0, kCorrectionNo = 1, kCorrectionYes = 2 };
    /// Return-key labels of the phone's field.
    enum ReturnKey { kReturnKeyDefault = 0, kReturnKeyGo = 1, kReturnKeySearch = 6, kReturnKeySend = 7, kReturnKeyDone = 9 };

    /// Hidden, without the keyboard, on the shared GL view as a subview.
    explicit CustomUITextField(const CCRect& frame);
    /// Gives the keyboard up (no delegate calls) and leaves the view.
    ~CustomUITextField() override;
    CustomUITextField(const CustomUITextField&) = delete;
    CustomUITextField& operator=(const CustomUITextField&) = delete;

    // Program side ---------------------------------------------------------

    /// Not owned; null: nothing is asked and every change is accepted.
    void setDelegate(CustomUITextFieldDelegate* delegate) { m_pDelegate = delegate; }
    CustomUITextFieldDelegate* getDelegate() const { return m_pDelegate; }
    /// Replaces the text without asking the delegate. Null is "".
    void setText(const char* text);
    const std::string& getText() const { return m_text; }
    /// The text's length in UTF-16 units.
    unsigned int getTextLength() const;
    /// UTF-16 units of a UTF-8 text.
    static unsigned int utf16Length(const std::string& text);
    void setPlaceholder(const char* text) { m_placeholder = text ? text : ""; refreshLabel(); }
    const std::string& getPlaceholder() const { return m_placeholder; }
    void setSecureTextEntry(bool secure) { m_bSecure = secure; refreshLabel(); }
    bool isSecureTextEntry() const { return m_bSecure; }
    void setKeyboardType(KeyboardType type) { m_eKeyboardType = type; }
    KeyboardType getKeyboardType() const { return m_eKeyboardType; }
    void setAutocapitalizationType(Capitalization type) { m_eCapitalization = type; }
    Capitalization getAutocapitalizationType() const { return m_eCapitalization; }
    void setAutocorrectionType(Correction type) { m_eCorrection = type; }
    Correction getAutocorrectionType() const { return m_eCorrection; }
    void setReturnKeyType(ReturnKey type) { m_eReturnKey = type; }
    ReturnKey getReturnKeyType() const { return m_eReturnKey; }
    /// View points, top-left origin.
    void setFrame(const CCRect& frame) { m_frame = frame; }
    const CCRect& getFrame() const { return m_frame; }
    /// The text area: the frame inset by `inset` points on every side.
    void setTextInset(float inset) { m_fTextInset = inset; }
    CCRect textRectForBounds() const;
    /// "" means the system font. Points.
    void setFont(const std::string& name, float size);
    const std::string& getFontName() const { return m_fontName; }
    float getFontSize() const { return m_fFontSize; }
    /// Components 0..1.
    void setTextColor(const ccColor4F& color);
    const ccColor4F& getTextColor() const { return m_textColor; }
    void setHidden(bool hidden);
    bool isHidden() const { return m_bHidden; }
    /// The label that draws the field (retained; null draws nothing). It
    /// shows the text, dots for secure text, or the placeholder, and is
    /// visible while the field is shown. Its font is its owner's to set.
    void setDisplayLabel(CCLabelTTF* label);
    CCLabelTTF* getDisplayLabel() const { return m_pDisplayLabel; }

    /// Takes the keyboard after the delegate agrees; another field holding
    /// it gives it up first while the keyboard stays up.
    bool becomeFirstResponder();

    // CCEGLViewSubview ------------------------------------------------------

    const char* getClassName() const override { return "CustomUITextField"; }
    bool isFirstResponder() const override { return m_bFirstResponder; }
    /// Gives the keyboard up after the delegate agrees.
    bool resignFirstResponder() override;
    /// Keyboard input from the view: one change of len bytes at the end.
    void insertText(const char* text, int len) override;
    /// Removes the last character after the delegate agrees.
    void deleteBackward() override;

    // User side (a keyboard's actions) -----------------------------------------

    /// Types the UTF-8 text one character at a time; each character is a
    /// change of its own. False when the field does not hold the keyboard.
    bool type(const char* text);
    /// Inserts the UTF-8 text at the end as one change (refused whole or
    /// taken whole). False when refused or without the keyboard.
    bool paste(const char* text);
    /// The return key; nothing without the keyboard.
    void pressReturn() override;

private:
    /// One change at the end of the text; true when the delegate took it.
    bool replaceAtEnd(unsigned int removeUnits, const std::string& replacement);
    void refreshLabel();

    CustomUITextFieldDelegate* m_pDelegate = nullptr;  // not owned
    std::string m_text;
    std::string m_placeholder;
    bool m_bSecure = false;
    KeyboardType m_eKeyboardType = kKeyboardTypeDefault;
    Capitalization m_eCapitalization = kCapitalizationSentences;
    Correction m_eCorrection = kCorrectionDefault;
    ReturnKey m_eReturnKey = kReturnKeyDefault;
    CCRect m_frame;
    float m_fTextInset = 0.0f;
    std::string m_fontName;
    float m_fFontSize = 17.0f;
    ccColor4F m_textColor = {0, 0, 0, 1};
    bool m_bHidden = true;
    bool m_bFirstResponder = false;
    CCLabelTTF* m_pDisplayLabel = nullptr;  // retained
};

}  // namespace engine::extension
