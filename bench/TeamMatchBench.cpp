// The 3v3 match, headless 640x960 over the sample resources: the teams
// page's refresh with three cells a side over the main scene, from a 13502
// reply to the drawn frame (warm caches); and a five-fight chain of the sample fight records
// (the replay body and the worked campaign fight, in turn) played through
// the fight player's runner on fixed 1/60 s steps to its result window, one
// frame in 30 drawn. The chain's counters give how many times faster than
// its simulated duration it runs and how much the texture and sprite-frame
// caches grew between the starts of two fights of the same record (2 and 4,
// 3 and 5).

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "FightRunner.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "ui/nav/CCFunctionInterface.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"
#include "features/team3/JN_3v3MatchInterface.h"
#include "features/team3/JN_3v3MatchMain.h"
#include "features/team3/JN_GroupPvpFightScene.h"

namespace {

const int kDescribed = benchsupport::describe(
    "time per teams-page refresh over the main scene from a 13502 reply to the drawn frame (ms, warm; counter cpu_all_ms: CPU time of "
    "every thread per refresh) and per five-fight chain played "
    "to its result window (ms); counters times_faster_than_simulated (simulated seconds per wall second), "
    "texture_growth and sprite_frame_growth (cache entries added between the starts of two fights of the same record)");

double g_clock = 1000.0;
void readClock(engine::cc_timeval* now, void*)
{
    now->tv_sec = static_cast<int32_t>(g_clock);
    now->tv_usec = static_cast<int32_t>((g_clock - static_cast<int32_t>(g_clock)) * 1e6 + 0.5);
}

/// CPU time of the whole process (every thread), milliseconds.
double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

/// A reply frame: length, flag, id, body.
std::vector<uint8_t> frameOf(uint16_t id, const SerBuffer& body)
{
    SerBuffer frame;
    frame.WriteUINT16(static_cast<uint16_t>(body.m_vecData.size() + 5));
    frame.WriteUINT8(0);
    frame.WriteUINT16(id);
    frame.m_vecData.insert(frame.m_vecData.end(), body.m_vecData.begin(), body.m_vecData.end());
    return frame.m_vecData;
}

SocketResponse* reply(const std::vector<uint8_t>& frame)
{
    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    response->getData()->m_vecData = frame;
    return response;
}

void members(SerBuffer& b, const char* prefix, uint32_t firstId, bool fought)
{
    b.WriteUINT16(3);
    for (uint32_t i = 0; i < 3; ++i) {
        b.WriteUINT32(firstId + i);
        b.WriteUINT64(3000000000ull + i);
        b.WriteUINT8(1);
        b.WriteUINT8(0);
        b.WriteUINT32(0);
        b.WriteUINT16(40);
        const std::string name = prefix + std::to_string(i + 1);
        b.Write(name.data(), static_cast<uint32_t>(name.size()));
        if (fought) b.WriteUINT8(i == 0 ? 0 : 1);
    }
}

/// The open match (13502): three members a side.
std::vector<uint8_t> openReply()
{
    SerBuffer b;
    b.WriteUINT64(9000);
    b.WriteUINT32(12);
    b.WriteUINT32(340);
    b.WriteUINT8(2);
    b.WriteUINT8(1);
    members(b, "Own", 100, false);
    members(b, "Foe", 200, false);
    b.WriteUINT32(SocketClient::getInstance()->getServerTime() + 3600);
    return frameOf(13502, b);
}

/// The fight body of a sample record, `skip` bytes after the frame's head.
std::vector<uint8_t> sampleFight(const char* name, size_t skip)
{
    std::ifstream in(std::string(CLIENT_SAMPLE_RECORDS) + "/" + name, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> frame;
    std::string error;
    if (!fightplay::readRecord(file, frame, error) || frame.size() <= 5 + skip) return {};
    return std::vector<uint8_t>(frame.begin() + 5 + static_cast<long>(skip), frame.end());
}

/// A won fight result (13508) of five fights: the attacker wins each, so
/// the teams take turns losing a member until the opposing one is beaten.
std::vector<uint8_t> fiveFightResult()
{
    const std::vector<uint8_t> replay = sampleFight("replay_13000.hex", 0);
    const std::vector<uint8_t> worked = sampleFight("arena_replay_10810.hex", 1);  // after the result byte
    if (replay.empty() || worked.empty()) return {};
    SerBuffer b;
    b.WriteUINT8(1);
    for (uint32_t v : {300u, 12u, 5u, 12u, 9u}) b.WriteUINT32(v);
    b.WriteUINT8(1);
    b.WriteUINT8(0);
    members(b, "Foe", 200, true);
    members(b, "Own", 100, true);
    b.WriteUINT16(5);
    for (int i = 0; i < 5; ++i) {
        std::vector<uint8_t> fight = i % 2 == 0 ? replay : worked;
        fight.back() = 1;  // the record's last byte: the attacking side won
        b.m_vecData.insert(b.m_vecData.end(), fight.begin(), fight.end());
    }
    members(b, "Own", 100, false);
    members(b, "Foe", 300, false);
    return frameOf(13508, b);
}

/// The director, the socket client aimed at a closed port, the registry and
/// the 3v3 interface. Null without a GL context.
JN_3v3MatchInterface* teamMatch()
{
    static JN_3v3MatchInterface* match = []() -> JN_3v3MatchInterface* {
        if (!benchsupport::startWithSampleResources(CLIENT_SAMPLE_RESOURCES)) return nullptr;
        engine::CCDirector::sharedDirector()->setFrameClock(&readClock, nullptr);
        SocketClient::setScheduler(engine::CCDirector::sharedDirector()->getScheduler());
        SocketClient::getInstance()->setServerIP("127.0.0.1");
        SocketClient::getInstance()->setServerPort(1);
        SocketClient::getInstance()->canAutoConnect(0);
        QD_RoleData::getInstance()->setUID(100);
        QD_RoleData::getInstance()->setName("Own1");
        return JN_FunctionManager::getInstance()->queryFunctionByType<JN_3v3MatchInterface>(
                JN_3v3MatchInterface::kType);
    }();
    return match;
}

void step()
{
    g_clock += 1.0 / 60;
    engine::CCDirector::sharedDirector()->mainLoop();
}

void RefreshTeamsPage(benchmark::State& state)
{
    JN_3v3MatchInterface* match = teamMatch();
    if (!match) {
        state.SkipWithError("no GL context");
        return;
    }
    // The page opens in the main scene's content slot, over the home
    // screen, as a tap on its entrance opens it: the frame draws what the
    // game draws.
    if (!benchsupport::runMainScene()) {
        state.SkipWithError("no main scene");
        return;
    }
    auto* window = dynamic_cast<JN_3v3MatchMain*>(match->createFunctionDialog());
    if (!window) {
        state.SkipWithError("the teams page cannot be built");
        return;
    }
    NSGameFunction::CCFunctionInterface::replaceMainSceneSubLayer(window);
    const std::vector<uint8_t> open = openReply();
    auto refresh = [&] {
        SocketResponse* forInterface = reply(open);
        SocketResponse* forWindow = reply(open);
        match->onServerMsgRecv(nullptr, forInterface);
        window->onServerMsgRecv(nullptr, forWindow);
        forInterface->release();
        forWindow->release();
        step();
    };
    for (int i = 0; i < 5; ++i) refresh();  // warm: layouts, pictures and texts cached
    const double cpuBefore = processCpuMs();
    for (auto _ : state) refresh();
    // The software GL rasterises on worker threads: the CPU time of every
    // thread per refresh is the work, which load on a shared machine disturbs
    // far less than wall time.
    state.counters["cpu_all_ms"] = (processCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
    window->removeFromParentAndCleanup(true);
    QD_Message::sharedQD_Message()->removeALLMessage();
    step();
}
BENCHMARK(RefreshTeamsPage)->Unit(benchmark::kMillisecond);


void PlayFiveFightChain(benchmark::State& state)
{
    if (!teamMatch()) {
        state.SkipWithError("no GL context");
        return;
    }
    const std::vector<uint8_t> result = fiveFightResult();
    if (result.empty()) {
        state.SkipWithError("the sample records cannot be read");
        return;
    }
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    const int drawEvery = static_cast<int>(state.range(0));
    double simulated = 0;
    double wall = 0;
    long textureGrowth = 0;
    long frameGrowth = 0;
    for (auto _ : state) {
        int frame = 0;
        int round = 0;
        long texturesAt[6] = {};
        long framesAt[6] = {};
        auto stepOne = [&] {
            ++frame;
            if (frame == 1 || frame % drawEvery == 0) {  // the first frame switches to the battle
                step();
            } else {
                director->getScheduler()->update(1.0f / 60);
                engine::CCPoolManager::sharedPoolManager()->pop();
            }
        };
        // The caches when each fight starts (its number has just moved on).
        auto drawn = [&](int) {
            engine::CCScene* running = director->getRunningScene();
            auto* chain = running && running->getChildrenCount() > 0
                                  ? dynamic_cast<JN_GroupPvpFightScene*>(
                                            static_cast<engine::CCNode*>(running->getChildren()->objectAtIndex(0)))
                                  : nullptr;
            if (!chain || chain->getRoundNumber() == round || chain->getRoundNumber() > 5) return;
            round = chain->getRoundNumber();
            texturesAt[round] = engine::CCTextureCache::sharedTextureCache()->count();
            framesAt[round] = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->count();
        };
        fightplay::Options options;
        options.uid = 100;
        options.untilPhase = "result";
        fightplay::Runner runner(options, stepOne, drawn);
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        if (runner.run(result, error) != 0) {
            state.SkipWithError(error.c_str());
            return;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += runner.frames() / 60.0;
        if (round != 5) {
            state.SkipWithError("the chain did not play five fights");
            return;
        }
        // Fights 2 and 4 play the same record, as do 3 and 5.
        textureGrowth = std::max({textureGrowth, texturesAt[4] - texturesAt[2], texturesAt[5] - texturesAt[3]});
        frameGrowth = std::max({frameGrowth, framesAt[4] - framesAt[2], framesAt[5] - framesAt[3]});
        director->popScene();
        step();
    }
    state.counters["times_faster_than_simulated"] = simulated / wall;
    state.counters["texture_growth"] = static_cast<double>(textureGrowth);
    state.counters["sprite_frame_growth"] = static_cast<double>(frameGrowth);
}
BENCHMARK(PlayFiveFightChain)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
