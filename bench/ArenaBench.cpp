// The ladder arena's list reply: decoding a 10802 of 200 entries into the
// ladder manager (the challenge rule applied to each, the player's own row
// appended), warm caches.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "BenchDescription.h"
#include "Common/SerBuffer.h"
#include "arena/QD_DataPVPManager.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace {
const int kDescribed = benchsupport::describe("time per decoding of a 10802 list reply of 200 entries (us)");
}  // namespace

namespace {

SerBuffer listReply(int entries)
{
    SerBuffer buffer;
    buffer.WriteUINT16(16);
    buffer.WriteUINT16(static_cast<uint16_t>(entries));
    for (int i = 0; i < entries; ++i) {
        const std::string name = "Rival" + std::to_string(i);
        buffer.WriteUINT32(1000u + static_cast<uint32_t>(i));
        buffer.WriteUINT8(static_cast<uint8_t>(i & 1));
        buffer.WriteUINT8(40);
        buffer.WriteUINT8(1);
        buffer.Write(name.data(), static_cast<uint32_t>(name.size()));  // u16 length and the bytes
        buffer.WriteUINT64(50000u + static_cast<uint64_t>(i));
        buffer.WriteUINT16(static_cast<uint16_t>(1 + i));
        buffer.WriteUINT32(i % 3 == 0 ? 0u : 20000010u);
    }
    return buffer;
}

void BM_DecodeLadderList(benchmark::State& state)
{
    // The player's own row reads the role record and the line-up, whose
    // tables come from the sample resources.
    engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
    engine::CCFileUtils::purgeFileUtils();
    SerBuffer reply = listReply(200);
    QD_DataPVPManager* ladder = QD_DataPVPManager::getInstance();
    for (auto _ : state) {
        reply.m_nReadPos = 0;
        benchmark::DoNotOptimize(ladder->sc_pvp_get_list(&reply));
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    if (ladder->getRankList()->count() != 201) state.SkipWithError("the list did not decode");
    QD_DataPVPManager::destroyInstance();
}
BENCHMARK(BM_DecodeLadderList)->Unit(benchmark::kMicrosecond);

}  // namespace
