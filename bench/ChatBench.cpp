// The chat: one pushed line (12603) through the chat model, the open chat
// window (which appends it and reloads its table, laying out the new line's
// cell) and the chat button, with the window already holding 50 lines, over
// the sample tables and layouts; and the frames of that window over the main
// scene while its table is dragged and a line arrives every frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "ReplyFrames.h"
#include "CCDirector.h"
#include "cocoa/CCPoolManager.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/social/QD_ChatDataManager.h"
#include "features/social/QD_LayerChatList.h"
#include "features/social/QD_LayerChatMain.h"
#include "GUI/CCScrollView/CCTableView.h"

namespace {
const int kDescribed = benchsupport::describe(
    "time per 12603 push through the chat model, the open chat window holding 50 lines (its table reloaded, "
    "the new line's cell laid out) and the chat button (ms); per frame of that window over the main scene dragged while a 12603 "
    "arrives every frame, and at rest, headless 640x960, with the median frame (ms) and the draw calls per frame");

using benchframes::deliver;
using benchframes::useSampleResources;
using benchframes::Writer;

/// A whole 12603 frame of a world line.
std::vector<uint8_t> pushFrame(int n)
{
    Writer body;
    body.u8(1).str("旅人" + std::to_string(n)).str("有人一起去探索吗？今晚一起打首领").u8(1).u64(1400000000u + n);
    body.u32(9000 + n).str("临水");
    return benchframes::frame(12603, body);
}

/// The chat model holding 50 lines, and the chat window open over the main
/// scene with its chat button; `window` null when they cannot be built.
struct OpenChat {
    QD_ChatDataManager* chat = nullptr;
    QD_LayerChatMain* button = nullptr;
    QD_LayerChatList* window = nullptr;
    std::vector<std::vector<uint8_t>> lines;  // 12603 frames to push

    explicit OpenChat(engine::CCDirector* director)
    {
        useSampleResources();
        chat = QD_ChatDataManager::getInstance();
        for (int i = 0; i < 64; ++i) lines.push_back(pushFrame(i));
        for (int i = 0; i < 50; ++i) deliver(chat, lines[i % lines.size()]);
        // The window opens over the main scene, whose chat button the
        // push reaches as well: the frame draws what the game draws.
        if (!benchsupport::runMainScene()) return;
        engine::CCScene* scene = director->getRunningScene();
        button = dynamic_cast<QD_LayerChatMain*>(scene->getChildByTag(QD_SceneMain::kChatTag));
        QD_LayerChatList* list = QD_LayerChatList::create();
        if (!button || !list || !list->getTable()) return;
        scene->addChild(list, QD_LayerChatList::kZOrder, QD_LayerChatList::kTag);
        director->mainLoop();
        director->mainLoop();
        window = list;
    }
    ~OpenChat()
    {
        engine::CCDirector* director = engine::CCDirector::sharedDirector();
        director->replaceScene(engine::CCScene::create());
        director->mainLoop();
        QD_ChatDataManager::destroyInstance();
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    /// The `n`th line through the model, the window and the button.
    void push(size_t n)
    {
        const std::vector<uint8_t>& line = lines[n % lines.size()];
        deliver(chat, line);
        deliver(window, line);
        deliver(button, line);
    }
};

/// The open chat of a benchmark on the headless director; null, with the
/// benchmark skipped, when it cannot be built.
std::unique_ptr<OpenChat> openChat(benchmark::State& state)
{
    engine::CCDirector* director = benchsupport::startHeadlessDirector();
    if (!director) {
        state.SkipWithError("no headless GL context");
        return nullptr;
    }
    auto open = std::make_unique<OpenChat>(director);
    if (!open->window) {
        state.SkipWithError("no chat window");
        return nullptr;
    }
    return open;
}

void BM_ChatPushThroughTheOpenWindow(benchmark::State& state)
{
    const std::unique_ptr<OpenChat> open = openChat(state);
    if (!open) return;
    size_t next = 0;
    for (auto _ : state) {
        open->push(next++);
        benchmark::DoNotOptimize(open->window->getShownMessages()->count());
    }
}
BENCHMARK(BM_ChatPushThroughTheOpenWindow)->Unit(benchmark::kMillisecond);

/// Frames of the chat window holding 50 lines; with `live`, its table is
/// dragged a few points and a 12603 arrives before each frame. Reports the
/// median frame and the draw calls per frame.
void chatFrames(benchmark::State& state, bool live)
{
    const std::unique_ptr<OpenChat> open = openChat(state);
    if (!open) return;
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    engine::extension::CCTableView* table = open->window->getTable();
    std::vector<double> frameMs;
    frameMs.reserve(1 << 16);
    size_t next = 0;
    float step = 17;
    unsigned long draws = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (live) {
            // The finger moves the table by a few points and the line
            // arrives before the frame draws.
            const float lowest = table->minContainerOffset().y;
            float y = table->getContentOffset().y + step;
            if (y > 0 || y < lowest) {
                step = -step;
                y = std::min(0.f, std::max(lowest, y + 2 * step));
            }
            table->setContentOffset(engine::CCPoint(0, y), false);
            open->push(next++);
        }
        const unsigned int drawsBefore = engine::g_uNumberOfDraws;
        director->mainLoop();
        if (engine::g_uNumberOfDraws > drawsBefore) draws += engine::g_uNumberOfDraws - drawsBefore;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(ms / 1000);
        frameMs.push_back(ms);
    }
    if (!frameMs.empty()) {
        std::nth_element(frameMs.begin(), frameMs.begin() + frameMs.size() / 2, frameMs.end());
        state.counters["median_frame_ms"] = frameMs[frameMs.size() / 2];
        state.counters["draws/frame"] = static_cast<double>(draws) / static_cast<double>(frameMs.size());
    }
}

void BM_ChatFrameDraggedWithALineEachFrame(benchmark::State& state) { chatFrames(state, true); }
BENCHMARK(BM_ChatFrameDraggedWithALineEachFrame)->Unit(benchmark::kMillisecond)->UseManualTime()
    ->Repetitions(3)->ReportAggregatesOnly(true);

// The same window at rest: what the frame costs without the drag and the line.
void BM_ChatFrameAtRest(benchmark::State& state) { chatFrames(state, false); }
BENCHMARK(BM_ChatFrameAtRest)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
