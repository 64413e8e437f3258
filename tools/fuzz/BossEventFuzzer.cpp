// Feeds arbitrary bodies to the boss-event store's reply handler for each of
// its 40 reply ids, and arbitrary bytes to the raid report cache reader, as a
// scrambled ".xb" file and as XML text scrambled here. The first byte picks:
// 0-39 a reply id in registration order, 40 the ".xb" bytes as they are, 41
// the bytes as XML text. No read may pass the data; a body cut short changes
// no record.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Common/QD_Aescypt.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "model/raid/QD_EventData.h"
#include "model/raid/QD_EventManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace {

void writeFile(const std::string& path, const uint8_t* data, size_t size, bool scramble)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    if (scramble) {
        for (size_t i = 0; i < size; ++i) std::fputc(QD_Aescypt::encodeByte(data[i]), file);
        std::fputc(QD_Aescypt::encodeByte(0xFF), file);
    } else {
        std::fwrite(data, 1, size, file);
    }
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::fillGameSeams();
    static std::string writable;
    static const bool started = [] {
        fuzz::silenceEngineLog();
        char folder[] = "/tmp/boss_fuzz_XXXXXX";
        const char* made = mkdtemp(folder);
        writable = made ? made : "/tmp";
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, writable.c_str());
        engine::CCFileUtils::purgeFileUtils();
        return true;
    }();
    (void)started;
    if (size < 1 || size > 0xFFF0) return 0;
    const std::vector<uint16_t>& ids = QD_EventManager::replyIds();
    const unsigned int choice = data[0] % (ids.size() + 2);
    QD_EventManager* events = QD_EventManager::getInstence();
    if (choice < ids.size()) {
        auto* routing = new SocketRequest();
        auto* response = new SocketResponse(routing);
        routing->release();
        SerBuffer* buf = response->getData();
        buf->WriteUINT16(static_cast<uint16_t>(size + 2));
        buf->WriteUINT8(0);
        buf->WriteUINT16(ids[choice]);
        buf->m_vecData.insert(buf->m_vecData.end(), data + 1, data + size);
        events->onServerMsgRecv(nullptr, response);
        response->release();
    } else {
        QD_EventData* tower = events->towerRaid();
        const std::string plain = tower->cachePath();
        const std::string twin = plain.substr(0, plain.size() - 3) + "xb";
        writeFile(twin, data + 1, size - 1, choice != ids.size());
        tower->loadRank();
        std::remove(twin.c_str());
    }
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
