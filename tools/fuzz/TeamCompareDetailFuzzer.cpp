// Feeds arbitrary bodies to the team compare's detail reply reader. The first
// two bytes are the pressed row's general type, the rest is the body. The
// positions stay six, every worn item sits in a slot 1-11 under a general
// whose uid it names, the selected index counts occupied positions only, and
// nothing leaks.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "GameFuzzSupport.h"
#include "Common/SerBuffer.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCObject.h"
#include "platform/CCCommon.h"
#include "model/player/GerData.h"
#include "model/player/ItemData.h"
#include "model/player/TeamCompareDetail.h"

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
    if (size < 2 || size > 0xFFF0) return 0;
    const auto pressed = static_cast<uint16_t>(data[0] << 8 | data[1]);
    const std::size_t live = engine::CCObject::liveObjectCount();
    {
        SerBuffer buf;
        buf.m_vecData.assign(data + 2, data + size);
        TeamCompareDetail detail;
        detail.read(&buf, pressed);
        require(buf.m_nReadPos <= buf.m_vecData.size());
        int occupied = 0;
        for (int p = 0; p < TeamCompareDetail::kPositions; ++p) {
            const TeamDataStruct& position = detail.position(p);
            if (position.ger) ++occupied;
            for (int s = 0; s < TeamDataStruct::kItemSlots; ++s) {
                ItemData* item = position.items[s];
                if (!item) continue;
                require(position.ger && position.ger->getGerID() == item->getItemGerID());
                require(item->getItemPos() == s + 1);
            }
        }
        require(detail.getSelected() >= 0 && (detail.getSelected() < occupied || detail.getSelected() == 0));
        require(detail.getLieutenants()->count() <= buf.m_vecData.size() / 2);
    }
    require(engine::CCObject::liveObjectCount() == live);
    return 0;
}
