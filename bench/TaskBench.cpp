// Task interface costs: a 20104 of three lists of 1,000 tasks decoded and
// sorted; a 20108 of 100 updates and 20 deletions into lists of 1,000; the
// task window's reset with 200 daily tasks (sort, reload, the visible rows
// built from the sample layouts), caches warm.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "ui/nav/JN_FunctionManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "features/tasks/JN_LayerTaskMain.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCPoolManager.h"
#include "features/tasks/JN_TaskSystemInterface.h"

namespace {
// Replies are written by hand, field by field, and passed to JN_TaskSystemInterface as if
// received. The two decoding benchmarks build their replies once, then give them to a new
// interface on each pass, made and released while the clock is stopped. The window benchmark
// instead takes the function manager's interface, fills it once and times repeated resets of one
// window, so it needs a GL context and a running scene.
const int kDescribed = benchsupport::describe(
    "time per decode and sort of a 1,000-task list reply, per push of 100 updates and 20 deletions, and per "
    "task window reset over 200 tasks (ms)");
}  // namespace

namespace {

// pushReply picks tasks by their index in these lists, up to 891, so a smaller count would make it
// name unknown ids.
constexpr uint32_t kTasks = 1000;

/// A received frame `id` with its head written; the caller writes the body.
SocketResponse* newReply(uint16_t id)
{
    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* data = response->getData();
    data->WriteUINT16(0);
    data->WriteUINT8(0);
    data->WriteUINT16(id);
    // The caller owns the returned reference and must release it.
    return response;
}

/// 20104 of three lists of 1,000 tasks, ids mixed, every fourth ready (no
/// achievement ready, so no toast is made).
SocketResponse* listsReply()
{
    SocketResponse* reply = newReply(JN_TaskSystemInterface::kInfoReply);
    SerBuffer* data = reply->getData();
    for (uint8_t kind = 1; kind <= 3; ++kind) {
        // Each list starts with its own 16-bit count, and the lists follow one another in kind
        // order.
        data->WriteUINT16(kTasks);
        for (uint32_t i = 0; i < kTasks; ++i) {
            // 7919 shares no factor with 100000, so the ids within a list are distinct though out
            // of order: index 1 gives 7920, index 13 gives 2948. Adding 1 keeps 0 from being an
            // id.
            data->WriteUINT32((i * 7919u) % 100000u + 1);
            // In kinds 1 and 2, indexes 0 to 3 get 3, 2, 1, 2; in kind 3 they get 1, 2, 1, 2.
            data->WriteUINT8(kind != 3 && i % 4 == 0 ? 3 : 1 + i % 2);
            data->WriteUINT32(i);
        }
    }
    return reply;
}

/// 20108 of daily tasks: 100 updates of known ids, 20 deletions.
SocketResponse* pushReply()
{
    SocketResponse* reply = newReply(JN_TaskSystemInterface::kChangePush);
    SerBuffer* data = reply->getData();
    data->WriteUINT8(2);
    data->WriteUINT16(100);
    for (uint32_t i = 0; i < 100; ++i) {
        // Same formula as in listsReply, applied to every ninth index: update 1 names index 9, id
        // 71272. The two must change together.
        data->WriteUINT32(((i * 9) * 7919u) % 100000u + 1);
        // A state that listsReply does not use, so each update really changes its task.
        data->WriteUINT8(4);
        data->WriteUINT32(99);
    }
    data->WriteUINT16(20);
    // Indexes 5, 16, 27 up to 214. Indexes 27 and 126 are also among the updates, so two tasks are
    // both updated and deleted by one push.
    for (uint32_t i = 0; i < 20; ++i) data->WriteUINT32(((i * 11 + 5) * 7919u) % 100000u + 1);
    return reply;
}

void ListsOf1000DecodedAndSorted(benchmark::State& state)
{
    SocketResponse* reply = listsReply();
    for (auto _ : state) {
        state.PauseTiming();
        // A new interface each pass, so the reply is decoded into empty lists.
        auto* tasks = new JN_TaskSystemInterface();
        state.ResumeTiming();
        tasks->onServerMsgRecv(nullptr, reply);
        benchmark::DoNotOptimize(tasks->getTaskCountByType(3));
        state.PauseTiming();
        // Freeing the 3,000 tasks stays out of the measured time.
        tasks->release();
        state.ResumeTiming();
    }
    reply->release();
}
BENCHMARK(ListsOf1000DecodedAndSorted)->Unit(benchmark::kMillisecond);

void PushOf100UpdatesAnd20DeletionsIntoListsOf1000(benchmark::State& state)
{
    SocketResponse* lists = listsReply();
    SocketResponse* push = pushReply();
    for (auto _ : state) {
        state.PauseTiming();
        auto* tasks = new JN_TaskSystemInterface();
        // The lists are filled afresh because a push removes tasks; a second one on the same
        // interface would not find them.
        tasks->onServerMsgRecv(nullptr, lists);
        state.ResumeTiming();
        tasks->onServerMsgRecv(nullptr, push);
        benchmark::DoNotOptimize(tasks->getTaskCountByType(2));
        state.PauseTiming();
        tasks->release();
        state.ResumeTiming();
    }
    push->release();
    lists->release();
}
BENCHMARK(PushOf100UpdatesAnd20DeletionsIntoListsOf1000)->Unit(benchmark::kMillisecond);

void TaskWindowResetWith200Tasks(benchmark::State& state)
{
    // The library may call this function several times while settling the iteration count; the
    // setup runs once and its result is kept.
    static const bool started = [] {
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        return benchsupport::startHeadlessDirector() != nullptr;
    }();
    if (!started) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    // runWithScene is for a director with no scene yet, so one already running is reused.
    if (!director->getRunningScene()) director->runWithScene(engine::CCScene::create());
    engine::CCScene* scene = director->getRunningScene();
    auto* tasks = JN_FunctionManager::getInstance()->queryFunctionByType<JN_TaskSystemInterface>(101);
    SocketResponse* reply = newReply(JN_TaskSystemInterface::kInfoReply);
    SerBuffer* data = reply->getData();
    // The first and third lists are empty, but their counts must still be written to keep the
    // three-list layout.
    data->WriteUINT16(0);
    data->WriteUINT16(200);
    for (uint32_t i = 0; i < 200; ++i) {
        // The 200 rows share four ids, 2001 to 2004, 50 rows each. State follows the same
        // remainder, so 2001 always comes with 1 and 2004 with 4.
        data->WriteUINT32(2001 + i % 4);  // the sample table's daily tasks
        data->WriteUINT8(1 + i % 4);
        data->WriteUINT32(i * 1000);
    }
    data->WriteUINT16(0);
    tasks->onServerMsgRecv(nullptr, reply);
    reply->release();
    JN_LayerTaskMain* window = JN_LayerTaskMain::create(tasks);
    scene->addChild(window);
    window->onResetWnd();  // layouts, textures and fonts load once
    for (auto _ : state) {
        window->onResetWnd();
        // Releases what each reset left in the pool, within the timed part, so memory does not
        // grow with the number of passes.
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    // Takes the window off the shared scene, so a further call does not add to it.
    window->removeFromParentAndCleanup(true);
}
BENCHMARK(TaskWindowResetWith200Tasks)->Unit(benchmark::kMillisecond);

}  // namespace
