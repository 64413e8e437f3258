// Feeds arbitrary message bodies to the treasure-rob manager's list readers:
// the compose states of 10902 and 10908 against the sample compose table,
// and the compose target list of 10921. The first byte picks the reader, the
// rest is the body. No read may pass the data, the table keeps its entries,
// and a target list holds only whole records.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Common/SerBuffer.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "model/arena/QD_TreasureScrambleManager.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::fillGameSeams();
    static QD_TreasureScrambleManager* manager = [] {
        fuzz::silenceEngineLog();
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        return QD_TreasureScrambleManager::getInstance();
    }();
    static const size_t treasures = manager->getComposeMap().size();
    if (size < 1 || size > 0xFFF0) return 0;
    SerBuffer buffer;
    buffer.m_vecData.assign(data + 1, data + size);
    if (data[0] % 2 == 0) {
        manager->updateComposeInfo(&buffer);
        require(manager->getComposeMap().size() == treasures);
    } else {
        const size_t before = manager->getFightRoleList121().size();
        const bool whole = manager->resetRoleGatherList121(&buffer);
        const size_t after = manager->getFightRoleList121().size();
        // 19 bytes is the smallest record (an empty name).
        require(after == before || after * 19 <= buffer.m_vecData.size());
        require(whole || after == before || after > 0);
    }
    require(buffer.m_nReadPos <= buffer.m_vecData.size());
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
