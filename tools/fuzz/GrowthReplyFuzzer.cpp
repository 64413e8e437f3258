// Feeds arbitrary bodies to the two reply readers the general growth windows
// own: the first byte picks the reader (even: the restore reply 10476, odd:
// the sale reply 10415), the rest is the body after the message id. A reader
// keeps only whole records and never reads past the body.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Common/SerBuffer.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "model/growth/GeneralGrowthMessages.h"

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::fillGameSeams();
    static const bool silenced = (fuzz::silenceEngineLog(), true);
    (void)silenced;
    if (size < 1) return 0;
    SerBuffer body;
    body.m_vecData.assign(data + 1, data + size);
    const size_t length = size - 1;
    if (data[0] % 2 == 0) {
        const generalgrowth::RestoreReply reply = generalgrowth::readRestoreReply(&body);
        require(reply.hasResult == (length >= 1));
        require(reply.generals.empty() || reply.result == 0);
        require(length < 3 || reply.generals.size() <= (length - 3) / 6);
    } else {
        const generalgrowth::SaleReply reply = generalgrowth::readSaleReply(&body);
        require(reply.hasResult == (length >= 1));
        require(reply.rewards.empty() || reply.result == 1);
        require(length < 3 || reply.rewards.size() <= (length - 3) / 7);
    }
    require(body.m_nReadPos <= body.m_vecData.size());
    return 0;
}
