// Events screen costs: an 11960 of 100 level-race units decoded into the
// store (each with a name, two currency amounts, an item and a general).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchDescription.h"
#include "BenchSupport.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "tasks/QD_LevelMatchManager.h"

namespace {
const int kDescribed =
    benchsupport::describe("time per decode of a 100-unit level-race push into the store (microseconds)");
}  // namespace

namespace {

/// 11960 of `count` units.
SocketResponse* racePush(uint16_t count)
{
    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* data = response->getData();
    data->WriteUINT16(0);
    data->WriteUINT8(0);
    data->WriteUINT16(QD_LevelMatchManager::kPush);
    data->WriteUINT32(1400000000u);
    data->WriteUINT32(1400086400u);
    data->WriteUINT16(count);
    for (uint16_t i = 0; i < count; ++i) {
        data->WriteUINT64(1000000u - i * 100u);
        data->WriteUINT8(static_cast<uint8_t>(i));
        data->WriteUINT16(8);
        for (int c = 0; c < 8; ++c) data->WriteUINT8(static_cast<uint8_t>('a' + (i + c) % 26));
        const uint32_t amounts[] = {500, 0, 0, 50, 0};
        for (uint32_t amount : amounts) data->WriteUINT32(amount);
        data->WriteUINT16(1);
        data->WriteUINT16(1001);
        data->WriteUINT8(1);
        data->WriteUINT8(1);
        data->WriteUINT16(2);
        data->WriteUINT16(1);
        data->WriteUINT16(1);
        data->WriteUINT16(1);
        data->WriteUINT16(1201);
    }
    return response;
}

void RacePushOf100UnitsDecoded(benchmark::State& state)
{
    SocketResponse* push = racePush(100);
    QD_LevelMatchManager* races = QD_LevelMatchManager::getInstance();
    for (auto _ : state) {
        engine::CCPoolManager::sharedPoolManager()->push();
        races->onServerMsgRecv(nullptr, push);
        benchmark::DoNotOptimize(races->getArray()->count());
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    QD_LevelMatchManager::destroy();
    push->release();
}
BENCHMARK(RacePushOf100UnitsDecoded)->Unit(benchmark::kMicrosecond);

}  // namespace
