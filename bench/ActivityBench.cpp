// Activity costs: an 11902 of 500 activities reconciled against 500 kept; an
// 11911 of 200 entries with three costs and four gains each decoded; the
// hub's strip rebuilt with 100 configurable buttons (caches warm); and the
// per-frame tick of the hub's home entrance and the energy button between
// two once-a-second looks at the records.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "ui/nav/JN_FunctionManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/QD_RoleData.h"
#include "features/activities/JN_ActivatyMainLayer.h"
#include "features/activities/JN_NodeActivatyEntry.h"
#include "features/activities/JN_NodeRecoveryEnergyEntry.h"
#include "features/activities/JN_RecoveryEnergyInterface.h"
#include "model/activities/QD_MoneyEevntManager.h"

namespace {
// Kept for the call in its initialiser, which runs with the program's other statics; the value
// itself is not read here.
const int kDescribed = benchsupport::describe(
    "time per reconciliation of a 500-activity list against 500 kept, per decode of a 200-entry detail, per "
    "strip rebuild of 100 buttons (ms), and per frame tick of the hub entrance and the energy button (ns)");
}  // namespace

namespace {

/// A received frame `id` with its head written; the caller writes the body.
SocketResponse* newReply(uint16_t id)
{
    // The request is needed only to construct the response, so this function's own reference to it
    // is dropped at once. The response goes to the caller, who must release it.
    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* data = response->getData();
    data->WriteUINT16(0);
    data->WriteUINT8(0);
    data->WriteUINT16(id);
    return response;
}

// Writes a 16-bit length and then that many bytes, repeating the first four characters of `text`:
// "icon" with length 12 gives "iconiconicon". `text` must hold at least four characters.
void writeText(SerBuffer* data, const char* text, uint16_t length)
{
    data->WriteUINT16(length);
    for (uint16_t i = 0; i < length; ++i) data->WriteUINT8(static_cast<uint8_t>(text[i % 4]));
}

/// 11902 of `count` activities from id `first`, in an order of its own.
SocketResponse* listReply(uint16_t first, uint16_t count)
{
    SocketResponse* reply = newReply(QD_MoneyEevntManager::kListReply);
    SerBuffer* data = reply->getData();
    data->WriteUINT16(count);
    for (uint16_t i = 0; i < count; ++i) {
        // Steps of 7 modulo `count` shuffle the ids without repeating one, as long as `count` is
        // not a multiple of 7. With first 1 and count 500 the ids run 1, 8, 15 and so on; i = 72
        // gives 504 % 500 = 4, so id 5, and all of 1 to 500 appear once.
        data->WriteUINT16(static_cast<uint16_t>(first + (i * 7u) % count));
        writeText(data, "icon", 12);
        writeText(data, "name", 8);
    }
    return reply;
}

/// 11911 of activity `id`: 200 entries, each with three costs, four gains.
SocketResponse* detailReply(uint16_t id)
{
    SocketResponse* reply = newReply(QD_MoneyEevntManager::kInfoReply);
    SerBuffer* data = reply->getData();
    data->WriteUINT16(id);
    data->WriteUINT8(1);
    writeText(data, "desc", 40);
    data->WriteUINT16(200);
    for (uint16_t e = 0; e < 200; ++e) {
        data->WriteUINT16(e + 1);
        writeText(data, "text", 20);
        data->WriteUINT16(5);
        data->WriteUINT16(0);
        data->WriteUINT16(1);
        // Two of the five amounts are non-zero, 100 and 20; with the item and the general below
        // they make the entry's four gains.
        for (uint32_t amount : {100u, 0u, 0u, 20u, 0u}) data->WriteUINT32(amount);
        data->WriteUINT16(1);  // an item
        data->WriteUINT16(20003);
        data->WriteUINT8(0);
        data->WriteUINT8(0);
        data->WriteUINT16(2);
        data->WriteUINT16(1);  // a general
        data->WriteUINT16(1);
        data->WriteUINT16(5);
        data->WriteUINT16(10);
        data->WriteUINT16(3);  // three costs
        // Each cost opens with a kind byte that settles what follows: kinds 1 and 3 are written
        // with one 32-bit amount, kind 6 with two 16-bit values.
        data->WriteUINT8(1);
        data->WriteUINT32(1000);
        data->WriteUINT8(6);
        data->WriteUINT16(21108);
        data->WriteUINT16(2);
        data->WriteUINT8(3);
        data->WriteUINT32(50);
    }
    // These closing fields belong to the whole reply and are written once, after the last entry.
    for (uint32_t v : {1u, 2u, 3u}) data->WriteUINT32(v);
    data->WriteUINT8(0);
    data->WriteUINT8(0);
    return reply;
}

void ListOf500ReconciledAgainst500Kept(benchmark::State& state)
{
    // The kept ids are 1 to 500 and the incoming ones 251 to 750, so 250 are in both lists, 250
    // are only in the old one and 250 only in the new.
    SocketResponse* kept = listReply(1, 500);
    SocketResponse* incoming = listReply(251, 500);  // half kept, half new
    for (auto _ : state) {
        // Each pass needs a new manager holding the first list, because the timed call leaves the
        // second one behind and a repeat would find nothing to change. This setup stays outside
        // the timing.
        state.PauseTiming();
        QD_MoneyEevntManager::destroyInstance();
        QD_MoneyEevntManager* manager = QD_MoneyEevntManager::getInstance();
        manager->onServerMsgRecv(nullptr, kept);
        state.ResumeTiming();
        manager->onServerMsgRecv(nullptr, incoming);
        benchmark::DoNotOptimize(manager->getEventList()->count());
    }
    QD_MoneyEevntManager::destroyInstance();
    incoming->release();
    kept->release();
}
BENCHMARK(ListOf500ReconciledAgainst500Kept)->Unit(benchmark::kMillisecond);

void DetailOf200EntriesDecoded(benchmark::State& state)
{
    // The list goes in first so that activity 7 is known when its detail arrives; with a count of
    // 1 the only id is `first` itself. The manager is kept between passes, so from the second pass
    // on the detail reaches an activity that has already received it.
    SocketResponse* list = listReply(7, 1);
    SocketResponse* detail = detailReply(7);
    QD_MoneyEevntManager* manager = QD_MoneyEevntManager::getInstance();
    manager->onServerMsgRecv(nullptr, list);
    for (auto _ : state) {
        manager->onServerMsgRecv(nullptr, detail);
        benchmark::DoNotOptimize(manager->getEventList()->count());
    }
    QD_MoneyEevntManager::destroyInstance();
    detail->release();
    list->release();
}
BENCHMARK(DetailOf200EntriesDecoded)->Unit(benchmark::kMillisecond);

bool startDirector()
{
    // The static runs the setup once per process, and later callers get the first result, even a
    // failure. The resource roots are set before the purge and before anything loads a layout.
    static const bool started = [] {
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        return benchsupport::startHeadlessDirector() != nullptr;
    }();
    return started;
}

void StripOf100ButtonsRebuilt(benchmark::State& state)
{
    if (!startDirector()) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    QD_MoneyEevntManager* manager = QD_MoneyEevntManager::getInstance();
    SocketResponse* list = listReply(1, 100);
    // The 100 activities must be in the manager before the hub is created and its strip is built
    // from them.
    manager->onServerMsgRecv(nullptr, list);
    list->release();
    JN_FunctionManager::getInstance();
    JN_ActivatyMainLayer* hub = JN_ActivatyMainLayer::create(JN_ActivatyMainLayer::kChangeCoin);
    if (!hub) {
        state.SkipWithError("no hub layout");
        return;
    }
    scene->addChild(hub);
    hub->initFunctions();  // warm
    for (auto _ : state) {
        // A pool of its own for each pass frees the autoreleased objects of that rebuild at the
        // pop. Without it they would pile up over the run; with it their release is part of the
        // measured time.
        engine::CCPoolManager::sharedPoolManager()->push();
        hub->initFunctions();
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    // The running scene is shared with the other benchmarks here, so the hub must not stay in it.
    hub->removeFromParentAndCleanup(true);
}
BENCHMARK(StripOf100ButtonsRebuilt)->Unit(benchmark::kMillisecond);

void EntranceAndEnergyButtonTickBetweenLooks(benchmark::State& state)
{
    if (!startDirector()) {
        state.SkipWithError("no GL context");
        return;
    }
    JN_NodeActivatyEntry* entrance = JN_NodeActivatyEntry::create();
    auto* energy = JN_FunctionManager::getInstance()->queryFunctionByType<JN_RecoveryEnergyInterface>(501);
    // A missing function 501 and an entry of another type both end as a null button, which the
    // check below turns into a skipped run.
    auto* button = energy ? dynamic_cast<JN_NodeRecoveryEnergyEntry*>(energy->createEntryDialog()) : nullptr;
    if (!entrance || !button) {
        state.SkipWithError("no entrance layout");
        return;
    }
    // Both nodes are used through the whole loop without a parent to hold them, so they are
    // retained here and released at the end.
    entrance->retain();
    button->retain();
    // The accumulators are static, shared by all instances, and may hold time from earlier ticks;
    // clearing them puts the first look a full second away.
    JN_NodeActivatyEntry::resetAccumulator();
    JN_NodeRecoveryEnergyEntry::resetAccumulator();
    int frames = 0;
    for (auto _ : state) {
        // 59 of every 60 frames fall between two looks.
        entrance->tick(1.0f / 61);
        button->tick(1.0f / 61);
        // After 59 ticks of 1/61 s about 0.97 s have gathered, just short of the one-second look.
        // Clearing both accumulators now, with the timer paused, keeps the look out of the
        // measurement, so the figure is the plain cost of one tick of each node together.
        if (++frames == 59) {
            state.PauseTiming();
            JN_NodeActivatyEntry::resetAccumulator();
            JN_NodeRecoveryEnergyEntry::resetAccumulator();
            frames = 0;
            state.ResumeTiming();
        }
    }
    button->release();
    entrance->release();
}
BENCHMARK(EntranceAndEnergyButtonTickBetweenLooks)->Unit(benchmark::kNanosecond);

}  // namespace
