/*
 * Takes a snapshot of the field that holds the keyboard, trying native fields over the GL view
 * before the engine's input-method delegate. The text is copied, so later typing shows only in a
 * new call to current(). A secret field's text is still filled in, which leaves it to the caller
 * to ask holdsSecret() before writing it anywhere.
 */
#include "FocusedTextField.h"

#include <algorithm>
#include <cctype>

#include "GUI/CCEditBox/platform/linux/CustomUITextField.h"
#include "UITextField.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/CCEGLViewSubview.h"
#include "text_input_node/CCIMEDispatcher.h"

namespace client {

FocusedTextField FocusedTextField::current() {
    FocusedTextField field;
    engine::CCEGLViewSubview* holder = engine::CCEGLView::sharedOpenGLView()->getFirstResponderSubview();
    if (auto* edit = dynamic_cast<engine::extension::CustomUITextField*>(holder)) {
        field.m_exists = true;
        field.m_tellsText = true;
        field.m_text = edit->getText();
        field.m_secret = edit->isSecureTextEntry() ||
                         edit->getKeyboardType() == engine::extension::CustomUITextField::kKeyboardTypePhonePad;
        return field;
    }
    if (auto* sdk = dynamic_cast<uikit::UITextField*>(holder)) {
        field.m_exists = true;
        field.m_tellsText = true;
        field.m_text = sdk->text();
        field.m_secret = sdk->isSecureTextEntry() || nameHoldsSecret(sdk->className());
        return field;
    }
    if (holder) {
        // A field of a kind this does not know: its text is not told, and
        // what is typed into it is kept out of the trace.
        field.m_exists = true;
        field.m_secret = true;
        return field;
    }
    if (engine::CCIMEDelegate* engineField = engine::CCIMEDispatcher::sharedDispatcher()->getDelegateWithIME()) {
        field.m_exists = true;
        field.m_tellsText = true;
        // A null here must become "", because a std::string cannot be assigned from a null
        // pointer.
        const char* text = engineField->getContentText();
        field.m_text = text ? text : "";
    }
    return field;
}

bool FocusedTextField::nameHoldsSecret(const std::string& name) {
    std::string lower = name;
    // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values,
    // which is undefined.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Matches anywhere in the name, so "DiscardField" counts as secret too, through "card".
    for (const char* word : {"password", "card", "phone", "recipient"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace client
