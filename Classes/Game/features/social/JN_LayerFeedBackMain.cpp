/*
 * Runs the feedback window from typing to the server's verdict. init loads the layout, whose named
 * nodes are bound to members on the way, and then places a text field inside the content node.
 * While the player types, the field's delegate methods limit its length, and they filter its words
 * when the keyboard closes. A commit checks the interval and both texts before the feedback
 * interface sends them. The reply reaches this window as well as the interface: here it closes the
 * window or shows the refusal.
 */
#include "features/social/JN_LayerFeedBackMain.h"

#include <cstring>

#include "Common/QD_DirtyWordsCheck.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "features/social/QD_MailEdit.h"
#include "model/player/detail/WireReader.h"
#include "features/social/JN_FeedBackInterface.h"
#include "features/social/detail/TouchShield.h"

namespace {

/// 10135's refusals 1 to 6.
constexpr const char* kFeedBackRefusals[] = {"未开放功能", "时间间隔未到", "标题为空", "标题过长", "内容为空", "内容超长"};

}  // namespace

JN_LayerFeedBackMain* JN_LayerFeedBackMain::create(JN_FeedBackInterface* feedback)
{
    auto* window = new JN_LayerFeedBackMain();
    // The interface is set before init, and a null or foreign source ends creation there.
    if (!window->setDataSource(feedback) || !window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

JN_LayerFeedBackMain::JN_LayerFeedBackMain()
{
    // The interface registers for this same reply to store the time; this registration serves only
    // the window and ends with it.
    SocketClient::getInstance()->registerResponseObject(
        JN_FeedBackInterface::kSuggestReply,
        static_cast<engine::NodeDataSelector>(&JN_LayerFeedBackMain::onServerMsgRecv), this);
}

JN_LayerFeedBackMain::~JN_LayerFeedBackMain()
{
    if (SocketClient::isAlive())
        SocketClient::getInstance()->unregisterResponseObject(JN_FeedBackInterface::kSuggestReply, this);
    releaseMember(edit_title);
    releaseMember(node_content);
}

bool JN_LayerFeedBackMain::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    auto* feedback = dynamic_cast<JN_FeedBackInterface*>(source);
    if (!feedback) return false;
    m_pFeedBack = feedback;
    holdDataSource(source);
    return true;
}

bool JN_LayerFeedBackMain::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    // The shield is added before the layout, so it lies beneath it, and both use the level just
    // above the chat's.
    socialui::addTouchShield(this, socialui::kChatLevel + 1);
    addChild(root);
    socialui::raiseTouches(root, socialui::kChatLevel + 1);
    // Loading the layout has bound node_content by now. Without that node the window still opens,
    // but it has no content field and a commit finds the content empty.
    if (node_content) {
        const engine::CCSize area = node_content->getContentSize();
        m_pContent =
            engine::CCTextFieldTTF::textFieldWithPlaceHolder(kPlaceholder, area, engine::kCCTextAlignmentLeft, "Helvetica", 28);
        if (m_pContent) {
            m_pContent->setPosition(engine::CCPoint(area.width / 2, area.height / 2));
            node_content->addChild(m_pContent);
            m_pContent->setDelegate(this);
        }
    }
    return true;
}

void JN_LayerFeedBackMain::onCloseClick(engine::CCObject*) { removeFromParentAndCleanup(true); }

void JN_LayerFeedBackMain::onInputClicked(engine::CCObject*)
{
    if (m_pContent) m_pContent->attachWithIME();
}

bool JN_LayerFeedBackMain::chenkFeedBack(const std::string& title, const std::string& content)
{
    if (title.empty()) {
        QD_Message::sharedQD_Message()->showMessage("标题不能为空");
        return false;
    }
    if (content.empty()) {
        QD_Message::sharedQD_Message()->showMessage("内容不能为空");
        return false;
    }
    return true;
}

void JN_LayerFeedBackMain::onCommitClicked(engine::CCObject*, unsigned int)
{
    if (!m_pFeedBack) return;
    // The interval is tested first, so a player who is too early gets that message even with empty
    // fields.
    if (!m_pFeedBack->canFeedBack()) {
        QD_Message::sharedQD_Message()->showMessage("提交反馈的间隔不能低于10分钟");
        return;
    }
    // A missing title box or field counts as empty text, which chenkFeedBack then refuses.
    const std::string title = edit_title ? edit_title->getText() : "";
    const std::string content = m_pContent ? m_pContent->getString() : "";
    if (!chenkFeedBack(title, content)) return;
    // Shown for up to 15 seconds while the answer is awaited; onMsgDeliver removes it sooner when
    // the reply comes.
    QD_Message::sharedQD_Message()->showMessage("", kWaitSeconds);
    m_pFeedBack->cs_role_suggest(title, content);
}

bool JN_LayerFeedBackMain::onTextFieldDetachWithIME(engine::CCTextFieldTTF* sender)
{
    if (!sender) return false;
    sender->setPlaceHolder(kPlaceholder);
    // The filter edits the string in place, so it works on a copy that is then written back to the
    // field. Returning false lets the keyboard close.
    std::string text = sender->getString();
    QD_DirtyWordsCheck::getInstance()->replaceDirtys(&text);
    sender->setString(text.c_str());
    return false;
}

bool JN_LayerFeedBackMain::onTextFieldInsertText(engine::CCTextFieldTTF* sender, const char* text, int len)
{
    if (!sender || !text || len <= 0) return false;
    const std::string inserted(text, static_cast<size_t>(len));
    // False hands the text back to the field for its normal handling; for a line break that means
    // closing the keyboard instead of adding a line.
    if (inserted.find('\n') != std::string::npos) return false;
    const std::string whole = std::string(sender->getString()) + inserted;
    // The limit counts bytes, not characters, and exactly 400 is still accepted. With 395 bytes
    // present, two 3-byte characters would make 401, so only the first is kept and the text ends
    // at 398.
    if (whole.size() <= kContentLimit) return false;
    // Cut between whole characters, each counted at its real UTF-8 size.
    sender->setString(QD_MailEdit::utf8Prefix(whole, kContentLimit).c_str());
    QD_Message::sharedQD_Message()->showMessage("不能再输入了");
    // True tells the field that the text has been dealt with; otherwise it would append the
    // insertion a second time.
    return true;
}

void JN_LayerFeedBackMain::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    if (messageId != JN_FeedBackInterface::kSuggestReply) return;
    // Cleared before the result is read, so the waiting message goes away even when the reply
    // cannot be decoded.
    QD_Message::sharedQD_Message()->removeALLMessage();
    playermsg::WireReader in(buffer);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    if (result == 0) {
        QD_Message::sharedQD_Message()->showMessage("谢谢反馈");
        // Closed from inside the reply's dispatch: kept alive until it ends.
        retain();
        removeFromParentAndCleanup(true);
        // Balances the retain above, but only when the pool is drained, after this call has
        // returned.
        autorelease();
        return;
    }
    // Results 1 to 6 map to entries 0 to 5, so 2 shows the second text. A higher value shows
    // nothing, and after a refusal the window stays open with its texts.
    if (result <= 6) QD_Message::sharedQD_Message()->showMessage(kFeedBackRefusals[result - 1]);
}

bool JN_LayerFeedBackMain::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class gets the first chance at a name; the two members here are bound only when
    // this window is the target.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "edit_title", node, edit_title) || bindMember(name, "node_content", node, node_content);
}

engine::CallFuncOSelector JN_LayerFeedBackMain::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                             const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerFeedBackMain::onCloseClick);
    if (std::strcmp(name, "onInputClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerFeedBackMain::onInputClicked);
    return nullptr;
}

// Control handlers also take an event number, so the commit button is resolved here and not with
// the menu items.
engine::ControlSelector JN_LayerFeedBackMain::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCommitClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerFeedBackMain::onCommitClicked);
    return nullptr;
}
