/*
 * Runs the shared audio manager, with its music source, sound engine and audio session, on a
 * working OpenAL output, so positions advance in real time and the checks leave slack for a slow
 * machine. The fixture sets a mode before the manager is first asked for, and ends the manager and
 * resets the session after each test, because both are shared by the whole process. Interruptions
 * and application notifications are triggered by hand. The closing tests play music in a child
 * process whose output goes to a WAV file, and the parent measures that file before and after the
 * mute.
 */
#include "platform/linux/CDAudioManager.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <thread>

#include "SoundFixtures.h"
#include "platform/linux/CDNotify.h"
#include "platform/linux/CDSoundEngine.h"
#include "support/HangBound.h"
#include "support/LogCapture.h"
#include "support/TempDirs.h"

using namespace audio;
using namespace std::chrono_literals;

namespace {

void sleepFor(std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); }

/// Counts calls of its completion selector.
class Listener : public engine::CCObject {
public:
    void musicFinished() { ++finished; }
    // Stays 0 until the selector is called, so a test can tell a late call from a repeated one.
    int finished = 0;
};

class AudioManager : public ::testing::Test {
protected:
    void SetUp() override {
        // The session is reset here as well as in TearDown(), so a flag or failure count set
        // outside this fixture cannot leak into a test.
        CDAudioSession::resetSharedSession();
        music = dir.write("theme.wav", audiotest::makeWav(2, 16, 44100, 44100 * 3));
        other = dir.write("battle.wav", audiotest::makeWav(1, 16, 22050, 22050 * 2));
    }

    void TearDown() override {
        // The manager goes first, since it reacts to the interruptions of the session that is
        // reset next.
        CDAudioManager::end();
        CDAudioSession::resetSharedSession();
    }

    /// Waits until the background music has played past `seconds`; false
    /// only when it never does (the mixer runs on its own thread, which a
    /// loaded machine may hold back).
    static bool playsPast(CDAudioManager* manager, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
        // The comparison is strict, so a true answer means the position really lies beyond
        // `seconds`. Looping music starts again at zero, so `seconds` has to be well below the
        // length of the tune.
        while (manager->backgroundMusic()->currentTime() <= seconds) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            sleepFor(5ms);
        }
        return true;
    }

    CDAudioManager* start(tAudioManagerMode mode = kAMM_FxPlusMusicIfNoOtherAudio) {
        // The mode must be configured before sharedManager() creates the manager, which takes its
        // session category from it.
        CDAudioManager::configure(mode);
        CDAudioManager* manager = CDAudioManager::sharedManager();
        // EXPECT_ rather than ASSERT_, which cannot be used in a function that returns a value.
        EXPECT_TRUE(manager->soundEngine()->functioning());
        return manager;
    }

    // Members outlive TearDown(), so the files are still there while the manager that plays them
    // is being ended.
    testsupport::TempDir dir;
    std::string music;
    std::string other;
};

TEST_F(AudioManager, PauseKeepsThePositionAndResumeContinuesFromIt) {
    CDAudioManager* manager = start();
    manager->playBackgroundMusic(music, true);
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    ASSERT_TRUE(playsPast(manager, 0.1));
    manager->pauseBackgroundMusic();
    const double paused = manager->backgroundMusic()->currentTime();
    EXPECT_GT(paused, 0.1);
    EXPECT_LT(paused, 1.0);
    // A position that still moved would be about 0.2 further on after this wait; a paused one must
    // be exactly the same, hence the comparison without slack.
    sleepFor(200ms);
    EXPECT_DOUBLE_EQ(manager->backgroundMusic()->currentTime(), paused);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());

    manager->resumeBackgroundMusic();
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    // The position has to pass `paused` and yet stay within a second of it, which together show
    // playback going on near the point of the pause.
    ASSERT_TRUE(playsPast(manager, paused)) << "it goes on from " << paused;
    EXPECT_LT(manager->backgroundMusic()->currentTime(), paused + 1.0) << "from where it was paused";
}

TEST_F(AudioManager, ResumeAfterStopDoesNothingAndRewindGoesBackToZero) {
    CDAudioManager* manager = start();
    manager->playBackgroundMusic(music, false);
    ASSERT_TRUE(playsPast(manager, 0.1));
    manager->stopBackgroundMusic();
    // Stop and pause both keep the position, but only a paused source answers to resume. After a
    // stop it takes play() to go on.
    const double stoppedAt = manager->backgroundMusic()->currentTime();
    EXPECT_GT(stoppedAt, 0.1) << "stop keeps the position";
    manager->resumeBackgroundMusic();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());

    manager->backgroundMusic()->play();
    // The slack of 0.05 allows for a position that is reported slightly behind the point of the
    // stop.
    EXPECT_GE(manager->backgroundMusic()->currentTime(), stoppedAt - 0.05);
    manager->pauseBackgroundMusic();
    // Rewinding a paused source sets it to zero and also takes the paused state away, so the
    // resume that follows finds nothing to continue.
    manager->rewindBackgroundMusic();
    EXPECT_DOUBLE_EQ(manager->backgroundMusic()->currentTime(), 0.0);
    EXPECT_FALSE(manager->backgroundMusic()->paused());
    manager->resumeBackgroundMusic();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying()) << "rewind clears the paused state";
}

TEST_F(AudioManager, PlayingTheCurrentFileAgainRestartsItAndAnotherFileReplacesIt) {
    CDAudioManager* manager = start();
    manager->playBackgroundMusic(music, true);
    // Waiting past 0.3 makes the next check meaningful: without a restart the position would be
    // above 0.3, not below 0.15.
    ASSERT_TRUE(playsPast(manager, 0.3));
    manager->playBackgroundMusic(music, true);
    EXPECT_LT(manager->backgroundMusic()->currentTime(), 0.15);
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());

    manager->playBackgroundMusic(other, false);
    EXPECT_EQ(manager->backgroundMusic()->audioSourceFilePath(), other);
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    // Played without looping, so no repeats are left over from the looping tune before it.
    EXPECT_EQ(manager->backgroundMusic()->numberOfLoops(), 0);
}

// The source keeps two values: volume() is what was asked for, playerVolume() what the player is
// given. Muting zeroes only the second, so 0.3 set while muted is remembered, and unmuting brings
// back 0.3 and not the earlier 0.6.
TEST_F(AudioManager, MuteDropsTheVolumeAndUnmuteRestoresTheLatestOne) {
    CDAudioManager* manager = start();
    CDLongAudioSource* source = manager->backgroundMusic();
    manager->playBackgroundMusic(music, true);
    source->setVolume(0.6f);
    EXPECT_FLOAT_EQ(source->playerVolume(), 0.6f);
    manager->setMute(true);
    EXPECT_FLOAT_EQ(source->playerVolume(), 0.0f);
    source->setVolume(0.3f);
    EXPECT_FLOAT_EQ(source->playerVolume(), 0.0f);
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
    EXPECT_TRUE(manager->soundEngine()->mute());
    manager->setMute(false);
    EXPECT_FLOAT_EQ(source->playerVolume(), 0.3f);
}

TEST_F(AudioManager, MutedManagerLoadsMusicButDoesNotPlayIt) {
    CDAudioManager* manager = start();
    manager->setMute(true);
    manager->playBackgroundMusic(music, true);
    // The file is loaded all the same, and only the start of playback is held back.
    EXPECT_EQ(manager->backgroundMusic()->state(), kLAS_Loaded);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
}

// One row of the mode table: the mode and whether other audio is playing, then the category and
// music permission expected from them.
struct ModeCase {
    tAudioManagerMode mode;
    bool otherAudio;
    CDAudioSessionCategory category;
    bool willPlay;
};

class SessionModes : public AudioManager, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SessionModes, FollowTheModeTable) {
    const ModeCase c = GetParam();
    // Has to precede start(), because the category and the permission to play music are checked
    // right after it and may depend on this flag.
    CDAudioSession::sharedSession()->setOtherAudioPlaying(c.otherAudio);
    CDAudioManager* manager = start(c.mode);
    EXPECT_EQ(CDAudioSession::sharedSession()->category(), c.category);
    EXPECT_EQ(manager->willPlayBackgroundMusic(), c.willPlay);

    // Music requests are accepted either way; they sound only when allowed.
    manager->playBackgroundMusic(music, true);
    EXPECT_EQ(manager->isBackgroundMusicPlaying(), c.willPlay);
    // 800 samples of two bytes are the 1600 bytes passed below; at 8000 Hz they last a tenth of a
    // second.
    const std::vector<short> pcm(800, 100);
    ASSERT_TRUE(manager->soundEngine()->loadBufferFromData(0, pcm.data(), AL_FORMAT_MONO16, 1600, 8000));
    // An answer below CD_MUTE is a source that took the sound; CD_MUTE itself would mean it was
    // not played.
    EXPECT_LT(manager->soundEngine()->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), CD_MUTE) << "effects always play";
}

// kAMM_FxPlusMusicIfNoOtherAudio has two rows because its result turns on the other audio. The
// last row casts the number 9 to a mode and expects the same as effects only: Ambient and no
// music.
INSTANTIATE_TEST_SUITE_P(
    Table, SessionModes,
    ::testing::Values(ModeCase{kAMM_FxOnly, false, CDAudioSessionCategory::Ambient, false},
                      ModeCase{kAMM_FxPlusMusic, true, CDAudioSessionCategory::SoloAmbient, true},
                      ModeCase{kAMM_FxPlusMusicIfNoOtherAudio, false, CDAudioSessionCategory::SoloAmbient, true},
                      ModeCase{kAMM_FxPlusMusicIfNoOtherAudio, true, CDAudioSessionCategory::Ambient, false},
                      ModeCase{kAMM_MediaPlayback, true, CDAudioSessionCategory::Playback, true},
                      ModeCase{kAMM_PlayAndRecord, false, CDAudioSessionCategory::PlayAndRecord, true},
                      ModeCase{static_cast<tAudioManagerMode>(9), true, CDAudioSessionCategory::Ambient, false}),
    [](const ::testing::TestParamInfo<ModeCase>& info) {
        // Test names must be unique and made of letters, digits or underscores. The suffix
        // separates the two rows that share a mode; the last row becomes `Mode9WithOtherAudio`.
        return "Mode" + std::to_string(static_cast<int>(info.param.mode)) +
               (info.param.otherAudio ? "WithOtherAudio" : "Alone");
    });

TEST_F(AudioManager, MusicThatEndsTellsTheCompletionListenerOnTheNextUpdate) {
    CDAudioManager* manager = start();
    // 22050 / 5 is 4410 samples, a fifth of a second at this rate, so the tune ends soon.
    const std::string shortTune = dir.write("jingle.wav", audiotest::makeWav(1, 16, 22050, 22050 / 5));
    // Counted by reference like other engine objects, so it lives on the heap and is given up with
    // release() at the end.
    Listener* listener = new Listener();
    manager->setBackgroundMusicCompletionListener(listener,
                                                  static_cast<engine::CallFuncSelector>(&Listener::musicFinished));
    manager->playBackgroundMusic(shortTune, false);
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
    while (manager->isBackgroundMusicPlaying() && std::chrono::steady_clock::now() < deadline) sleepFor(10ms);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    // Playback has ended by now, but the listener is not told until update() runs, which keeps the
    // call on the thread that updates the manager.
    EXPECT_EQ(listener->finished, 0) << "delivered only by the main-thread update";
    manager->update(1.0f / 60.0f);
    EXPECT_EQ(listener->finished, 1);
    // A second update must not deliver the same ending again.
    manager->update(1.0f / 60.0f);
    EXPECT_EQ(listener->finished, 1);
    EXPECT_DOUBLE_EQ(manager->backgroundMusic()->currentTime(), 0.0) << "a finished tune is back at its start";
    // The listener is taken out before its reference is released, so no later update can call an
    // object that is gone.
    manager->setBackgroundMusicCompletionListener(nullptr, nullptr);
    listener->release();
}

TEST_F(AudioManager, LoopingMusicKeepsPlayingPastItsEnd) {
    CDAudioManager* manager = start();
    const std::string shortTune = dir.write("loop.wav", audiotest::makeWav(1, 16, 22050, 22050 / 5));
    manager->playBackgroundMusic(shortTune, true);
    // 0.7 seconds is more than three passes of the 0.2 second tune.
    sleepFor(700ms);
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    // The position counts within one pass; time added up over the passes would be near 0.7 here.
    EXPECT_LT(manager->backgroundMusic()->currentTime(), 0.21);
}

TEST_F(AudioManager, UnreadableMusicLeavesTheSourceLoadedWithoutAPlayer) {
    CDAudioManager* manager = start();
    testsupport::LogCapture log;
    const std::string broken = dir.write("broken.ogg", "definitely not audio");
    manager->playBackgroundMusic(broken, true);
    CDLongAudioSource* source = manager->backgroundMusic();
    // The source counts as loaded although no player could be made, so the state alone does not
    // tell whether there is anything to play; hasPlayer() does.
    EXPECT_EQ(source->state(), kLAS_Loaded);
    EXPECT_FALSE(source->hasPlayer());
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    // Pause, resume and a volume change have to cope with a source that has no player.
    manager->pauseBackgroundMusic();
    manager->resumeBackgroundMusic();
    source->setVolume(0.5f);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    EXPECT_TRUE(log.contains("music file"));
    manager->playBackgroundMusic(music, true);
    EXPECT_TRUE(manager->isBackgroundMusicPlaying()) << "a good file afterwards plays";
}

TEST_F(AudioManager, InterruptionDropsAndRestoresTheOpenALContext) {
    CDAudioManager* manager = start();
    CDAudioSession* session = CDAudioSession::sharedSession();
    // Activated first, so that the inactive state seen below is the work of the interruption.
    ASSERT_TRUE(manager->audioSessionSetActive(true));
    session->beginInterruption();
    EXPECT_TRUE(manager->interrupted());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    EXPECT_FALSE(manager->audioSessionActive());
    session->endInterruption();
    EXPECT_FALSE(manager->interrupted());
    EXPECT_TRUE(manager->audioSessionActive());
    // It must be the sound engine's own context that returns, not just any context.
    EXPECT_EQ(alcGetCurrentContext(), manager->soundEngine()->openALContext());
}

TEST_F(AudioManager, MusicHeldByAnInterruptionPlaysAgainAfterIt) {
    CDAudioManager* manager = start();
    CDAudioSession* session = CDAudioSession::sharedSession();
    manager->playBackgroundMusic(music, true);
    session->beginInterruption();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    // The interruption holds the music without marking it paused, so the manager itself has to
    // know that this music is to start again.
    EXPECT_FALSE(manager->backgroundMusic()->paused()) << "the source's own state is untouched";
    session->endInterruption();
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());

    // Music that was not playing stays silent; music the mode forbids too.
    manager->stopBackgroundMusic();
    session->beginInterruption();
    session->endInterruption();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    // Started directly on the source, so there is music playing for the next interruption to hold.
    manager->backgroundMusic()->play();
    session->beginInterruption();
    // Both changes fall inside the interruption. With other audio playing, the new mode forbids
    // music, so ending the interruption must go by the mode as it is then and not as it was at the
    // start.
    session->setOtherAudioPlaying(true);
    manager->setMode(kAMM_FxPlusMusicIfNoOtherAudio);
    session->endInterruption();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
}

TEST_F(AudioManager, PlayWithoutAContextAfterAnInterruptionRestoresIt) {
    CDAudioManager* manager = start();
    const std::vector<short> pcm(800, 100);
    CDSoundEngine* sounds = manager->soundEngine();
    ASSERT_TRUE(sounds->loadBufferFromData(0, pcm.data(), AL_FORMAT_MONO16, 1600, 8000));
    CDAudioSession::sharedSession()->beginInterruption();
    ASSERT_EQ(alcGetCurrentContext(), nullptr);
    // The failed play posts kCDN_BadAlContext; the manager ends the interruption.
    EXPECT_EQ(sounds->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), CD_NO_SOURCE);
    EXPECT_FALSE(manager->interrupted());
    EXPECT_EQ(alcGetCurrentContext(), sounds->openALContext());
    EXPECT_LT(sounds->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), CD_MUTE);
}

TEST_F(AudioManager, ReactivationThatKeepsFailingGivesUpAfterElevenAttempts) {
    CDAudioManager* manager = start();
    CDAudioSession* session = CDAudioSession::sharedSession();
    session->beginInterruption();
    // Far more failures than there are attempts, so no attempt can succeed and the limit itself
    // ends the retries.
    session->setActivationFailures(100);
    session->setRetryWaitsCounted(true);
    // Earlier activations have already been counted, so only the difference belongs to this
    // interruption.
    const int callsBefore = session->setActiveCalls();
    session->endInterruption();
    // One first attempt and ten retries make 11 calls; ten waits of 500 ms make the 5000 ms below.
    EXPECT_EQ(session->setActiveCalls() - callsBefore, 11);
    EXPECT_EQ(session->retryWaited(), 5000ms) << "half a second before each of the ten retries";
    EXPECT_FALSE(manager->audioSessionActive());
    EXPECT_EQ(alcGetCurrentContext(), manager->soundEngine()->openALContext()) << "effects come back anyway";
}

TEST_F(AudioManager, StopPlayResignBehaviourStopsMusicAndResumesItWhenActive) {
    CDAudioManager* manager = start();
    // From here the test only posts the application's notifications and leaves the manager to act
    // on them.
    manager->setResignBehavior(kAMRBStopPlay, true);
    manager->playBackgroundMusic(music, true);
    // Gives the music a position above zero, so that a restart from the beginning would show in
    // the comparison with `at`.
    sleepFor(200ms);
    CDPostNotification("UIApplicationWillResignActiveNotification");
    EXPECT_TRUE(manager->resigned());
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    // This flag marks music stopped by the system's doing rather than the caller's, and it is set
    // while the application is inactive.
    EXPECT_TRUE(manager->backgroundMusic()->systemPaused);
    EXPECT_EQ(CDAudioSession::sharedSession()->category(), CDAudioSessionCategory::Ambient);
    const double at = manager->backgroundMusic()->currentTime();
    CDPostNotification("UIApplicationDidBecomeActiveNotification");
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    EXPECT_GE(manager->backgroundMusic()->currentTime(), at - 0.05);
    EXPECT_EQ(CDAudioSession::sharedSession()->category(), CDAudioSessionCategory::SoloAmbient);
    // Sent while the music is playing again, so the silence that follows comes from this
    // notification and not from the earlier stop.
    CDPostNotification("UIApplicationWillTerminateNotification");
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
}

TEST_F(AudioManager, ManagerMadeAsynchronouslyAnnouncesItself) {
    // Static because a lambda without captures has to reach it, atomic because the notice may
    // arrive from another thread. It is set back to zero below in case the test runs more than
    // once in a process.
    static std::atomic<int> announced{0};
    announced = 0;
    int token = 0;
    // The address of `token` serves only to identify this observer, so that it can be removed
    // again before `token` goes out of scope.
    CDAddNotificationObserver(kCDN_AudioManagerInitialised, &token, [](void*) { ++announced; });
    CDAudioManager::initAsynchronously(kAMM_FxOnly);
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
    while (announced == 0 && std::chrono::steady_clock::now() < deadline) sleepFor(5ms);
    // Read before sharedManager() is called, so it shows that the asynchronous start did the work
    // and not that call.
    EXPECT_EQ(CDAudioManager::sharedManagerState(), kAMStateInitialised);
    CDAudioManager* manager = CDAudioManager::sharedManager();
    EXPECT_EQ(manager->mode(), kAMM_FxOnly);
    CDRemoveNotificationObserver(kCDN_AudioManagerInitialised, &token);
    EXPECT_EQ(announced, 1);
}

}  // namespace

namespace {

// Names the environment variable that hands the child its folder; when it is not set, the child
// test skips itself.
const char* const kListenMarker = "AUDIO_TEST_LISTEN_DIR";

/// Root mean square (full scale 1.0) of the samples between two times of a WAV file.
double loudness(const std::string& path, double from, double to) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    // A negative answer means nothing could be measured. Real loudness is never below zero, so
    // callers can tell a failure from silence.
    if (!file) return -1.0;
    // Times become frames, one sample per channel: 0.5 seconds at 44100 Hz is frame 22050. `to`
    // must not be before `from`, as the difference sizes the buffer.
    const sf_count_t first = static_cast<sf_count_t>(from * info.samplerate);
    const sf_count_t frames = static_cast<sf_count_t>((to - from) * info.samplerate);
    std::vector<double> samples(static_cast<size_t>(frames * info.channels));
    sf_seek(file, first, SEEK_SET);
    const sf_count_t got = sf_readf_double(file, samples.data(), frames);
    sf_close(file);
    if (got <= 0) return -1.0;
    double sum = 0.0;
    // Goes by the frames actually read, so a stretch that runs over the end of the file is
    // averaged over what is there.
    for (sf_count_t i = 0; i < got * info.channels; ++i) sum += samples[i] * samples[i];
    return std::sqrt(sum / double(got * info.channels));
}

// Carries the time of the mute from the child to the parent, which run as separate processes.
const char* const kMutedAtFile = "muted_at.txt";

/// Polls `done` until it holds or `bound` has passed; answers whether it held.
template <typename Condition>
bool waitFor(Condition done, std::chrono::seconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // The condition is asked before the clock, so one that already holds gives true however short
    // the bound is.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        sleepFor(5ms);
    }
    return true;
}

// Child of MutingMusicSilencesTheOutput: plays through OpenAL Soft's wave writer.
// Runs only when that test starts it (DISABLED_ keeps it out of other runs).
// Every wait is on the output's own clock (the samples the device has
// written), so a slow machine only makes the run longer: the music is muted
// once a little of it has been mixed, and the child ends once the output has
// gone on for a while after the mute. It writes the output time of the mute.
TEST(AudioListening, DISABLED_Child) {
    const char* folder = std::getenv(kListenMarker);
    if (!folder) GTEST_SKIP() << "runs only as the child of MutingMusicSilencesTheOutput";
    const std::string music = std::string(folder) + "/tune.wav";
    CDAudioManager* manager = CDAudioManager::sharedManager();
    auto* context = static_cast<ALCcontext*>(manager->soundEngine()->openALContext());
    // A missing context gives a null device, so the single check below covers both.
    ALCdevice* device = context ? alcGetContextsDevice(context) : nullptr;
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(alcIsExtensionPresent(device, "ALC_SOFT_device_clock"));
    // The clock query belongs to an OpenAL Soft extension, so its address is looked up at run
    // time, after the extension has been confirmed.
    auto getInteger64 = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
    ASSERT_NE(getInteger64, nullptr);
    // The device clock counts nanoseconds of output. Times taken from it match places in the
    // written file, which wall-clock times would not on a slow machine.
    const auto outputSeconds = [&] {
        ALCint64SOFT nanoseconds = 0;
        getInteger64(device, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
        return static_cast<double>(nanoseconds) / 1e9;
    };

    manager->playBackgroundMusic(music, true);
    ASSERT_TRUE(manager->isBackgroundMusicPlaying());
    ASSERT_TRUE(waitFor([&] { return manager->backgroundMusic()->currentTime() >= 0.5; }, testsupport::kHangBound))
        << "half a second of the music is mixed";
    manager->setMute(true);
    // Read after the mute, so the noted time is never earlier than the mute itself.
    const double mutedAt = outputSeconds();
    // 0.6 seconds covers the stretch the parent measures, which ends 0.5 after the mute.
    ASSERT_TRUE(waitFor([&] { return outputSeconds() >= mutedAt + 0.6; }, testsupport::kHangBound)) << "the output goes on after the mute";
    CDAudioManager::end();
    // Reached only if the checks before it held, since a failed ASSERT_ leaves the test. The
    // temporary stream closes the file at the end of the statement.
    std::ofstream(std::string(folder) + "/" + kMutedAtFile) << mutedAt << "\n";
}

TEST(AudioListening, MutingMusicSilencesTheOutput) {
    testsupport::TempDir dir;
    dir.write("tune.wav", audiotest::makeWav(2, 16, 44100, 44100 * 2));
    // path() is joined without a separator here while the child adds a slash; a doubled slash
    // still names the same file.
    const std::string output = dir.path() + "heard.wav";
    const std::string conf = dir.write("alsoft.conf", "[general]\ndrivers = wave\nfrequency = 44100\n[wave]\nfile = " +
                                                          output + "\n");
    // The settings file has to reach the child through its environment, because OpenAL Soft picks
    // its output when the device is opened.
    ASSERT_EQ(audiotest::runSelf("AudioListening.DISABLED_Child",
                                 {"ALSOFT_CONF=" + conf, std::string(kListenMarker) + "=" + dir.path()}),
              0);
    // If the file cannot be opened the value stays -1 and fails the next check. A good value is at
    // least 0.5, since the child mutes only after half a second of music.
    double mutedAt = -1;
    std::ifstream(dir.path() + kMutedAtFile) >> mutedAt;
    ASSERT_GE(mutedAt, 0.5) << "the child wrote the output time of the mute";
    // The quarter second before the mute, and the output from a tenth of a
    // second after it (the mixer applies a change at its next update).
    const double playing = loudness(output, mutedAt - 0.3, mutedAt - 0.05);
    // With the mute at 0.5, the loud stretch runs from 0.2 to 0.45 and the muted one from 0.6 to
    // 1.0, while the output goes on to at least 1.1.
    const double muted = loudness(output, mutedAt + 0.1, mutedAt + 0.5);
    EXPECT_GT(playing, 0.05) << "music was heard";
    // Needed beside the upper limit, because the -1 of a failed measurement would also be below
    // 0.001.
    EXPECT_GE(muted, 0.0);
    EXPECT_LT(muted, 0.001) << "nothing is heard while muted";
}

}  // namespace
