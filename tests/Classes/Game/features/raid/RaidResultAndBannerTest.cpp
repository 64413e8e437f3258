/*
 * Checks the layer shown after a raid fight and the two raid banners. For the layer, a second
 * scene is pushed over the fixture's scene, and the return is recognised by the fixture's scene
 * running again. A won fight waits for the button, while a lost one may return by itself,
 * depending on its raid's key in the user defaults. For the banners, messages go to the manager
 * and the banner, and the tests watch the particles and the state timer.
 */
#include "features/raid/QD_LayerResultHuLao.h"

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "Common/QD_GameInfo.h"
#include "RaidWindowFixture.h"
#include "features/raid/JN_NodeLLTowerEntrance.h"
#include "features/raid/JN_NodeResearchInstituteEntry.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/base/QD_Audio.h"
#include "particle_nodes/CCParticleSystem.h"
#include "support/CCUserDefault.h"
#include "textures/CCTextureCache.h"

namespace {

using raidtest::Bytes;

/// An audio engine that records the music asked for.
class MusicRecorder : public roletest::SilentAudio {
public:
    void playBackgroundMusic(const char* path, bool loop) override
    {
        played.push_back(std::string(path) + (loop ? " loop" : ""));
    }
    std::vector<std::string> played;
};

class RaidResult : public raidtest::RaidWindowTest {
protected:
    /// A battle stand-in pushed over the test scene, holding the layer.
    QD_LayerResultHuLao* overBattle(int coins, int badges, char result, int damage, unsigned char kind)
    {
        battle = engine::CCScene::create();
        director()->pushScene(battle);
        // cocos2d switches to a pushed scene at the next frame, so the battle is running before
        // the layer is made.
        frame();
        QD_LayerResultHuLao* layer = QD_LayerResultHuLao::create(coins, badges, result, damage);
        if (layer) {
            // Adding to a running scene enters the layer at once, so its kind is set before that.
            layer->setResultType(kind);
            battle->addChild(layer);
        }
        return layer;
    }
    bool backOnTheWindow() { return director()->getRunningScene() == scene; }
    engine::CCScene* battle = nullptr;
};

TEST_F(RaidResult, ShowsTheFightsGainsAndWaitsForTheButtonAfterAWin)
{
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("autohulao", true);
    QD_LayerResultHuLao* layer = overBattle(1500, 40, 1, 260000, 4);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isWon());
    EXPECT_EQ(std::string(layer->getCoinLabel()->getString()), "+1500");
    EXPECT_EQ(std::string(layer->getBadgeLabel()->getString()), "40");
    EXPECT_EQ(std::string(layer->getDamageLabel()->getString()), "260000");
    frames(1.0);
    EXPECT_FALSE(backOnTheWindow()) << "a won fight waits whatever the auto key";
    MusicRecorder music;
    QD_Audio::getInstance()->setEngine(&music);
    engine::CCTextureCache* textures = engine::CCTextureCache::sharedTextureCache();
    // No sprite uses this texture, so a purge of unused textures drops it. The check proves that
    // it was cached before.
    ASSERT_NE(nullptr, textures->addImage("card_10_1.png"));
    // Both presses fall before the next frame; the single entry in played shows that the second
    // does not start the return again.
    layer->onCallGerClick(nullptr);
    layer->onCallGerClick(nullptr);
    frame();
    EXPECT_TRUE(backOnTheWindow());
    EXPECT_EQ(nullptr, textures->textureForKey("card_10_1.png")) << "returning lets unused textures go";
    const std::string path = QD_GameInfo::GetConfigValue("background_music.xml", 0, "filepath");
    EXPECT_EQ(music.played, std::vector<std::string>{path + " loop"}) << "returning happens once";
    // The recorder is local to this test, so the audio object must not keep a pointer to it.
    QD_Audio::getInstance()->setEngine(&silent);
}

TEST_F(RaidResult, ALostFightReturnsOnItsOwnOnlyWithItsRaidsAutoKey)
{
    // Kind 4 follows autohulao, 5 follows autonanman and 6 neither. The cases for 4 and 5 come in
    // pairs with the keys swapped, so reading the other raid's key is caught: {4, false, true}
    // must stay although autonanman is on.
    struct Case {
        unsigned char kind;
        bool autoTower;
        bool autoLab;
        bool returns;
    } cases[] = {{4, true, false, true}, {4, false, true, false}, {5, false, true, true}, {5, true, false, false},
                 {6, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        engine::CCUserDefault::sharedUserDefault()->setBoolForKey("autohulao", c.autoTower);
        engine::CCUserDefault::sharedUserDefault()->setBoolForKey("autonanman", c.autoLab);
        QD_LayerResultHuLao* layer = overBattle(0, 0, 0, 5, c.kind);
        ASSERT_NE(layer, nullptr);
        EXPECT_FALSE(layer->isWon());
        frames(1.0);
        EXPECT_EQ(backOnTheWindow(), c.returns);
        // A case that stayed is left by hand, so the next battle is again pushed over the test's
        // scene.
        if (!c.returns) {
            layer->onCallGerClick(nullptr);
            frame();
            EXPECT_TRUE(backOnTheWindow());
        }
    }
}

class RaidBanners : public raidtest::RaidWindowTest {
protected:
    void SetUp() override
    {
        RaidWindowTest::SetUp();
        JN_FunctionManager::getInstance();
        role()->setLevel(40);
    }
    /// Whether the banner's live-event particles run.
    static bool effectsOn(engine::CCNode* node)
    {
        // A stopped particle system can stay in the tree with isActive false, so finding the node
        // is not enough.
        if (auto* particles = dynamic_cast<engine::CCParticleSystem*>(node))
            if (particles->isActive()) return true;
        engine::CCArray* children = node->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i)
            if (effectsOn(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return true;
        return false;
    }
    /// A push the manager applies, then the banner.
    template <typename Banner>
    void push(Banner* banner, uint16_t id, const Bytes& body)
    {
        bosstest::deliver(manager(), id, body);
        handOver(static_cast<boss_detail::RaidBanner*>(banner), &boss_detail::RaidBanner::onBannerMsg, id, body);
    }
};

TEST_F(RaidBanners, EffectsFollowTheOnlineFlagAndTheTimerStopsOnAnotherDay)
{
    // The tower opens today, the lab opened yesterday.
    bosstest::deliver(manager(), 11251, Bytes().u32(kNow + 60));
    // 86400 seconds are one day, so this lies on the day before at any hour. The tower's kNow + 60
    // is today as long as kNow is not in a day's last minute.
    bosstest::deliver(manager(), 12451, Bytes().u32(kNow - 86400));
    JN_NodeLLTowerEntrance* tower202 = JN_NodeLLTowerEntrance::create();
    JN_NodeResearchInstituteEntry* lab201 = JN_NodeResearchInstituteEntry::create();
    ASSERT_NE(tower202, nullptr);
    ASSERT_NE(lab201, nullptr);
    scene->addChild(tower202);
    scene->addChild(lab201);
    EXPECT_EQ(tower202->getType(), 202);
    EXPECT_EQ(lab201->getType(), 201);
    ASSERT_TRUE(tower202->isEnabled());
    EXPECT_FALSE(effectsOn(tower202));

    // The first byte names the raid, 1 the tower and 2 the lab; the second is the online flag.
    push(tower202, 12501, Bytes().u8(1).u8(1));
    EXPECT_TRUE(effectsOn(tower202));
    push(tower202, 12501, Bytes().u8(1).u8(0));
    EXPECT_FALSE(effectsOn(tower202));
    // This one goes to the manager alone, so it is the timer that must bring the effects back; 1.1
    // seconds give it time to tick.
    bosstest::deliver(manager(), 12501, Bytes().u8(1).u8(1));
    frames(1.1);
    EXPECT_TRUE(tower202->isTimerRunning());
    EXPECT_TRUE(effectsOn(tower202)) << "the state timer follows the flag today";
    EXPECT_FALSE(lab201->isTimerRunning()) << "another day stops the timer on its first tick";

    // Later pushes still refresh the lab banner.
    EXPECT_FALSE(effectsOn(lab201));
    // The lab's timer has stopped, so this change comes from the message handed to the banner.
    push(lab201, 12501, Bytes().u8(2).u8(1));
    EXPECT_TRUE(effectsOn(lab201));
    // The tower-over push stops the tower's timer; 11202 removes the pop-ups.
    push(tower202, 11225, Bytes().u8(0));
    EXPECT_FALSE(tower202->isTimerRunning());
    QD_Message::sharedQD_Message()->showMessage("t", "a box", "确定");
    push(tower202, 11202, Bytes().u8(0).u64(1).u16(1).u8(0).u16(0).u8(0).u32(kNow));
    EXPECT_EQ(box(), nullptr);
}

}  // namespace
