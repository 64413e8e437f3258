// The Home Land log window with its full list of 19 rich-text lines, built
// over the sample layouts and dragged a few points every frame (rows leave
// and enter the table's view as it scrolls), one headless frame per
// iteration.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "features/home/JN_HomeLandInterface.h"
#include "features/home/JN_LayerHomeLandRecord.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace {
// Delivers one log message to a home object, opens the log window from the resulting list and
// moves its table by code, with no touch events involved. The scroll offset bounces between the
// two ends of the content, so rows keep being exchanged however many iterations run. The home
// object is released only after the window's scene has been replaced.
const int kDescribed = benchsupport::describe("time per frame of the Home Land log window with 19 lines dragged (ms)");
}  // namespace

namespace {

bool startWithSampleResources()
{
    // Runs once per process; repetitions reuse the stored result, whether it was success or
    // failure.
    static const bool started = [] {
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        return benchsupport::startHeadlessDirector() != nullptr;
    }();
    return started;
}

// Writes a 16-bit byte count and then the raw bytes, with no terminator. The count is in bytes,
// not characters: the name for i = 0 takes 7 in UTF-8, three for each of two characters and one
// for the digit.
void putString(SerBuffer* data, const std::string& text)
{
    data->WriteUINT16(static_cast<uint16_t>(text.size()));
    data->Write(text.data(), static_cast<uint32_t>(text.size()));
}

/// A 20227 of 19 lines, charges and fusions in turn.
void fillLogs(JN_HomeLandInterface* home)
{
    auto* routing = new SocketRequest();
    auto* reply = new SocketResponse(routing);
    routing->release();
    SerBuffer* data = reply->getData();
    data->WriteUINT16(0);
    data->WriteUINT8(0);
    data->WriteUINT16(20227);
    // Must equal the loop's bound, as the records carry no end mark.
    data->WriteUINT16(19);
    for (int i = 0; i < 19; ++i) {
        putString(data, "好友" + std::to_string(i));
        data->WriteUINT8(i % 2 ? 2 : 1);
        // Cycles through 1 to 6. Since 6 is even, even lines get 1, 3 or 5 and odd lines get 2, 4
        // or 6.
        data->WriteUINT8(static_cast<uint8_t>(1 + i % 6));
        putString(data, i % 2 ? "焰尾狐" : "");
        data->WriteUINT8(5);
        // Lines are a minute apart, the last at 1700001080.
        data->WriteUINT32(1700000000u + 60u * static_cast<uint32_t>(i));
    }
    home->onServerMsgRecv(nullptr, reply);
    reply->release();
}

void BM_HomeLandLogWindowDragged(benchmark::State& state)
{
    if (!startWithSampleResources()) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    auto* home = new JN_HomeLandInterface();
    fillLogs(home);
    engine::CCScene* scene = engine::CCScene::create();
    // The factory's result is cast because getTable is needed below; a null result and a window of
    // another type both end in the same check.
    auto* window = dynamic_cast<JN_LayerHomeLandRecord*>(home->craeteRecordLogDialog(home->getLogs()));
    if (!window) {
        state.SkipWithError("the log window could not be built");
        home->release();
        return;
    }
    scene->addChild(window);
    director->replaceScene(scene);
    // Makes the scene current and draws it once before the timing starts.
    director->mainLoop();
    engine::extension::CCTableView* table = window->getTable();
    // The offset at the far end of the scroll, negative when the content is taller than the view;
    // 0 is the other end.
    const float lowest = table->getViewSize().height - table->getContainer()->getContentSize().height;
    float offset = 0;
    float step = -7;
    for (auto _ : state) {
        offset += step;
        // Turns back at either end without leaving the range. With lowest at -100, a move from -98
        // gives -105; step becomes 7 and the offset -105 + 14 = -91, the same as one step back
        // from -98.
        if (offset < lowest || offset > 0) {
            step = -step;
            offset += 2 * step;
        }
        // Passing false moves the table at once; an animated move would spread over later frames
        // and mix with the next step.
        table->setContentOffset(engine::CCPoint(0, offset), false);
        director->mainLoop();
    }
    director->replaceScene(engine::CCScene::create());
    director->mainLoop();
    home->release();
}
BENCHMARK(BM_HomeLandLogWindowDragged)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
