// Feeds arbitrary message bodies to the perfect race's readers: the
// interface's info, group list, decided match, bracket and step pushes and
// own record (13413, 13409, 13418, 13419, 13420, 13428), and a match record
// read alone. The first byte picks the reader, the rest is the body. No read
// may pass the data, and the lists hold only records read whole.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Common/SerBuffer.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "features/race/JN_PerfectRaceInterface.h"
#include "features/race/JN_PerfectRaceProtocol.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

const int kReplies[] = {13413, 13409, 13418, 13419, 13420, 13428};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::fillGameSeams();
    static JN_PerfectRaceInterface* race = [] {
        fuzz::silenceEngineLog();
        return new JN_PerfectRaceInterface();
    }();
    if (size < 1 || size > 0xFFF0) return 0;
    SerBuffer buffer;
    buffer.m_vecData.assign(data + 1, data + size);
    const unsigned pick = data[0] % 7;
    if (pick == 6) {
        auto* record = new JN_RaceRecord();
        const bool whole = record->read(&buffer);
        // A whole record holds at least its fixed fields (2 + 2 + 2 + 8 + 8 + 2 + 4 + 4 + 8 + 2).
        require(!whole || buffer.m_vecData.size() >= 42);
        require(record->getReplayIds().size() * 8 <= buffer.m_vecData.size());
        engine::CCArray* rounds = engine::CCArray::create();
        record->resolvRaceRecord(&rounds);
        require(rounds->count() == record->getReplayIds().size());
        record->release();
    } else {
        const unsigned finalistsBefore = race->getFinalPlayers()->count();
        const unsigned recordsBefore = race->getSelfRecords()->count();
        race->onMsgDeliver(kReplies[pick], &buffer);
        // A whole info replaces the finalists (13 bytes is the smallest
        // position: an empty name), and so does a whole own record its list;
        // a cut one changes nothing.
        if (pick == 0) {
            const unsigned count = race->getFinalPlayers()->count();
            require(count == finalistsBefore || count * 13 <= buffer.m_vecData.size());
        }
        if (pick == 5) {
            const unsigned count = race->getSelfRecords()->count();
            require(count == recordsBefore || count * 42 <= buffer.m_vecData.size());
        }
    }
    require(buffer.m_nReadPos <= buffer.m_vecData.size());
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
