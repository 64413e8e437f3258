// Feeds arbitrary bodies to the equipment growth windows' replies, read as
// the socket client serves them: first by the item store, then by the window
// open over the bag. The first byte picks the reply (modulo 4): a reinforce
// (10621) or an automatic reinforce (10623) to the reinforce window of a
// worn sword, a rank-up (10626) to the rank-up window of that sword, a
// refinement (10634) to the refinement window of a treasure with two foods
// chosen. The rest is the body. Each input starts from the same bag. No read
// may pass the body; a reinforce chain of a few steps plays to its end, and
// a refinement leaves the window idle.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Common/SerBuffer.h"
#include "Common/SocketResponse.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "HeadlessStage.h"
#include "model/base/QD_Message.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "features/growth/QD_LayerItemEnhance.h"
#include "features/growth/QD_LayerItemUpdate.h"
#include "features/growth/QD_LayerTreasureEnhance.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"

namespace {

constexpr uint64_t kSword = 0x501;
constexpr uint64_t kTreasure = 0x801;
constexpr uint16_t kReplies[] = {QD_LayerItemUpdate::kReinforceReply, QD_LayerItemUpdate::kAutoReinforceReply,
                                 QD_LayerItemEnhance::kRankUpReply, QD_LayerTreasureEnhance::kRefineReply};

engine::CCScene* g_root = nullptr;

void require(bool condition)
{
    if (!condition) std::abort();
}

struct Writer {
    std::vector<uint8_t> bytes;
    Writer& u8(uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    Writer& u16(uint16_t v) { return u8(static_cast<uint8_t>(v >> 8)).u8(static_cast<uint8_t>(v)); }
    Writer& u32(uint32_t v) { return u16(static_cast<uint16_t>(v >> 16)).u16(static_cast<uint16_t>(v)); }
    Writer& u64(uint64_t v) { return u32(static_cast<uint32_t>(v >> 32)).u32(static_cast<uint32_t>(v)); }
    /// A bag item: uid, item id, level, rank, count, rank expiry, exp.
    Writer& item(uint64_t uid, uint16_t id, uint8_t level, uint8_t rank, uint16_t exp)
    {
        return u64(uid).u16(id).u8(level).u8(rank).u16(1).u32(0).u16(exp);
    }
};

/// The bag every input starts from: a sword and its rank-up material, a
/// helm, a treasure and two treasures to feed it.
std::vector<uint8_t> bag()
{
    Writer w;
    w.u16(6)
        .item(kSword, 1001, 5, 1, 0)
        .item(0x502, 1001, 1, 0, 0)
        .item(0x503, 1002, 3, 0, 0)
        .item(kTreasure, 4001, 0, 3, 40)
        .item(0x802, 4001, 0, 0, 5)
        .item(0x803, 4002, 0, 1, 30);
    return w.bytes;
}

void serve(engine::CCObject* target, void (*call)(engine::CCObject*, SocketResponse*), uint16_t id,
           const uint8_t* body, size_t size)
{
    SocketResponse* response = fuzz::replyFrame(id, body, size);
    call(target, response);
    require(response->getData()->m_nReadPos <= response->getData()->m_vecData.size());
    response->release();
}

void toItems(engine::CCObject*, SocketResponse* response)
{
    ItemManager::getInstance()->onServerMsgRecv(nullptr, response);
}

template <typename Window>
void toWindow(engine::CCObject* window, SocketResponse* response)
{
    static_cast<Window*>(window)->onServerMsgRecv(nullptr, response);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::fillGameSeams();
    fuzz::silenceEngineLog();
    g_root = fuzz::startWindowStage("equip-growth-reply-fuzzer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > SerBuffer::kMaxLength - 8) return 0;
    const unsigned int choice = data[0] % 4;
    const uint16_t id = kReplies[choice];
    const uint8_t* body = data + 1;
    const size_t length = size - 1;
    engine::CCPoolManager::sharedPoolManager()->push();
    const std::vector<uint8_t> items = bag();
    serve(nullptr, &toItems, 10602, items.data(), items.size());

    QD_LayerItemUpdate* reinforce = choice <= 1 ? QD_LayerItemUpdate::create(kSword) : nullptr;
    QD_LayerItemEnhance* rankUp = choice == 2 ? QD_LayerItemEnhance::create(kSword) : nullptr;
    QD_LayerTreasureEnhance* refine = choice == 3 ? QD_LayerTreasureEnhance::create(kTreasure) : nullptr;
    engine::CCNode* window = reinforce ? static_cast<engine::CCNode*>(reinforce)
                             : rankUp  ? static_cast<engine::CCNode*>(rankUp)
                                       : static_cast<engine::CCNode*>(refine);
    require(window != nullptr);
    g_root->addChild(window);
    if (refine) {
        for (uint64_t food : {uint64_t{0x802}, uint64_t{0x803}})
            refine->getFoods()->addObject(ItemManager::getInstance()->getItemDataByUID(food));
        refine->dirty();
    }
    fuzz::stepStage();

    serve(nullptr, &toItems, id, body, length);
    if (reinforce) serve(reinforce, &toWindow<QD_LayerItemUpdate>, id, body, length);
    if (rankUp) serve(rankUp, &toWindow<QD_LayerItemEnhance>, id, body, length);
    if (refine) {
        serve(refine, &toWindow<QD_LayerTreasureEnhance>, id, body, length);
        require(refine->isIdle());
    }
    // A chain of a few steps ends within its frames; a long one is cut off
    // with the window.
    const size_t steps = ItemManager::getInstance()->getEnhanceLevelList().size();
    const int frames = static_cast<int>(std::min<size_t>(steps, 40)) * 8 + 16;
    for (int i = 0; i < frames && (!reinforce || reinforce->isAnimating() || i < 4); ++i) fuzz::stepStage(0.25);
    if (reinforce && steps <= 40) require(!reinforce->isAnimating());

    window->removeFromParentAndCleanup(true);
    g_root->removeAllChildrenWithCleanup(true);
    QD_Message::sharedQD_Message()->removeALLMessage();
    fuzz::stepStage();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
