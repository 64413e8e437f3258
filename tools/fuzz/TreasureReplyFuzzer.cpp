// Feeds arbitrary bodies to the treasure house's and the firecracker
// event's stores, for every reply and push id they read, and to the reward
// blocks the firecracker panel reads after a set-off or a claim. The first
// byte picks the id (modulo 16); the rest is the body. Each input starts
// from stores holding a board, a box list, a rank list and three discount
// tiers; a body that fails changes nothing, and no read passes the data.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Common/SerBuffer.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "FuzzSupport.h"
#include "boss/QD_KingTreasuresEventManager.h"
#include "boss/detail/RewardBlock.h"
#include "cocoa/CCPoolManager.h"
#include "player/QD_RewardData.h"
#include "tasks/QD_FireCrackerManager.h"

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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const uint16_t kIds[] = {13003, 13005, 13007, 13010, 13012, 13014, 13017, 13019,
                                    13021, 13024, 13102, 13104, 13107, 13109, 13112, 0};
    if (size < 1 || size > 0xFFF0) return 0;
    const uint16_t id = kIds[data[0] % 16];
    const std::vector<uint8_t> body(data + 1, data + size);
    engine::CCPoolManager::sharedPoolManager()->push();
    seedStores();
    const std::string house = houseState();
    const std::string fire = fireState();

    if (id >= 13101) {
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
