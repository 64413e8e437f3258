// Feeds arbitrary message bodies to the reply readers of the role record
// (its 30 reply ids) and the line-up record (its 18), and to the team compare
// record, over the sample tables. The first byte picks the reader, the rest is
// the body. No read may pass the data; the setting count never exceeds the
// bytes held and the line-up keeps six positions and six lieutenants.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "GameFuzzSupport.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCPoolManager.h"
#include "model/base/QD_Audio.h"
#include "model/base/QD_AudioEngine.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/QD_RoleData.h"
#include "model/player/RoleScreensPort.h"
#include "model/player/LieutenantData.h"
#include "model/player/QD_DataTeamCompare.h"
#include "model/player/QD_TeamData.h"

namespace {

void quiet(const char*, void*) {}

void require(bool condition)
{
    if (!condition) std::abort();
}

/// Plays nothing: the new-user check switches music and effects.
class SilentAudio : public QD_AudioEngine {
public:
    void playBackgroundMusic(const char*, bool) override {}
    void stopBackgroundMusic(bool) override {}
    float getBackgroundMusicVolume() override { return 1; }
    void setBackgroundMusicVolume(float) override {}
    unsigned int playEffect(const char*, bool) override { return 1; }
    void stopEffect(unsigned int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::fillGameSeams();
    static SilentAudio silent;
    static const bool started = [] {
        engine::CCLogSetSink(quiet, nullptr);
        char folder[] = "/tmp/role_fuzz_XXXXXX";
        const char* writable = mkdtemp(folder);
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, writable ? writable : "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        QD_Audio::getInstance()->setEngine(&silent);
        return true;
    }();
    (void)started;
    if (size < 1 || size > 0xFFF0) return 0;
    QD_RoleData* role = QD_RoleData::getInstance();
    QD_TeamData* team = QD_TeamData::getInstance();
    constexpr unsigned int kRoleCount = sizeof QD_RoleData::kReplyIds / sizeof QD_RoleData::kReplyIds[0];
    constexpr unsigned int kTeamCount = sizeof QD_TeamData::kReplyIds / sizeof QD_TeamData::kReplyIds[0];
    const unsigned int choice = data[0] % (kRoleCount + kTeamCount + 1);

    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* buf = response->getData();
    if (choice < kRoleCount + kTeamCount) {
        const uint16_t id =
            choice < kRoleCount ? QD_RoleData::kReplyIds[choice] : QD_TeamData::kReplyIds[choice - kRoleCount];
        buf->WriteUINT16(static_cast<uint16_t>(size + 2));
        buf->WriteUINT8(0);
        buf->WriteUINT16(id);
        buf->m_vecData.insert(buf->m_vecData.end(), data + 1, data + size);
        if (choice < kRoleCount) role->onServerMsgRecv(nullptr, response);
        else team->onServerMsgRecv(nullptr, response);
    } else {
        // Two records back to back, as the world-king view reply carries them.
        buf->m_vecData.assign(data + 1, data + size);
        auto* first = new QD_DataTeamCompare();
        auto* second = new QD_DataTeamCompare();
        first->read(buf);
        second->read(buf);
        require(buf->m_nReadPos <= buf->m_vecData.size());
        first->release();
        second->release();
    }
    require(buf->m_nReadPos <= buf->m_vecData.size());
    response->release();
    require(role->getSettinglength() <= 10);
    for (int i = 0; i < QD_TeamData::kPositions; ++i) {
        require(team->getTeamData(i) != nullptr);
        require(team->getLieutenant(i) != nullptr);
    }
    // The compare screens the line-up record opens are only recorded here.
    rolescreens::reset();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
