// Feeds arbitrary message bodies to the reply handlers of the generals store
// (module 104) and the item store (modules 106 and 110), and to the reward
// readers, over the sample tables. The first byte picks the handler, the rest
// is the body. No read may pass the data, and after every message each
// sub-list of the bag holds only bag items.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "GameFuzzSupport.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/ItemManager.h"
#include "features/player/JN_RewardView.h"
#include "model/player/QD_GerManager.h"
#include "model/player/RewardTempleteValue.h"

namespace {

// Swallows each engine log line, so bad input does not flood the fuzzer's output.
void quiet(const char*, void*) {}

// Aborts instead of using assert, so the check also holds in builds that define NDEBUG.
void require(bool condition)
{
    if (!condition) std::abort();
}

constexpr uint16_t kGerIds[] = {10402, 10415, 10405, 10421, 10406, 10423, 10425, 10430, 10474};

// The check runs one way only: a sub-list entry absent from m_pItemArray aborts, but a bag item
// that no sub-list holds goes unnoticed.
void checkSubLists(ItemManager* items)
{
    for (engine::CCArray* list : {items->m_pEquipArray, items->m_pEquipType1Array, items->m_pTreasureArray,
                                  items->m_pType18Array, items->m_pOtherArray, items->m_pEquipPieceArray,
                                  items->m_pGerPieceArray, items->m_pFormulaArray}) {
        for (engine::CCObject* object : *list) require(items->m_pItemArray->containsObject(object));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::fillGameSeams();
    // The static initialiser runs this setup once per process, on the first input.
    static const bool started = [] {
        engine::CCLogSetSink(quiet, nullptr);
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        return true;
    }();
    (void)started;
    // The first byte must exist to pick a reader, and the upper bound keeps size + 2 within the
    // 16-bit length written below.
    if (size < 1 || size > 0xFFF0) return 0;
    const uint8_t pick = data[0];
    // Both stores are shared instances that outlive the call, so what one input leaves in them is
    // the starting state of the next.
    QD_GerManager* gers = QD_GerManager::getInstance();
    ItemManager* items = ItemManager::getInstance();
    constexpr unsigned int kGerCount = sizeof kGerIds / sizeof kGerIds[0];
    constexpr unsigned int kItemCount = sizeof ItemManager::kItemReplyIds / sizeof ItemManager::kItemReplyIds[0];

    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* buf = response->getData();
    // The nine general ids take choices 0 to 8, the item ids follow from 9, and the last two
    // choices go to the reward readers.
    const unsigned int choice = pick % (kGerCount + kItemCount + 2);
    if (choice < kGerCount + kItemCount) {
        const uint16_t id = choice < kGerCount ? kGerIds[choice]
                                               : static_cast<uint16_t>(ItemManager::kItemReplyIds[choice - kGerCount]);
        // The length counts what follows it: one byte, the two-byte id and the size - 1 body
        // bytes. A 5-byte input has a 4-byte body and gives 1 + 2 + 4 = 7.
        buf->WriteUINT16(static_cast<uint16_t>(size + 2));
        buf->WriteUINT8(0);
        buf->WriteUINT16(id);
        buf->m_vecData.insert(buf->m_vecData.end(), data + 1, data + size);
        if (choice < kGerCount) gers->onServerMsgRecv(nullptr, response);
        else items->onServerMsgRecv(nullptr, response);
    } else {
        // The reward readers are called directly, so they get the bare body with no frame header.
        buf->m_vecData.assign(data + 1, data + size);
        if (choice == kGerCount + kItemCount) {
            auto* values = new engine::CCArray();
            JN_RewardView::readRewardList(buf, values);
            values->release();
        } else {
            JN_RewardView::skipRepeatedSerbuffer(buf);
        }
    }
    // buf came from the response and must not be used after this release.
    response->release();
    checkSubLists(items);
    // Keep the stores small across inputs.
    if (items->m_pItemArray->count() > 2000) {
        items->m_pItemArray->removeAllObjects();
        // Must follow the emptying, since sub-lists still holding removed items would fail
        // checkSubLists on the next input.
        items->updateSubArray();
    }
    if (gers->getGerDataArray()->count() > 2000) gers->getGerDataArray()->removeAllObjects();
    // Lets go of objects autoreleased during this input, as no director loop runs here to do it.
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
