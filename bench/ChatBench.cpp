// The chat: one pushed line (12603) through the chat model, the open chat
// window (which appends it and reloads its table, laying out the new line's
// cell) and the chat button, with the window already holding 50 lines, over
// the sample tables and layouts.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BenchDescription.h"
#include "BenchSupport.h"
#include "ReplyFrames.h"
#include "CCDirector.h"
#include "cocoa/CCPoolManager.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "social/QD_ChatDataManager.h"
#include "social/QD_LayerChatList.h"
#include "social/QD_LayerChatMain.h"

namespace {
const int kDescribed = benchsupport::describe(
    "time per 12603 push through the chat model, the open chat window holding 50 lines (its table reloaded, "
    "the new line's cell laid out) and the chat button (ms)");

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

void BM_ChatPushThroughTheOpenWindow(benchmark::State& state)
{
    engine::CCDirector* director = benchsupport::startHeadlessDirector();
    if (!director) {
        state.SkipWithError("no headless GL context");
        return;
    }
    useSampleResources();
    QD_ChatDataManager* chat = QD_ChatDataManager::getInstance();
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < 64; ++i) frames.push_back(pushFrame(i));
    for (int i = 0; i < 50; ++i) deliver(chat, frames[i % frames.size()]);
    engine::CCScene* scene = engine::CCScene::create();
    director->replaceScene(scene);
    director->mainLoop();
    QD_LayerChatMain* button = QD_LayerChatMain::create();
    QD_LayerChatList* list = QD_LayerChatList::create();
    if (!button || !list) {
        state.SkipWithError("no chat window");
        return;
    }
    scene->addChild(button, 2, 110);
    scene->addChild(list, QD_LayerChatList::kZOrder, QD_LayerChatList::kTag);
    director->mainLoop();
    size_t next = 0;
    for (auto _ : state) {
        const std::vector<uint8_t>& frame = frames[next++ % frames.size()];
        deliver(chat, frame);
        deliver(list, frame);
        deliver(button, frame);
        benchmark::DoNotOptimize(list->getShownMessages()->count());
    }
    director->replaceScene(engine::CCScene::create());
    director->mainLoop();
    QD_ChatDataManager::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_ChatPushThroughTheOpenWindow)->Unit(benchmark::kMillisecond);

}  // namespace
