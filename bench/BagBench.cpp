// Bag costs: ordering 300 equipment-piece stacks (the equipment page and the
// union window), ordering the general pieces, the suit block of a suit
// part built, and the items page over a bag of 1,000 records refreshed after
// a use reply (10618), over the sample tables.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCDirector.h"
#include "ReplyFrames.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "features/bag/QD_LayerListOther.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "model/growth/PieceOrder.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/ItemManager.h"
#include "features/player/JN_LayerSuitDetail.h"

namespace {
const int kDescribed = benchsupport::describe(
        "time to order 300 equipment-piece stacks and 300 general-piece stacks, and to build a suit block (ms); "
        "time from a use reply (10618) to the items page refreshed, and to its next frame drawn, over a bag of "
        "1,000 records, 500 of them other items, headless 640x960 (ms)");
}  // namespace

namespace {

/// Records of one template in a bag: `count` records of `stack` units each
/// (0: 1 to 40).
struct Kind {
    uint16_t id;
    uint16_t count;
    uint16_t stack;
};

/// The bag (10602) of the records of `kinds`, uids from 500000 on.
void fillBag(std::initializer_list<Kind> kinds)
{
    uint16_t total = 0;
    for (const Kind& kind : kinds) total = static_cast<uint16_t>(total + kind.count);
    auto* routing = new SocketRequest();
    auto* reply = new SocketResponse(routing);
    routing->release();
    SerBuffer* data = reply->getData();
    data->WriteUINT16(0);
    data->WriteUINT8(0);
    data->WriteUINT16(10602);
    data->WriteUINT16(total);
    uint16_t i = 0;
    for (const Kind& kind : kinds)
        for (uint16_t n = 0; n < kind.count; ++n, ++i) {
            data->WriteUINT64(500000u + i);
            data->WriteUINT16(kind.id);
            data->WriteUINT8(0);
            data->WriteUINT8(0);
            data->WriteUINT16(kind.stack ? kind.stack : static_cast<uint16_t>(1 + (i * 37) % 40));
            data->WriteUINT32(0);
            data->WriteUINT16(0);
        }
    ItemManager::getInstance()->onServerMsgRecv(nullptr, reply);
    reply->release();
}

/// The bag (10602) of `count` stacks of `id`, of 1 to 40 pieces each.
void fillBag(uint16_t id, uint16_t count) { fillBag({{id, count, 0}}); }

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

/// A use reply (10618) through the item store and the open items page, over
/// a bag of 1,000 records; with `drawn`, the frame after it is drawn and
/// timed too.
void itemsPageAfterAUse(benchmark::State& state, bool drawn)
{
    engine::CCDirector* director = benchsupport::startHeadlessDirector();
    if (!director || !benchsupport::startWithSampleResources(CLIENT_SAMPLE_RESOURCES)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    // 250 potion stacks and 250 boxes (the other items) of 60,000 each, and
    // 500 swords.
    fillBag({{20001, 250, 60000}, {1001, 500, 1}, {24001, 250, 60000}});
    ItemManager* items = ItemManager::getInstance();
    if (items->m_pOtherArray == nullptr || items->m_pOtherArray->count() != 500) {
        state.SkipWithError("the other items did not arrive");
        return;
    }
    engine::CCScene* scene = engine::CCScene::create();
    director->replaceScene(scene);
    director->mainLoop();
    QD_LayerListOther* page = QD_LayerListOther::create();
    if (page == nullptr) {
        state.SkipWithError("no items page");
        return;
    }
    scene->addChild(page);
    director->mainLoop();
    std::vector<std::vector<uint8_t>> uses;
    for (uint64_t uid = 500000; uid < 500250; ++uid) {
        benchframes::Writer body;
        body.u8(1).u64(uid).u8(1);
        uses.push_back(benchframes::frame(10618, body));
    }
    size_t next = 0;
    for (auto _ : state) {
        const std::vector<uint8_t>& use = uses[next++ % uses.size()];
        benchframes::deliver(items, use);
        benchframes::deliver(page, use);
        if (drawn) director->mainLoop();
        state.PauseTiming();
        if (!drawn) director->mainLoop();
        QD_Message::sharedQD_Message()->removeALLMessage();  // the toasts of the uses
        state.ResumeTiming();
    }
    director->replaceScene(engine::CCScene::create());
    director->mainLoop();
}
void BM_ItemsPageRefreshedAfterAUse(benchmark::State& state) { itemsPageAfterAUse(state, false); }
BENCHMARK(BM_ItemsPageRefreshedAfterAUse)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ItemsPageRefreshedAndDrawnAfterAUse(benchmark::State& state) { itemsPageAfterAUse(state, true); }
BENCHMARK(BM_ItemsPageRefreshedAndDrawnAfterAUse)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
