#pragma once

// Fixture for battle playback on the headless stage: the sample action
// table, a quiet recording audio engine, the role record, and helpers that
// push a battle and step it on the fake clock while recording its phases.

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "FightBytes.h"
#include "model/battle/FightRecords.h"
#include "model/battle/JN_BattleConfigData.h"
#include "model/battle/QD_ActionData.h"
#include "features/battle/QD_ActionManager.h"
#include "model/battle/QD_NetStructFight.h"
#include "features/battle/QD_NodeShow.h"
#include "features/battle/QD_SceneGame.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/base/QD_Audio.h"
#include "model/base/QD_AudioEngine.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "model/player/QD_DestinyManager.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"
#include "support/CCUserDefault.h"
#include "support/GameTestSeams.h"

namespace battletest {

/// Music and effects asked for, nothing played.
class QuietAudio : public QD_AudioEngine {
public:
    void playBackgroundMusic(const char* path, bool loop) override { music.push_back(std::string(path) + (loop ? " loop" : " once")); }
    void stopBackgroundMusic(bool) override {}
    float getBackgroundMusicVolume() override { return 1; }
    void setBackgroundMusicVolume(float) override {}
    unsigned int playEffect(const char*, bool) override { return 1; }
    void stopEffect(unsigned int) override {}
    std::vector<std::string> music;
};

class BattleStage : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        std::srand(7);
        QD_Audio::getInstance()->setEngine(&audio);
        QD_RoleData* role = QD_RoleData::getInstance();
        role->setUID(5);
        role->setLevel(20);
        role->setVipLevel(0);
        engine::CCUserDefault::sharedUserDefault()->setBoolForKey("speedup5", false);
    }
    void TearDown() override
    {
        if (engine::CCDirector::hasSharedDirector()) {
            while (director()->getRunningScene() != scene && director()->getRunningScene()) {
                director()->popScene();
                frame();
            }
        }
        installGameTestSeams();  // the game's own result windows and battle launcher again
        if (engine::CCDirector::hasSharedDirector() && director()->getRunningScene())
            director()->getRunningScene()->removeAllChildrenWithCleanup(true);
        frame();
        // Singletons go before the fixture counts live objects.
        QD_ActionManager::purgeFileCache();
        QD_Audio::destroyInstance();
        QD_RoleData::destroyInstance();
        QD_ActionData::destroyInstance();
        JN_BattleConfigData::destroyInstance();
        QD_GerManager::destroyInstance();
        QD_DestinyManager::destroyInstance();
        JN_CardPropertyMgr::destroyInstance();
        // The function table a lost campaign fight's result window reads
        // (the unlock level of exploration) is loaded during the test.
        JN_FunctionConfigure::destroyInstance();
        GameWindowTest::TearDown();
    }

    /// The worked frame's fight (and reward) decoded with the given kind.
    static sc_fight* workedFight(uint32_t kind, p_reward** reward = nullptr)
    {
        const fighttest::Bytes frame = fighttest::workedFrame();
        SerBuffer buffer = fighttest::bufferOf(frame, 5 + 3);
        QD_NetStructFight reader(12, 5000, nullptr, 40, 3, 2, 7);
        sc_fight* fight = reader.sc_fight_request(&buffer);
        p_reward* decoded = reader.sc_fight_reward(&buffer);
        reader.sc_fight_sore(&buffer, decoded);
        if (reward)
            *reward = decoded;
        else
            freeRewardRecord(decoded);
        fight->kind = kind;
        return fight;
    }

    /// Puts the fake clock at a fixed time (one frame later), so runs started
    /// from it see the same frame times to the last bit.
    void resetClock()
    {
        clock_.set(5000.0);
        frame();
    }
    /// Pushes `battle` and runs one frame so it becomes the running scene.
    QD_SceneGame* push(engine::CCScene* battle)
    {
        if (!battle) return nullptr;
        director()->pushScene(battle);
        frame();
        auto* layer = static_cast<QD_SceneGame*>(battle->getChildren()->objectAtIndex(0));
        layer->setPhaseObserver([this](const char* phase, const p_action* row) {
            std::string line = std::to_string(frameNumber) + " " + phase;
            if (row) line += " " + std::to_string(row->position) + " " + std::to_string(fightActionId(row));
            trace.push_back(line);
        });
        return layer;
    }
    QD_SceneGame* pushFight(sc_fight* fight)
    {
        return push(QD_SceneGame::scene(fight, "attacker", "defender", 0ULL, 0, 255));
    }

    /// Steps frames of `seconds` (1/60 s by default) until the trace has
    /// `phase` or `limit` frames passed; true when seen. A test that waits
    /// for the fight to pass, not for what is drawn, steps long frames.
    /// Only the frame it stops on is drawn (undrawn()).
    bool runUntil(const std::string& phase, int limit = 3000, double seconds = 1.0 / 60)
    {
        return undrawn([&] {
            for (int i = 0; i < limit; ++i) {
                if (seen(phase)) return true;
                ++frameNumber;
                frame(seconds);
            }
            return seen(phase);
        });
    }
    bool seen(const std::string& phase) const
    {
        for (const std::string& line : trace)
            if (line.find(" " + phase) != std::string::npos) return true;
        return false;
    }
    /// Frame number of the first line with `phase`; -1 when none.
    int frameOf(const std::string& phase) const
    {
        for (const std::string& line : trace)
            if (line.find(" " + phase) != std::string::npos) return std::stoi(line);
        return -1;
    }
    static float timeScale() { return director()->getScheduler()->getTimeScale(); }

    QuietAudio audio;
    std::vector<std::string> trace;
    int frameNumber = 0;
};

}  // namespace battletest
