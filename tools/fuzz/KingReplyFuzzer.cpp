// Feeds arbitrary bodies to the king tournament's readers: the manager's
// state reply (12102) and encouragement result (12121), and the king page's
// live-fight push (12130), report list (12151) and rank list (12161), which
// open the report and rank windows. The first byte picks the reply, the rest
// is the body. The page stands on a headless director over the sample
// resources. No read may pass the body; the live list only grows by whole
// fights with their text lines; the windows opened are closed again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "CCDirector.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "HeadlessStage.h"
#include "model/arena/QD_KingDataManager.h"
#include "features/arena/QD_LayerKing.h"
#include "features/arena/QD_LayerKingRank.h"
#include "features/arena/QD_LayerKingReport.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"

namespace {

constexpr double kFrameSeconds = 0.25;
double g_clock = 1000.0;
QD_LayerKing* g_page = nullptr;

void require(bool condition)
{
    if (!condition) std::abort();
}

void readClock(engine::cc_timeval* now, void*)
{
    now->tv_sec = static_cast<int32_t>(g_clock);
    now->tv_usec = static_cast<int32_t>((g_clock - static_cast<double>(now->tv_sec)) * 1e6);
}

void step()
{
    g_clock += kFrameSeconds;
    engine::CCDirector::sharedDirector()->mainLoop();
}

/// A delivered reply `id` with `body`, as the socket dispatcher hands it over.
SocketResponse* reply(uint16_t id, const std::vector<uint8_t>& body)
{
    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* data = response->getData();
    data->WriteUINT16(static_cast<uint16_t>(body.size() + 3));
    data->WriteUINT8(0);
    data->WriteUINT16(id);
    data->m_vecData.insert(data->m_vecData.end(), body.begin(), body.end());
    return response;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::fillGameSeams();
    fuzz::silenceEngineLog();
    engine::CCScene* root = fuzz::startHeadlessStage("king-reply-fuzzer", &readClock);
    engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
    step();
    // Requests go to a closed port; the windows only need the client to register.
    SocketClient::setScheduler(engine::CCDirector::sharedDirector()->getScheduler());
    SocketClient::getInstance()->setServerIP("127.0.0.1");
    SocketClient::getInstance()->setServerPort(1);
    SocketClient::getInstance()->canAutoConnect(0);
    QD_KingDataManager::getInstance();
    g_page = QD_LayerKing::create();
    if (!g_page) std::abort();
    g_page->retain();
    root->addChild(g_page);
    step();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > SerBuffer::kMaxLength - 8) return 0;
    static constexpr uint16_t kIds[] = {QD_KingDataManager::kStateReply, QD_KingDataManager::kBuffReply,
                                        QD_KingDataManager::kNewFightPush, QD_KingDataManager::kHistoryReply,
                                        QD_KingDataManager::kRankReply};
    const uint16_t id = kIds[data[0] % 5];
    const std::vector<uint8_t> body(data + 1, data + size);
    engine::CCPoolManager::sharedPoolManager()->push();
    QD_KingDataManager* king = QD_KingDataManager::getInstance();
    const unsigned int before = king->getFightList()->count();
    SocketResponse* response = reply(id, body);
    SerBuffer* buffer = response->getData();
    if (id == QD_KingDataManager::kStateReply || id == QD_KingDataManager::kBuffReply)
        king->onServerMsgRecv(nullptr, response);
    require(buffer->m_nReadPos <= buffer->m_vecData.size());
    g_page->onServerMsgRecv(nullptr, response);
    require(buffer->m_nReadPos <= buffer->m_vecData.size());
    const unsigned int after = king->getFightList()->count();
    if (id == QD_KingDataManager::kNewFightPush) {
        // A fight, its header and a champion line at most; 19 bytes the least fight.
        require(after <= before + 3);
        require(after == before || body.size() >= 12);
    }
    if (id == QD_KingDataManager::kStateReply) require(after == 0);
    response->release();
    step();
    if (QD_LayerKingReport* report = g_page->getReport()) report->onCloseClick(nullptr);
    if (QD_LayerKingRank* rank = g_page->getRank()) rank->onCloseClick(nullptr);
    require(!g_page->getReport() && !g_page->getRank());
    // A live list that grew long starts over, as the next round's state does.
    if (king->getFightList()->count() > 2000) king->getFightList()->removeAllObjects();
    QD_Message::sharedQD_Message()->removeALLMessage();
    step();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
