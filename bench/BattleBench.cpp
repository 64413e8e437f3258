// Battle costs: decoding fight records (the worked campaign reply's fight,
// reward and score; the sample 12-fighter, 61-row replay body) and playing
// the replay through the fight player's runner on fixed 1/60 s steps, drawing
// one frame in 30 or every frame. The playback counters give how many times
// faster than its simulated duration a run finishes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCScheduler.h"
#include "Common/SerBuffer.h"
#include "FightRunner.h"
#include "model/battle/QD_ActionData.h"
#include "model/battle/QD_NetStructFight.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace {
const int kDescribed = benchsupport::describe(
    "time per fight-record decode (ns) and per replay played to its result (ms); counter times_faster_than_simulated: simulated seconds per wall second");
}  // namespace

namespace {

std::vector<uint8_t> record(const char* name)
{
    std::ifstream in(std::string(CLIENT_SAMPLE_RECORDS) + "/" + name, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> frame;
    std::string error;
    fightplay::readRecord(file, frame, error);
    return frame;
}

void useSampleResources()
{
    static const bool done = [] {
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        QD_ActionData::getInstance();
        return true;
    }();
    (void)done;
}

void DecodeWorkedCampaignReply(benchmark::State& state)
{
    useSampleResources();
    SerBuffer buffer;
    buffer.m_vecData = record("worked_10207.hex");
    for (auto _ : state) {
        buffer.m_nReadPos = 8;  // header, result and the skipped uint16
        QD_NetStructFight reader(10, 100, nullptr, 5, 1, 2, 3);
        sc_fight* fight = reader.sc_fight_request(&buffer);
        p_reward* reward = reader.sc_fight_reward(&buffer);
        reader.sc_fight_sore(&buffer, reward);
        benchmark::DoNotOptimize(fight);
        freeFightRecord(fight);
        freeRewardRecord(reward);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DecodeWorkedCampaignReply);

void DecodeReplayBody(benchmark::State& state)
{
    useSampleResources();
    SerBuffer buffer;
    buffer.m_vecData = record("replay_13000.hex");
    for (auto _ : state) {
        buffer.m_nReadPos = 5;
        QD_NetStructFight reader(10, 100, nullptr, 5, 1, 2, 3);
        sc_fight* fight = reader.sc_fight_request(&buffer);
        p_reward* reward = reader.sc_fight_reward(&buffer);  // none follows: an empty reward
        benchmark::DoNotOptimize(fight);
        freeFightRecord(fight);
        freeRewardRecord(reward);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DecodeReplayBody);

double g_clock = 1000.0;

void readClock(engine::cc_timeval* now, void*)
{
    now->tv_sec = static_cast<int32_t>(g_clock);
    now->tv_usec = static_cast<int32_t>((g_clock - static_cast<int32_t>(g_clock)) * 1e6 + 0.5);
}

/// The replay played to its end; one frame in `state.range(0)` drawn, the
/// others stepped on the scheduler alone.
void PlayReplay(benchmark::State& state)
{
    engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
    engine::CCFileUtils::purgeFileUtils();
    engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
    engine::CCDirector* director = benchsupport::startHeadlessDirector(&readClock, nullptr);
    if (!director) {
        state.SkipWithError("no GL context");
        return;
    }
    const int drawEvery = static_cast<int>(state.range(0));
    const std::vector<uint8_t> replay = record("replay_13000.hex");
    double simulated = 0;
    double wall = 0;
    for (auto _ : state) {
        int frame = 0;
        auto step = [&] {
            ++frame;
            if (frame == 1 || frame % drawEvery == 0) {  // the first frame switches to the battle
                g_clock += 1.0 / 60;
                director->mainLoop();
            } else {
                director->getScheduler()->update(1.0f / 60);
                engine::CCPoolManager::sharedPoolManager()->pop();
            }
        };
        fightplay::Options options;
        options.untilPhase = "result";
        fightplay::Runner runner(options, step, nullptr);
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        if (runner.run(replay, error) != 0) {
            state.SkipWithError(error.c_str());
            return;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += runner.frames() / 60.0;
        director->popScene();
        director->mainLoop();
    }
    state.counters["times_faster_than_simulated"] = simulated / wall;
}
BENCHMARK(PlayReplay)->Arg(30)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
