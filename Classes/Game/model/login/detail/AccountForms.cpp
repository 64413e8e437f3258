/*
 * Cleans the text of account edit boxes, checks registration input and reports the server's reply.
 * The checks yield a pointer to a fixed message, which showInputError() displays, while replies
 * are parsed by AccountProtocol and shown through the shared QD_Message.
 */
#include "model/login/detail/AccountForms.h"

#include <json/json.h>

#include "Common/QD_DirtyWordsCheck.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "model/base/QD_Message.h"
#include "model/login/AccountProtocol.h"

namespace accountforms {

namespace {

constexpr char kSixPerEm[] = "\xE2\x80\x86";
// sizeof counts the terminating zero, so this is 4 - 1 = 3.
constexpr std::size_t kSixPerEmBytes = sizeof kSixPerEm - 1;

// firstRegistrationError() returns pointers to these constants; they live as long as the program
// and must not be freed.
const InputError kEmptyAccount{"", "账号不能为空."};
const InputError kForbiddenWord{"错误", "含有非法字符，请修改您的名字"};
const InputError kEmptyPassword{"", "密码不能为空."};
const InputError kPasswordCharacters{"错误", "密码只能用数字和字母"};
const InputError kEmptyConfirmation{"", "密码确认不能为空."};
const InputError kMismatch{"", "密码不匹配."};

}  // namespace

std::string withoutSixPerEmSpaces(const std::string& text) {
    // One pass that also drops a sequence the removal itself brings together
    // (bytes around a removed character), so the result never holds one.
    std::string out;
    out.reserve(text.size());
    // For E2 80 E2 80 86 86, the fifth byte completes a sequence and out shrinks to E2 80; the
    // last byte then completes another, leaving nothing.
    for (const char c : text) {
        out += c;
        if (out.size() >= kSixPerEmBytes && out.compare(out.size() - kSixPerEmBytes, kSixPerEmBytes, kSixPerEm) == 0)
            out.resize(out.size() - kSixPerEmBytes);
    }
    return out;
}

void stripSixPerEmSpaces(engine::extension::CCEditBox* box) {
    if (!box) return;
    const std::string text = textOf(box);
    const std::string clean = withoutSixPerEmSpaces(text);
    // Cleaning only removes bytes, so equal sizes mean equal texts.
    if (clean.size() != text.size()) box->setText(clean.c_str());
}

bool isLettersAndDigits(const std::string& text) {
    for (const char c : text) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        // Bytes of non-ASCII characters fail too, full-width digits included.
        if (!letter && !digit) return false;
    }
    return true;
}

const InputError* firstRegistrationError(const std::string& account, const std::string& password,
                                         const std::string& confirmation) {
    if (account.empty()) return &kEmptyAccount;
    if (QD_DirtyWordsCheck::getInstance()->checkDatabuf(account.c_str())) return &kForbiddenWord;
    // Needed before the character check, which accepts an empty text.
    if (password.empty()) return &kEmptyPassword;
    if (!isLettersAndDigits(password)) return &kPasswordCharacters;
    if (confirmation.empty()) return &kEmptyConfirmation;
    if (password != confirmation) return &kMismatch;
    return nullptr;
}

void showInputError(const InputError& error) {
    QD_Message::sharedQD_Message()->showMessage(error.title, error.text, "确定");
}

std::string textOf(engine::extension::CCEditBox* box) {
    if (!box) return "";
    const char* text = box->getText();
    return text ? text : "";
}

bool acceptRegistrationReply(void* response) {
    QD_Message* popups = QD_Message::sharedQD_Message();
    // Must come before any message below, or it would close that one as well.
    popups->removeALLMessage();
    Json::Value reply;
    int result = -1;
    // The result is read only from a reply that parsed.
    if (!AccountProtocol::readResponse(response, reply) || !AccountProtocol::readResult(reply, result)) {
        popups->showMessage("错误", "服务器连接失败,请检查网络.", "确定");
        return false;
    }
    if (result != 0) {
        popups->showMessage(AccountProtocol::registrationFailureText(result));
        return false;
    }
    return true;
}

}  // namespace accountforms
