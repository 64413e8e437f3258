// Feeds arbitrary message bodies to the shop model's and the card draw's
// reply readers, over the sample tables. The first byte picks the reply, the
// rest is the body: the shop model's nine replies and pushes (10702, 10705,
// 10711, 10721, 10730, 12002, 12004, 12008, 12012) and the card draw's four
// (11102, 11106, 11108, 11121), each through its owner's reply handler. No
// read may pass the data, and the card draw always holds six cards or none.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/shop/QD_CallGeneralData.h"
#include "model/shop/QD_ShopManager.h"

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

constexpr uint16_t kReplies[] = {10702, 10705, 10711, 10721, 10730, 12002, 12004,
                                 12008, 12012, 11102, 11106, 11108, 11121};
constexpr unsigned int kReplyCount = sizeof kReplies / sizeof kReplies[0];
/// The first card-draw reply in the list.
constexpr unsigned int kFirstCardReply = 9;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::fillGameSeams();
    static const bool started = [] {
        fuzz::silenceEngineLog();
        char folder[] = "/tmp/shop_fuzz_XXXXXX";
        const char* writable = mkdtemp(folder);
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, writable ? writable : "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        return true;
    }();
    (void)started;
    if (size < 1 || size > 0xFFF0) return 0;
    const unsigned int choice = data[0] % kReplyCount;

    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* buf = response->getData();
    buf->WriteUINT16(static_cast<uint16_t>(size + 2));
    buf->WriteUINT8(0);
    buf->WriteUINT16(kReplies[choice]);
    buf->m_vecData.insert(buf->m_vecData.end(), data + 1, data + size);
    if (choice < kFirstCardReply)
        QD_ShopManager::getInstance()->onServerMsgRecv(nullptr, response);
    else
        QD_CallGeneralData::getInstance()->onServerMsgRecv(nullptr, response);
    require(buf->m_nReadPos <= buf->m_vecData.size());
    const unsigned int cards = QD_CallGeneralData::getInstance()->getCards()->count();
    require(cards == 0 || cards == 6);
    response->release();
    // Keep the reward queue from growing across inputs.
    if (QD_ShopManager::getInstance()->getRewardArray()->count() > 5000) QD_ShopManager::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
