// One headless director frame with four particle systems of 500 particles
// each (gravity mode, turning over steadily: 250 births a second, 2 s lives),
// stepped by the scheduler and drawn, one draw call per system. The frame
// clock advances 1/60 s per frame, so the particle counts do not depend on
// how fast the machine runs. Presenting waits for the GL to finish.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "BenchDescription.h"
#include "EngineBenchSupport.h"
#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "textures/CCTexture2D.h"

namespace {
const int kDescribed = benchsupport::describe(
    "wall and CPU time per headless frame of four 500-particle systems (us); counter fps: frames per second");
}  // namespace

namespace {

using namespace engine;

constexpr int kSystems = 4;
// Matches the steady state of makeSystem(): 250 births a second times a 2 s life is 500 live
// particles.
constexpr unsigned int kParticlesEach = 500;
constexpr int kSide = 32;

// Seconds, moved on by the benchmark and read by benchClock(). It is not reset between runs of the
// benchmark, so the director never sees time go backwards.
double g_now = 1000.0;

void benchClock(cc_timeval* now, void*) {
    // Splits the seconds into whole and fraction: 1000.25 becomes 1000 s and 250000 us.
    now->tv_sec = static_cast<decltype(now->tv_sec)>(g_now);
    now->tv_usec = static_cast<decltype(now->tv_usec)>((g_now - static_cast<double>(now->tv_sec)) * 1e6);
}

/// A soft round spark, premultiplied.
CCTexture2D* makeSpark() {
    std::vector<unsigned char> pixels(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // The half-pixel shift puts the centre between pixels 15 and 16, so the spark is
            // symmetric: x = 0 gives -0.96875 and x = 31 gives 0.96875.
            const float dx = (x - kSide / 2 + 0.5f) / (kSide / 2);
            const float dy = (y - kSide / 2 + 0.5f) / (kSide / 2);
            const float d = 1.0f - (dx * dx + dy * dy);
            // Opacity falls with the squared distance from the centre. In the corners d is
            // negative and is held at 0, as converting a negative float to unsigned char is
            // undefined.
            const auto a = static_cast<unsigned char>(d > 0 ? d * 255 : 0);
            unsigned char* p = &pixels[(y * kSide + x) * 4];
            // Equal colour and alpha is white already multiplied by its alpha, the form the
            // texture helper is given.
            p[0] = p[1] = p[2] = p[3] = a;
        }
    }
    return benchsupport::textureFromPremultipliedRgba(pixels, kSide);
}

CCParticleSystemQuad* makeSystem(CCTexture2D* spark, int index) {
    CCParticleSystemQuad* system = CCParticleSystemQuad::create();
    system->setTotalParticles(kParticlesEach);
    system->setDuration(kCCParticleDurationInfinity);
    system->setEmissionRate(250);
    system->setLife(2);
    system->setStartSize(24);
    system->setStartSizeVar(8);
    system->setEndSize(8);
    system->setAngle(90);
    system->setAngleVar(40);
    system->setSpeed(180);
    system->setSpeedVar(40);
    system->setGravity(CCPoint(0, -120));
    system->setRadialAccel(-10);
    system->setTangentialAccel(15);
    system->setStartSpin(0);
    system->setEndSpin(180);
    system->setStartColor(ccColor4F{1.0f, 0.6f, 0.2f, 1.0f});
    system->setStartColorVar(ccColor4F{0.1f, 0.1f, 0.1f, 0.0f});
    system->setEndColor(ccColor4F{0.8f, 0.1f, 0.1f, 0.0f});
    system->setTexture(spark);
    // Centres the systems in the quarters of the 640x960 surface: index 1 lands at (480, 240),
    // index 2 at (160, 720). An index of 4 would land at y = 1200, above the top edge.
    system->setPosition(CCPoint(160.0f + 320.0f * static_cast<float>(index % 2),
                                240.0f + 480.0f * static_cast<float>(index / 2)));
    return system;
}

void BM_Frame4x500Particles(benchmark::State& state) {
    CCDirector* director = benchsupport::startHeadlessDirector(&benchClock, nullptr);
    if (!director) {
        state.SkipWithError("no headless GL context");
        return;
    }
    // A fixed seed makes whatever draws on std::rand repeat its sequence from run to run.
    std::srand(1);
    CCScene* scene = CCScene::create();
    scene->addChild(CCLayerColor::create(ccColor4B{10, 10, 30, 255}));
    CCTexture2D* spark = makeSpark();
    // Plain pointers for the count below; the scene keeps the systems alive as its children.
    std::vector<CCParticleSystemQuad*> systems;
    for (int i = 0; i < kSystems; ++i) {
        systems.push_back(makeSystem(spark, i));
        scene->addChild(systems.back());
    }
    director->replaceScene(scene);
    // Three seconds of frames: every system reaches its steady count.
    for (int i = 0; i < 180; ++i) {
        // The clock moves before the frame, so mainLoop() finds 1/60 s gone by. The 180 frames
        // make 3 s, longer than the 2 s life, so births and deaths balance before timing starts.
        g_now += 1.0 / 60;
        director->mainLoop();
    }

    unsigned long long live = 0;
    // The draw counter is global and already holds earlier draws, so only the difference over the
    // timed loop is reported.
    const unsigned int drawsBefore = g_uNumberOfDraws;
    for (auto _ : state) {
        g_now += 1.0 / 60;
        director->mainLoop();
        for (CCParticleSystemQuad* system : systems) live += system->getParticleCount();
    }
    // Keeps the averages from dividing by zero when no iteration ran.
    if (state.iterations() > 0) {
        const auto frames = static_cast<double>(state.iterations());
        state.counters["particles/frame"] = static_cast<double>(live) / frames;
        state.counters["draws/frame"] = static_cast<double>(g_uNumberOfDraws - drawsBefore) / frames;
    }
    // kIsRate divides the frame count by the elapsed time, which is wall time because of
    // UseRealTime() below.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame4x500Particles)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
