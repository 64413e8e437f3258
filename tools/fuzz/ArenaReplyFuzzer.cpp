// Feeds arbitrary message bodies to the ladder arena's reply readers: the
// list (10802, through the manager), the challenge reply (10805), the
// top-eight rows (10807) and the replay reply (10810, its result and fight).
// The first byte picks the reader, the rest is the body. No read may pass
// the data.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Common/SerBuffer.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "model/arena/QD_DataPVPManager.h"
#include "features/arena/QD_NodeReportBox.h"
#include "model/battle/QD_NetStructFight.h"
#include "features/battle/QD_SceneGame.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "model/player/detail/WireReader.h"

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::fillGameSeams();
    static const bool started = [] {
        fuzz::silenceEngineLog();
        return true;
    }();
    (void)started;
    if (size < 1 || size > 0xFFF0) return 0;
    SerBuffer buffer;
    buffer.m_vecData.assign(data + 1, data + size);
    switch (data[0] % 4) {
    case 0: {
        QD_DataPVPManager* ladder = QD_DataPVPManager::getInstance();
        ladder->sc_pvp_get_list(&buffer);
        require(ladder->getRankList()->count() <= 0xFFFF + 1u);
        QD_DataPVPManager::destroyInstance();
        break;
    }
    case 1: {
        sc_fight* fight = nullptr;
        uint16_t rank = 0;
        const auto kind = QD_DataPVPManager::readFightReply(&buffer, &fight, &rank);
        require((kind == QD_DataPVPManager::FightReply::kFight) == (fight != nullptr));
        QD_SceneGame::releaseFightData(fight);
        break;
    }
    case 2: {
        uint16_t count = 0;
        playermsg::WireReader(&buffer).u16(count);
        for (unsigned i = 0; i < count && i < 10; ++i) {
            p_pvp_replay_info row;
            if (!row.read(&buffer)) break;
        }
        break;
    }
    default: {
        uint8_t result = 0;
        if (playermsg::WireReader(&buffer).u8(result) && result != 2) {
            QD_NetStructFight reader;
            QD_SceneGame::releaseFightData(reader.sc_fight_request(&buffer));
        }
        break;
    }
    }
    require(buffer.m_nReadPos <= buffer.m_vecData.size());
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
