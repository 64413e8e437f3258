// The music player's decoded samples belong to the player, not to the thread
// that filled them last: a leak check taken while the feeder thread refills
// the queue finds every block reachable from the player. (The test programs
// do not count thread-local storage as a root of the leak check, so a block
// only a thread's local storage pointed at is reported as lost, as a fuzz
// program's leak check once did in the middle of a run.)

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "SoundFixtures.h"
#include "platform/linux/CDSoundEngine.h"
#include "platform/linux/CDStreamPlayer.h"
#include "support/HangBound.h"
#include "support/TempDirs.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define CLIENT_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define CLIENT_LEAK_CHECK 1
#endif
#endif

using namespace audio;

TEST(StreamPlayer, LeakCheckWhileTheFeederRefillsFindsNothingLost) {
#ifndef CLIENT_LEAK_CHECK
    GTEST_SKIP() << "built without the leak checker";
#else
    testsupport::TempDir dir;
    const std::string music = dir.write("theme.wav", audiotest::makeWav(2, 16, 44100, 44100 * 2));
    CDSoundEngine engine;
    ASSERT_TRUE(engine.functioning()) << "OpenAL null output did not start";
    std::unique_ptr<CDStreamPlayer> player = CDStreamPlayer::create(music);
    ASSERT_NE(player, nullptr);
    player->setNumberOfLoops(-1);
    ASSERT_TRUE(player->play());
    // Past the first queue's length (four buffers of 8192 frames, 0.74 s):
    // the feeder thread has decoded buffers of its own and is still at work.
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
    while (player->currentTime() < 1.0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GE(player->currentTime(), 1.0) << "the feeder did not keep the music going";
    ASSERT_TRUE(player->isPlaying());
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "a block of the running player was reported lost";
    player.reset();
#endif
}
