// Feeds arbitrary bodies to the endless dungeon's own reply handlers: the
// lobby's (11306 start refusal, 11341 event end), the dungeon node's (11332
// fight, 11341 and 11352 best score and rank) and the pass-reward layer's
// draw (11371). The first byte picks the handler (low three bits) and, for
// the draw, the tapped card (next two bits); the rest is the body. The
// windows stand on a headless director over the sample resources. No read
// may pass the body; a fight that decodes is played to its end and the
// battle popped; the draw leaves every card on the layer.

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
#include "features/battle/QD_ActionManager.h"
#include "features/endless/JN_AbssyInterface.h"
#include "features/endless/QD_LayerHuaRong.h"
#include "features/endless/QD_LayerHuarongReward.h"
#include "features/endless/QD_NodeHuaRong.h"
#include "features/endless/QD_NodeHuarongCard.h"
#include "cocoa/CCPoolManager.h"
#include "model/raid/QD_EventData2.h"
#include "model/raid/QD_EventManager.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"

namespace {

/// Seconds of game time one frame advances: coarse, so a fight plays in few frames.
constexpr double kFrameSeconds = 0.25;
/// Frames a played fight may take before it counts as never ending.
constexpr int kFrameBudget = static_cast<int>(3600 / kFrameSeconds);

double g_clock = 1000.0;
engine::CCScene* g_root = nullptr;
QD_LayerHuaRong* g_lobby = nullptr;
QD_NodeHuaRong* g_node = nullptr;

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

/// Back to the root scene: a pushed battle plays to its end first.
void settle()
{
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    int frames = 0;
    while (director->getRunningScene() != g_root) {
        if (++frames > kFrameBudget) std::abort();
        if (frames % 64 == 0) director->popScene();
        step();
    }
    QD_Message::sharedQD_Message()->removeALLMessage();
    step();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::fillGameSeams();
    fuzz::silenceEngineLog();
    g_root = fuzz::startHeadlessStage("huarong-reply-fuzzer", &readClock);
    engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    step();

    // Requests go to a closed port; the windows only need the client to register.
    SocketClient::setScheduler(director->getScheduler());
    SocketClient::getInstance()->setServerIP("127.0.0.1");
    SocketClient::getInstance()->setServerPort(1);
    SocketClient::getInstance()->canAutoConnect(0);
    QD_EventData2* dungeon = QD_EventManager::getInstence()->endlessDungeon();
    dungeon->setCurDungeonNum(3);
    dungeon->setDungeonID1(30001);
    dungeon->setDungeonID2(4242);  // no table row
    dungeon->setDungeonID3(30003);

    auto* abyss = new JN_AbssyInterface();
    g_lobby = dynamic_cast<QD_LayerHuaRong*>(abyss->createFunctionDialog());
    abyss->release();
    g_node = QD_NodeHuaRong::create();
    if (!g_lobby || !g_node) std::abort();
    g_lobby->retain();
    g_node->retain();
    g_root->addChild(g_lobby);
    g_root->addChild(g_node);
    step();
    // The fight effects' layouts stay cached between fights, as in a game;
    // they go when the fuzzer ends, before the leak check. The first purge
    // makes the cache, so it is destroyed only after the one at exit.
    QD_ActionManager::purgeFileCache();
    std::atexit([] { QD_ActionManager::purgeFileCache(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > SerBuffer::kMaxLength - 8) return 0;
    const uint8_t selector = data[0];
    const std::vector<uint8_t> body(data + 1, data + size);
    engine::CCPoolManager::sharedPoolManager()->push();
    SocketResponse* response = nullptr;
    switch (selector % 8) {
    case 0: response = reply(11306, body); g_lobby->onServerMsgRecv(nullptr, response); break;
    case 1: response = reply(11341, body); g_lobby->onServerMsgRecv(nullptr, response); break;
    case 2:
    case 3:
        // A fight of each of the three choices (the second has no table row).
        g_node->onOneClick(nullptr);
        if (selector & 8) g_node->onTwoClick(nullptr);
        response = reply(11332, body);
        g_node->onServerMsgRecv(nullptr, response);
        break;
    case 4: response = reply(11341, body); g_node->onServerMsgRecv(nullptr, response); break;
    case 5: response = reply(11352, body); g_node->onServerMsgRecv(nullptr, response); break;
    default: {
        QD_LayerHuarongReward* layer = QD_LayerHuarongReward::create();
        if (!layer) std::abort();
        g_root->addChild(layer);
        QD_NodeHuarongCard* tapped = layer->card((selector >> 3) % 3);
        if (tapped) tapped->onClickCard(nullptr);
        response = reply(11371, body);
        layer->onServerMsgRecv(nullptr, response);
        for (int i = 0; i < 4; ++i) step();  // the turns run their course
        for (int i = 0; i < QD_LayerHuarongReward::kCards; ++i)
            if (!layer->card(i)) std::abort();
        layer->removeFromParentAndCleanup(true);
        break;
    }
    }
    if (response) response->release();
    settle();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
