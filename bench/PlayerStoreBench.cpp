// Player-store costs over the sample tables: the general list (10402) of 500
// generals decoded and sorted; the bag (10602) of 1,000 items decoded, sorted
// and split into the sub-lists; one new-item push (10613) into a 1,000-item
// bag.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BenchDescription.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_GerManager.h"

namespace {
// Feeds hand-built server frames straight into the onServerMsgRecv of the two player managers,
// with no socket and no director. newReply writes the frame head and Writer appends the body, so
// the order of the writes is the wire layout the managers decode. Frames are built once, outside
// the timing, and handed over again on every pass. Each benchmark destroys its manager at the end,
// so the next run starts from a new one.
const int kDescribed = benchsupport::describe(
    "time per decode and sort of a 500-general list, a 1,000-item bag, and one item push (ms)");
}  // namespace

namespace {

void startWithSampleResources()
{
    static const bool started = [] {
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
        // Purged after the roots are set, so that nothing looked up under earlier roots is used
        // again.
        engine::CCFileUtils::purgeFileUtils();
        return true;
    }();
    (void)started;
}

// Forwards to the SerBuffer it points to without owning it; the reply must outlive the writer.
struct Writer {
    SerBuffer* buf;
    void u8(uint8_t v) { buf->WriteUINT8(v); }
    void u16(uint16_t v) { buf->WriteUINT16(v); }
    void u32(uint32_t v) { buf->WriteUINT32(v); }
    void u64(uint64_t v) { buf->WriteUINT64(v); }
};

/// A received frame with the head and id written; the caller writes the body.
SocketResponse* newReply(uint16_t id)
{
    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* data = response->getData();
    // The length stays 0, since the frame goes directly to a handler and is not cut out of a
    // stream.
    data->WriteUINT16(0);
    data->WriteUINT8(0);
    data->WriteUINT16(id);
    return response;
}

void writeItem(Writer& w, uint64_t uid, uint16_t id, uint8_t level, uint8_t rank)
{
    // An item takes 20 bytes: 8 + 2 + 1 + 1 + 2 + 4 + 2. A bag of 1,000 is therefore 5 head bytes,
    // 2 count bytes and 20,000 bytes of items.
    w.u64(uid);
    w.u16(id);
    w.u8(level);
    w.u8(rank);
    w.u16(1);
    w.u32(0);
    w.u16(0);
}

// Item templates of the sample table, every sub-list among them.
constexpr uint16_t kItemIds[] = {1001, 1002, 1003, 4001, 4002, 2010, 2102, 21142, 20001, 24001, 20007};

// Uids run from 1 to count, which must fit the 16-bit count field. Template and rank both cycle
// with i % 11, so a template always comes with the same rank, while the level cycles through 0 to
// 39.
SocketResponse* bagReply(unsigned int count)
{
    SocketResponse* reply = newReply(10602);
    Writer w{reply->getData()};
    w.u16(static_cast<uint16_t>(count));
    for (unsigned int i = 0; i < count; ++i)
        writeItem(w, i + 1, kItemIds[i % (sizeof kItemIds / sizeof kItemIds[0])], static_cast<uint8_t>(i % 40),
                  static_cast<uint8_t>(i % 11));
    return reply;
}

void GeneralListOf500DecodedAndSorted(benchmark::State& state)
{
    startWithSampleResources();
    QD_GerManager* gers = QD_GerManager::getInstance();
    constexpr uint16_t kTypes[] = {3, 10, 11, 12, 20};
    SocketResponse* reply = newReply(10402);
    Writer w{reply->getData()};
    w.u16(500);
    for (unsigned int i = 0; i < 500; ++i) {
        w.u64(i + 1);
        // Types repeat every 5 records and the next field every 25, so type 3 meets only the
        // values 0, 5, 10, 15 and 20 there.
        w.u16(kTypes[i % 5]);
        w.u16(static_cast<uint16_t>(i % 25));
        w.u16(static_cast<uint16_t>(1 + i % 90));
        w.u32(0);
        w.u32(i % 2 == 0 ? 0 : 500);  // half from the template formula
        w.u64(i * 10);
        w.u64(i * 100);
    }
    for (auto _ : state) {
        // The reply is not rewound here, so the handler has to find the start of the frame itself
        // on each pass.
        gers->onServerMsgRecv(nullptr, reply);
        benchmark::DoNotOptimize(gers->getGerDataArray()->count());
    }
    reply->release();
    QD_GerManager::destroyInstance();
    // No main loop runs here to empty the autorelease pool, so it is done by hand.
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(GeneralListOf500DecodedAndSorted)->Unit(benchmark::kMillisecond);

void BagOf1000DecodedSortedAndSplit(benchmark::State& state)
{
    startWithSampleResources();
    ItemManager* items = ItemManager::getInstance();
    SocketResponse* reply = bagReply(1000);
    for (auto _ : state) {
        items->onServerMsgRecv(nullptr, reply);
        benchmark::DoNotOptimize(items->m_pEquipArray->count());
    }
    reply->release();
    ItemManager::destroyInstance();
}
BENCHMARK(BagOf1000DecodedSortedAndSplit)->Unit(benchmark::kMillisecond);

void OneNewItemPushedIntoA1000ItemBag(benchmark::State& state)
{
    startWithSampleResources();
    ItemManager* items = ItemManager::getInstance();
    SocketResponse* bag = bagReply(1000);
    items->onServerMsgRecv(nullptr, bag);
    bag->release();
    SocketResponse* push = newReply(10613);
    Writer w{push->getData()};
    w.u16(1);
    // Uid 999999 lies outside the bag's 1 to 1000, so the push brings an item the bag does not
    // hold yet.
    writeItem(w, 999999, 1003, 5, 3);
    for (auto _ : state) {
        items->onServerMsgRecv(nullptr, push);
        state.PauseTiming();
        // Taken out again with the clock stopped; otherwise the second push would meet a bag that
        // already holds this uid.
        items->removeItemByUID(999999);
        state.ResumeTiming();
    }
    push->release();
    ItemManager::destroyInstance();
}
BENCHMARK(OneNewItemPushedIntoA1000ItemBag)->Unit(benchmark::kMillisecond);

}  // namespace
