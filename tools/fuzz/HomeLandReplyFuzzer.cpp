// Feeds arbitrary message bodies to every Home Land reader of the 202xx
// family over the sample tables. The first byte picks the reader, the rest is
// the body: the interface's handlers of 20206, 20210, 20217, 20219, 20221,
// 20222, 20224, 20225 and 20227 (through its reply handler), then the
// records read directly: a machine (and its update body), an information, a
// stead, a friend stead (20208's body) and a log with its texts. Nothing may
// be read past the data, and the lists stay within their bounds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "features/home/JN_HomeLandInterface.h"
#include "model/home/JN_HomeSteadData.h"
#include "model/home/JN_HomeSteadFriendData.h"
#include "model/home/JN_HomeSteadInformation.h"
#include "model/home/JN_HomeSteadLog.h"
#include "model/home/JN_HomeSteadMachine.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

constexpr uint16_t kReplies[] = {20206, 20210, 20217, 20219, 20221, 20222, 20224, 20225, 20227};
constexpr unsigned int kReplyCount = sizeof kReplies / sizeof kReplies[0];
constexpr unsigned int kRecordCount = 5;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::fillGameSeams();
    static JN_HomeLandInterface* home = [] {
        fuzz::silenceEngineLog();
        char folder[] = "/tmp/homeland_fuzz_XXXXXX";
        const char* writable = mkdtemp(folder);
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, writable ? writable : "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        return new JN_HomeLandInterface();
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
        home->onServerMsgRecv(nullptr, response);
        require(home->getLogs()->count() < JN_HomeLandInterface::kLogLimit);
    } else {
        buf->m_vecData.assign(data + 1, data + size);
        switch (choice - kReplyCount) {
            case 0: {
                auto* machine = new JN_HomeSteadMachine();
                machine->read(buf);
                machine->update(buf);
                machine->release();
                break;
            }
            case 1: {
                auto* information = new JN_HomeSteadInformation();
                information->read(buf);
                information->release();
                break;
            }
            case 2: {
                auto* stead = new JN_HomeSteadData();
                stead->read(buf);
                // Every machine needs at least its number byte.
                require(stead->m_pMachines->count() <= size);
                stead->release();
                break;
            }
            case 3: {
                auto* stead = new JN_HomeSteadFriendData();
                stead->read(buf);
                require(stead->m_pMachines->count() <= size);
                stead->release();
                break;
            }
            default: {
                JN_HomeSteadLog* log = JN_HomeSteadLog::create();
                log->read(buf);
                log->setTarget(log->getRoleName());
                // The line holds the name up to its first zero byte, as
                // every text of the line is a C string.
                require(log->getRichText().size() >= std::strlen(log->getRoleName().c_str()) ||
                        log->getRichText().empty());
                break;
            }
        }
    }
    // Skips (the reward lists of 20221) may move the position past the end
    // without a check; every read after them fails instead of reading on.
    require(buf->remaining() <= buf->m_vecData.size());
    response->release();
    // Keep the own stead from growing across inputs (unlock replies append).
    if (home->getSelfStead()->m_pMachines->count() > 500) home->getSelfStead()->m_pMachines->removeAllObjects();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
