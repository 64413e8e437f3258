// Feeds arbitrary bodies to the treasure house's and the firecracker
// event's stores, for every reply and push id they read, to the reward
// blocks the firecracker panel reads after a set-off or a claim, and to the
// firecracker panel's own readers of 13107 and 13112 (after the store, as
// the socket client delivers them), with the panel on an events screen on a
// headless stage. The first byte picks the id (modulo 18); the rest is the
// body. Each input starts from stores holding a board, a box list, a rank
// list and three discount tiers; a body that fails changes nothing, and no
// read passes the data. A set-off's ten-blessing window shows its OK button
// once its last row has landed, and every window a reply opens is closed
// again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "HeadlessStage.h"
#include "model/treasurehouse/QD_KingTreasuresEventManager.h"
#include "model/treasurehouse/detail/RewardBlock.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/player/QD_RewardData.h"
#include "model/activities/QD_FireCrackerManager.h"
#include "features/activities/QD_LayerAllEvent.h"
#include "features/activities/QD_LayerBlessTenTimes.h"
#include "features/activities/QD_MainLayerFireCracker.h"

namespace {

engine::CCScene* g_root = nullptr;
QD_LayerAllEvent* g_screen = nullptr;
QD_MainLayerFireCracker* g_panel = nullptr;
unsigned int g_screenChildren = 0;
unsigned int g_rootChildren = 0;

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
void deliver(Store* store, uint16_t id, const std::vector<uint8_t>& body)
{
    SocketResponse* response = frameOf(id, body.data(), body.size());
    store->onServerMsgRecv(nullptr, response);
    response->release();
}

struct Bytes {
    std::vector<uint8_t> v;
    Bytes& u8(uint32_t x) { v.push_back(static_cast<uint8_t>(x)); return *this; }
    Bytes& u16(uint32_t x) { return u8(x >> 8).u8(x); }
    Bytes& u32(uint32_t x) { return u16(x >> 16).u16(x); }
    Bytes& reward() { for (int i = 0; i < 5; ++i) u32(1); return u16(0).u16(0); }
};

/// A known state: a full board, five boxes, two rankers, three tiers.
void seedStores()
{
    Bytes list;
    list.u8(1).u8(3).u8(1).u16(1).u8(1).u8(0).u32(1000).u16(16);
    for (int p = 1; p <= 16; ++p) list.u8(p).u8(1).u8(4).u8(0).u32(p);
    list.u16(10).u16(20).u32(500);
    deliver(QD_KingTreasuresEventManager::getInstance(), 13003, list.v);
    Bytes boxes;
    boxes.u16(5);
    for (int k = 1; k <= 5; ++k) boxes.u8(k).u32(10 * k).reward();
    deliver(QD_KingTreasuresEventManager::getInstance(), 13021, boxes.v);
    Bytes fire;
    fire.u8(1).u16(1).u8('n').u16(0).u16(0).u32(1).u32(2).u32(3).u32(4).u8(20).u8(18).u32(5).u8(1).u8(1).u16(9).u16(3);
    for (int k = 1; k <= 3; ++k) fire.u32(100 * k).u8(10 - k);
    deliver(QD_FireCrackerManager::getInstance(), 13102, fire.v);
}

std::string houseState()
{
    QD_KingTreasuresEventManager* h = QD_KingTreasuresEventManager::getInstance();
    std::string out = std::to_string(h->getFreeTimes()) + "/" + std::to_string(h->getBoxProgress()) + "/" +
                      std::to_string(h->getRank()) + "/" + std::to_string(h->getPendingTurnCount()) + "/";
    for (unsigned short p = 1; p <= 16; ++p) {
        p_treaHouse_card card;
        h->queryCardByPos(card, p);
        out += std::to_string(card.value) + ",";
    }
    return out;
}

std::string fireState()
{
    QD_FireCrackerManager* f = QD_FireCrackerManager::getInstance();
    return f->getActivityName() + "/" + std::to_string(f->getServerSetoffNumber()) + "/" +
           std::to_string(f->getSetOffNumber()) + "/" + std::to_string(f->getDiscountCount()) + "/" +
           std::to_string(f->getRankCount());
}

/// Reply `id` with `body` to the store, then to the panel; the ten-blessing
/// window waited for and every window opened closed again.
void deliverToPanel(uint16_t id, const std::vector<uint8_t>& body)
{
    SocketResponse* response = frameOf(id, body.data(), body.size());
    SerBuffer* buffer = response->getData();
    QD_FireCrackerManager::getInstance()->onServerMsgRecv(nullptr, response);
    require(buffer->m_nReadPos <= buffer->m_vecData.size());
    g_panel->onServerMsgRecv(nullptr, response);
    require(buffer->m_nReadPos <= buffer->m_vecData.size());
    response->release();
    fuzz::stepStage();
    // The blessing window of a short list lands its last row within half a
    // second a row and shows OK; a long one is closed unfinished.
    for (unsigned int k = g_screenChildren; k < g_screen->getChildrenCount(); ++k) {
        auto* bless = dynamic_cast<QD_LayerBlessTenTimes*>(
            static_cast<engine::CCNode*>(g_screen->getChildren()->objectAtIndex(k)));
        // A reply without draws builds no rows and shows OK at once.
        if (!bless || (bless->getContainer() && bless->getContainer()->getChildrenCount() > 12)) continue;
        for (int frame = 0; frame < 40 && !bless->getOkButton()->isVisible(); ++frame) fuzz::stepStage();
        require(bless->getOkButton()->isVisible());
    }
    while (g_screen->getChildrenCount() > g_screenChildren) {
        auto* last = static_cast<engine::CCNode*>(g_screen->getChildren()->lastObject());
        if (auto* window = dynamic_cast<QD_LayerWindow*>(last)) window->popLayer(false);
        else last->removeFromParentAndCleanup(true);
    }
    while (g_root->getChildrenCount() > g_rootChildren)
        static_cast<engine::CCNode*>(g_root->getChildren()->lastObject())->removeFromParentAndCleanup(true);
    QD_Message::sharedQD_Message()->removeALLMessage();
    fuzz::stepStage();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::fillGameSeams();
    fuzz::silenceEngineLog();
    g_root = fuzz::startWindowStage("treasure-reply-fuzzer");
    g_screen = QD_LayerAllEvent::create(0);
    g_panel = QD_MainLayerFireCracker::create();
    if (!g_screen || !g_panel) std::abort();
    g_screen->retain();
    g_panel->retain();
    g_root->addChild(g_screen);
    g_screen->addChild(g_panel);
    fuzz::stepStage();
    g_screenChildren = g_screen->getChildrenCount();
    g_rootChildren = g_root->getChildrenCount();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const uint16_t kIds[] = {13003, 13005, 13007, 13010, 13012, 13014, 13017, 13019, 13021,
                                    13024, 13102, 13104, 13107, 13109, 13112, 0,     13107, 13112};
    constexpr unsigned kPanelFirst = 16;
    if (size < 1 || size > 0xFFF0) return 0;
    const unsigned pick = data[0] % 18;
    const uint16_t id = kIds[pick];
    const std::vector<uint8_t> body(data + 1, data + size);
    engine::CCPoolManager::sharedPoolManager()->push();
    seedStores();
    const std::string house = houseState();
    const std::string fire = fireState();

    if (pick >= kPanelFirst) {
        deliverToPanel(id, body);
        require(house == houseState());
    } else if (id >= 13101) {
        deliver(QD_FireCrackerManager::getInstance(), id, body);
        require(house == houseState());
    } else if (id != 0) {
        deliver(QD_KingTreasuresEventManager::getInstance(), id, body);
        require(fire == fireState());
        // Every pending turn came whole out of the body.
        require(QD_KingTreasuresEventManager::getInstance()->getPendingTurnCount() <= body.size() / 4 + 1);
        std::vector<p_treaHouse_card> hit;
        while (QD_KingTreasuresEventManager::getInstance()->getFrontOneTimeExplore(hit)) {
        }
        require(hit.size() <= body.size() / 8);
    } else {
        // The panel's reading of reward blocks: whole blocks or nothing.
        SerBuffer buf;
        buf.m_vecData = body;
        size_t blocks = 0;
        while (QD_RewardData* reward = treasurewire::readReward(&buf)) {
            reward->release();
            ++blocks;
        }
        require(blocks <= body.size() / 24);
        require(buf.m_nReadPos <= body.size());
    }
    QD_KingTreasuresEventManager::destroyInstance();
    QD_FireCrackerManager::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
