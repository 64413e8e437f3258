/*
 * Checks the sound engine against a real OpenAL device: how sources are handed out and reused, how
 * sounds are loaded and unloaded, and how gain, mute and pause act. A sound must be loaded under
 * an id before playSound can attach it to a source of a group, and playSound answers with either
 * the OpenAL source id or a code for why nothing plays. Many tests use that id to ask OpenAL
 * itself for the state. The later tests add asynchronous loading, a manager that maps file paths
 * to sound ids, and a child process with fewer sources.
 */
#include "platform/linux/CDSoundEngine.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "SoundFixtures.h"
#include "cocoa/CCPoolManager.h"
#include "platform/linux/CDBufferManager.h"
#include "platform/linux/CDNotify.h"
#include "platform/linux/CDSoundSource.h"
#include "support/HangBound.h"
#include "support/LogCapture.h"
#include "support/TempDirs.h"

using namespace audio;

namespace {

class SoundEngine : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine.functioning()) << "OpenAL null output did not start"; }

    /// Loads one second of 16-bit mono PCM at 8 kHz under the id.
    void loadTone(int soundId) {
        const std::vector<short> pcm(8000, 1000);
        ASSERT_TRUE(engine.loadBufferFromData(soundId, pcm.data(), AL_FORMAT_MONO16,
                                              static_cast<int>(pcm.size() * sizeof(short)), 8000));
    }

    // Asks OpenAL directly, so the engine's own bookkeeping cannot hide a mistake. The state
    // starts at 0, which is none of the OpenAL source states, so a failed query matches no
    // expected value.
    static ALint stateOf(unsigned int sourceId) {
        ALint state = 0;
        alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
        return state;
    }

    CDSoundEngine engine;
};

TEST_F(SoundEngine, StartsWith32SourcesInOneGroupAnd64Buffers) {
    EXPECT_EQ(engine.sourceTotal(), CD_SOURCE_LIMIT);
    EXPECT_EQ(engine.sourceGroupTotal(), 1);
    EXPECT_EQ(engine.bufferTotal(), 64);
    EXPECT_TRUE(engine.getGainWorks());
}

TEST_F(SoundEngine, ThirtyThirdEffectTakesTheOldestSourceInTurn) {
    loadTone(0);
    std::vector<unsigned int> ids;
    // The sounds loop so that no source falls free while the group is being filled.
    for (int i = 0; i < 32; ++i) ids.push_back(engine.playSound(0, 0, 1.0f, 0.0f, 1.0f, true));
    EXPECT_EQ(std::set<unsigned int>(ids.begin(), ids.end()).size(), 32u);
    for (unsigned int id : ids) EXPECT_EQ(stateOf(id), AL_PLAYING);

    // With the group full, sources are taken over in the order they were first used: the 33rd
    // sound gets the first source, the 34th the second, and the third plays on.
    EXPECT_EQ(engine.playSound(0, 0, 1.0f, 0.0f, 1.0f, true), ids[0]);
    EXPECT_EQ(engine.playSound(0, 0, 1.0f, 0.0f, 1.0f, true), ids[1]);
    EXPECT_EQ(stateOf(ids[2]), AL_PLAYING);
}

TEST_F(SoundEngine, NonInterruptibleFullGroupAnswersNoSource) {
    loadTone(0);
    // Splits the 32 sources into a group of 2 and one of 30, so that two sounds are enough to fill
    // group 0.
    engine.defineSourceGroups(std::vector<int>{2, 30});
    engine.setSourceGroupNonInterruptible(0, true);
    const unsigned int first = engine.playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    const unsigned int second = engine.playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    EXPECT_NE(first, second);
    EXPECT_EQ(engine.playSound(0, 0, 1.0f, 0.0f, 1.0f, true), CD_NO_SOURCE);
    EXPECT_EQ(stateOf(first), AL_PLAYING);

    // A stopped source of the group is free again.
    engine.stopSound(second);
    EXPECT_EQ(engine.playSound(0, 0, 1.0f, 0.0f, 1.0f, true), second);
    // The other group is untouched by the first's sources.
    const unsigned int other = engine.playSound(0, 1, 1.0f, 0.0f, 1.0f, false);
    EXPECT_NE(other, first);
    EXPECT_NE(other, second);
}

TEST_F(SoundEngine, RefusesToPlayWhatCannotSound) {
    loadTone(0);
    // CD_MUTE answers for a sound that cannot be heard: a bad or unloaded id, a blocked group or a
    // disabled engine. CD_NO_SOURCE means that no source could be had, here because group 7 does
    // not exist.
    EXPECT_EQ(engine.playSound(5, 0, 1.0f, 0.0f, 1.0f, false), CD_MUTE) << "sound id never loaded";
    EXPECT_EQ(engine.playSound(-1, 0, 1.0f, 0.0f, 1.0f, false), CD_MUTE);
    EXPECT_EQ(engine.playSound(1000, 0, 1.0f, 0.0f, 1.0f, false), CD_MUTE);
    EXPECT_EQ(engine.playSound(0, 7, 1.0f, 0.0f, 1.0f, false), CD_NO_SOURCE) << "no such group";

    // Mind the sense of this flag: true blocks the group and false opens it again. The engine's
    // own setEnabled below works the other way round.
    engine.setSourceGroupEnabled(0, true);
    EXPECT_TRUE(engine.sourceGroupEnabled(0));
    EXPECT_EQ(engine.playSound(0, 0, 1.0f, 0.0f, 1.0f, false), CD_MUTE) << "blocked group";
    engine.setSourceGroupEnabled(0, false);

    engine.setEnabled(false);
    EXPECT_EQ(engine.playSound(0, 0, 1.0f, 0.0f, 1.0f, false), CD_MUTE);
    engine.setEnabled(true);
    EXPECT_NE(engine.playSound(0, 0, 1.0f, 0.0f, 1.0f, false), CD_MUTE);
}

// Loading under an id beyond the table enlarges it by as many steps of 16 as the id needs. Id 79
// still fits in 80 entries, id 80 needs 96, and id 120 needs 121 entries, which takes two steps to
// 128.
TEST_F(SoundEngine, BufferTableGrowsInStepsOfSixteen) {
    const struct {
        int soundId;
        int expectedTotal;
    } steps[] = {{63, 64}, {64, 80}, {79, 80}, {80, 96}, {120, 128}};
    const short pcm[4] = {1, 2, 3, 4};
    for (const auto& step : steps) {
        EXPECT_TRUE(engine.loadBufferFromData(step.soundId, pcm, AL_FORMAT_MONO16, sizeof(pcm), 8000));
        EXPECT_EQ(engine.bufferTotal(), step.expectedTotal) << "sound id " << step.soundId;
        EXPECT_TRUE(engine.validateBufferId(step.soundId));
    }
    EXPECT_FALSE(engine.loadBufferFromData(-1, pcm, AL_FORMAT_MONO16, sizeof(pcm), 8000));
    // Id 3 lies inside the table, but a load without data is refused and must not leave the id
    // marked as loaded.
    EXPECT_FALSE(engine.loadBufferFromData(3, nullptr, AL_FORMAT_MONO16, 0, 8000));
    EXPECT_FALSE(engine.validateBufferId(3));
}

TEST_F(SoundEngine, UnloadingAPlayingSoundStopsItFirst) {
    loadTone(2);
    const unsigned int source = engine.playSound(2, 0, 1.0f, 0.0f, 1.0f, true);
    ASSERT_EQ(stateOf(source), AL_PLAYING);
    // OpenAL refuses to delete a buffer that is still attached to a source, so the engine has to
    // stop the source and detach the buffer first.
    EXPECT_TRUE(engine.unloadBuffer(2));
    EXPECT_EQ(stateOf(source), AL_STOPPED);
    EXPECT_FALSE(engine.validateBufferId(2));
    EXPECT_EQ(engine.playSound(2, 0, 1.0f, 0.0f, 1.0f, false), CD_MUTE);
    // An id outside the table is refused, while an unloaded id inside it can be loaded again.
    EXPECT_FALSE(engine.unloadBuffer(500));
    loadTone(2);
    EXPECT_TRUE(engine.validateBufferId(2));
}

TEST_F(SoundEngine, DurationFollowsFormatSizeAndRate) {
    const struct {
        int format;
        float seconds;
    } cases[] = {{AL_FORMAT_STEREO16, 1.0f}, {AL_FORMAT_MONO16, 2.0f}, {AL_FORMAT_STEREO8, 2.0f}, {AL_FORMAT_MONO8, 4.0f}};
    // 44100 frames of stereo 16-bit: 176400 bytes; the same bytes in the other formats.
    const std::vector<unsigned char> pcm(176400, 0x80);
    // The duration is bytes / (rate * channels * bytes per sample). Stereo 16-bit gives 176400 /
    // (44100 * 4) = 1 second, and mono 8-bit gives 176400 / 44100 = 4. Loading the same id again
    // replaces what it held.
    for (const auto& c : cases) {
        ASSERT_TRUE(engine.loadBufferFromData(1, pcm.data(), c.format, static_cast<int>(pcm.size()), 44100));
        EXPECT_FLOAT_EQ(engine.bufferDurationInSeconds(1), c.seconds) << std::hex << c.format;
        EXPECT_EQ(engine.bufferSizeInBytes(1), 176400);
        EXPECT_EQ(engine.bufferFrequencyInHertz(1), 44100);
    }
    // A duration, size or rate of -1 means that the id holds no sound, whether it is unused or
    // negative.
    EXPECT_FLOAT_EQ(engine.bufferDurationInSeconds(9), -1.0f);
    EXPECT_EQ(engine.bufferSizeInBytes(9), -1);
    EXPECT_EQ(engine.bufferFrequencyInHertz(-3), -1);
}

TEST_F(SoundEngine, WaveFileDurationsFromDisk) {
    testsupport::TempDir dir;
    const struct {
        int channels, bits, frames;
        float seconds;
    } cases[] = {{2, 16, 44100, 1.0f}, {1, 8, 176400, 4.0f}, {1, 16, 22050, 0.5f}, {2, 8, 11025, 0.25f}};
    for (const auto& c : cases) {
        // The same file and sound id are written over for each case, so a result left from the
        // last one would show. The frame count sets the duration: 11025 frames at 44100 Hz last
        // 0.25 seconds.
        const std::string path = dir.write("d.wav", audiotest::makeWav(c.channels, c.bits, 44100, c.frames));
        ASSERT_TRUE(engine.loadBuffer(4, path));
        EXPECT_FLOAT_EQ(engine.bufferDurationInSeconds(4), c.seconds) << c.channels << "ch " << c.bits << "bit";
    }
}

TEST_F(SoundEngine, MuteKeepsTheMasterGainIncludingOneSetWhileMuted) {
    engine.setMasterGain(0.5f);
    engine.setMute(true);
    // Starts at a value that no gain can have, so a query that wrote nothing would be noticed.
    ALfloat listener = -1.0f;
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_FLOAT_EQ(listener, 0.0f);
    EXPECT_FLOAT_EQ(engine.masterGain(), 0.5f);
    // While muted, a new master gain is only remembered. The listener stays at 0 until the mute is
    // lifted and then gets 0.8, not the earlier 0.5.
    engine.setMasterGain(0.8f);
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_FLOAT_EQ(listener, 0.0f);
    engine.setMute(false);
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_FLOAT_EQ(listener, 0.8f);
    EXPECT_FLOAT_EQ(engine.masterGain(), 0.8f);
}

TEST_F(SoundEngine, PauseAndResumeAllSounds) {
    loadTone(0);
    const unsigned int a = engine.playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    const unsigned int b = engine.playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    // Stopped before the pause, so that resuming can be shown to leave stopped sources alone.
    engine.stopSound(b);
    engine.pauseAllSounds();
    EXPECT_EQ(stateOf(a), AL_PAUSED);
    engine.resumeAllSounds();
    EXPECT_EQ(stateOf(a), AL_PLAYING);
    EXPECT_EQ(stateOf(b), AL_STOPPED) << "resume plays only paused sources";
    engine.stopAllSounds();
    EXPECT_EQ(stateOf(a), AL_STOPPED);
}

TEST_F(SoundEngine, LockedSoundSourceIsSkippedUntilReleased) {
    loadTone(0);
    // With only two sources, reserving one leaves a single source for playSound.
    engine.defineSourceGroups(std::vector<int>{2});
    engine::CCPoolManager::sharedPoolManager()->push();
    CDSoundSource* reserved = engine.soundSourceForSound(0, 0);
    ASSERT_NE(reserved, nullptr);
    // Taken before the pop, as the pool would otherwise give up the reference that keeps the
    // source reserved.
    reserved->retain();
    engine::CCPoolManager::sharedPoolManager()->pop();
    EXPECT_FLOAT_EQ(reserved->durationInSeconds(), 1.0f);
    EXPECT_FALSE(reserved->looping());

    const unsigned int first = engine.playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    const unsigned int second = engine.playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    EXPECT_NE(first, reserved->sourceId());
    EXPECT_EQ(first, second) << "the one unlocked source is reused";

    EXPECT_TRUE(reserved->play());
    EXPECT_TRUE(reserved->isPlaying());
    reserved->setMute(true);
    // A gain set during mute reads back at once and survives the end of the mute.
    reserved->setGain(0.3f);
    EXPECT_FLOAT_EQ(reserved->gain(), 0.3f);
    reserved->setMute(false);
    EXPECT_FLOAT_EQ(reserved->gain(), 0.3f);
    // Disabling stops the sound that is playing and also makes later play calls fail.
    reserved->setEnabled(false);
    EXPECT_FALSE(reserved->isPlaying());
    EXPECT_FALSE(reserved->play());

    // The id is read now because the object may be gone after the release.
    const unsigned int reservedId = reserved->sourceId();
    reserved->release();
    std::set<unsigned int> seen;
    // Two plays in a group of two visit both sources, so the reserved one must turn up wherever
    // the rotation stands.
    for (int i = 0; i < 2; ++i) seen.insert(engine.playSound(0, 0, 1.0f, 0.0f, 1.0f, false));
    EXPECT_TRUE(seen.count(reservedId)) << "released source is back in the round-robin";
}

TEST_F(SoundEngine, SoundSourceNeedsALoadedSoundAndAFreeSource) {
    EXPECT_EQ(engine.soundSourceForSound(9, 0), nullptr);
    loadTone(0);
    EXPECT_EQ(engine.soundSourceForSound(0, 3), nullptr);
}

TEST_F(SoundEngine, AsynchronousLoadReportsProgressAndLoadsEveryRequest) {
    testsupport::TempDir dir;
    std::vector<CDBufferLoadRequest> requests;
    for (int i = 0; i < 3; ++i) {
        requests.push_back({i + 10, dir.write("s" + std::to_string(i) + ".wav", audiotest::makeWav(1, 16, 8000, 800))});
    }
    // The missing file shows that one failure neither stops the batch nor holds back its
    // completion.
    requests.push_back({13, dir.path() + "missing.wav"});
    // Atomic because the load may report from another thread while this one polls.
    std::atomic<int> completions{0};
    // The counter's address is both the key for removing the observer and the argument handed to
    // the callback. Registering before the load starts means a quick completion cannot be missed.
    CDAddNotificationObserver(kCDN_AsynchLoadComplete, &completions,
                              [](void* counter) { ++*static_cast<std::atomic<int>*>(counter); });
    testsupport::LogCapture log;
    engine.loadBuffersAsynchronously(requests);
    // The wait is bounded, so a load that never completes fails the checks below instead of
    // hanging the run.
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
    while (completions == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The observer holds a pointer to a local variable, so it has to go before the test returns.
    CDRemoveNotificationObserver(kCDN_AsynchLoadComplete, &completions);
    // One notification covers the whole batch of four, and progress reaches 1 although one file
    // failed.
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(engine.asynchLoadProgress(), 1.0f);
    for (int id = 10; id < 13; ++id) EXPECT_TRUE(engine.validateBufferId(id)) << id;
    EXPECT_FALSE(engine.validateBufferId(13));
}

// Adds a manager on top of the engine fixture. The engine belongs to the base class, so it is
// built before the manager that points to it and destroyed after.
class BufferManager : public SoundEngine {
protected:
    CDBufferManager manager{&engine};
    testsupport::TempDir dir;
};

TEST_F(BufferManager, UndecodableFileAnswersNoBufferAndIsRetriedNextTime) {
    testsupport::LogCapture log;
    const std::string path = dir.write("late.wav", "not a sound");
    // The failed load gives its id back and the path is not remembered, so the second call tries
    // the file again.
    EXPECT_EQ(manager.bufferForFile(path, true), -1);
    EXPECT_EQ(manager.bufferForFile(path, true), -1);
    dir.write("late.wav", audiotest::makeWav(1, 16, 8000, 80));
    EXPECT_EQ(manager.bufferForFile(path, true), 0) << "the id handed back is reused";
    // Without create the manager only looks the path up, which now finds id 0.
    EXPECT_EQ(manager.bufferForFile(path, false), 0);
}

TEST_F(BufferManager, ReleasedIdsAreReusedMostRecentFirst) {
    const std::string wav = audiotest::makeWav(1, 16, 8000, 80);
    const std::string a = dir.write("a.wav", wav), b = dir.write("b.wav", wav), c = dir.write("c.wav", wav);
    EXPECT_EQ(manager.bufferForFile(a, true), 0);
    EXPECT_EQ(manager.bufferForFile(b, true), 1);
    EXPECT_EQ(manager.bufferForFile(c, false), -1) << "no load without create";
    // Releasing the file also unloads its sound from the engine and frees id 0.
    manager.releaseBufferForFile(a);
    EXPECT_FALSE(engine.validateBufferId(0));
    EXPECT_EQ(manager.bufferForFile(a, false), -1);
    // File c takes the freed id 0. With no freed id left, a then gets the next new one, 2, rather
    // than its old id.
    EXPECT_EQ(manager.bufferForFile(c, true), 0);
    EXPECT_EQ(manager.bufferForFile(a, true), 2);
    // Releasing a path that was never loaded must do nothing.
    manager.releaseBufferForFile(dir.path() + "never.wav");
}

}  // namespace

namespace {

// Environment variable that tells the child test it was started on purpose.
const char* const kFewSourcesMarker = "AUDIO_TEST_FEW_SOURCES";

// Runs in a child process whose OpenAL allows only 24 sources, started by
// TwentyFifthEffectTakesTheFirstSource (DISABLED_ keeps it out of other runs).
TEST(SoundEngineFewSources, DISABLED_Child) {
    if (!std::getenv(kFewSourcesMarker)) GTEST_SKIP() << "runs only as the child of TwentyFifthEffectTakesTheFirstSource";
    CDSoundEngine engine;
    ASSERT_TRUE(engine.functioning());
    // The engine settles for the sources OpenAL grants, here fewer than CD_SOURCE_LIMIT, and its
    // rotation wraps at that number: the 25th sound gets the first source.
    EXPECT_EQ(engine.sourceTotal(), 24);
    const std::vector<short> pcm(8000, 1000);
    ASSERT_TRUE(engine.loadBufferFromData(0, pcm.data(), AL_FORMAT_MONO16, 16000, 8000));
    std::vector<unsigned int> ids;
    for (int i = 0; i < 24; ++i) ids.push_back(engine.playSound(0, 0, 1.0f, 0.0f, 1.0f, true));
    EXPECT_EQ(std::set<unsigned int>(ids.begin(), ids.end()).size(), 24u);
    EXPECT_EQ(engine.playSound(0, 0, 1.0f, 0.0f, 1.0f, true), ids[0]);
}

TEST(SoundEngineFewSources, TwentyFifthEffectTakesTheFirstSource) {
    testsupport::TempDir dir;
    // OpenAL Soft takes its source limit from the configuration when it starts up, so the limit
    // needs a new process. The null driver lets the child run without sound hardware.
    const std::string conf = dir.write("alsoft.conf", "[general]\ndrivers = null\nsources = 24\n");
    // An exit status of 0 means that the child's checks passed. The marker has to be handed over,
    // since without it the child skips itself, which GoogleTest also ends with 0.
    EXPECT_EQ(audiotest::runSelf("SoundEngineFewSources.DISABLED_Child",
                                 {"ALSOFT_CONF=" + conf, std::string(kFewSourcesMarker) + "=1"}),
              0);
}

}  // namespace
