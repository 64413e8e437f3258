// Feeds arbitrary bodies of the events screen's replies to their readers:
// the level-race store (11960, 11963), the gift-money store (11952), the
// collect reply's reward blocks (11956) and the worship replies' reward
// entries (11948, 11950). The first byte picks the reader (modulo 5); the
// rest is the body. Each input starts from stores holding one unit and one
// activity, which a body cut short must leave as they were. No read may pass
// the data.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Common/SerBuffer.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "FuzzSupport.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "tasks/QD_DataRebateItem.h"
#include "tasks/QD_DataRebateReward.h"
#include "tasks/QD_GiftMoneyManager.h"
#include "tasks/QD_LayerEventEmperor.h"
#include "tasks/QD_LevelMatchManager.h"
#include "tasks/QD_LevelMatchUnit.h"

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 0xFFF0) return 0;
    const int reader = data[0] % 5;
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
    QD_LevelMatchManager::destroy();
    QD_GiftMoneyManager::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
