#pragma once

// A system-font label that collects typed text while it holds the keyboard,
// shows a grey placeholder while empty, and lets a delegate veto each step.

#include <string>

#include "label_nodes/CCLabelTTF.h"
#include "text_input_node/CCIMEDelegate.h"

namespace engine {

class CCTextFieldTTF;

/// Veto hooks of a text field: each answers true to stop the step.
class CCTextFieldDelegate {
public:
    virtual ~CCTextFieldDelegate() = default;
    virtual bool onTextFieldAttachWithIME(CCTextFieldTTF* sender) { return false; }
    virtual bool onTextFieldDetachWithIME(CCTextFieldTTF* sender) { return false; }
    /// len bytes of text are about to be appended ("\n" alone for the line
    /// feed that would close the keyboard).
    virtual bool onTextFieldInsertText(CCTextFieldTTF* sender, const char* text, int len) { return false; }
    /// The last character, len bytes at delText, is about to be removed.
    virtual bool onTextFieldDeleteBackward(CCTextFieldTTF* sender, const char* delText, int len) { return false; }
    virtual bool onDraw(CCTextFieldTTF* sender) { return false; }
};

class CCTextFieldTTF : public CCLabelTTF, public CCIMEDelegate {
public:
    CCTextFieldTTF() = default;
    ~CCTextFieldTTF() override = default;

    /// Autoreleased field showing placeholder (null keeps it empty); null
    /// when initialisation fails.
    static CCTextFieldTTF* textFieldWithPlaceHolder(const char* placeholder, const CCSize& dimensions,
                                                   CCTextAlignment alignment, const char* fontName,
                                                   float fontSize);
    /// A non-null placeholder replaces the stored one; then the label's
    /// initialisation with it (vertical top), whose setString is the field's.
    bool initWithPlaceHolder(const char* placeholder, const CCSize& dimensions,
                             CCTextAlignment alignment, const char* fontName, float fontSize);

    /// Takes the keyboard and, on success, opens the GL view's keyboard.
    bool attachWithIME() override;
    /// Gives the keyboard back and, on success, closes the GL view's keyboard.
    bool detachWithIME() override;

    /// Not owned; null for none.
    CCTextFieldDelegate* getDelegate() const { return m_pDelegate; }
    void setDelegate(CCTextFieldDelegate* delegate) { m_pDelegate = delegate; }
    /// Characters of the input text (bytes that are not UTF-8 continuation bytes).
    int getCharCount() const { return m_nCharCount; }
    const ccColor3B& getColorSpaceHolder() const { return m_ColorSpaceHolder; }
    void setColorSpaceHolder(const ccColor3B& color) { m_ColorSpaceHolder = color; }
    /// Null is taken as ""; shown at once while the input text is empty.
    void setPlaceHolder(const char* text);
    const char* getPlaceHolder() const { return m_pPlaceHolder.c_str(); }

    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    /// Appends the first len bytes of text up to a line feed; a line feed then
    /// closes the keyboard unless the delegate vetoes it.
    void insertText(const char* text, int len) override;
    /// Removes the last UTF-8 character (never reading before the text's start).
    void deleteBackward() override;
    const char* getContentText() override { return m_pInputText.c_str(); }

    /// Draws the placeholder in the placeholder colour while empty.
    void draw() override;
    /// The input text becomes text (null is ""); the label shows it, or the
    /// placeholder when it is empty.
    void setString(const char* text) override;
    /// The input text, never the placeholder.
    const char* getString() override { return m_pInputText.c_str(); }

private:
    CCTextFieldDelegate* m_pDelegate = nullptr;
    int m_nCharCount = 0;
    std::string m_pInputText;
    std::string m_pPlaceHolder;
    ccColor3B m_ColorSpaceHolder = {127, 127, 127};
};

}  // namespace engine
