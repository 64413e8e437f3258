// Feeds arbitrary message bodies to the campaign's and the exploration's
// reply readers and to the handbook's and the tutorial's, over the sample
// tables. The first byte picks the reader, the rest is the body: the
// exploration store's eleven replies and pushes (through its reply handler),
// the campaign progress (10202, both layouts), a chapter's battle info
// (10204) and a dungeon's, the handbook lists (11602, 11603) and the guide
// state (10154). No read may pass the data.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "model/campaign/JN_BattleInfo.h"
#include "model/campaign/JN_ChapterProgress.h"
#include "model/campaign/JN_DungeonInfo.h"
#include "model/campaign/QD_ChapterManager.h"
#include "model/campaign/QD_ExplorerManager.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/QD_DataShowPic.h"

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

constexpr uint16_t kExplorerReplies[] = {10513, 10505, 10713, 10711, 10721, 10702, 10705, 10730, 10519, 10521, 10509};
constexpr unsigned int kExplorerCount = sizeof kExplorerReplies / sizeof kExplorerReplies[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::fillGameSeams();
    static const bool started = [] {
        fuzz::silenceEngineLog();
        char folder[] = "/tmp/campaign_fuzz_XXXXXX";
        const char* writable = mkdtemp(folder);
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, writable ? writable : "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        return true;
    }();
    (void)started;
    if (size < 1 || size > 0xFFF0) return 0;
    const unsigned int choice = data[0] % (kExplorerCount + 8);

    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* buf = response->getData();
    if (choice < kExplorerCount) {
        buf->WriteUINT16(static_cast<uint16_t>(size + 2));
        buf->WriteUINT8(0);
        buf->WriteUINT16(kExplorerReplies[choice]);
        buf->m_vecData.insert(buf->m_vecData.end(), data + 1, data + size);
        QD_ExplorerManager::getInstance()->onServerMsgRecv(nullptr, response);
    } else {
        buf->m_vecData.assign(data + 1, data + size);
        switch (choice - kExplorerCount) {
            case 0: {
                auto* progress = new JN_ChapterProgress();
                progress->read(buf);
                progress->release();
                break;
            }
            case 1: QD_ChapterManager::getInstance()->sc_battle_progress(buf); break;
            case 2: {
                auto* info = new JN_BattleInfo();
                info->read(buf);
                info->updateInfo(buf);
                info->release();
                break;
            }
            case 3: {
                auto* dungeon = new JN_DungeonInfo();
                dungeon->read(buf);
                dungeon->release();
                break;
            }
            case 4: QD_DataShowPic::getInstance()->sc_gather_get_list(buf); break;
            case 5: QD_DataShowPic::getInstance()->sc_gather_new(buf); break;
            case 6: QD_TutorialManager::getInstance()->sc_role_get_guide_state(buf); break;
            default: QD_ChapterManager::getInstance()->sc_battle_perfect_reward(buf); break;
        }
    }
    require(buf->m_nReadPos <= buf->m_vecData.size());
    response->release();
    // Keep the stores from growing across inputs.
    if (QD_ExplorerManager::getInstance()->getExplorerArray()->count() > 500) QD_ExplorerManager::destroyInstance();
    QD_DataShowPic::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
