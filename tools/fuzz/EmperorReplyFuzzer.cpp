// Feeds arbitrary message bodies to the emperor tournament's readers: the
// manager's state (12804), guess, offer and guess-list results, and the
// bracket page's readers of the live fight (12806), the replay list (12808),
// the guess list (12811) and the bet offer (12816). The first byte picks the
// reader, the rest is the body. No read may pass the data, a list holds only
// whole records, and the bracket only players read whole.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Common/SerBuffer.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "model/arena/QD_EmperorData.h"
#include "model/arena/QD_EmperorDataManager.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

/// The manager's handler with `id` and `body` framed as the socket delivers it.
void deliver(QD_EmperorDataManager* manager, uint16_t id, const uint8_t* body, size_t size)
{
    auto* request = new SocketRequest();
    auto* response = new SocketResponse(request);
    SerBuffer* data = response->getData();
    data->WriteBegin();
    data->WriteUINT8(0);
    data->WriteUINT16(id);
    for (size_t i = 0; i < size; ++i) data->WriteUINT8(body[i]);
    data->WriteEnd();
    manager->onServerMsgRecv(nullptr, response);
    require(data->m_nReadPos <= data->m_vecData.size());
    response->release();
    request->release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::fillGameSeams();
    static QD_EmperorDataManager* manager = [] {
        fuzz::silenceEngineLog();
        return QD_EmperorDataManager::getInstance();
    }();
    if (size < 1 || size > 0xFFF0) return 0;
    SerBuffer buffer;
    buffer.m_vecData.assign(data + 1, data + size);
    const size_t body = size - 1;
    engine::CCArray* list = engine::CCArray::create();
    switch (data[0] % 8) {
    case 0:
        deliver(manager, QD_EmperorDataManager::kStateReply, data + 1, body);
        // A state of result 1 rebuilds the bracket from this body alone (the
        // smallest player: u32, an empty name, three bytes); others keep it.
        if (body >= 1 && data[1] == 1) require(manager->getBetArray()->count() * 9 <= body);
        break;
    case 1: deliver(manager, QD_EmperorDataManager::kBetReply, data + 1, body); break;
    case 2: deliver(manager, QD_EmperorDataManager::kOfferReply, data + 1, body); break;
    case 3: deliver(manager, QD_EmperorDataManager::kGuessListReply, data + 1, body); break;
    case 4: {
        QD_EmperorLiveData* fight = emperorwire::readLiveFight(&buffer);
        require(!fight || body >= 15);
        break;
    }
    case 5:
        emperorwire::readReplayList(&buffer, list);
        require(list->count() * 13 <= body);
        break;
    case 6:
        emperorwire::readGuessList(&buffer, list);
        require(list->count() * 11 <= body);
        break;
    default: {
        EmperorBetOffer offer;
        require(!emperorwire::readBetOffer(&buffer, offer) || body >= 31);
        break;
    }
    }
    require(buffer.m_nReadPos <= buffer.m_vecData.size());
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
