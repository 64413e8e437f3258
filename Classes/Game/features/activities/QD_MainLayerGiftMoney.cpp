/*
 * Builds the gift-money page from its layout, places a list layer inside the layout's scroll node
 * and has that list redrawn when the info reply arrives. The constructor registers for the reply;
 * init() then loads the layout, whose bound nodes the rest of init() works on. The list has no
 * member of its own: it is found again by its tag under the scroll node, so the reply handler and
 * getScrollow() both go through getListLayer().
 */
#include "features/activities/QD_MainLayerGiftMoney.h"

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"
#include "features/activities/QD_GiftMoneyActivityLayer.h"
#include "model/activities/QD_GiftMoneyManager.h"

QD_MainLayerGiftMoney* QD_MainLayerGiftMoney::create() { return createWithInit<QD_MainLayerGiftMoney>(); }

QD_MainLayerGiftMoney::QD_MainLayerGiftMoney()
{
    QD_GiftMoneyManager::getInstance();  // registered before the page
    SocketClient::getInstance()->registerResponseObject(
        QD_GiftMoneyManager::kInfoReply, static_cast<engine::NodeDataSelector>(&QD_MainLayerGiftMoney::onServerMsgRecv),
        this);
}

QD_MainLayerGiftMoney::~QD_MainLayerGiftMoney()
{
    // Undoes the constructor's registration with the same id and object, but only while the socket
    // client is still alive.
    if (SocketClient::isAlive())
        SocketClient::getInstance()->unregisterResponseObject(QD_GiftMoneyManager::kInfoReply, this);
    releaseMember(m_pEventName);
    releaseMember(m_pNodeScroller);
    releaseMember(m_pNode);
}

bool QD_MainLayerGiftMoney::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    setContentSize(root->getContentSize());
    // Must come before the list is created, since the list takes the node's content size as this
    // adjustment leaves it.
    if (m_pNodeScroller) NSGameHelper::adjustScrollNode(m_pNodeScroller);
    if (m_pEventName) m_pEventName->setString(QD_GiftMoneyManager::getInstance()->getActivityName().c_str());
    if (m_pNodeScroller) {
        if (QD_GiftMoneyActivityLayer* list = QD_GiftMoneyActivityLayer::create(m_pNodeScroller->getContentSize()))
            m_pNodeScroller->addChild(list, 0, kListTag);
    }
    return true;
}

QD_GiftMoneyActivityLayer* QD_MainLayerGiftMoney::getListLayer() const
{
    // The result is null when the scroll node is unbound, when no child has the tag, or when that
    // child is of another type, so callers test it.
    return m_pNodeScroller ? dynamic_cast<QD_GiftMoneyActivityLayer*>(m_pNodeScroller->getChildByTag(kListTag))
                           : nullptr;
}

engine::extension::CCScrollView* QD_MainLayerGiftMoney::getScrollow() const
{
    QD_GiftMoneyActivityLayer* list = getListLayer();
    return list ? list->getScrollor() : nullptr;
}

void QD_MainLayerGiftMoney::onServerMsgRecv(engine::CCNode*, void* response)
{
    int id = 0;
    SerBuffer* buf = nullptr;
    // Only the id is used here; the body stays unread because reset() is given nothing from the
    // reply.
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), id, buf)) return;
    if (id != QD_GiftMoneyManager::kInfoReply) return;
    if (QD_GiftMoneyActivityLayer* list = getListLayer()) list->reset();
}

bool QD_MainLayerGiftMoney::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "m_pEventName", node, m_pEventName) ||
           bindMember(name, "m_pNodeScroller", node, m_pNodeScroller) || bindMember(name, "m_pNode", node, m_pNode) ||
           QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}
