/*
 * Holds the gift-money event's state in one shared store and talks to the server for it. Requests
 * go out through the cs_ methods; replies come back through onServerMsgRecv, which lets
 * sc_activity_rebate_info rebuild the activity list and the event's fields together. Lookups and
 * the time left are then answered from that state, with the socket's server time as the clock.
 */
#include "model/activities/QD_GiftMoneyManager.h"

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/MainScenePort.h"
#include "platform/CCCommon.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "model/activities/QD_DataRebateItem.h"

namespace {

QD_GiftMoneyManager* g_giftMoneyManager = nullptr;

// Shared by the constructor and the destructor, so what is registered is also what gets
// unregistered.
constexpr uint16_t kGiftMoneyReplies[] = {QD_GiftMoneyManager::kInfoReply, QD_GiftMoneyManager::kRewardReply};

}  // namespace

QD_GiftMoneyManager* QD_GiftMoneyManager::getInstance()
{
    if (!g_giftMoneyManager) g_giftMoneyManager = new QD_GiftMoneyManager();
    return g_giftMoneyManager;
}

bool QD_GiftMoneyManager::hasInstance() { return g_giftMoneyManager != nullptr; }

void QD_GiftMoneyManager::destroyInstance()
{
    if (!g_giftMoneyManager) return;
    QD_GiftMoneyManager* manager = g_giftMoneyManager;
    g_giftMoneyManager = nullptr;
    manager->release();
}

QD_GiftMoneyManager::QD_GiftMoneyManager() : m_pRebateList(new engine::CCArray())
{
    m_pRebateList->init();
    SocketClient* socket = SocketClient::getInstance();
    for (uint16_t id : kGiftMoneyReplies)
        socket->registerResponseObject(
            id, static_cast<engine::NodeDataSelector>(&QD_GiftMoneyManager::onServerMsgRecv), this);
}

QD_GiftMoneyManager::~QD_GiftMoneyManager()
{
    if (SocketClient::isAlive())
        for (uint16_t id : kGiftMoneyReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    m_pRebateList->release();
}

int64_t QD_GiftMoneyManager::getTimeLeft() const
{
    // Both sides are widened to signed 64 bits first: close 100 at server time 130 gives -30,
    // where 32-bit unsigned subtraction would wrap to 4294967266.
    return static_cast<int64_t>(m_nCloseTime) - static_cast<int64_t>(SocketClient::getInstance()->getServerTime());
}

void QD_GiftMoneyManager::exitActivity()
{
    // Cleared before the screen opens, so a check of getIsOpen() made while it is built already
    // answers false. The next whole 11952 sets the status again.
    m_nStatus = 0;
    MainScenePort::openEventsScreen();
}

QD_DataRebateItem* QD_GiftMoneyManager::getRebateItemByActivityID(unsigned char id) const
{
    for (unsigned int i = 0; i < m_pRebateList->count(); ++i) {
        auto* item = static_cast<QD_DataRebateItem*>(m_pRebateList->objectAtIndex(i));
        if (item->getRebateID() == id) return item;
    }
    return nullptr;
}

void QD_GiftMoneyManager::cs_activity_rebate_info() { playermsg::send(kInfoRequest, kInfoReply); }

void QD_GiftMoneyManager::cs_activity_rebate_get_reward(unsigned char id)
{
    playermsg::send(kRewardRequest, kRewardReply, [&](SerBuffer& body) { body.WriteUINT8(id); });
}

void QD_GiftMoneyManager::onServerMsgRecv(engine::CCNode*, void* response)
{
    int id = 0;
    SerBuffer* buf = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), id, buf)) return;
    if (id != kInfoReply) return;  // 11956 is the asking row's
    if (!sc_activity_rebate_info(buf))
        engine::CCLog("[Error]:gift-money reply %d cut short at byte %u; nothing changed", id, buf->m_nReadPos);
}

bool QD_GiftMoneyManager::sc_activity_rebate_info(SerBuffer* buf)
{
    playermsg::WireReader in(buf);
    uint8_t status = 0;
    std::string name, describe, icon;
    uint32_t start = 0, close = 0;
    uint16_t count = 0;
    if (!(in.u8(status) && in.text(name) && in.text(describe) && in.text(icon) && in.u32(start) && in.u32(close) &&
          in.u16(count)))
        return false;
    auto* list = new engine::CCArray();
    list->init();
    for (uint16_t i = 0; i < count; ++i) {
        auto* item = new QD_DataRebateItem();
        // The items share one buffer: each starts where the one before it ended, so one that is
        // cut short makes the rest unreadable and the whole reply is dropped.
        const bool whole = item->readFromSerBuffer(buf);
        if (whole) list->addObject(item);
        // Released on both paths: the list holds its own reference to an added item, and a failed
        // one is destroyed here.
        item->release();
        if (!whole) {
            list->release();
            return false;
        }
    }
    m_nStatus = status;
    // An empty text keeps the earlier one; status and times are replaced even when 0.
    if (!name.empty()) m_activityName = name;
    if (!describe.empty()) m_describe = describe;
    if (!icon.empty()) m_activityIcon = icon;
    m_nStartTime = start;
    m_nCloseTime = close;
    m_pRebateList->release();
    m_pRebateList = list;
    return true;
}
