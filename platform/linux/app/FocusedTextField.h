#pragma once

// The text field holding the keyboard, as the walk sees it in one frame: an
// edit box's field or a field of an SDK window over the GL view, or an engine
// text field reached through the input method. It tells the field's text
// and whether what is typed into it is a secret: a field that draws its text
// as bullets (an edit box with the password flag, an SDK password field), an
// edit box with the phone pad, or a field named for a password, a card or a
// phone number (the SDK's "PelkLoginPasswordField", "PelkRechargeCardNumberField",
// the composer's "UIMessageComposeRecipients"). Main thread only.

#include <string>

namespace client {

class FocusedTextField {
public:
    /// The field holding the keyboard now; one that does not exist when
    /// nobody holds it.
    static FocusedTextField current();

    bool exists() const { return m_exists; }
    /// Whether its text is known (a field of a kind this does not know keeps it).
    bool tellsText() const { return m_tellsText; }
    /// Its text, UTF-8; "" when it has none or does not tell it.
    const std::string& text() const { return m_text; }
    /// Whether its text must stay out of every log and trace.
    bool holdsSecret() const { return m_secret; }

    /// Whether a field's name marks it as one for a password, a card or a
    /// phone number (its words, in any case: "password", "card", "phone",
    /// "recipient").
    static bool nameHoldsSecret(const std::string& name);

private:
    bool m_exists = false;
    bool m_tellsText = false;
    bool m_secret = false;
    std::string m_text;
};

}  // namespace client
