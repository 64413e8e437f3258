// Feeds arbitrary bodies of the events screen's replies to their readers:
// the level-race store (11960, 11963), the gift-money store (11952), the
// collect reply's reward blocks (11956) and the worship replies' reward
// entries (11948, 11950); and, on a headless stage, to the windows as the
// socket client hands them over: the worship window after the activities
// store (11946, 11948, 11950) and the gift-money page after its store
// (11952) and a collecting row (11956). The first byte picks the reader
// (modulo 10); the rest is the body. Each input starts from stores holding
// one unit and one activity, which a body cut short must leave as they were.
// No read may pass the data, and a row keeps showing its own activity.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Common/SerBuffer.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "HeadlessStage.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/activities/QD_ActivityLayerList.h"
#include "features/activities/QD_GiftMoneyActivityLayer.h"
#include "features/activities/QD_GiftMoneyActivityUint.h"
#include "features/activities/QD_MainLayerGiftMoney.h"
#include "model/activities/QD_MoneyEevntManager.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "model/activities/QD_DataRebateItem.h"
#include "model/activities/QD_DataRebateReward.h"
#include "model/activities/QD_GiftMoneyManager.h"
#include "features/activities/QD_LayerEventEmperor.h"
#include "model/activities/QD_LevelMatchManager.h"
#include "model/activities/QD_LevelMatchUnit.h"

namespace {

engine::CCScene* g_root = nullptr;

void require(bool condition)
{
    if (!condition) std::abort();
}

SocketResponse* frameOf(uint16_t id, const uint8_t* body, size_t size)
{
    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* buf = response->getData();
    buf->WriteUINT16(static_cast<uint16_t>(size + 5));
    buf->WriteUINT8(0);
    buf->WriteUINT16(id);
    buf->m_vecData.insert(buf->m_vecData.end(), body, body + size);
    return response;
}

template <typename Store>
void deliver(Store* store, uint16_t id, const uint8_t* body, size_t size)
{
    SocketResponse* response = frameOf(id, body, size);
    store->onServerMsgRecv(nullptr, response);
    response->release();
}

std::string races()
{
    std::string out = std::to_string(QD_LevelMatchManager::getInstance()->getStopTime()) + "/";
    engine::CCArray* units = QD_LevelMatchManager::getInstance()->getArray();
    for (unsigned int i = 0; i < units->count(); ++i)
        out += static_cast<QD_LevelMatchUnit*>(units->objectAtIndex(i))->getRoleName() + ",";
    return out;
}

std::string gifts()
{
    QD_GiftMoneyManager* g = QD_GiftMoneyManager::getInstance();
    std::string out = g->getActivityName() + "/" + std::to_string(g->getStatus()) + "/";
    engine::CCArray* list = g->getRebateList();
    for (unsigned int i = 0; i < list->count(); ++i)
        out += std::to_string(static_cast<QD_DataRebateItem*>(list->objectAtIndex(i))->getRebateID()) + ",";
    return out;
}

/// Hands the frame to `owner` as the socket client does; no read may pass
/// the body.
template <typename Owner>
void hand(Owner* owner, uint16_t id, const uint8_t* body, size_t size)
{
    SocketResponse* response = fuzz::replyFrame(id, body, size);
    owner->onServerMsgRecv(nullptr, response);
    require(response->getData()->m_nReadPos <= response->getData()->m_vecData.size());
    response->release();
}

/// The worship window over a sign-in state of two days under an emperor, fed
/// 11946, 11948 or 11950.
void driveWorship(uint16_t id, const uint8_t* body, size_t size)
{
    QD_MoneyEevntManager* events = QD_MoneyEevntManager::getInstance();
    const uint8_t state[] = {0, 2, 0, 0, 0, 4, 'O', 'r', 'l', 'a'};
    hand(events, 11946, state, sizeof state);
    QD_LayerEventEmperor* window = QD_LayerEventEmperor::create();
    require(window != nullptr);
    g_root->addChild(window);
    fuzz::stepStage();
    hand(events, id, body, size);
    hand(window, id, body, size);
    fuzz::stepStage();
    window->removeFromParentAndCleanup(true);
}

/// The gift-money page with the store's activity 3, fed 11952 (after the
/// store) or, at the row that asked, 11956.
void driveGiftMoney(uint16_t id, const uint8_t* body, size_t size)
{
    QD_MainLayerGiftMoney* page = QD_MainLayerGiftMoney::create();
    require(page != nullptr);
    g_root->addChild(page);
    fuzz::stepStage();
    QD_ActivityLayerList* list = page->getListLayer() ? page->getListLayer()->getList() : nullptr;
    auto* row = list ? dynamic_cast<QD_GiftMoneyActivityUint*>(list->getChildByTag(3)) : nullptr;
    require(row != nullptr);
    if (id == QD_GiftMoneyManager::kInfoReply) {
        hand(QD_GiftMoneyManager::getInstance(), id, body, size);
        hand(page, id, body, size);
    } else {
        row->onClickCollect(nullptr);
        hand(row, id, body, size);
    }
    fuzz::stepStage();
    // The row still names activity 3, whatever the store now holds.
    require(list->getChildByTag(3) == row);
    page->removeFromParentAndCleanup(true);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::fillGameSeams();
    fuzz::silenceEngineLog();
    g_root = fuzz::startWindowStage("event-reply-fuzzer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 0xFFF0) return 0;
    const int reader = data[0] % 10;
    const uint8_t* body = data + 1;
    const size_t length = size - 1;
    engine::CCPoolManager::sharedPoolManager()->push();

    // One unit "u" stopping at 5; one activity 3 of the event "e".
    const uint8_t unit[] = {0, 0, 0, 5, 0, 0, 0, 6, 0, 1, 0, 0, 0, 0, 0, 0, 0, 9, 1, 0, 1, 'u',
                            0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    deliver(QD_LevelMatchManager::getInstance(), 11960, unit, sizeof unit);
    const uint8_t event[] = {1, 0, 1, 'e', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 1,
                             3, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 10, 0, 0, 0, 100};
    deliver(QD_GiftMoneyManager::getInstance(), 11952, event, sizeof event);
    const std::string raceBefore = races();
    const std::string giftBefore = gifts();
    require(raceBefore == "5/u,");
    require(giftBefore == "e/1/3,");

    switch (reader) {
    case 0:
    case 1:
        deliver(QD_LevelMatchManager::getInstance(), reader == 0 ? 11960 : 11963, body, length);
        require(giftBefore == gifts());
        break;
    case 2:
        deliver(QD_GiftMoneyManager::getInstance(), 11952, body, length);
        require(raceBefore == races());
        break;
    case 3: {
        SerBuffer buf;
        buf.m_vecData.assign(body, body + length);
        engine::CCArray* values = engine::CCArray::create();
        QD_DataRebateReward block;
        while (block.readFromSerBuffer(&buf)) block.getRewardTemplateValueArray(values);
        require(values->count() <= 3 * (length / 12 + 1));
        break;
    }
    case 5:
    case 6:
    case 7: driveWorship(static_cast<uint16_t>(11946 + 2 * (reader - 5)), body, length); break;
    case 8: driveGiftMoney(QD_GiftMoneyManager::kInfoReply, body, length); break;
    case 9: driveGiftMoney(QD_GiftMoneyManager::kRewardReply, body, length); break;
    default: {
        SerBuffer buf;
        buf.m_vecData.assign(body, body + length);
        uint16_t count = 0;
        engine::CCArray* values = engine::CCArray::create();
        if (buf.ReadUINT16(&count)) QD_LayerEventEmperor::readRewardEntries(&buf, count, values);
        require(values->count() <= length / 9 + 1);
        break;
    }
    }
    QD_Message::sharedQD_Message()->removeALLMessage();
    g_root->removeAllChildrenWithCleanup(true);
    QD_LevelMatchManager::destroy();
    QD_GiftMoneyManager::destroyInstance();
    QD_MoneyEevntManager::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
