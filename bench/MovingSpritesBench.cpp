// 500 and 2,000 moving 32x32 sprites per frame on the 640x960 headless
// surface (EGL surfaceless, offscreen framebuffer), drawn one by one and from
// one batch node. Presenting waits for the GL to finish. The windowed twin is
// moving_sprites_window_bench.

#include "BenchDescription.h"
#include "MovingSprites.h"

namespace {
const int kDescribed = benchsupport::describe(
    "wall and CPU time per headless frame of 500 or 2,000 moving sprites, one by one and batched (ms)");
}  // namespace

namespace {

void BM_HeadlessPerSprite(benchmark::State& state) {
    movingsprites::runFrames(state, benchsupport::startHeadlessDirector(), false,
                             "no headless GL context");
}
BENCHMARK(BM_HeadlessPerSprite)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeadlessBatched(benchmark::State& state) {
    movingsprites::runFrames(state, benchsupport::startHeadlessDirector(), true,
                             "no headless GL context");
}
BENCHMARK(BM_HeadlessBatched)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
