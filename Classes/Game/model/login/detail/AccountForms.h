#pragma once

// What the account windows (account manager, registration window, older
// login scene) share: the clean-up of an edit box when editing ends, the
// registration checks in their fixed order, and how a registration or
// binding reply is shown.

#include <string>

namespace engine::extension {
class CCEditBox;
}  // namespace engine::extension

namespace accountforms {

/// `text` without any U+2006 SIX-PER-EM SPACE (bytes E2 80 86), which
/// composing keyboards put between syllables; the result holds none, and
/// every other character stays.
std::string withoutSixPerEmSpaces(const std::string& text);

/// Removes the U+2006 characters from the box's text; the text is set back
/// only when something was removed. Null does nothing.
void stripSixPerEmSpaces(engine::extension::CCEditBox* box);

/// True when every byte is an ASCII letter or digit ("" passes).
bool isLettersAndDigits(const std::string& text);

/// A refused registration input, shown in the one-button box.
struct InputError {
    const char* title;
    const char* text;
};

/// The first check the input fails, in this order: empty account, forbidden
/// word in the account, empty password, a password character that is not an
/// ASCII letter or digit, empty confirmation, confirmation differs; null when
/// every check passes. The phone number is never checked.
const InputError* firstRegistrationError(const std::string& account, const std::string& password,
                                         const std::string& confirmation);

/// Shows the error in the one-button box with the button "确定".
void showInputError(const InputError& error);

/// The box's text, "" for a null box.
std::string textOf(engine::extension::CCEditBox* box);

/// Handles a registration or binding reply (`response` is the
/// CCHttpResponse): closes the pop-ups; a failed transfer or a body that is
/// not a well-formed reply shows the box "错误" / "服务器连接失败,请检查网络." /
/// "确定", results other than 0 their toast. True only for result 0.
bool acceptRegistrationReply(void* response);

}  // namespace accountforms
