// Feeds arbitrary message bodies to the compose readers. The first byte picks
// the reader, the rest is the body: the result code (13202), the general and
// equipment products (13203, 13204) and the lucky-star event (13208, through
// the compose interface's reply handler). Nothing may be read past the data,
// no product list holds a product the body had no bytes for, and the lucky
// stars stay within their seven-entry lists.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "features/compose/JN_ComposeInterface.h"
#include "model/compose/JN_ComposeMgr.h"

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::fillGameSeams();
    static JN_ComposeInterface* compose = [] {
        fuzz::silenceEngineLog();
        return new JN_ComposeInterface();
    }();
    if (size < 1 || size > 0xFFF0) return 0;
    const unsigned int choice = data[0] % 4;

    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* buf = response->getData();
    if (choice == 3) {
        buf->WriteUINT16(static_cast<uint16_t>(size + 2));
        buf->WriteUINT8(0);
        buf->WriteUINT16(13208);
        buf->m_vecData.insert(buf->m_vecData.end(), data + 1, data + size);
        compose->onServerMsgRecv(nullptr, response);
        for (int star = -1; star <= 256; ++star) {
            if (star < 1 || star > JN_ComposeInterface::kMaxLuckyStars) {
                require(!compose->isLuckyGerStar(star) && !compose->isLuckyItemStar(star));
            }
        }
    } else {
        buf->m_vecData.assign(data + 1, data + size);
        if (choice == 0) {
            uint8_t code = 0;
            require(JN_ComposeMgr::readResultCode(buf, code) == (size > 1));
            require(JN_ComposeMgr::resultText(code) == nullptr || code <= 10);
        } else {
            auto* products = engine::CCArray::create();
            JN_ComposeMgr::readProducts(buf, static_cast<int>(choice), products);
            // Each product needs two bytes of count plus four (generals) or six (equipment).
            const size_t each = choice == 1 ? 4 : 6;
            require(size - 1 >= 2 + products->count() * each || products->count() == 0);
        }
    }
    require(buf->m_nReadPos <= buf->m_vecData.size());
    response->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
