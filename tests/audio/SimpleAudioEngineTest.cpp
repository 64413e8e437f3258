/*
 * Tests the audio facade from the outside: volume clamping, file lookup, effects that cannot be
 * decoded, the finished callback of the music, a machine without a sound device, and leaving the
 * process while sound plays. The fixture writes small WAV files into temporary resource roots and
 * ends the shared engine after each test, so no test inherits playing sound. Cases that need
 * another environment or a real process exit run in a child process: the parent test starts this
 * same program through runSelf with a filter and a marker variable, and reads the child's exit
 * status.
 */
#include "SimpleAudioEngine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <cstring>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "SoundFixtures.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "platform/linux/CDAudioManager.h"
#include "platform/linux/CDAudioSession.h"
#include "platform/linux/CDSoundEngine.h"
#include "support/FileUtilsRoots.h"
#include "support/HangBound.h"
#include "support/LogCapture.h"
#include "support/TempDirs.h"

using audio::SimpleAudioEngine;

namespace {

const char* const kNoDeviceMarker = "AUDIO_TEST_NO_DEVICE";

// Members are built in the order of their declaration, so the resource roots exist before
// sharedEngine() runs, and they are still there when TearDown ends the engine.
class AudioFacade : public ::testing::Test {
protected:
    void SetUp() override {
        audio::CDAudioSession::resetSharedSession();
        // Both sounds are short: 2205 frames at 22050 Hz last 0.1 s, and 44100 frames at 44100 Hz
        // last 1 s. The music checks that follow a start must therefore come at once or ask for
        // looping.
        roots.bundle.write("sound/click.wav", audiotest::makeWav(1, 16, 22050, 2205));
        roots.bundle.write("music/login.wav", audiotest::makeWav(2, 16, 44100, 44100));
    }

    void TearDown() override {
        SimpleAudioEngine::end();
    }

    testsupport::FileUtilsRoots roots;
    SimpleAudioEngine* facade = SimpleAudioEngine::sharedEngine();
};

// Values outside the range read back as the nearer end (1.7 as 1, -0.2 as 0), and the ends
// themselves are kept as given.
TEST_F(AudioFacade, MusicVolumeIsClampedToZeroToOne) {
    const struct {
        float given, kept;
    } cases[] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.4f, 0.4f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        facade->setBackgroundMusicVolume(c.given);
        EXPECT_FLOAT_EQ(facade->getBackgroundMusicVolume(), c.kept) << c.given;
    }
}

TEST_F(AudioFacade, NamesResolveThroughTheFileLookupWithDownloadsFirst) {
    facade->playBackgroundMusic("music/login.wav", true);
    EXPECT_TRUE(facade->isBackgroundMusicPlaying());
    facade->pauseBackgroundMusic();
    EXPECT_FALSE(facade->isBackgroundMusicPlaying());
    facade->resumeBackgroundMusic();
    EXPECT_TRUE(facade->isBackgroundMusicPlaying());
    facade->stopBackgroundMusic(true);
    EXPECT_FALSE(facade->isBackgroundMusicPlaying());

    const unsigned int id = facade->playEffect("sound/click.wav");
    // Two different ids stand for an effect that did not start, so both have to be ruled out.
    EXPECT_NE(id, audio::CD_MUTE);
    EXPECT_NE(id, audio::CD_NO_SOURCE);

    // A downloaded copy that cannot be decoded shadows the shipped one.
    SimpleAudioEngine::end();
    engine::CCFileUtils::purgeFileUtils();
    roots.writable.write("Res/sound/click.wav", "broken download");
    testsupport::LogCapture log;
    EXPECT_EQ(facade->playEffect("sound/click.wav"), audio::CD_MUTE);
}

TEST_F(AudioFacade, NameFoundOnlyInTheCurrentFolderIsNeverOpened) {
    testsupport::TempDir elsewhere;
    elsewhere.write("stray.wav", audiotest::makeWav(1, 16, 22050, 2205));
    // The old folder is kept and restored before the results are checked, so that a failed check
    // does not leave later tests of this process in the temporary folder.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(elsewhere.path().c_str()), 0);

    testsupport::LogCapture log;
    const unsigned int effect = facade->playEffect("stray.wav");
    facade->playBackgroundMusic("stray.wav", false);
    const bool musicPlays = facade->isBackgroundMusicPlaying();
    ASSERT_EQ(chdir(previous), 0);

    EXPECT_EQ(effect, audio::CD_MUTE);
    EXPECT_FALSE(musicPlays);
}

// A failure must not be remembered: the same name gives CD_MUTE twice, and once the file holds a
// real WAV (800 frames at 8000 Hz, 0.1 s) the third request plays it. Ids of playing effects lie
// below CD_MUTE, which is what EXPECT_LT relies on.
TEST_F(AudioFacade, UndecodableEffectIsTriedAgainOnEveryRequest) {
    testsupport::LogCapture log;
    roots.bundle.write("sound/late.wav", "not yet");
    EXPECT_EQ(facade->playEffect("sound/late.wav"), audio::CD_MUTE);
    EXPECT_EQ(facade->playEffect("sound/late.wav"), audio::CD_MUTE);
    roots.bundle.write("sound/late.wav", audiotest::makeWav(1, 8, 8000, 800));
    const unsigned int id = facade->playEffect("sound/late.wav", true);
    EXPECT_LT(id, audio::CD_MUTE);
    facade->stopEffect(id);
    facade->stopEffect(123456);  // names no source: nothing happens
    facade->pauseAllEffects();
    facade->resumeAllEffects();
    EXPECT_EQ(facade->playEffect(nullptr), audio::CD_MUTE);
}

TEST_F(AudioFacade, ClassTypeInfoHashesTheUpperCasedTypeName) {
    // The hash starts at 0 and for each character multiplies, then XORs in the upper-case code;
    // uint32_t wraps modulo 2^32. After the first character, 'N', it is simply 78. The cast to
    // unsigned char is needed because toupper is undefined for negative values other than EOF.
    uint32_t hash = 0;
    for (const char* c = typeid(SimpleAudioEngine).name(); *c; ++c) {
        hash = (hash * 16777619u) ^ static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(*c)));
    }
    EXPECT_EQ(facade->getClassTypeInfo(), static_cast<long>(hash));
    // The hash is taken over the mangled name, so renaming the class or its namespace changes the
    // value; this line makes such a change visible.
    EXPECT_STREQ(typeid(SimpleAudioEngine).name(), "N5audio17SimpleAudioEngineE");
}

// Runs in a child process whose OpenAL configuration offers no usable output,
// started by WithoutADeviceNothingSounds (DISABLED_ keeps it out of other runs).
TEST_F(AudioFacade, DISABLED_NoDeviceChild) {
    if (!std::getenv(kNoDeviceMarker)) GTEST_SKIP() << "runs only as the child of WithoutADeviceNothingSounds";
    EXPECT_EQ(facade->playEffect("sound/click.wav"), audio::CD_MUTE);
    facade->playBackgroundMusic("music/login.wav", true);
    EXPECT_FALSE(facade->isBackgroundMusicPlaying());
    facade->setBackgroundMusicVolume(0.5f);
    facade->pauseAllEffects();
    facade->resumeAllEffects();
    facade->stopEffect(1);
}

TEST(AudioWithoutDevice, WithoutADeviceNothingSoundsAndNothingCrashes) {
    testsupport::TempDir dir;
    // The wave writer without a file name refuses to open: no device at all.
    const std::string conf = dir.write("alsoft.conf", "[general]\ndrivers = wave\n");
    // The child must get the marker variable: without it the child skips its body and still exits
    // with 0. A child killed by a signal makes runSelf answer -1, so a crash fails this check too.
    EXPECT_EQ(audiotest::runSelf("AudioFacade.DISABLED_NoDeviceChild",
                                 {"ALSOFT_CONF=" + conf, std::string(kNoDeviceMarker) + "=1"}),
              0);
}

}  // namespace

namespace {

class Finished : public engine::CCObject {
public:
    void onFinished() { ++count; }
    int count = 0;
};

TEST_F(AudioFacade, MusicFinishedReachesItsListenerThroughTheDirectorsFrames) {
    // The fixture has already fetched an engine; it is ended and fetched again so that this test
    // starts from a fresh one, after the director and its scheduler exist.
    SimpleAudioEngine::end();
    engine::CCScheduler* scheduler = engine::CCDirector::sharedDirector()->getScheduler();
    // 22050 / 10 = 2205 frames at 22050 Hz, so the music ends by itself after 0.1 s.
    roots.bundle.write("music/short.wav", audiotest::makeWav(1, 16, 22050, 22050 / 10));
    facade = SimpleAudioEngine::sharedEngine();
    Finished* listener = new Finished();
    // The cast turns a pointer to a member of Finished into one of the base type, which may only
    // be called on an object that really is a Finished, as the listener is.
    audio::CDAudioManager::sharedManager()->setBackgroundMusicCompletionListener(
        listener, static_cast<engine::CallFuncSelector>(&Finished::onFinished));
    facade->playBackgroundMusic("music/short.wav", false);
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
    // No main loop runs in this test, so it steps the scheduler by hand until the callback has
    // come or the time bound is reached.
    while (listener->count == 0 && std::chrono::steady_clock::now() < deadline) {
        scheduler->update(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(listener->count, 1);
    SimpleAudioEngine::end();
    for (int i = 0; i < 3; ++i) scheduler->update(1.0f / 60.0f);  // no pump left to call
    // Released only after the engine has ended and the scheduler has run on, so that a late
    // callback would still meet a live object and show no false crash.
    listener->release();
}

}  // namespace

namespace {

const char* const kExitMarker = "AUDIO_TEST_EXIT_DIR";

// Child of ProcessExitWhileMusicPlaysIsClean: leaves without shutting audio down.
// Runs only when that test starts it (DISABLED_ keeps it out of other runs).
TEST(AudioAtExit, DISABLED_Child) {
    // The variable does two jobs: its presence marks the child, and its value is the folder used
    // for both resource roots.
    const char* folder = std::getenv(kExitMarker);
    if (!folder) GTEST_SKIP() << "runs only as the child of ProcessExitWhileMusicPlaysIsClean";
    engine::CCFileUtilsLinux::setResourceRoots(folder, folder);
    SimpleAudioEngine* facade = SimpleAudioEngine::sharedEngine();
    facade->playBackgroundMusic("loop.wav", true);
    facade->playEffect("loop.wav", true);
    ASSERT_TRUE(facade->isBackgroundMusicPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // std::exit runs static destructors and exit handlers but does not unwind this function or
    // return to gtest. A failed ASSERT above returns earlier, so gtest then ends the child with a
    // status other than 0.
    std::exit(0);
}

TEST(AudioAtExit, ProcessExitWhileMusicPlaysIsClean) {
    testsupport::TempDir dir;
    dir.write("loop.wav", audiotest::makeWav(2, 16, 44100, 44100));
    // How the exit meets the running audio depends on thread timing, so one good run would say
    // little.
    for (int run = 0; run < 3; ++run) {
        EXPECT_EQ(audiotest::runSelf("AudioAtExit.DISABLED_Child", {std::string(kExitMarker) + "=" + dir.path()}), 0);
    }
}

}  // namespace
