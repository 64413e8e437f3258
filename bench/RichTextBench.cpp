// Rich text: parsing a 2,000-character marked-up text with 40 style runs of
// mixed Chinese and Latin (measuring every character, no texture per
// character), the same text made into labels by the box, and one headless
// frame of a 200-row scrolling box dragged every frame.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "model/base/RbfParser.h"
#include "ui/frame/RichBox.h"

namespace {
const int kDescribed = benchsupport::describe(
    "time per parse of a 2,000-character rich text, per label build, and per frame of a dragged 200-row box (ms)");
}  // namespace

namespace {

/// 40 runs of 50 characters each (2,000 in all), alternating colours and
/// sizes, every second run Chinese, a line break every fourth run.
std::string markedUpText()
{
    static const char* const kColours[] = {"ffffffff", "ffff0000", "ff00ff00", "ff40a0ff"};
    static const char* const kHan[] = {"汉", "字", "文", "本", "测", "试"};
    std::string text;
    for (int run = 0; run < 40; ++run) {
        text += "<prop ";
        text += kColours[run % 4];
        text += "-" + std::to_string(18 + 2 * (run % 5)) + ">";
        for (int c = 0; c < 50; ++c) {
            if (run % 2) text += c % 7 == 6 ? "，" : kHan[c % 6];
            else text += static_cast<char>(c % 9 == 8 ? ' ' : 'a' + (c + run) % 26);
        }
        if (run % 4 == 3) text += "/n";
    }
    return text;
}

void BM_RbfParserReParse(benchmark::State& state)
{
    RbfParser parser;
    parser.getRbfContent()->text = markedUpText();
    parser.getRbfContent()->width = 560;
    for (auto _ : state) {
        parser.reParse();
        benchmark::DoNotOptimize(parser.getRowElement().size());
    }
}
BENCHMARK(BM_RbfParserReParse)->Unit(benchmark::kMillisecond);

void BM_RichBoxReparse(benchmark::State& state)
{
    if (!benchsupport::startHeadlessDirector()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    RichBox* box = RichBox::create();
    box->retain();
    box->getRbContent()->text = markedUpText();
    box->getRbContent()->width = 560;
    box->getRbContent()->scrollable = 0;
    for (auto _ : state) {
        box->reparse();
        benchmark::DoNotOptimize(box->getContentNode()->getChildrenCount());
    }
    box->release();
}
BENCHMARK(BM_RichBoxReparse)->Unit(benchmark::kMillisecond);

void BM_ScrollingBoxFrame(benchmark::State& state)
{
    engine::CCDirector* director = benchsupport::startHeadlessDirector();
    if (!director) {
        state.SkipWithError("no headless GL context");
        return;
    }
    std::string text;
    for (int row = 0; row < 200; ++row) text += "<prop ffffffff-20>row " + std::to_string(row) + " 第" + std::to_string(row) + "行/n";
    engine::CCScene* scene = engine::CCScene::create();
    RichBox* box = RichBox::create();
    box->getRbContent()->text = text;
    box->getRbContent()->width = 500;
    box->getRbContent()->height = 600;
    box->reparse();
    box->setPosition(engine::CCPoint(70, 180));
    scene->addChild(box);
    director->replaceScene(scene);
    director->mainLoop();
    float direction = 7;
    for (auto _ : state) {
        if (!box->contentMove(direction)) direction = -direction;
        director->mainLoop();
    }
    director->replaceScene(engine::CCScene::create());
    director->mainLoop();
}
BENCHMARK(BM_ScrollingBoxFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
