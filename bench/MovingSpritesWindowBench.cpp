// 500 and 2,000 moving 32x32 sprites per frame in a 640x960 SDL window
// (run it under Xvfb, e.g. xvfb-run -s "-screen 0 640x960x24"), drawn one by
// one and from one batch node; presenting swaps the window's buffers. Every
// case is skipped with a message when no window can be opened (no display).

#include "BenchDescription.h"
#include "MovingSprites.h"

namespace {
const int kDescribed = benchsupport::describe(
    "wall and CPU time per windowed frame of 500 or 2,000 moving sprites, one by one and batched (ms); skipped without a display");
}  // namespace

namespace {

constexpr const char* kNoWindow = "no window: no display (run under Xvfb)";

void BM_WindowedPerSprite(benchmark::State& state) {
    movingsprites::runFrames(state, benchsupport::startWindowedDirector(), false, kNoWindow);
}
BENCHMARK(BM_WindowedPerSprite)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowedBatched(benchmark::State& state) {
    movingsprites::runFrames(state, benchsupport::startWindowedDirector(), true, kNoWindow);
}
BENCHMARK(BM_WindowedBatched)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
