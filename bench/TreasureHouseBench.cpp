// Treasure-house costs: a 13010 of ten turns, each of sixteen hit cards and
// sixteen new cards, decoded into the store and its turns taken.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BenchDescription.h"
#include "BenchSupport.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "boss/QD_KingTreasuresEventManager.h"
#include "cocoa/CCPoolManager.h"

namespace {
const int kDescribed = benchsupport::describe(
    "time per decode of a ten-exploration reply of ten 16-card turns into the store, turns taken (microseconds)");
}  // namespace

namespace {

void writeCards(SerBuffer* data, uint16_t count, uint32_t value)
{
    data->WriteUINT16(count);
    for (uint16_t p = 1; p <= count; ++p) {
        data->WriteUINT8(static_cast<uint8_t>(p));
        data->WriteUINT8(1);
        data->WriteUINT8(4);
        data->WriteUINT8(0);
        data->WriteUINT32(value + p);
    }
}

/// 13010 with `turns` turns of 16 hit cards and 16 new cards.
SocketResponse* tenExplorations(uint16_t turns)
{
    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* data = response->getData();
    data->WriteUINT16(0);
    data->WriteUINT8(0);
    data->WriteUINT16(13010);
    data->WriteUINT8(1);
    data->WriteUINT8(0);
    data->WriteUINT8(2);
    data->WriteUINT16(turns);
    for (uint16_t t = 0; t < turns; ++t) {
        writeCards(data, 16, t * 100u);
        writeCards(data, 16, t * 100u + 50u);
    }
    return response;
}

void TenTurnsOfSixteenCardsDecoded(benchmark::State& state)
{
    SocketResponse* reply = tenExplorations(10);
    QD_KingTreasuresEventManager* store = QD_KingTreasuresEventManager::getInstance();
    std::vector<p_treaHouse_card> hit;
    hit.reserve(160);
    for (auto _ : state) {
        engine::CCPoolManager::sharedPoolManager()->push();
        store->onServerMsgRecv(nullptr, reply);
        hit.clear();
        while (store->getFrontOneTimeExplore(hit)) {
        }
        benchmark::DoNotOptimize(hit.size());
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    QD_KingTreasuresEventManager::destroyInstance();
    reply->release();
}
BENCHMARK(TenTurnsOfSixteenCardsDecoded)->Unit(benchmark::kMicrosecond);

}  // namespace
