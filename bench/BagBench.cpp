// Bag costs: ordering 300 equipment-piece stacks (the equipment page and the
// union window), ordering the general pieces, and the suit block of a suit
// part built, over the sample tables.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BenchDescription.h"
#include "BenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "growth/PieceOrder.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "player/ItemManager.h"
#include "shop/JN_LayerSuitDetail.h"

namespace {
const int kDescribed = benchsupport::describe(
        "time to order 300 equipment-piece stacks and 300 general-piece stacks, and to build a suit block (ms)");
}  // namespace

namespace {

/// The bag (10602) of `count` stacks of `id`, of 1 to 40 pieces each.
void fillBag(uint16_t id, uint16_t count)
{
    auto* routing = new SocketRequest();
    auto* reply = new SocketResponse(routing);
    routing->release();
    SerBuffer* data = reply->getData();
    data->WriteUINT16(0);
    data->WriteUINT8(0);
    data->WriteUINT16(10602);
    data->WriteUINT16(count);
    for (uint16_t i = 0; i < count; ++i) {
        data->WriteUINT64(500000u + i);
        data->WriteUINT16(id);
        data->WriteUINT8(0);
        data->WriteUINT8(0);
        data->WriteUINT16(static_cast<uint16_t>(1 + (i * 37) % 40));
        data->WriteUINT32(0);
        data->WriteUINT16(0);
    }
    ItemManager::getInstance()->onServerMsgRecv(nullptr, reply);
    reply->release();
}

void BM_EquipmentPiecesOrdered(benchmark::State& state)
{
    if (!benchsupport::startWithSampleResources(CLIENT_SAMPLE_RESOURCES)) {
        state.SkipWithError("no GL context");
        return;
    }
    fillBag(2102, 300);
    engine::CCArray* pieces = ItemManager::getInstance()->m_pEquipPieceArray;
    if (pieces == nullptr || pieces->count() != 300) {
        state.SkipWithError("the pieces did not arrive");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (unsigned int i = 0; i + 1 < pieces->count(); i += 2) pieces->exchangeObjectAtIndex(i, i + 1);
        state.ResumeTiming();
        pieceorder::sortEquipPieces(pieces);
    }
}
BENCHMARK(BM_EquipmentPiecesOrdered)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GeneralPiecesOrdered(benchmark::State& state)
{
    if (!benchsupport::startWithSampleResources(CLIENT_SAMPLE_RESOURCES)) {
        state.SkipWithError("no GL context");
        return;
    }
    fillBag(2010, 300);
    std::vector<ItemData*> ordered;
    for (auto _ : state) {
        ordered.clear();
        pieceorder::generalPieces(ordered);
        benchmark::DoNotOptimize(ordered.data());
    }
}
BENCHMARK(BM_GeneralPiecesOrdered)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SuitBlockBuilt(benchmark::State& state)
{
    if (!benchsupport::startWithSampleResources(CLIENT_SAMPLE_RESOURCES)) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::CCPoolManager* pool = engine::CCPoolManager::sharedPoolManager();
    pool->push();
    const bool built = JN_LayerSuitDetail::createByTid(1001) != nullptr;  // the tables and layouts read once
    pool->pop();
    if (!built) state.SkipWithError("no suit block");
    for (auto _ : state) {
        if (!built) break;
        pool->push();
        benchmark::DoNotOptimize(JN_LayerSuitDetail::createByTid(1001));
        pool->pop();
    }
}
BENCHMARK(BM_SuitBlockBuilt)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
