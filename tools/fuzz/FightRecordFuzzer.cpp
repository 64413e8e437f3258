// Feeds arbitrary bytes to the fight reader and plays what it decodes. The
// first byte chooses the reader in its low two bits: 0 the fight body, 1 the
// reward body, 2 the whole campaign reply 10207, 3 the whole encounter reply
// 10508 (both from the body on); its upper bits give a bare fight body its
// fight kind (0 to 10, so the boss kinds and every result layer are reached).
// Whatever is decoded must be a well-formed record: bounded target lists,
// terminated boss marks, lists that end. Every fight that decodes is then
// played by the fight player, headless over the sample resources, from its
// first frame to the end of the battle: a fight that never ends aborts.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "FightRunner.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "model/battle/FightRecords.h"
#include "features/battle/QD_ActionManager.h"
#include "model/battle/QD_NetStructFight.h"
#include "cocoa/CCPoolManager.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "platform/linux/gl/GLSurface.h"

namespace {

/// Seconds of game time one played frame advances: coarse, so a long fight
/// plays in few frames; every action and timer still runs its course.
constexpr double kFrameSeconds = 0.25;
/// Frames a fight may take before it counts as never ending (an hour of play).
constexpr int kFrameBudget = static_cast<int>(3600 / kFrameSeconds);
constexpr uint32_t kKinds = 11;

double g_clock = 1000.0;
engine::CCScene* g_root = nullptr;

void readClock(engine::cc_timeval* now, void*)
{
    now->tv_sec = static_cast<int32_t>(g_clock);
    now->tv_usec = static_cast<int32_t>((g_clock - static_cast<double>(now->tv_sec)) * 1e6);
}

void step()
{
    g_clock += kFrameSeconds;
    engine::CCDirector::sharedDirector()->mainLoop();
}

void checkFight(const sc_fight* fight)
{
    if (fight->bossMarks[6] != '\0' || std::strlen(fight->bossMarks) != 6) std::abort();
    for (const p_action* a = fight->actions; a; a = a->next)
        if (a->targets[kFightMaxTargets] != 0) std::abort();
}

/// The decoding launcher: checks the record and frees it as the battle would.
bool checkAndFree(sc_fight* fight, p_reward* reward, unsigned short, const char*, bool)
{
    checkFight(fight);
    if (fight->kind != 1) std::abort();
    freeFightRecord(fight);
    freeRewardRecord(reward);
    return true;
}

/// Decodes `body` with the reader the selector names and checks the records;
/// true when a fight came out of it.
bool decodes(uint8_t selector, const std::vector<uint8_t>& body)
{
    SerBuffer buffer;
    buffer.m_vecData = body;
    QD_NetStructFight::setBattleLauncher(&checkAndFree);
    QD_NetStructFight reader(10, 100, "010000", 5, 1, 2, 3);
    switch (selector % 4) {
    case 0:
        if (sc_fight* fight = reader.sc_fight_request(&buffer)) {
            checkFight(fight);
            freeFightRecord(fight);
            return true;
        }
        return false;
    case 1:
        freeRewardRecord(reader.sc_fight_reward(&buffer));
        return false;
    case 2:
        return reader.sc_battle_challenge(&buffer, "bg") != nullptr;
    default: {
        const bool pushed = reader.sc_explore_challenge_encounter(&buffer) != nullptr;
        reader.sc_explore_challenge_state(&buffer);
        return pushed;
    }
    }
}

/// Plays the fight of `body` as the fight player plays a reply frame, then
/// takes the battle scene off again.
void play(uint8_t selector, const std::vector<uint8_t>& body)
{
    static const uint16_t kIds[] = {13000, 0, 10207, 10508};
    std::vector<uint8_t> frame(5);
    const std::size_t length = body.size() + 5;
    frame[0] = static_cast<uint8_t>(length >> 8);
    frame[1] = static_cast<uint8_t>(length);
    frame[3] = static_cast<uint8_t>(kIds[selector % 4] >> 8);
    frame[4] = static_cast<uint8_t>(kIds[selector % 4]);
    frame.insert(frame.end(), body.begin(), body.end());

    fightplay::Options options;
    options.kind = static_cast<uint32_t>(selector >> 2) % kKinds;
    options.frameBudget = kFrameBudget;
    fightplay::Runner runner(options, &step, nullptr);
    std::string error;
    const int status = runner.run(frame, error);
    if (status != 0 && error.find("did not reach") != std::string::npos) std::abort();
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    while (director->getRunningScene() != g_root) {
        director->popScene();
        step();
    }
    step();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::fillGameSeams();
    fuzz::silenceEngineLog();
    static char scratch[] = "/tmp/fight-record-fuzzer.XXXXXX";
    if (!mkdtemp(scratch)) std::abort();
    engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, scratch);
    engine::CCFileUtils::purgeFileUtils();

    // A small surface: the fight is drawn every frame, the pixels are not looked at.
    engine::platform::GLSurfaceOptions surfaceOptions;
    surfaceOptions.width = 160;
    surfaceOptions.height = 240;
    std::unique_ptr<engine::platform::GLSurface> surface = engine::platform::createHeadlessGLSurface(surfaceOptions);
    if (!surface) std::abort();
    engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
    view->setSurface(std::move(surface));
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->setFrameClock(&readClock, nullptr);
    director->setOpenGLView(view);
    director->setDisplayStats(false);
    view->setDesignResolutionSize(640, 960, engine::kResolutionFit);
    g_root = engine::CCScene::create();
    g_root->retain();
    director->runWithScene(g_root);
    step();
    // The effect layouts stay cached between fights, as in a game; they go
    // when the fuzzer ends, before the leak check. The first purge makes the
    // cache, so it is destroyed only after the one at exit.
    QD_ActionManager::purgeFileCache();
    std::atexit([] { QD_ActionManager::purgeFileCache(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > SerBuffer::kMaxLength) return 0;
    const uint8_t selector = data[0];
    const std::vector<uint8_t> body(data + 1, data + size);
    engine::CCPoolManager::sharedPoolManager()->push();
    const bool fight = decodes(selector, body);
    engine::CCPoolManager::sharedPoolManager()->pop();
    // A frame carries at most 0xFFFF bytes with its five-byte head.
    if (fight && body.size() + 5 <= 0xFFFF) play(selector, body);
    return 0;
}
