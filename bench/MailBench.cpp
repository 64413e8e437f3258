// The mail model: a list reply of 300 letters (four parameters and six
// attachments each) read, merged and sorted into an empty table, the same
// reply again with every uid already held, and the rich text of a letter with
// a template, six parameters and six attachments, over the sample tables.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "ReplyFrames.h"
#include "CCDirector.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "features/mail/JN_LayerMailView.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCPoolManager.h"
#include "model/mail/QD_MailData.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace {
// Hand-built reply frames feed the mail model directly, with no server involved: letter() appends
// one letter to a body, a five-byte header goes in front, and deliver() passes the bytes to the
// model's single instance. The cases share that instance, so a completed case destroys it and pops
// the autorelease pool, leaving the next one an empty table. The scrolling case also shows a
// mailbox over the filled model and times the director's frames.
const int kDescribed = benchsupport::describe(
    "time per 11402 reply of 300 letters into an empty table and into one holding them (ms), and per rich text of "
    "a letter with a template, six parameters and six attachments (us), and per frame of the mailbox scrolled "
    "through 300 letters (ms)");

using benchframes::useSampleResources;
using benchframes::Writer;

/// One letter: template 1, `params` int32 parameters, four items and two generals.
void letter(Writer& w, uint64_t uid, int params)
{
    w.u64(uid).u8(2).u32(0).str("").str("").u32(1400000000).u16(1).u16(params);
    // Each parameter is a type byte, 243, followed by its 32-bit value; the count written just
    // before must equal the number of passes here.
    for (int p = 0; p < params; ++p) w.u8(243).u32(100 + p);
    w.u16(1).u16(4);
    for (uint16_t id : {1001, 1002, 2010, 2102}) w.u16(id).u32(3);
    w.u16(2).u16(10).u32(1).u16(11).u32(2);
}

/// A whole 11402 frame of `count` letters (uids scattered, not in order).
std::vector<uint8_t> listFrame(int count)
{
    Writer body;
    body.u8(1).u8(1).u8(0).u16(count);
    // 100003 is prime, so uids stay distinct for any count up to it, and adding 1 keeps them above
    // zero: letters 0, 1, 12 and 13 get 1, 7920, 95029 and 2945.
    for (int i = 0; i < count; ++i) letter(body, (static_cast<uint64_t>(i) * 7919u) % 100003u + 1, 4);
    body.u16(3).u8(0).u8(0).u8(0);
    Writer frame;
    // The length counts the whole frame, its own two bytes included: 2 + 1 + 2 header bytes make
    // the 5. Being 16 bits wide, it limits a frame to 65535 bytes.
    frame.u16(body.bytes.size() + 5).u8(0).u16(11402);
    frame.bytes.insert(frame.bytes.end(), body.bytes.begin(), body.bytes.end());
    return frame.bytes;
}

void deliver(QD_MailData* model, const std::vector<uint8_t>& frame) { benchframes::deliver(model, frame); }

void BM_MailListIntoAnEmptyTable(benchmark::State& state)
{
    useSampleResources();
    const std::vector<uint8_t> frame = listFrame(300);
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh model for each pass, made off the clock; otherwise later passes would meet uids
        // already held.
        QD_MailData::destroyInstance();
        QD_MailData* model = QD_MailData::getInstance();
        state.ResumeTiming();
        deliver(model, frame);
        benchmark::DoNotOptimize(model->getMails(1).size());
    }
    QD_MailData::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_MailListIntoAnEmptyTable)->Unit(benchmark::kMillisecond);

void BM_MailListEveryUidRepeated(benchmark::State& state)
{
    useSampleResources();
    const std::vector<uint8_t> frame = listFrame(300);
    QD_MailData* model = QD_MailData::getInstance();
    // This untimed delivery fills the table, so even the first timed one finds every uid present.
    deliver(model, frame);
    for (auto _ : state) {
        deliver(model, frame);
        benchmark::DoNotOptimize(model->getMails(1).size());
    }
    QD_MailData::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_MailListEveryUidRepeated)->Unit(benchmark::kMillisecond);

void BM_MailRichText(benchmark::State& state)
{
    useSampleResources();
    Writer body;
    body.u8(1).u8(1).u8(1).u16(1);
    // The uid must match the one queried in the loop below.
    letter(body, 42, 6);
    body.u16(0);
    Writer frame;
    frame.u16(body.bytes.size() + 5).u8(0).u16(11402);
    frame.bytes.insert(frame.bytes.end(), body.bytes.begin(), body.bytes.end());
    QD_MailData* model = QD_MailData::getInstance();
    deliver(model, frame.bytes);
    for (auto _ : state) benchmark::DoNotOptimize(model->queryMailRbfContent(42));
    QD_MailData::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_MailRichText)->Unit(benchmark::kMicrosecond);

void BM_MailboxScrollFrame(benchmark::State& state)
{
    engine::CCDirector* director = benchsupport::startHeadlessDirector();
    if (!director) {
        state.SkipWithError("no headless GL context");
        return;
    }
    useSampleResources();
    QD_MailData* model = QD_MailData::getInstance();
    deliver(model, listFrame(300));
    engine::CCScene* scene = engine::CCScene::create();
    JN_LayerMailView* view = JN_LayerMailView::create();
    if (!view) {
        state.SkipWithError("no mailbox");
        return;
    }
    scene->addChild(view);
    director->replaceScene(scene);
    // The director swaps scenes at the start of a frame, so these untimed frames take in the
    // switch and the mailbox's first drawing.
    director->mainLoop();
    director->mainLoop();
    engine::extension::CCTableView* table = view->getTableView();
    const float lowest = table->minContainerOffset().y;
    float y = lowest;
    float step = 23;
    for (auto _ : state) {
        y += step;
        // Past either end the step is reversed and applied twice, once to undo the overshoot and
        // once to move back: from -10, 23 leads to 13, then to -33.
        if (y > 0 || y < lowest) {
            step = -step;
            y += 2 * step;
        }
        table->setContentOffset(engine::CCPoint(0, y), false);
        director->mainLoop();
    }
    // The mailbox leaves the stage, which takes one more frame, before the model it shows is
    // destroyed.
    director->replaceScene(engine::CCScene::create());
    director->mainLoop();
    QD_MailData::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_MailboxScrollFrame)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
