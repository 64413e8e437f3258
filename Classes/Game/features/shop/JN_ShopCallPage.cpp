/*
 * Runs a summon page from a Setup table, whose names pick the layout nodes to bind and whose box
 * index picks the box that a refresh reads. A click enters onDrawClicked, which checks the balance
 * for paid draws, starts listening for the draw reply and sends the request. onServerMsgRecv then
 * ends the listening and passes the body to showDraw, which pops up the prizes and refreshes the
 * labels. The other two messages lead straight to onResetWnd. Between refreshes, tick keeps the
 * countdown moving through tickFresh.
 */
#include "features/shop/JN_ShopCallPage.h"

#include <cstdio>
#include <cstring>

#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/PopupTags.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/player/ItemManager.h"
#include "features/publisher/QD_LayerRewardOne.h"
#include "features/publisher/RewardPopups.h"
#include "ui/widgets/QD_LayerRewardTen.h"
#include "model/player/QD_RoleData.h"
#include "model/player/RewardTempleteValue.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "features/shop/JN_CallShop.h"
#include "model/shop/QD_ShopBoxTemplete.h"
#include "model/shop/QD_ShopManager.h"

namespace {

constexpr uint16_t kBoxListReply = 12008;
constexpr uint16_t kBoxPush = 12012;
constexpr float kCallDrawWait = 10.0f;
constexpr int kDrawWithItem = 0;
constexpr int kDrawOnce = 1;

// Leaves a label alone when it already shows the text, and accepts null because a layout may not
// have bound the node.
void setCallText(engine::CCLabelTTF* label, const char* text)
{
    if (label && std::strcmp(label->getString(), text) != 0) label->setString(text);
}

void setCallNumber(engine::CCLabelTTF* label, long long value)
{
    // The longest long long needs 19 digits, a sign and the terminator, 21 bytes in all, so
    // nothing is cut off.
    char text[24];
    std::snprintf(text, sizeof text, "%lld", value);
    setCallText(label, text);
}

// Asks whether a director exists first, because sharedDirector() would make one; callers must
// handle a null scene.
engine::CCScene* callPageScene()
{
    if (!engine::CCDirector::hasSharedDirector()) return nullptr;
    return engine::CCDirector::sharedDirector()->getRunningScene();
}

}  // namespace

// Keeps a reference to the setup, not a copy, so it must outlive the page. The draw reply is not
// registered here; listenForDraw adds it for the time of a draw.
JN_ShopCallPage::JN_ShopCallPage(const Setup& setup) : m_setup(setup)
{
    SocketClient* socket = SocketClient::getInstance();
    for (uint16_t id : {kBoxListReply, kBoxPush})
        socket->registerResponseObject(id, static_cast<engine::NodeDataSelector>(&JN_ShopCallPage::onServerMsgRecv),
                                       this);
}

JN_ShopCallPage::~JN_ShopCallPage()
{
    // The draw reply is included because the page can be destroyed while a draw is still
    // unanswered. The isAlive() test keeps a late destruction from calling on a socket client that
    // is already gone.
    if (SocketClient::isAlive())
        for (uint16_t id : {kDrawReply, kBoxPush, kBoxListReply})
            SocketClient::getInstance()->unregisterResponseObject(id, this);
    for (auto*& label : m_pCost) releaseMember(label);
    releaseMember(m_pDiscount);
    releaseMember(m_pCountdown);
    releaseMember(m_pItemCount);
    releaseMember(m_pNeedCalls);
    releaseMember(m_pPage);
    releaseMember(m_pDiscountNode);
}

bool JN_ShopCallPage::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = readLayout(m_setup.layout, this);
    if (!root) return false;
    addChild(root);
    return true;
}

bool JN_ShopCallPage::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    char expected[48];
    // Expands the two name patterns for each draw type. With "callequipCost%d" and i = 2, the node
    // named "callequipCost2" becomes m_pCost[2]; a matching button gets tag 2, which onDrawClicked
    // later reads back and sends as the draw type.
    for (int i = 0; i < kDrawTypes; ++i) {
        std::snprintf(expected, sizeof expected, m_setup.drawButton, i);
        if (std::strcmp(name, expected) == 0) {
            node->setTag(i);  // the draw type; the button itself is not kept
            return true;
        }
        std::snprintf(expected, sizeof expected, m_setup.costLabel, i);
        if (bindMember(name, expected, node, m_pCost[i])) return true;
    }
    return bindMember(name, m_setup.page, node, m_pPage) ||
           bindMember(name, m_setup.discountNode, node, m_pDiscountNode) ||
           bindMember(name, m_setup.discountLabel, node, m_pDiscount) ||
           bindMember(name, m_setup.countdownLabel, node, m_pCountdown) ||
           bindMember(name, m_setup.itemCountLabel, node, m_pItemCount) ||
           bindMember(name, m_setup.needCallsLabel, node, m_pNeedCalls);
}

engine::CallFuncOSelector JN_ShopCallPage::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, m_setup.drawHandler) == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_ShopCallPage::onDrawClicked);
    return nullptr;
}

QD_ShopBoxTemplete* JN_ShopCallPage::getBox() const
{
    if (!QD_ShopManager::hasInstance()) return nullptr;
    return QD_ShopManager::getInstance()->getBoxTemplete(m_setup.boxIndex);
}

void JN_ShopCallPage::onResetWnd()
{
    QD_ShopBoxTemplete* box = getBox();
    if (!box) return;
    if (m_pDiscountNode) m_pDiscountNode->setVisible(box->getisOpenActivity());
    // The label shows whole tenths: a discount of 80 is written as 8, and 85 is also written as 8
    // because the fraction is dropped.
    if (box->getisOpenActivity()) setCallNumber(m_pDiscount, box->getDiscount() / 10);
    setCallNumber(m_pCost[0], box->getItemCount());
    setCallNumber(m_pCost[1], box->getCost1());
    setCallNumber(m_pCost[2], box->getCost10());
    setCallNumber(m_pNeedCalls, box->getNeedCallTimes());
    // The id is tested before the cast, so a box without a summon item shows 0 and a negative id
    // is not turned into a huge unsigned one.
    const unsigned int owned =
        box->getItemID() > 0 ? ItemManager::getInstance()->getItemEntityCount(static_cast<unsigned int>(box->getItemID()))
                             : 0;
    setCallNumber(m_pItemCount, owned);
    // tickFresh clamps its seconds to 0 or more, so -1 can never match and the countdown is
    // written again even if its second has not changed.
    m_nShownSecs = -1;
    tickFresh();
}

void JN_ShopCallPage::tick(float dt)
{
    QD_LayerWindow::tick(dt);
    tickFresh();
}

void JN_ShopCallPage::tickFresh()
{
    if (!m_pDiscountNode || !m_pDiscountNode->isVisible() || !m_pCountdown) return;
    QD_ShopBoxTemplete* box = getBox();
    if (!box) return;
    // Both times are widened before the subtraction so that a passed end gives a negative number
    // and does not wrap: an end of 1000 at server time 1005 gives -5, which the next line turns
    // into 0.
    long long secs = static_cast<long long>(box->getEndtime()) -
                     static_cast<long long>(SocketClient::getInstance()->getServerTime());
    if (secs < 0) secs = 0;
    if (secs == m_nShownSecs) return;  // no allocation while the shown second holds
    m_nShownSecs = secs;
    setCallText(m_pCountdown, NSGameHelper::formatTimeStringHMS(secs).c_str());
}

void JN_ShopCallPage::onDrawClicked(engine::CCObject* sender)
{
    // The tutorial is told before the checks below, so it also hears of a click that then goes no
    // further.
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    auto* button = dynamic_cast<engine::CCNode*>(sender);
    QD_ShopBoxTemplete* box = getBox();
    if (!button || !box) return;
    const int type = button->getTag();
    // The tag is used as the wire's draw type and selects the price, so a sender with a tag
    // outside 0-2 is ignored.
    if (type < kDrawWithItem || type >= kDrawTypes) return;
    // Type 0 skips the balance check; a shortage of the summon item comes back as a failed result
    // in the reply.
    if (type != kDrawWithItem) {
        const long long price = type == kDrawOnce ? box->getCost1() : box->getCost10();
        QD_RoleData* role = QD_RoleData::getInstance();
        // Both balances count together, so 60 and 50 cover a price of 100. The sum is made in long
        // long so that two large balances cannot overflow it.
        if (static_cast<long long>(role->getGold()) + role->getGoldBoune() < price) {
            QD_LayerWindow* offer = QD_Message::sharedQD_Message()->createMessageBox2(
                "提示", "你的钻石已不足，是否前往充值", "前往", "取消", this,
                static_cast<engine::CallFuncOSelector>(&JN_ShopCallPage::goCharge), nullptr);
            if (offer) {
                if (engine::CCScene* scene = callPageScene()) scene->addChild(offer, popup::kZOrder);
            }
            return;
        }
    }
    QD_Message::sharedQD_Message()->showMessage("", kCallDrawWait);
    // Listening starts before the request is sent, so the reply cannot arrive without a handler.
    listenForDraw(true);
    QD_ShopManager::getInstance()->cs_box_shop(box->getID(), static_cast<uint8_t>(type));
}

void JN_ShopCallPage::goCharge(engine::CCObject*)
{
    // The switch removes this page: keep it until the current frame ends.
    retain();
    autorelease();
    // The page does not know its depth inside the shop, so it climbs the parents until one is a
    // JN_CallShop; outside such a shop nothing happens.
    for (engine::CCNode* node = getParent(); node; node = node->getParent()) {
        if (auto* shop = dynamic_cast<JN_CallShop*>(node)) {
            shop->go2Page(JN_CallShop::kPagePay);
            return;
        }
    }
}

// Drops an existing registration before adding a new one, so a second draw started before the
// first reply does not register the handler twice.
void JN_ShopCallPage::listenForDraw(bool listen)
{
    SocketClient* socket = SocketClient::getInstance();
    if (m_bListening) socket->unregisterResponseObject(kDrawReply, this);
    m_bListening = listen;
    if (listen)
        socket->registerResponseObject(kDrawReply,
                                       static_cast<engine::NodeDataSelector>(&JN_ShopCallPage::onServerMsgRecv), this);
}

void JN_ShopCallPage::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (!reply || !reply->getData()) return;
    // A hidden page ignores the message before reading it; its labels are brought up to date by a
    // later onResetWnd.
    if (m_pPage && !m_pPage->isVisible()) return;
    const uint16_t id = playermsg::openReply(reply->getData());
    if (id == kDrawReply) {
        listenForDraw(false);
        // The waiting indicator is removed before showDraw runs, because showDraw may put up a
        // failure message that this call would otherwise remove as well.
        QD_Message::sharedQD_Message()->removeALLMessage();
        showDraw(reply->getData());
        return;
    }
    onResetWnd();
}

// Reads a result byte and, after a success, a 16-bit prize count; a body too short for either ends
// the method without a pop-up or a refresh.
void JN_ShopCallPage::showDraw(SerBuffer* body)
{
    playermsg::WireReader in(body);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    if (result != 1) {
        // Result 2 takes text 0, result 3 takes text 1 and any other failure takes text 2.
        const int text = result == 2 ? 0 : result == 3 ? 1 : 2;
        QD_Message::sharedQD_Message()->showMessage(m_setup.failTexts[text]);
        return;
    }
    uint16_t count = 0;
    if (!in.u16(count)) return;
    QD_ShopManager* model = QD_ShopManager::getInstance();
    engine::CCScene* scene = callPageScene();
    // The count on the wire chooses the pop-up (several prizes show in the
    // ten-draw pop-up even when the model holds fewer of them).
    if (count == 1) {
        const rewardpopups::OneForm form =
            m_setup.generalPrize ? rewardpopups::OneForm::GeneralCard : rewardpopups::OneForm::ItemCard;
        if (QD_LayerRewardOne* popup = rewardpopups::oneFor(model->showRewardFromArray(), form, kShareType))
            if (scene) scene->addChild(popup, kPopupZOrder);
    } else if (count > 1) {
        // A prize the model no longer holds is skipped; the count comes from
        // the wire, so nothing is sized by it.
        const unsigned int queued = model->getRewardArray()->count();
        // The smaller number is reserved: 10 on the wire with 8 queued reserves 8. The loop below
        // reads the queue's count again before each prize, so it stops at whichever limit comes
        // first.
        engine::CCArray* prizes = engine::CCArray::createWithCapacity(count < queued ? count : queued);
        for (unsigned int i = 0; i < count && model->getRewardArray()->count() > 0; ++i)
            if (RewardTempleteValue* prize = model->showRewardFromArray()) prizes->addObject(prize);
        if (prizes->count() > 0)
            if (QD_LayerRewardTen* popup = QD_LayerRewardTen::create(prizes, m_setup.tenLayout))
                if (scene) scene->addChild(popup, kPopupZOrder);
    }
    // Reached after a success, even with a count of 0, so the prices, the item count and the draws
    // still needed follow the draw.
    onResetWnd();
}
