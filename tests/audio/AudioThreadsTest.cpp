// The module's three kinds of OpenAL threads at once: effects played on the
// main thread, a music feeder refilling its queue, and the asynchronous loader
// replacing buffers that sources are playing. OpenAL's error state is shared
// by all of them, so each call must run under the audio lock; the loader and
// the main thread also share the sources' bookkeeping.

#include <AL/al.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "OpenALCallAudit.h"
#include "SoundFixtures.h"
#include "platform/linux/CDNotify.h"
#include "platform/linux/CDSoundEngine.h"
#include "platform/linux/CDStreamPlayer.h"
#include "support/HangBound.h"
#include "support/TempDirs.h"

using namespace audio;

TEST(AudioThreads, EffectsMusicAndAsynchronousLoadsNeverShareOpenALUnlocked) {
    testsupport::TempDir dir;
    const std::string music = dir.write("theme.wav", audiotest::makeWav(2, 16, 44100, 44100 * 3));
    std::vector<CDBufferLoadRequest> requests;
    for (int i = 0; i < 24; ++i) {
        // Alternately replaces the two sounds the main thread keeps playing.
        requests.push_back({1 + i % 2, dir.write("fx" + std::to_string(i) + ".wav",
                                                 audiotest::makeWav(1, 16, 22050, 2205 * (1 + i % 4)))});
    }
    audiotest::resetOpenALAudit();
    {
        CDSoundEngine engine;
        ASSERT_TRUE(engine.functioning()) << "OpenAL null output did not start";
        const std::vector<short> tone(4000, 800);
        for (int id : {1, 2}) {
            ASSERT_TRUE(engine.loadBufferFromData(id, tone.data(), AL_FORMAT_MONO16,
                                                  static_cast<int>(tone.size() * sizeof(short)), 8000));
        }
        std::unique_ptr<CDStreamPlayer> player = CDStreamPlayer::create(music);
        ASSERT_NE(player, nullptr);
        player->setNumberOfLoops(-1);
        ASSERT_TRUE(player->play());

        std::atomic<int> completions{0};
        CDAddNotificationObserver(kCDN_AsynchLoadComplete, &completions,
                                  [](void* counter) { ++*static_cast<std::atomic<int>*>(counter); });
        engine.loadBuffersAsynchronously(requests);
        int plays = 0;
        int failedPlays = 0;
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
        // Plays until the loader is done and the feeder has refilled its queue.
        while ((completions == 0 || player->currentTime() < 1.0 || plays < 200) &&
               std::chrono::steady_clock::now() < deadline) {
            const unsigned int answer = engine.playSound(1 + plays % 2, 0, 1.0f, 0.0f, 0.5f, false);
            // A sound between its unload and reload is not playable (CD_MUTE);
            // a failed OpenAL call never happens here.
            if (answer == CD_NO_SOURCE) ++failedPlays;
            ++plays;
            std::this_thread::yield();
        }
        CDRemoveNotificationObserver(kCDN_AsynchLoadComplete, &completions);
        EXPECT_EQ(completions, 1);
        EXPECT_GE(player->currentTime(), 1.0) << "the feeder kept the music going";
        EXPECT_EQ(failedPlays, 0) << "of " << plays << " plays";
        player.reset();
        for (int id : {1, 2}) EXPECT_TRUE(engine.validateBufferId(id)) << id;
    }
    EXPECT_EQ(audiotest::unguardedOpenALCalls(), 0) << "first: " << audiotest::firstUnguardedOpenALCall();
}
