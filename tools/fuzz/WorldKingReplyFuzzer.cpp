// Feeds arbitrary message bodies to every World King reader of the 136xx
// family. The first byte picks the reader, the rest is the body: the
// interface's handlers of 13602 (as a refresh, so no window opens), 13605,
// 13614, 13624, 13626, 13629, 13634, 13636 and 13643 (through its reply
// handler), then the records read directly: the battlefield info, the
// sign-up info (13603's body), the guess info, both kill rankings, both
// record lists and two team records as 13638 carries them. Nothing may be
// read past the data, no list holds a row for which the body had no bytes,
// and the six stakes stay the only ones written.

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
#include "model/player/QD_DataTeamCompare.h"
#include "model/worldking/JN_WorldKingGuessInfo.h"
#include "model/worldking/JN_WorldKingInfo.h"
#include "features/worldking/JN_WorldKingInterface.h"
#include "model/worldking/JN_WorldKingKillRank.h"
#include "model/worldking/JN_WorldKingMuiltKillRank.h"
#include "model/worldking/JN_WorldKingRecord.h"
#include "model/worldking/JN_WorldKingSelfRecord.h"
#include "model/worldking/JN_WorldKingSignInfo.h"
#include "model/worldking/JN_WorldKingTopFive.h"

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

constexpr uint16_t kReplies[] = {13602, 13605, 13614, 13624, 13626, 13629, 13634, 13636, 13643};
constexpr unsigned int kReplyCount = sizeof kReplies / sizeof kReplies[0];
constexpr unsigned int kRecordCount = 8;

/// A list of `rows` rows needs at least one byte of each row's first field.
void requireRows(engine::CCArray* rows, size_t size) { require(rows->count() <= size); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::fillGameSeams();
    static JN_WorldKingInterface* king = [] {
        fuzz::silenceEngineLog();
        char folder[] = "/tmp/worldking_fuzz_XXXXXX";
        const char* writable = mkdtemp(folder);
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, writable ? writable : "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        return new JN_WorldKingInterface();
    }();
    if (size < 1 || size > 0xFFF0) return 0;
    const unsigned int choice = data[0] % (kReplyCount + kRecordCount);

    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* buf = response->getData();
    if (choice < kReplyCount) {
        buf->WriteUINT16(static_cast<uint16_t>(size + 2));
        buf->WriteUINT8(0);
        buf->WriteUINT16(kReplies[choice]);
        buf->m_vecData.insert(buf->m_vecData.end(), data + 1, data + size);
        king->setDirection(kWorldKingRefresh);
        king->onServerMsgRecv(nullptr, response);
        // The lists keep their rows between messages; check the one just read.
        if (kReplies[choice] == 13602 || kReplies[choice] == 13634) requireRows(king->getInfo()->getFighters(), size);
        if (kReplies[choice] == 13605) requireRows(king->getTopFive()->getFighters(), size);
    } else {
        buf->m_vecData.assign(data + 1, data + size);
        switch (choice - kReplyCount) {
            case 0: {
                auto* info = new JN_WorldKingInfo();
                info->read(buf);
                requireRows(info->getFighters(), size);
                info->release();
                break;
            }
            case 1: {
                auto* sign = new JN_WorldKingSignInfo();
                sign->read(buf);
                sign->release();
                break;
            }
            case 2: {
                // Guard values on both sides of the stakes catch a write past them.
                struct Guarded {
                    int32_t before = 0x5a5a5a5a;
                    JN_WorldKingGuessInfo guess;
                    int32_t after = 0x5a5a5a5a;
                };
                auto* guarded = new Guarded();
                guarded->guess.read(buf);
                require(guarded->before == 0x5a5a5a5a && guarded->after == 0x5a5a5a5a);
                delete guarded;
                break;
            }
            case 3: {
                auto* rank = new JN_WorldKingKillRank();
                rank->read(buf);
                requireRows(rank->getFighters(), size);
                rank->release();
                break;
            }
            case 4: {
                auto* rank = new JN_WorldKingMuiltKillRank();
                rank->read(buf);
                requireRows(rank->getFighters(), size);
                rank->release();
                break;
            }
            case 5: {
                auto* records = new JN_WorldKingSelfRecord();
                records->read(buf);
                requireRows(records->getRecords(), size);
                records->release();
                break;
            }
            case 6: {
                auto* records = new JN_WorldKingRecord();
                records->read(buf);
                requireRows(records->getRecords(), size);
                records->release();
                break;
            }
            default: {
                auto* own = new QD_DataTeamCompare();
                auto* viewed = new QD_DataTeamCompare();
                own->read(buf);
                viewed->read(buf);
                require(own->getGerArray()->count() + viewed->getGerArray()->count() <= size);
                own->release();
                viewed->release();
                break;
            }
        }
    }
    require(buf->remaining() <= buf->m_vecData.size());
    response->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
