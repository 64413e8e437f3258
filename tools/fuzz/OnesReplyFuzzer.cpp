// Feeds arbitrary bodies to the cross-server championship's readers: the
// store's state, sign-up and replay replies (12921, 12911, 12906), the
// sign-up window's live fight, entrant and list replies (12901, 12907,
// 12925), the finals window's state, report and candidate replies (12921,
// 12904, 12933), the support window's result (12931) and a fight record read
// alone. The first byte picks the reply, the rest is the body. The windows
// stand on a headless director over the sample resources and are built
// again for every input. No read may pass the body; a fight record is built
// only from whole bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketResponse.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "HeadlessStage.h"
#include "features/championship/QD_LayerOnesFight.h"
#include "features/championship/QD_LayerOnesJonin.h"
#include "features/championship/QD_LayerOnesSupport.h"
#include "model/championship/QD_OnesData.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"

namespace {

engine::CCScene* g_root = nullptr;

void require(bool condition)
{
    if (!condition) std::abort();
}

/// Hands a reply to `owner` and checks that no read passed the body.
template <typename Owner>
void deliver(Owner* owner, uint16_t id, const uint8_t* body, size_t size)
{
    SocketResponse* response = fuzz::replyFrame(id, body, size);
    SerBuffer* buffer = response->getData();
    owner->onServerMsgRecv(nullptr, response);
    require(buffer->m_nReadPos <= buffer->m_vecData.size());
    response->release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::fillGameSeams();
    fuzz::silenceEngineLog();
    g_root = fuzz::startWindowStage("ones-reply-fuzzer");
    QD_OnesData::getInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > SerBuffer::kMaxLength - 8) return 0;
    const uint8_t pick = data[0] % 10;
    const uint8_t* body = data + 1;
    const size_t length = size - 1;
    engine::CCPoolManager::sharedPoolManager()->push();
    QD_OnesData* ones = QD_OnesData::getInstance();
    QD_LayerOnesJonin* signUp = QD_LayerOnesJonin::create();
    QD_LayerOnesFight* finals = QD_LayerOnesFight::create();
    QD_LayerOnesSupport* support = QD_LayerOnesSupport::create();
    require(signUp && finals && support);
    g_root->addChild(signUp);
    g_root->addChild(finals);
    g_root->addChild(support);
    switch (pick) {
    case 0:
        deliver(ones, QD_OnesData::kInfoReply, body, length);
        deliver(finals, QD_OnesData::kInfoReply, body, length);
        deliver(signUp, QD_OnesData::kInfoReply, body, length);
        break;
    case 1: deliver(ones, QD_OnesData::kSignReply, body, length); break;
    case 2: deliver(ones, QD_OnesData::kReplayReply, body, length); break;
    case 3: deliver(signUp, QD_OnesData::kNewFightPush, body, length); break;
    case 4: deliver(signUp, QD_OnesData::kEntrantsPush, body, length); break;
    case 5: deliver(signUp, QD_OnesData::kViewListReply, body, length); break;
    case 6: deliver(finals, QD_OnesData::kHistoryReply, body, length); break;
    case 7: deliver(finals, QD_OnesData::kPriceListReply, body, length); break;
    case 8: {
        engine::CCArray* candidates = engine::CCArray::create();
        SerBuffer seed;
        for (int i = 0; i < 3; ++i) {
            seed.WriteUINT32(10u + i);
            seed.WriteUINT16(1);
            seed.WriteUINT8('A');
            seed.WriteUINT8(1);
            seed.WriteUINT16(60);
            seed.WriteUINT64(1000);
            seed.WriteUINT64(5);
            seed.WriteUINT8(1);
            seed.WriteUINT16(7);
        }
        seed.m_nReadPos = 0;
        while (QD_OnesSupport* c = QD_OnesSupport::create(&seed)) candidates->addObject(c);
        support->onResetData(0, candidates);
        deliver(support, QD_OnesData::kSupportReply, body, length);
        break;
    }
    default: {
        SerBuffer buffer;
        buffer.m_vecData.assign(body, body + length);
        QD_OnesRec* rec = QD_OnesRec::create(&buffer);
        require(buffer.m_nReadPos <= buffer.m_vecData.size());
        // The least record: two empty names, no games, no results.
        require(!rec || length >= 2 + 2 + 2 + 8 + 16 + 5 + 4 + 2);
        break;
    }
    }
    fuzz::stepStage();
    // Every window of this input goes, with what it opened in its place.
    g_root->removeAllChildrenWithCleanup(true);
    QD_Message::sharedQD_Message()->removeALLMessage();
    while (engine::CCDirector::sharedDirector()->getRunningScene() != g_root &&
           engine::CCDirector::sharedDirector()->getRunningScene())
        engine::CCDirector::sharedDirector()->popScene(), fuzz::stepStage();
    fuzz::stepStage();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
