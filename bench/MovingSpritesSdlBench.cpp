// The moving-sprites frames of moving_sprites_bench / moving_sprites_window_bench
// drawn by SDL2's own 2D renderer (its OpenGL ES 2 driver, draw batching on),
// as the reference the engine's frame times are compared with: the same
// texture, positions, velocities and 640x960 surface, 500 and 2,000 sprites.
//
// Per sprite: one SDL_RenderCopyF per sprite (SDL queues them and sends runs
// of the same texture and state together). Batched: one SDL_RenderGeometry
// call with every sprite's quad. Sampling is bilinear and blending is the
// engine's premultiplied "one, one minus source alpha", so the pixel work is
// the engine's; the background is a clear and an opaque full-screen fill, the
// engine's director clear and colour layer.
// Cases with a second argument of 1 sample nearest, SDL's default, to show
// what that default alone is worth.
//
// Windowed cases use the X11 video driver (run under Xvfb; skipped without a
// display); headless cases use SDL's offscreen driver (EGL without a window;
// skipped when it cannot make a GL context) and, like the engine's headless
// present, wait for the GL to finish each frame.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchDescription.h"
#include "MovingSpritesWorkload.h"

namespace {
const int kDescribed = benchsupport::describe(
    "wall and CPU time per frame of 500 or 2,000 moving sprites drawn by SDL2's renderer, headless and windowed (ms); counters fps and cpu_all_ms (CPU of all threads per frame)");
}  // namespace

namespace {

using movingsprites::kHeight;
using movingsprites::kSide;
using movingsprites::kWidth;

/// One SDL video driver with a 640x960 window, its GLES2 renderer and the
/// workload's texture; everything torn down on destruction. ok() is false,
/// with error() saying why, when any step failed.
class SdlStage {
public:
    explicit SdlStage(const char* videoDriver) : driver_(videoDriver) {
        if (SDL_VideoInit(videoDriver) != 0) {
            fail("SDL video driver", videoDriver);
            return;
        }
        videoUp_ = true;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        // Naming a driver turns SDL's batching off unless it is asked for.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        window_ = SDL_CreateWindow("reference", 0, 0, static_cast<int>(kWidth),
                                   static_cast<int>(kHeight), SDL_WINDOW_OPENGL);
        if (!window_) {
            fail("window", videoDriver);
            return;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) {
            fail("renderer", videoDriver);
            return;
        }
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer_, &info) != 0 || std::strcmp(info.name, "opengles2") != 0) {
            error_ = std::string("renderer is not opengles2 (") + (info.name ? info.name : "?") + ")";
            return;
        }
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                     kSide, kSide);
        if (!texture_) {
            fail("texture", videoDriver);
            return;
        }
        const std::vector<unsigned char> pixels = movingsprites::texturePixels();
        const SDL_BlendMode premultiplied = SDL_ComposeCustomBlendMode(
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        if (SDL_UpdateTexture(texture_, nullptr, pixels.data(), kSide * 4) != 0 ||
            SDL_SetTextureBlendMode(texture_, premultiplied) != 0 ||
            SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear) != 0) {
            fail("texture set-up", videoDriver);
            return;
        }
        glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        ok_ = glFinish_ != nullptr;
        if (!ok_) error_ = "no glFinish";
    }

    ~SdlStage() {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoUp_) SDL_VideoQuit();
    }

    SdlStage(const SdlStage&) = delete;
    SdlStage& operator=(const SdlStage&) = delete;

    const std::string& driver() const { return driver_; }
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Texture* texture() const { return texture_; }
    void finish() const { glFinish_(); }

private:
    void fail(const char* what, const char* driver) {
        error_ = std::string("no ") + what + " on SDL's " + driver + " driver: " + SDL_GetError();
    }

    std::string driver_;
    bool videoUp_ = false;
    bool ok_ = false;
    std::string error_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    void (*glFinish_)() = nullptr;
};

/// The sprites' centres and velocities in the engine's coordinates.
struct Sprites {
    explicit Sprites(int count) : x(count), y(count), vx(count), vy(count) {
        for (int i = 0; i < count; ++i) {
            movingsprites::startPosition(i, x[i], y[i]);
            movingsprites::startVelocity(i, vx[i], vy[i]);
        }
    }
    void step() {
        for (std::size_t i = 0; i < x.size(); ++i) movingsprites::advance(x[i], y[i], vx[i], vy[i]);
    }
    /// Sprite i's rectangle in SDL's coordinates (origin at the top left).
    SDL_FRect rect(std::size_t i) const {
        const float half = kSide / 2.0f;
        return SDL_FRect{x[i] - half, kHeight - y[i] - half, static_cast<float>(kSide),
                         static_cast<float>(kSide)};
    }
    std::vector<float> x, y, vx, vy;
};

/// The stage on `videoDriver`, kept open from case to case like the engine
/// benchmarks' one window: an X server (Xvfb) that saw its last client leave
/// resets and may refuse the next one meanwhile. A failed stage is kept too,
/// so a missing display is tried once.
SdlStage& stageOn(const char* videoDriver) {
    static std::unique_ptr<SdlStage> stage;
    if (!stage || stage->driver() != videoDriver) {
        stage.reset();
        stage = std::make_unique<SdlStage>(videoDriver);
    }
    return *stage;
}

enum class Drawing { PerSprite, Batched };

/// Frames with the sprites moving (state.range(0) sprites; state.range(1)
/// non-zero samples the texture nearest, SDL's own default, instead of
/// bilinear, the engine's), events pumped each frame like the engine's
/// driver loop. Counters as the engine's benchmarks: cpu_all_ms (every thread
/// of the process per frame), draws/frame (SDL calls that draw), fps.
void runFrames(benchmark::State& state, const char* videoDriver, bool headless, Drawing drawing) {
    SdlStage& stage = stageOn(videoDriver);
    if (!stage.ok()) {
        state.SkipWithError(stage.error().c_str());
        return;
    }
    const int count = static_cast<int>(state.range(0));
    const bool nearest = state.range(1) != 0;
    if (SDL_SetTextureScaleMode(stage.texture(), nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    state.SetLabel(nearest ? "nearest" : "bilinear");
    Sprites sprites(count);
    std::vector<SDL_Vertex> vertices(static_cast<std::size_t>(count) * 4);
    std::vector<int> indices(static_cast<std::size_t>(count) * 6);
    for (int i = 0; i < count; ++i) {
        const int v = i * 4;
        const int quad[6] = {v, v + 1, v + 2, v + 2, v + 1, v + 3};
        std::memcpy(&indices[static_cast<std::size_t>(i) * 6], quad, sizeof quad);
        const SDL_FPoint corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (int c = 0; c < 4; ++c) {
            vertices[v + c].color = SDL_Color{255, 255, 255, 255};
            vertices[v + c].tex_coord = corners[c];
        }
    }
    SDL_Renderer* renderer = stage.renderer();
    SDL_Texture* texture = stage.texture();
    // The engine's scene has an opaque full-screen colour layer over the
    // director's clear; the reference clears and fills a rectangle.
    const SDL_Rect background{0, 0, static_cast<int>(kWidth), static_cast<int>(kHeight)};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    auto frame = [&] {
        SDL_PumpEvents();
        sprites.step();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawColor(renderer, 20, 40, 60, 255);
        SDL_RenderFillRect(renderer, &background);
        if (drawing == Drawing::PerSprite) {
            for (int i = 0; i < count; ++i) {
                const SDL_FRect dst = sprites.rect(static_cast<std::size_t>(i));
                SDL_RenderCopyF(renderer, texture, nullptr, &dst);
            }
        } else {
            for (int i = 0; i < count; ++i) {
                const SDL_FRect r = sprites.rect(static_cast<std::size_t>(i));
                SDL_Vertex* q = &vertices[static_cast<std::size_t>(i) * 4];
                q[0].position = SDL_FPoint{r.x, r.y};
                q[1].position = SDL_FPoint{r.x + r.w, r.y};
                q[2].position = SDL_FPoint{r.x, r.y + r.h};
                q[3].position = SDL_FPoint{r.x + r.w, r.y + r.h};
            }
            SDL_RenderGeometry(renderer, texture, vertices.data(), count * 4, indices.data(),
                               count * 6);
        }
        SDL_RenderPresent(renderer);
        if (headless) stage.finish();
    };
    frame();
    const double cpuBefore = movingsprites::processCpuMs();
    for (auto _ : state) {
        frame();
    }
    const double cpuAll = movingsprites::processCpuMs() - cpuBefore;
    if (state.iterations() > 0) {
        state.counters["cpu_all_ms"] = cpuAll / static_cast<double>(state.iterations());
        state.counters["draws/frame"] = drawing == Drawing::PerSprite ? count + 1 : 2;
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

/// 500 and 2,000 sprites sampled bilinear (the engine's work), then nearest.
void cases(benchmark::internal::Benchmark* b) {
    for (int nearest : {0, 1}) {
        for (int count : {500, 2000}) b->Args({count, nearest});
    }
}

void BM_SdlHeadlessPerSprite(benchmark::State& state) {
    runFrames(state, "offscreen", true, Drawing::PerSprite);
}
BENCHMARK(BM_SdlHeadlessPerSprite)->Apply(cases)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SdlHeadlessBatched(benchmark::State& state) {
    runFrames(state, "offscreen", true, Drawing::Batched);
}
BENCHMARK(BM_SdlHeadlessBatched)->Apply(cases)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SdlWindowedPerSprite(benchmark::State& state) {
    runFrames(state, "x11", false, Drawing::PerSprite);
}
BENCHMARK(BM_SdlWindowedPerSprite)->Apply(cases)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SdlWindowedBatched(benchmark::State& state) {
    runFrames(state, "x11", false, Drawing::Batched);
}
BENCHMARK(BM_SdlWindowedBatched)->Apply(cases)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
