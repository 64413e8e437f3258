/*
 * Shows one rebate activity and runs the collection of its reward. Setting the id looks the
 * activity up in the store and refills the status, name and rebate lines. A press on the button
 * registers the row for the reply, shows a waiting message and sends the request; the reply ends
 * the waiting, then either reports failure or gathers the rewards into one pop-up. The layout's
 * nodes are held as members and may be missing, so each use checks for null.
 */
#include "features/activities/QD_GiftMoneyActivityUint.h"

#include <cstdio>
#include <cstring>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "model/player/QD_RewardData.h"
#include "model/player/detail/WireReader.h"
#include "sprite_nodes/CCSprite.h"
#include "model/activities/QD_DataRebateInfo.h"
#include "model/activities/QD_DataRebateItem.h"
#include "model/activities/QD_DataRebateReward.h"
#include "model/activities/QD_GiftMoneyManager.h"

namespace {

// The status whose text in statusText() is the fourth entry, index 3.
constexpr unsigned int kCollectable = 3;

/// The currency item of a rebate type: coin for 1 and unknown types.
uint16_t currencyOf(uint8_t type)
{
    switch (type) {
    case 2: return QD_RewardData::kGoldItem;
    case 3: return QD_RewardData::kReputationItem;
    default: return QD_RewardData::kCoinItem;
    }
}

}  // namespace

QD_GiftMoneyActivityUint* QD_GiftMoneyActivityUint::create() { return createWithInit<QD_GiftMoneyActivityUint>(); }

QD_GiftMoneyActivityUint::~QD_GiftMoneyActivityUint()
{
    // The socket client holds this row as a reply target, so a row destroyed while waiting must
    // first be taken off it.
    stopWaiting();
    for (int k = 0; k < 3; ++k) {
        releaseMember(item[k]);
        releaseMember(m_pIcon[k]);
        releaseMember(name[k]);
    }
    releaseMember(status);
    releaseMember(activity_name);
    releaseMember(get_gift_btn);
    releaseMember(size);
}

bool QD_GiftMoneyActivityUint::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    return true;
}

const char* QD_GiftMoneyActivityUint::statusText(unsigned int value)
{
    static const char* const kTexts[] = {"未开始", "进行中", "等待领取", "可领取", "已领取", "不满足领奖条件"};
    // Values 0 to 5 index the table; 6 and above get the fallback text.
    return value < 6 ? kTexts[value] : "未知状态";
}

void QD_GiftMoneyActivityUint::setActivityID(unsigned char id)
{
    m_nActivityID = id;
    // Redraws even when the id is unchanged, which the list's reset() relies on to refresh its
    // rows.
    onResetWnd();
}

void QD_GiftMoneyActivityUint::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    const QD_DataRebateItem* activity = QD_GiftMoneyManager::getInstance()->getRebateItemByActivityID(m_nActivityID);
    if (!activity) return;
    setStatus(activity->getStatus());
    if (activity_name) activity_name->setString(activity->getName().c_str());
    for (unsigned short i = 0; i < 3; ++i) {
        if (QD_DataRebateInfo* info = activity->getRebateInfoByIndex(static_cast<unsigned char>(i)))
            setRebateInfoByIndex(info, i);
        else if (item[i])
            item[i]->setVisible(false);
    }
}

void QD_GiftMoneyActivityUint::setStatus(unsigned short value)
{
    if (status) status->setString(statusText(value));
    if (get_gift_btn) get_gift_btn->setEnabled(value == kCollectable);
}

void QD_GiftMoneyActivityUint::setRebateInfoByIndex(QD_DataRebateInfo* info, unsigned short index)
{
    if (!info || index > 2) return;
    if (info->getRatio() == 0) {
        if (item[index]) item[index]->setVisible(false);
        return;
    }
    // Shown again explicitly, as an earlier redraw may have hidden this line.
    if (item[index]) item[index]->setVisible(true);
    const char* format = nullptr;
    switch (info->getType()) {
    case 1: format = "金币*%llu"; break;
    case 2: format = "钻石*%llu"; break;
    case 3: format = "徽章*%llu"; break;
    default: break;  // the label keeps its text
    }
    if (format && name[index]) {
        char text[64];
        std::snprintf(text, sizeof text, format, static_cast<unsigned long long>(info->getRebate()));
        name[index]->setString(text);
    }
    // An unknown type still gets the coin icon here, although its label text was left alone above.
    const ItemTemplete* currency = ItemManager::getInstance()->getItemTempleteByID(currencyOf(info->getType()));
    engine::CCSpriteFrame* frame = currency ? NSGameHelper::createSpriteFrame(currency->getIcon().c_str()) : nullptr;
    // Without a frame the previous icon stays in place.
    if (!frame || !m_pIcon[index]) return;
    // Clears the holder first, or each redraw would stack another sprite on the last one.
    m_pIcon[index]->removeAllChildrenWithCleanup(true);
    m_pIcon[index]->addChild(engine::CCSprite::createWithSpriteFrame(frame));
}

engine::CCSize QD_GiftMoneyActivityUint::getSize() const
{
    // The list spaces its rows by this height, so a layout without the size node still needs a
    // usable value.
    return size ? size->getContentSize() : engine::CCSize(576, 200);
}

void QD_GiftMoneyActivityUint::onClickCollect(engine::CCObject*)
{
    // A second press before the reply sends the request again but must not register the row twice.
    if (!m_bWaiting) {
        m_bWaiting = true;
        SocketClient::getInstance()->registerResponseObject(
            QD_GiftMoneyManager::kRewardReply,
            static_cast<engine::NodeDataSelector>(&QD_GiftMoneyActivityUint::onServerMsgRecv), this);
    }
    QD_Message::sharedQD_Message()->showMessage("", kCollectWaitSeconds);
    QD_GiftMoneyManager::getInstance()->cs_activity_rebate_get_reward(m_nActivityID);
}

void QD_GiftMoneyActivityUint::stopWaiting()
{
    // Makes repeated calls harmless: both the reply and the destructor come through here.
    if (!m_bWaiting) return;
    m_bWaiting = false;
    // At shutdown the client may already be gone, and then there is nothing to unregister from.
    if (SocketClient::isAlive())
        SocketClient::getInstance()->unregisterResponseObject(QD_GiftMoneyManager::kRewardReply, this);
}

void QD_GiftMoneyActivityUint::onServerMsgRecv(engine::CCNode*, void* response)
{
    int id = 0;
    SerBuffer* buf = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), id, buf)) return;
    if (id != QD_GiftMoneyManager::kRewardReply) return;
    QD_Message::sharedQD_Message()->removeALLMessage();
    retain();  // the pop-up may rebuild what holds the row
    stopWaiting();
    playermsg::WireReader in(buf);
    uint8_t result = 0;
    // Only a result of 1 means success; an unreadable byte counts as failure. The button keeps its
    // state, so the player can try again.
    if (!in.u8(result) || result != 1) {
        QD_Message::sharedQD_Message()->showMessage("领取失败");
        release();
        return;
    }
    // Disabled before the rewards are parsed, so a reply that is cut short later still blocks
    // another collection from this row.
    if (get_gift_btn) get_gift_btn->setEnabled(false);
    uint16_t count = 0;
    engine::CCArray* values = engine::CCArray::create();
    bool whole = in.u16(count);
    // Each block appends its rewards to the same array; the first one that fails to read ends the
    // loop.
    for (uint16_t i = 0; whole && i < count; ++i) {
        QD_DataRebateReward block;
        whole = block.readFromSerBuffer(buf);
        if (whole) block.getRewardTemplateValueArray(values);
    }
    // An incomplete reply shows no rewards at all rather than the part that was read; a complete
    // one with no rewards opens no pop-up.
    if (!whole) {
        engine::CCLog("[Error]:gift-money reply %d cut short at byte %u; no rewards shown", id, buf->m_nReadPos);
    } else if (values->count() > 0) {
        QD_RewardData::pushRewardLayer(QD_LayerRewardMore::create(values));
    }
    release();
}

bool QD_GiftMoneyActivityUint::onAssignCCBMemberVariable(engine::CCObject* target, const char* member,
                                                         engine::CCNode* node)
{
    if (target != this) return false;
    // The chain stops at the first member that takes the name; names unknown here go on to the
    // base window.
    return bindNumbered(member, "item", node, item) || bindNumbered(member, "m_pIcon", node, m_pIcon) ||
           bindNumbered(member, "name", node, name) || bindMember(member, "status", node, status) ||
           bindMember(member, "activity_name", node, activity_name) ||
           bindMember(member, "get_gift_btn", node, get_gift_btn) || bindMember(member, "size", node, size) ||
           QD_LayerWindow::onAssignCCBMemberVariable(target, member, node);
}

engine::CallFuncOSelector QD_GiftMoneyActivityUint::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                  const char* selector)
{
    if (target != this || !selector || std::strcmp(selector, "onClickCollect") != 0) return nullptr;
    return static_cast<engine::CallFuncOSelector>(&QD_GiftMoneyActivityUint::onClickCollect);
}
