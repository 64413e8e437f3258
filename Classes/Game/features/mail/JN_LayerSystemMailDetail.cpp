/*
 * Shows one system mail and lets the player take its rewards or delete it. The uid given at
 * creation is the key for the lookup, the text and both requests. The commit button registers for
 * the matching reply, sends the request and leaves a waiting message up; the reply handler removes
 * both and closes the window. The reward flags set while the mail is drawn decide what the button
 * does, and the reward list filled then is used again for the pop-up after a successful take.
 */
#include "features/mail/JN_LayerSystemMailDetail.h"

#include <cstring>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "cocoa/CCArray.h"
#include "model/base/CCFunctionDataSource.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "ui/frame/RichBox.h"
#include "features/mail/JN_LayerMailView.h"
#include "model/mail/QD_MailData.h"
#include "ui/widgets/JN_LayerRewardContainer.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "model/player/detail/WireReader.h"
#include "model/social/JN_SystemDataManager.h"

namespace {

constexpr float kMailDetailWaitSeconds = 15.0f;

/// A rich-text box filling `area` (its children replaced), laid out.
RichBox* boxIn(engine::CCNode* area, const std::string& text)
{
    if (!area) return nullptr;
    area->removeAllChildrenWithCleanup(true);
    RichBox* box = RichBox::create();
    if (!box) return nullptr;
    sRbfContent* content = box->getRbContent();
    content->width = area->getContentSize().width;
    content->height = area->getContentSize().height;
    content->scrollable = 0;
    content->text = text;
    // The fields have to be filled before reparse, which does the layout. Callers position the box
    // afterwards, since its size is known only then.
    box->reparse();
    area->addChild(box);
    return box;
}

}  // namespace

JN_LayerSystemMailDetail* JN_LayerSystemMailDetail::create(uint64_t uid)
{
    auto* detail = new JN_LayerSystemMailDetail();
    if (!detail->init(uid)) {
        detail->release();
        return nullptr;
    }
    detail->autorelease();
    return detail;
}

JN_LayerSystemMailDetail::JN_LayerSystemMailDetail()
{
    m_pRewardList = engine::CCArray::create();
    // create returns an autoreleased array, so it is retained here to live as long as the window;
    // the destructor gives up this reference.
    m_pRewardList->retain();
}

JN_LayerSystemMailDetail::~JN_LayerSystemMailDetail()
{
    // The window may close while a reply is still pending, and the client must not call a
    // destroyed object. The isAlive check keeps getInstance from being used once the client is
    // gone.
    if (SocketClient::isAlive()) {
        SocketClient::getInstance()->unregisterResponseObject(11407, this);
        SocketClient::getInstance()->unregisterResponseObject(11409, this);
    }
    releaseMember(m_pScal9Sprite);
    releaseMember(m_pNodeContent);
    releaseMember(m_pMailTitle);
    releaseMember(m_pBtnCommit);
    releaseMember(m_pNodeRewardList);
    releaseMember(m_pRewardList);
}

bool JN_LayerSystemMailDetail::init(uint64_t uid)
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // The uid must be set before onResetWnd, which looks the mail up by it. If the mail is not
    // found, init still succeeds and the window keeps the look of its layout.
    m_nUid = uid;
    onResetWnd();
    return true;
}

bool JN_LayerSystemMailDetail::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                         engine::CCNode* node)
{
    // The chain stops at the first member that accepts the name; names that none accepts go to the
    // base class.
    if (target == this &&
        (bindMember(name, "m_pScal9Sprite", node, m_pScal9Sprite) ||
         bindMember(name, "m_pNodeContent", node, m_pNodeContent) ||
         bindMember(name, "m_pMailTitle", node, m_pMailTitle) || bindMember(name, "m_pBtnCommit", node, m_pBtnCommit) ||
         bindMember(name, "m_pNodeRewardList", node, m_pNodeRewardList)))
        return true;
    return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector JN_LayerSystemMailDetail::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                   const char* name)
{
    if (target == this && name && std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerSystemMailDetail::onCloseClick);
    return nullptr;
}

engine::ControlSelector JN_LayerSystemMailDetail::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                                const char* name)
{
    // The name must match the spelling stored in the layout, or the button gets no handler from
    // here.
    if (target == this && name && std::strcmp(name, "onComitClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerSystemMailDetail::onComitClicked);
    return nullptr;
}

std::string JN_LayerSystemMailDetail::preProcessText(const std::string& text, const sMailCell& mail)
{
    // The heading for the attachments is added only when there are some, while rewardText is
    // appended in both cases.
    std::string out = QD_MailData::composeText(mail, text, QD_MailData::kDetailHeader);
    if (mail.hasRewards()) out += "\n获得:\n";
    return out + QD_MailData::rewardText(mail);
}

void JN_LayerSystemMailDetail::onResetWnd()
{
    m_bHasRewards = false;
    const sMailCell* mail = QD_MailData::getInstance()->queryMail(m_nUid);
    if (!mail) return;
    const JN_SystemMailData* templ = JN_SystemDataManager::getInstance()->queryMailDataByMailTid(mail->templateId);
    // A known template supplies title and text. Without one, a mail with sender 0 shows its own
    // content under a title chosen by its type. For other senders title and content stay as they
    // were, but the button and rewards are still updated below.
    if (templ) {
        std::string title = QD_MailData::convertToRbfString(templ->getTitle());
        // The lookup returns a const mail, while this parser method is not callable on a const
        // object, hence the cast.
        title = const_cast<ParamListParser&>(mail->params).calculateNewRbfStrByOldRbfStr(title);
        setTitle(title);
        setContent(QD_MailData::convertToRbfString(preProcessText(templ->getContent(), *mail)));
    } else if (mail->senderId == 0) {
        setTitle(QD_MailData::convertToRbfString(mail->type == 2 ? "<prop fffff00f-26>系统奖励"
                                                                 : "<prop fffff00f-26>系统信息"));
        setContent(QD_MailData::convertToRbfString(preProcessText("<prop ffffffff-24>" + mail->content, *mail)));
    }
    // A mail of type 2 is committed by taking, even when its reward list is empty.
    m_bAttachmentMail = mail->type == 2;
    updateRewardNode(*mail);
}

void JN_LayerSystemMailDetail::setTitle(const std::string& text)
{
    m_title = text;
    RichBox* box = boxIn(m_pMailTitle, text);
    if (!box) return;
    const engine::CCSize area = m_pMailTitle->getContentSize();
    const float width = box->calculateRealWidth(0);
    // Centres the title and aligns its upper edge with the area. In an area of 400 by 60, a text
    // 100 wide in a box 30 high is placed at x 150 and y 30.
    box->setPosition(engine::CCPoint(area.width / 2 - width / 2, area.height - box->getContentSize().height));
}

void JN_LayerSystemMailDetail::setContent(const std::string& text)
{
    m_content = text;
    RichBox* box = boxIn(m_pNodeContent, text);
    if (!box) return;
    // The text starts at the top of its area. A box of height 360 in an area of height 300 gets y
    // -60, so the excess runs out at the bottom.
    box->setPositionY(m_pNodeContent->getContentSize().height - box->getContentSize().height);
}

void JN_LayerSystemMailDetail::showRewardArea(bool shown)
{
    // The changes below are relative to the current layout, so they may run only when the state
    // really changes; repeated calls would keep growing or shrinking the background. The state
    // starts as shown, matching a layout that includes the area. With an area 120 high, hiding
    // makes the background 120 shorter and moves the button up by 120, and showing reverses both.
    if (shown == m_bRewardShown || !m_pNodeRewardList) return;
    const float height = m_pNodeRewardList->getContentSize().height * (shown ? 1 : -1);
    if (m_pScal9Sprite) {
        engine::CCSize size = m_pScal9Sprite->getPreferredSize();
        size.height += height;
        m_pScal9Sprite->setPreferredSize(size);
    }
    if (m_pBtnCommit) m_pBtnCommit->setPositionY(m_pBtnCommit->getPositionY() - height);
    if (m_pBtnCommit) NSGameHelper::setControlButtonTitleAllState(m_pBtnCommit, shown ? "领取" : "关闭");
    m_bRewardShown = shown;
}

void JN_LayerSystemMailDetail::updateRewardNode(const sMailCell& mail)
{
    if (!mail.hasRewards()) {
        showRewardArea(false);
        // The title is set again because showRewardArea returns early when the state is unchanged
        // or there is no reward node.
        if (m_pBtnCommit) NSGameHelper::setControlButtonTitleAllState(m_pBtnCommit, "关闭");
        if (m_pNodeRewardList) m_pNodeRewardList->removeAllChildrenWithCleanup(true);
        m_bHasRewards = false;
        return;
    }
    showRewardArea(true);
    if (m_pBtnCommit) NSGameHelper::setControlButtonTitleAllState(m_pBtnCommit, "领取");
    if (!m_pNodeRewardList) return;
    m_pNodeRewardList->removeAllChildrenWithCleanup(true);
    // The array outlives a single refresh, so rewards from an earlier one are dropped before it is
    // filled.
    m_pRewardList->removeAllObjects();
    NSGameHelper::mailRewardConvert2ValueTemplateArray(&mail.rewards, m_pRewardList);
    // Set before the grid is built, so the rewards can still be taken if the grid or the scroll
    // view cannot be created.
    m_bHasRewards = true;
    JN_LayerRewardContainer* grid = JN_LayerRewardContainer::create(m_pRewardList);
    if (!grid) return;
    const engine::CCSize area = m_pNodeRewardList->getContentSize();
    grid->setContentSize(area);
    engine::extension::CCScrollView* scroll = engine::extension::CCScrollView::create(area, grid);
    if (!scroll) return;
    scroll->setDirection(engine::extension::kCCScrollViewDirectionHorizontal);
    m_pNodeRewardList->addChild(scroll);
}

void JN_LayerSystemMailDetail::onCloseClick(engine::CCObject*) { popLayer(false); }

void JN_LayerSystemMailDetail::onComitClicked(engine::CCObject*, unsigned int)
{
    // Either flag is enough to send a take request; a mail with neither is deleted.
    if (m_bHasRewards || m_bAttachmentMail) take();
    else deleteEmail();
}

void JN_LayerSystemMailDetail::take()
{
    QD_Message::sharedQD_Message()->showMessage("", kMailDetailWaitSeconds);
    // The handler is registered before the request is sent, so the reply finds it in place.
    SocketClient::getInstance()->registerResponseObject(
        11407, static_cast<engine::NodeDataSelector>(&JN_LayerSystemMailDetail::onServerMsgRecv), this);
    QD_MailData::getInstance()->cs_mail_draw_reward(m_nUid);
}

void JN_LayerSystemMailDetail::deleteEmail()
{
    QD_Message::sharedQD_Message()->showMessage("", kMailDetailWaitSeconds);
    SocketClient::getInstance()->registerResponseObject(
        11409, static_cast<engine::NodeDataSelector>(&JN_LayerSystemMailDetail::onServerMsgRecv), this);
    QD_MailData::getInstance()->cs_mail_delete(m_nUid);
}

void JN_LayerSystemMailDetail::onServerMsgRecv(engine::CCNode*, void* response)
{
    int messageId = 0;
    SerBuffer* body = nullptr;
    // A reply whose header cannot be read is ignored; the waiting message and the registration
    // then stay.
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), messageId, body)) return;
    if (messageId != 11407 && messageId != 11409) return;
    QD_Message::sharedQD_Message()->removeALLMessage();
    // Each registration serves one reply; the next request registers again.
    SocketClient::getInstance()->unregisterResponseObject(messageId, this);
    if (messageId == 11407) {
        playermsg::WireReader in(body);
        uint8_t result = 0;
        // The pop-up needs a readable result byte of 1 and rewards that were listed; a reply that
        // is too short fails the read.
        if (in.u8(result) && result == 1 && m_bHasRewards) {
            JN_LayerMailView* mailWindow = nullptr;
            // The mailbox is searched for while this window still has its parents, before popLayer
            // runs. The pop-up is pushed onto the mailbox because this window is about to close.
            for (engine::CCNode* n = getParent(); n && !mailWindow; n = n->getParent())
                mailWindow = dynamic_cast<JN_LayerMailView*>(n);
            if (mailWindow)
                if (QD_LayerRewardMore* popup = QD_LayerRewardMore::create(m_pRewardList)) mailWindow->pushLayer(popup, false);
        }
        // This runs for a refused take as well, and the window closes in either case.
        if (m_pBtnCommit) NSGameHelper::setControlButtonTitleAllState(m_pBtnCommit, "关闭");
        m_bHasRewards = false;
    }
    // popLayer may drop the last reference, so the extra one keeps the object alive until this
    // method has finished with it.
    retain();
    popLayer(false);
    release();
}
