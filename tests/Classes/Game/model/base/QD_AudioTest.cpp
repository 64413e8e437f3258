// The audio service, the click player and the role voices, observed through
// a recording engine; one test plays generated tones on the real engine
// (OpenAL Soft's null output).

#include "model/base/QD_Audio.h"
#include "model/base/QD_ClickSoundPlayer.h"
#include "menu_nodes/TapSoundPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/QD_DescriptionCommonTable.h"
#include "SimpleAudioEngine.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/base/JN_RoleSoundSystem.h"
#include "model/base/QD_AudioEngine.h"
#include "menu_nodes/ButtonSd.h"
#include "menu_nodes/CCMenuItem.h"
#include "platform/CCFileUtils.h"
#include "support/CCUserDefault.h"
#include "support/DirectorStage.h"
#include "support/FileUtilsRoots.h"

namespace {

/// Answers like the engine and writes down every call.
class RecordingEngine : public QD_AudioEngine {
public:
    // Path and loop flag go into one string, so a test can compare the whole sequence of calls at
    // once.
    void playBackgroundMusic(const char* path, bool loop) override
    {
        calls.push_back(std::string("music ") + path + (loop ? " loop" : " once"));
    }
    void stopBackgroundMusic(bool) override { calls.push_back("stop music"); }
    float getBackgroundMusicVolume() override { return volume; }
    // The lowest value and the number of changes outlast a fade, so a dip can be checked after the
    // volume has returned.
    void setBackgroundMusicVolume(float v) override
    {
        volume = v;
        lowest = std::min(lowest, v);
        ++volumeChanges;
    }
    // Ids count up from 100, so tests can name the effect that a later stop must refer to.
    unsigned int playEffect(const char* path, bool loop) override
    {
        calls.push_back(std::string("effect ") + path + (loop ? " loop" : " once"));
        return nextId++;
    }
    void stopEffect(unsigned int id) override { calls.push_back("stop effect " + std::to_string(id)); }

    std::vector<std::string> calls;
    // Starting at 0.8 instead of 1 tells a fade that returns to its starting volume from one that
    // ends at full volume.
    float volume = 0.8f;
    float lowest = 1;
    int volumeChanges = 0;
    unsigned int nextId = 100;
};

/// Fresh user defaults, tables and services around each test.
class AudioServices {
public:
    AudioServices()
    {
        engine::CCUserDefault::purgeSharedUserDefault();
        reset();
    }
    // The services are destroyed in the body, while the recorder still exists; as a member it goes
    // only afterwards. The audio service holds a pointer to it.
    ~AudioServices()
    {
        reset();
        engine::CCUserDefault::purgeSharedUserDefault();
    }
    static void reset()
    {
        // The role voices play through the audio service, so they go before it.
        JN_RoleSoundSystem::destroyInstance();
        QD_Audio::destroyInstance();
        QD_DescriptionCommonTable::destroyInstance();
    }
    // Creates the service if needed and puts the recorder in place of its engine. Tests that set
    // user defaults do so before this call, because the switches are read from them.
    QD_Audio* audio()
    {
        QD_Audio* service = QD_Audio::getInstance();
        service->setEngine(&recorder);
        return service;
    }

    RecordingEngine recorder;
};

/// The game's click player installed, as installGameSeams() does.
class ClickPlayerInstalled {
public:
    ClickPlayerInstalled() { engine::TapSoundPlayer::install(&player); }
    // The installed pointer is cleared before the player member is destroyed, so no click can
    // reach a dead object.
    ~ClickPlayerInstalled() { engine::TapSoundPlayer::install(nullptr); }
    QD_ClickSoundPlayer player;
};

// Members are built in this order and destroyed in reverse, so the file roots are in place before
// the services start and until they are gone.
class AudioTest : public ::testing::Test {
protected:
    testsupport::FileUtilsRoots roots;
    AudioServices services;
    ClickPlayerInstalled clicks;
};

// A track asked for while music is off is remembered together with its loop flag, and starts once
// music is switched on.
TEST_F(AudioTest, MusicOffRemembersTheTrackAndSwitchingOnStartsItLooping)
{
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("musicOff", true);
    QD_Audio* audio = services.audio();
    EXPECT_FALSE(audio->getBackGroundOpen());
    audio->playBackGround("sounds/music_game.wav", true, 0);
    EXPECT_TRUE(services.recorder.calls.empty());
    EXPECT_EQ(audio->getMusicPath(), "sounds/music_game.wav");
    audio->setBackGrondOpen(true);
    EXPECT_EQ(services.recorder.calls, (std::vector<std::string>{"music sounds/music_game.wav loop"}));
}

TEST_F(AudioTest, SwitchingMusicOffStopsItAtOnce)
{
    QD_Audio* audio = services.audio();
    EXPECT_TRUE(audio->getBackGroundOpen());
    audio->playBackGround("a.wav", false, 0);
    audio->setBackGrondOpen(false);
    EXPECT_EQ(services.recorder.calls, (std::vector<std::string>{"music a.wav once", "stop music"}));
    // Paths are kept whole, however long.
    const std::string longPath(400, 'p');
    // Music is still off here, yet the new path replaces the old one.
    audio->playBackGround(longPath.c_str(), false, 0);
    EXPECT_EQ(audio->getMusicPath(), longPath);
    // A fade time of 0 must leave the volume alone.
    EXPECT_EQ(services.recorder.volumeChanges, 0);  // no fade
}

TEST_F(AudioTest, EffectsOffPlayNothingAndAnswerTheNoEffectId)
{
    QD_Audio* audio = services.audio();
    EXPECT_EQ(audio->playEffect("hit.wav", false), 100u);
    audio->setEffectsoundOpen(false);
    // The number is the value of QD_Audio::kNoEffect, written out so that a change of the constant
    // is noticed.
    EXPECT_EQ(audio->playEffect("hit.wav", false), 267312043u);
    EXPECT_EQ(services.recorder.calls, (std::vector<std::string>{"effect hit.wav once"}));
}

TEST_F(AudioTest, SoundOffAtStartKeepsEffectsOffUntilSwitchedOn)
{
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("soundOff", true);
    // Dropping the shared object forces the next read to come from disk, which shows that the
    // setting was really saved.
    engine::CCUserDefault::purgeSharedUserDefault();  // read back from the file
    QD_Audio* audio = services.audio();
    EXPECT_FALSE(audio->getEffectsoundOpen());
    // The two switches are independent: sound off does not silence music.
    EXPECT_TRUE(audio->getBackGroundOpen());
    EXPECT_EQ(audio->playEffect("a.wav", false), QD_Audio::kNoEffect);
    audio->setEffectsoundOpen(true);
    EXPECT_EQ(audio->playEffect("a.wav", true), 100u);
}

class AudioClicks : public AudioTest {
protected:
    // The default click's path is looked up in a table among the sample resources, so they must be
    // on the search path before an item is used.
    void SetUp() override { engine::CCFileUtils::sharedFileUtils()->addSearchPath(CLIENT_SAMPLE_RESOURCES); }
};

// Menu items and buttons share the installed click player. An item's own sound file replaces the
// default click, and the effects switch silences both kinds of caller.
TEST_F(AudioClicks, ItemsWithoutASoundFilePlayTheDefaultClickUnlessEffectsAreOff)
{
    QD_Audio* audio = services.audio();
    engine::CCMenuItem* item = engine::CCMenuItem::create();
    item->activate();
    auto* button = new engine::ButtonSd();
    button->execute(nullptr);
    button->release();
    EXPECT_EQ(services.recorder.calls,
              (std::vector<std::string>{"effect sounds/click.wav once", "effect sounds/click.wav once"}));
    item->setSoundFile("sounds/achievement.wav");
    item->activate();
    EXPECT_EQ(services.recorder.calls.back(), "effect sounds/achievement.wav once");
    audio->setEffectsoundOpen(false);
    services.recorder.calls.clear();
    engine::CCMenuItem::create()->activate();
    EXPECT_TRUE(services.recorder.calls.empty());
}

// The sample resources are not on the search path here, so no default click can be found. An
// activation must then do nothing instead of playing an empty path.
TEST_F(AudioTest, WithoutTheMusicTableClicksAreSilent)
{
    services.audio();
    engine::CCMenuItem::create()->activate();
    EXPECT_TRUE(services.recorder.calls.empty());
}

// Fades advance with the director's frames, so these tests need a running scene.
class AudioFades : public testsupport::DirectorStageTest {
protected:
    void SetUp() override
    {
        DirectorStageTest::SetUp();
        director()->runWithScene(engine::CCScene::create());
        frame();
    }
    void TearDown() override
    {
        // The services go before the stage is taken down, so a fade still under way does not
        // outlive the director it runs on.
        AudioServices::reset();
        DirectorStageTest::TearDown();
    }
    testsupport::FileUtilsRoots roots;
    AudioServices services;
};

TEST_F(AudioFades, APositiveFadeDipsAndEndsAtTheVolumeItStartedFrom)
{
    QD_Audio* audio = services.audio();
    audio->playBackGround("m.wav", true, 0.5f);
    // Half a second in, the volume is near its lowest point; by 1.2 seconds it is back at 0.8.
    frames(0.5);
    EXPECT_LT(services.recorder.volume, 0.2f);
    frames(0.7);
    EXPECT_FLOAT_EQ(services.recorder.volume, 0.8f);
    EXPECT_NEAR(services.recorder.lowest, 0, 1e-6);
    // A second fade started during the first still returns to 0.8.
    audio->playBackGround("m.wav", true, 0.5f);
    frames(0.3);
    // This starts while the volume is still dipped. The second fade has to aim for the remembered
    // 0.8, not for the volume it finds.
    audio->playBackGround("n.wav", true, 0.5f);
    frames(1.2);
    EXPECT_FLOAT_EQ(services.recorder.volume, 0.8f);
}

TEST_F(AudioFades, GeneratedTonesPlayOnTheRealEngine)
{
    engine::CCFileUtils::sharedFileUtils()->addSearchPath(CLIENT_SAMPLE_RESOURCES);
    // Taken without services.audio(), so the recorder is not installed and the calls reach the
    // real engine.
    QD_Audio* audio = QD_Audio::getInstance();  // the engine's audio module
    const unsigned int id = audio->playEffect("sounds/click.wav", false);
    EXPECT_NE(id, QD_Audio::kNoEffect);
    audio->stopEffect(id);
    audio->playBackGround("sounds/music_game.wav", true, 0);
    EXPECT_TRUE(audio::SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying());
    audio->setBackGrondOpen(false);
    EXPECT_FALSE(audio::SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying());
    // Shuts the real engine down, so that its state does not reach later tests.
    audio::SimpleAudioEngine::end();
}

class RoleVoices : public AudioTest {
protected:
    // Call this before the voice system is first used, or after destroying it, so that a new
    // instance reads the text.
    void writeTable(const std::string& text) { roots.bundle.write("xml/role_sound.xml", text); }
};

// Only rows named sound count, comments are skipped, and a second row for type 4 does not replace
// the first.
TEST_F(RoleVoices, TableIsReadOnItsPathAndTheFirstRowOfATypeCounts)
{
    writeTable(R"(<sounds>
  <sound type="4" filepath="v/task.wav"/>
  <!-- a comment between rows -->
  <sound type="4" filepath="v/other.wav"/>
  <other type="5" filepath="v/ignored.wav"/>
  <sound type="7" filepath="v/home.wav"/>
</sounds>)");
    const auto& voices = JN_RoleSoundSystem::getInstance()->getVoices();
    EXPECT_EQ(voices, (std::map<int, std::string>{{4, "v/task.wav"}, {7, "v/home.wav"}}));
}

TEST_F(RoleVoices, MissingOrMalformedTablesGiveNoVoices)
{
    EXPECT_TRUE(JN_RoleSoundSystem::getInstance()->getVoices().empty());
    // The instance has already settled on an empty table, so it is dropped to make the next one
    // read the new text.
    JN_RoleSoundSystem::destroyInstance();
    // The first row is complete, but the broken one after it makes the whole table count for
    // nothing.
    writeTable("<sounds><sound type=\"4\" filepath=\"v/task.wav\"/><sound type=");
    EXPECT_TRUE(JN_RoleSoundSystem::getInstance()->getVoices().empty());
    EXPECT_FALSE(JN_RoleSoundSystem::getInstance()->playRoleSound(4));
}

TEST_F(RoleVoices, ANewVoiceStopsTheCurrentOneAndAnUnknownTypeChangesNothing)
{
    writeTable(R"(<sounds><sound type="4" filepath="v/task.wav"/><sound type="7" filepath="v/home.wav"/>
  <sound type="9" filepath=""/></sounds>)");
    services.audio();
    JN_RoleSoundSystem* voices = JN_RoleSoundSystem::getInstance();
    EXPECT_EQ(voices->getCurrentVoice(), QD_Audio::kNoEffect);
    EXPECT_TRUE(voices->playRoleSound(4));
    EXPECT_TRUE(voices->playRoleSound(7));
    EXPECT_FALSE(voices->playRoleSound(99));
    // Each new voice first stops the remembered id, even when that is still kNoEffect. The unknown
    // type 99 leaves no trace, so 101 stays current.
    EXPECT_EQ(services.recorder.calls,
              (std::vector<std::string>{"stop effect 267312043", "effect v/task.wav once", "stop effect 100",
                                        "effect v/home.wav once"}));
    EXPECT_EQ(voices->getCurrentVoice(), 101u);
    EXPECT_TRUE(voices->playRoleSound(9));  // an empty path stops the voice and starts none
    EXPECT_EQ(services.recorder.calls.back(), "stop effect 101");
    // After an empty path the current voice is 0, which differs from the kNoEffect of a fresh
    // instance.
    EXPECT_EQ(voices->getCurrentVoice(), 0u);
}

// Stand-ins for window classes that speak.
class StandInLayer : public engine::CCLayer {};
// The chain from page to task window to layer makes a page match both classes registered below.
class StandInTaskMain : public StandInLayer {};
class StandInTaskMainPage : public StandInTaskMain {};

// A window's type is found by testing it against registered classes in the order of the table's
// rows. The base class is registered first here, and still the page gets type 4.
TEST_F(RoleVoices, WindowsMapToTypesByRegisteredClassInRowOrder)
{
    writeTable(R"(<sounds><sound type="4" filepath="v/task.wav"/></sounds>)");
    services.audio();
    JN_RoleSoundSystem* voices = JN_RoleSoundSystem::getInstance();
    auto* page = new StandInTaskMainPage();
    auto* layer = new StandInLayer();
    int type = -1;
    EXPECT_FALSE(voices->queryKeyByNode(page, type));  // no class registered yet

    ASSERT_TRUE(JN_RoleSoundSystem::registerVoiceClass<StandInLayer>("QD_LayerGerCommand"));
    ASSERT_TRUE(JN_RoleSoundSystem::registerVoiceClass<StandInTaskMain>("JN_LayerTaskMain"));
    // Names outside the table of speaking windows are refused.
    EXPECT_FALSE(JN_RoleSoundSystem::registerVoiceClass<StandInLayer>("JN_NotAWindowThatSpeaks"));
    // The task row comes first in the table, so the subclass gets its type.
    EXPECT_TRUE(voices->queryKeyByNode(page, type));
    EXPECT_EQ(type, 4);
    EXPECT_TRUE(voices->queryKeyByNode(layer, type));
    EXPECT_EQ(type, 10);
    EXPECT_FALSE(voices->queryKeyByNode(nullptr, type));

    EXPECT_TRUE(voices->playRoleSoundByNode(page));
    EXPECT_EQ(services.recorder.calls.back(), "effect v/task.wav once");
    // The layer does map to type 10, but the voice file has no row for it, so nothing plays.
    EXPECT_FALSE(voices->playRoleSoundByNode(layer));  // type 10 has no voice

    // A null entry removes the class again. The registrations are static and would otherwise stay
    // in force for later tests.
    JN_RoleSoundSystem::registerVoiceClass("QD_LayerGerCommand", nullptr);
    JN_RoleSoundSystem::registerVoiceClass("JN_LayerTaskMain", nullptr);
    EXPECT_FALSE(voices->queryKeyByNode(page, type));
    page->release();
    layer->release();
}

}  // namespace
