// Feeds arbitrary bodies of the ten activity replies (11902, 11921, 11911,
// 11940, 11941, 11944, 10127, 11946, 11948, 11950) to the activities
// manager's handler. The first byte picks the reply (modulo 10); the rest is
// the body. Each input starts from a fresh manager holding two activities,
// one with two entries, so a list or detail reply cut short must leave them
// as they were. No read may pass the data.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Common/SerBuffer.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "model/base/QD_Message.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/activities/QD_MoneyEevntData.h"
#include "model/activities/QD_MoneyEevntManager.h"
#include "model/activities/QD_MoneyEevntUnit.h"

namespace {

constexpr uint16_t kIds[] = {11902, 11921, 11911, 11940, 11941, 11944, 10127, 11946, 11948, 11950};

void require(bool condition)
{
    if (!condition) std::abort();
}

/// A reply frame `id` holding `body`, as the socket client hands it on.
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

void deliver(uint16_t id, const std::vector<uint8_t>& body)
{
    SocketResponse* response = frameOf(id, body.data(), body.size());
    QD_MoneyEevntManager::getInstance()->onServerMsgRecv(nullptr, response);
    response->release();
}

/// The list with every entry's counts and costs, flattened.
std::vector<long long> snapshot()
{
    std::vector<long long> out;
    engine::CCArray* list = QD_MoneyEevntManager::getInstance()->getEventList();
    for (unsigned int i = 0; i < list->count(); ++i) {
        auto* data = static_cast<QD_MoneyEevntData*>(list->objectAtIndex(i));
        out.push_back(data->getActivityID());
        out.push_back(data->getType());
        out.push_back(data->getStopTime());
        for (unsigned int u = 0; u < data->getUnitList()->count(); ++u) {
            auto* unit = static_cast<QD_MoneyEevntUnit*>(data->getUnitList()->objectAtIndex(u));
            out.push_back(unit->getDrawID());
            out.push_back(unit->getCostList()->count());
            for (const QD_EventUnitItem* item = unit->getItemList(); item; item = item->next) out.push_back(item->typeId);
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::fillGameSeams();
    fuzz::silenceEngineLog();
    static char scratch[] = "/tmp/activity-reply-fuzzer.XXXXXX";
    if (!mkdtemp(scratch)) std::abort();
    engine::CCFileUtilsLinux::setResourceRoots("", scratch);
    engine::CCFileUtils::purgeFileUtils();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 0xFFF0) return 0;
    const uint16_t id = kIds[data[0] % 10];
    engine::CCPoolManager::sharedPoolManager()->push();

    // Two activities: 7 with an entry paying an item and a general and
    // costing coins and an item, and 8 with none.
    deliver(11902, {0, 2, 0, 7, 0, 1, 'a', 0, 1, 'A', 0, 8, 0, 1, 'b', 0, 1, 'B'});
    deliver(11911, {0, 7, 1, 0, 1, 'd', 0, 1,                                  // id, type, text, one entry
                    0, 1, 0, 1, 't', 0, 5, 0, 0, 0, 1,                         // draw 1, "t", max 5, 0, 1
                    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // no currencies
                    0, 1, 0x4e, 0x23, 0, 0, 0, 1,                              // an item
                    0, 1, 0, 1, 0, 1, 0, 2,                                    // a general
                    0, 2, 1, 0, 0, 0, 10, 6, 0x52, 0x94, 0, 3,                 // two costs
                    0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0});
    const std::vector<long long> before = snapshot();
    require(before.size() > 6);

    SocketResponse* response = frameOf(id, data + 1, size - 1);
    QD_MoneyEevntManager::getInstance()->onServerMsgRecv(nullptr, response);
    response->release();
    // Only the list and the detail of a held activity change what the list
    // holds; a detail for another id leaves everything as it was.
    const bool otherDetail = id == 11911 && !(size >= 3 && data[1] == 0 && (data[2] == 7 || data[2] == 8));
    if (id != 11902 && (id != 11911 || otherDetail)) require(snapshot() == before);
    QD_Message::sharedQD_Message()->removeALLMessage();
    QD_MoneyEevntManager::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
