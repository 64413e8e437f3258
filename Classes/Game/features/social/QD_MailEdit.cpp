/*
 * Lets the player write a letter, checks and masks it, and hands it to QD_MailData for sending.
 * init loads the layout, creates the body field in code inside the bound edit area, and lets
 * onResetWnd connect the delegates and write the default recipient. While the player types, the
 * delegate methods clean the recipient and limit the body; OnClickSend then repeats the masking on
 * what the field holds. The window stays open after sending until onServerMsgRecv gets a reply
 * with result 1.
 */
#include "features/social/QD_MailEdit.h"

#include <cstring>

#include "Common/QD_DirtyWordsCheck.h"
#include "Common/QD_GameInfo.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/base/CCFunctionDataSource.h"
#include "ui/nav/CCFunctionInterface.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "model/mail/QD_MailData.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/detail/WireReader.h"
#include "features/social/QD_LayerFriend.h"

namespace {

// Set once the keyboard is attached, so that the prompt text is out of the way while the field is
// still empty.
constexpr const char* kBodyPlaceholderTyping = "  ";
constexpr const char* kBodyPlaceholder = "请输入内容";
/// U+2006, which some keyboards put between syllables.
constexpr const char* kSixPerEmSpace = "\xE2\x80\x86";

/// The size of the UTF-8 character starting at `p` (of `left` bytes); 1 for
/// a byte that starts no valid character.
size_t characterSize(const unsigned char* p, size_t left)
{
    // The first byte gives the expected size, and the bytes after it must all have the form
    // 10xxxxxx. E4 BD A0 gives 3, but E4 BD at the end of the text gives 1, as the third byte is
    // missing.
    size_t size = 1;
    if (p[0] >= 0xC2 && p[0] < 0xE0) size = 2;
    else if (p[0] >= 0xE0 && p[0] < 0xF0) size = 3;
    else if (p[0] >= 0xF0 && p[0] < 0xF5) size = 4;
    if (size > left) return 1;
    for (size_t i = 1; i < size; ++i)
        if ((p[i] & 0xC0) != 0x80) return 1;
    return size;
}

// Works on its own copy, so the caller's string keeps its unmasked text.
std::string masked(std::string text)
{
    QD_DirtyWordsCheck::getInstance()->replaceDirtys(&text);
    return text;
}

}  // namespace

QD_MailEdit* QD_MailEdit::create()
{
    auto* window = new QD_MailEdit();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

QD_MailEdit* QD_MailEdit::create(const std::string& name)
{
    QD_MailEdit* window = create();
    // init has already written an empty recipient by now, so the name has to go into the box as
    // well as into the member.
    if (window) window->setDefaultName(name.c_str());
    return window;
}

QD_MailEdit::QD_MailEdit()
{
    SocketClient::getInstance()->registerResponseObject(
        11411, static_cast<engine::NodeDataSelector>(&QD_MailEdit::onServerMsgRecv), this);
}

QD_MailEdit::~QD_MailEdit()
{
    if (m_pBody) {
        // The delegate goes first: detaching the keyboard would otherwise call
        // onTextFieldDetachWithIME on a window that is being destroyed.
        m_pBody->setDelegate(nullptr);
        m_pBody->detachWithIME();
    }
    if (m_pRoleName) m_pRoleName->setDelegate(nullptr);
    releaseMember(m_pRoleName);
    releaseMember(m_pEditBox);
    releaseMember(m_pPreson);
    releaseMember(m_pUnion);
    releaseMember(m_pBody);
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(11411, this);
}

bool QD_MailEdit::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // Bound by loadResource above. Without it there is no body field, which is why the other
    // methods test m_pBody before using it.
    if (m_pEditBox) {
        const engine::CCSize area = m_pEditBox->getContentSize();
        m_pBody = engine::CCTextFieldTTF::textFieldWithPlaceHolder(
            QD_GameInfo::GetDescription("gameinfo.xml", 29).c_str(), area, engine::kCCTextAlignmentLeft, "Helvetica",
            24);
        if (m_pBody) {
            m_pBody->retain();
            // The field is anchored at its middle, so half the area's size makes it cover the
            // area: 400 by 200 gives (200, 100).
            m_pBody->setPosition(engine::CCPoint(area.width / 2, area.height / 2));
            m_pEditBox->addChild(m_pBody);
        }
    }
    onInitDidFinish();
    onResetWnd();
    return true;
}

// A later call puts the default name back over whatever the player typed as recipient; the body's
// text is left alone.
void QD_MailEdit::onResetWnd()
{
    if (m_pRoleName) {
        m_pRoleName->setDelegate(this);
        m_pRoleName->setPlaceHolder(QD_GameInfo::GetDescription("gameinfo.xml", 28).c_str());
        m_pRoleName->setMaxLength(kNameLimit);
        m_pRoleName->setInputMode(engine::extension::kEditBoxInputModeSingleLine);
        m_pRoleName->setText(m_defaultName.c_str());
    }
    if (m_pBody) m_pBody->setDelegate(this);
}

bool QD_MailEdit::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target == this &&
        (bindMember(name, "RoleName", node, m_pRoleName) || bindMember(name, "m_pEditBox", node, m_pEditBox) ||
         bindMember(name, "Preson", node, m_pPreson) || bindMember(name, "Union", node, m_pUnion)))
        return true;
    return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector QD_MailEdit::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "OnClickClose") == 0) return static_cast<engine::CallFuncOSelector>(&QD_MailEdit::OnClickClose);
    // Both buttons get a handler that does nothing.
    if (std::strcmp(name, "OnClickPreson") == 0 || std::strcmp(name, "OnClickUnion") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_MailEdit::OnClickNothing);
    if (std::strcmp(name, "OnClickFriend") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_MailEdit::OnClickFriend);
    if (std::strcmp(name, "onInputClick") == 0) return static_cast<engine::CallFuncOSelector>(&QD_MailEdit::onInputClick);
    return nullptr;
}

engine::ControlSelector QD_MailEdit::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "OnClickSend") == 0) return static_cast<engine::ControlSelector>(&QD_MailEdit::OnClickSend);
    // The friend button is resolved under the same name as a menu item and as a control; both ways
    // end in OnClickFriend.
    if (std::strcmp(name, "OnClickFriend") == 0)
        return static_cast<engine::ControlSelector>(&QD_MailEdit::OnClickFriendControl);
    return nullptr;
}

void QD_MailEdit::setDefaultName(const char* name)
{
    // Null is stored as an empty name. The member keeps the name for the next onResetWnd.
    m_defaultName = name ? name : "";
    if (m_pRoleName) m_pRoleName->setText(m_defaultName.c_str());
}

void QD_MailEdit::editBoxEditingDidEnd(engine::extension::CCEditBox* editBox)
{
    if (!editBox) return;
    std::string text = editBox->getText();
    // The search goes on at the place of the erased bytes, since the following text has moved
    // there. Two such spaces in a row are thus both found at the same index.
    for (size_t at = text.find(kSixPerEmSpace); at != std::string::npos; at = text.find(kSixPerEmSpace, at))
        text.erase(at, std::strlen(kSixPerEmSpace));
    editBox->setText(text.c_str());
}

bool QD_MailEdit::onTextFieldDetachWithIME(engine::CCTextFieldTTF* sender)
{
    if (!sender) return false;
    sender->setPlaceHolder(kBodyPlaceholder);
    sender->setString(masked(sender->getString()).c_str());
    // False lets the field go on and detach the keyboard.
    return false;
}

std::string QD_MailEdit::utf8Prefix(const std::string& text, size_t limit)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t end = 0;
    // Ends because characterSize gives at least 1. With limit 5 and two characters of 3 bytes, the
    // first ends at 3 and the second would reach 6, so 3 bytes are kept.
    while (end < text.size()) {
        const size_t size = characterSize(bytes + end, text.size() - end);
        if (end + size > limit) break;
        end += size;
    }
    return text.substr(0, end);
}

bool QD_MailEdit::onTextFieldInsertText(engine::CCTextFieldTTF* sender, const char* text, int len)
{
    if (!sender || !text || len <= 0) return false;
    const std::string inserted(text, static_cast<size_t>(len));
    // False leaves the line feed to the field, which in cocos2d-x ends the input instead of adding
    // it.
    if (inserted.find('\n') != std::string::npos) return false;
    const std::string whole = std::string(sender->getString()) + inserted;
    // Text that fits is left to the field to insert; exactly 84 bytes, such as 28 characters of 3
    // bytes, still fit.
    if (whole.size() <= kBodyLimit) return false;
    sender->setString(utf8Prefix(whole, kBodyLimit).c_str());
    QD_Message::sharedQD_Message()->showMessage("不能再输入了");
    // True tells the field not to insert the text itself, as the shortened whole has just been
    // set. With 83 bytes present, a character of 3 bytes would make 86, so the body stays at 83.
    return true;
}

void QD_MailEdit::OnClickClose(engine::CCObject*) { popLayer(false); }

void QD_MailEdit::OnClickFriend(engine::CCObject*)
{
    QD_LayerFriend* friends = QD_LayerFriend::create(true);
    if (!friends) return;
    // The scene's child that holds this window: the main scene when the
    // letter is written from a page of it, else a pop-up over it (the role
    // detail and its settings), which would stay drawn over the friend list.
    engine::CCNode* holder = this;
    while (holder->getParent() && holder->getParent()->getParent()) holder = holder->getParent();
    // Keeps the holder valid for the checks below, even if the replacement removes it from the
    // scene.
    holder->retain();
    // May destroy this window; nothing touches it afterwards.
    NSGameFunction::CCFunctionInterface::replaceMainSceneSubLayer(friends);
    bool holdsList = false;
    for (engine::CCNode* node = friends->getParent(); node; node = node->getParent())
        holdsList = holdsList || node == holder;
    // The holder is removed only if the list found a place, that place is not inside the holder,
    // and the holder is still attached. If the list was not placed, everything stays as it was.
    if (friends->getParent() && !holdsList && holder->getParent()) holder->removeFromParentAndCleanup(true);
    holder->release();
}

void QD_MailEdit::onInputClick(engine::CCObject*)
{
    if (!m_pBody) return;
    m_pBody->attachWithIME();
    m_pBody->setPlaceHolder(kBodyPlaceholderTyping);
}

void QD_MailEdit::OnClickSend(engine::CCObject*, unsigned int)
{
    if (!m_pBody) return;
    const std::string body = m_pBody->getString();
    // Checks the text as typed, before masking; a refused body stays in the field unchanged for
    // the player to correct.
    if (!NSGameHelper::safeContentChect(body.c_str())) {
        QD_Message::sharedQD_Message()->showMessage("内容包含限制字符");
        return;
    }
    m_pBody->setPlaceHolder(kBodyPlaceholder);
    const std::string content = masked(body);
    // The player sees the masked text, the same that is sent, even when one of the checks below
    // stops the sending.
    m_pBody->setString(content.c_str());
    const std::string recipient = m_pRoleName ? m_pRoleName->getText() : "";
    if (content.empty()) {
        QD_Message::sharedQD_Message()->showMessage("训练师，不能发送空信件哦！");
        return;
    }
    if (recipient.empty()) {
        QD_Message::sharedQD_Message()->showMessage("训练师，收件人不能为空！");
        return;
    }
    sNewMail letter;
    letter.content = content;
    // The receiver is given by name alone; the id is left at 0.
    letter.receiverId = 0;
    letter.receiverName = recipient;
    QD_MailData::getInstance()->cs_mail_new(letter);
}

void QD_MailEdit::onServerMsgRecv(engine::CCNode*, void* response)
{
    int messageId = 0;
    SerBuffer* body = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), messageId, body)) return;
    if (messageId != 11411) return;
    playermsg::WireReader in(body);
    uint8_t result = 0;
    // With another result or an unreadable reply the window stays open and keeps the letter.
    // popLayer comes last, as the window may be gone after it.
    if (in.u8(result) && result == 1) popLayer(false);
}
