// Feeds arbitrary bodies to the readers of the broadcast header's seven
// pushes. The first byte picks the push, the rest is the body. No read may
// pass the data; every queued message names its push; a 10308 never holds
// more parameters than it could have read (each takes at least two bytes).

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "GameFuzzSupport.h"
#include "Common/SerBuffer.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "model/main/QD_HeadMessage.h"
#include "features/main/QD_LayerWarningHeader.h"
#include "platform/CCCommon.h"

namespace {

void quiet(const char*, void*) {}

void require(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::fillGameSeams();
    static const bool started = [] {
        engine::CCLogSetSink(quiet, nullptr);
        return true;
    }();
    (void)started;
    if (size < 1 || size > 0xFFF0) return 0;
    constexpr size_t kPushes = sizeof QD_LayerWarningHeader::kPushIds / sizeof QD_LayerWarningHeader::kPushIds[0];
    const int id = QD_LayerWarningHeader::kPushIds[data[0] % kPushes];
    SerBuffer body;
    body.Write(data + 1, static_cast<uint32_t>(size - 1));
    body.m_nReadPos = 2;  // past the length the write put in front
    {
        engine::CCPoolManager::sharedPoolManager()->push();
        QD_HeadMessage* message = QD_LayerWarningHeader::readMessage(id, &body);
        require(message != nullptr);
        require(message->getType() == id);
        require(body.m_nReadPos <= size - 1 + 2);
        if (id == 10308) require(message->getItems()->count() * 2 <= size);
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    return 0;
}
