/*
 * Checks the objects that move a sound property from a start to an end value as a caller feeds
 * them a time fraction. CDFloatInterpolator supplies the curve, and the faders, panner and pitch
 * bender apply its result to a source, the whole engine or the music. With stopTargetWhenComplete
 * set, reaching the end also stops or pauses the target. The last test covers a group that passes
 * mute and enabled states on to its targets. Objects are reference counted, so the tests pair
 * their references with releases.
 */
#include "platform/linux/CDPropertyModifier.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SoundFixtures.h"
#include "cocoa/CCPoolManager.h"
#include "platform/linux/CDAudioInterruptTargetGroup.h"
#include "platform/linux/CDLongAudioSource.h"
#include "platform/linux/CDSoundEngine.h"
#include "platform/linux/CDSoundSource.h"
#include "support/ObjectLeakCheck.h"
#include "support/TempDirs.h"

using namespace audio;

namespace {

TEST(FloatInterpolator, FollowsEachCurveAndEndsAtTheEndValue) {
    // The S curve matches t * t * (3 - 2t): at 0.25 that is 0.0625 * 2.5 = 0.15625. The
    // exponential curve is not symmetric, giving 2^-5 - 0.001 halfway up but 2^-5 halfway down. A
    // fraction past 1 gives the end value, and an unknown type gives 0 whatever the range.
    const struct {
        tCDInterpolationType type;
        float start, end, t, expected;
    } cases[] = {
        {kIT_Linear, 0.0f, 1.0f, 0.25f, 0.25f},
        {kIT_Linear, 1.0f, 0.0f, 0.25f, 0.75f},
        {kIT_SCurve, 0.0f, 1.0f, 0.5f, 0.5f},
        {kIT_SCurve, 0.0f, 1.0f, 0.25f, 0.15625f},
        {kIT_Exponential, 0.0f, 1.0f, 0.0f, 0.0f},
        {kIT_Exponential, 0.0f, 1.0f, 0.5f, std::pow(2.0f, -5.0f) - 0.001f},
        {kIT_Exponential, 1.0f, 0.0f, 0.5f, 1.0f - (1.0f - std::pow(2.0f, -5.0f))},
        {kIT_Exponential, 1.0f, 0.0f, 0.0f, 1.0f},
        {kIT_Linear, 0.2f, 0.9f, 1.0f, 0.9f},
        {kIT_SCurve, 0.2f, 0.9f, 3.0f, 0.9f},
        {static_cast<tCDInterpolationType>(7), 0.2f, 0.9f, 0.5f, 0.0f},
    };
    for (const auto& c : cases) {
        const CDFloatInterpolator interpolator(c.type, c.start, c.end);
        EXPECT_NEAR(interpolator.interpolate(c.t), c.expected, 1e-6f)
            << "type " << c.type << " from " << c.start << " to " << c.end << " at " << c.t;
    }
}

// Gives each test a working engine and one source that plays a second of sound, with the test
// holding exactly one reference to it.
class Modifiers : public testsupport::ObjectLeakTest {
protected:
    void SetUp() override {
        ObjectLeakTest::SetUp();
        ASSERT_TRUE(engine.functioning());
        const std::vector<short> pcm(8000, 500);
        ASSERT_TRUE(engine.loadBufferFromData(0, pcm.data(), AL_FORMAT_MONO16, 16000, 8000));
        engine::CCPoolManager::sharedPoolManager()->push();
        source = engine.soundSourceForSound(0, 0);
        ASSERT_NE(source, nullptr);
        // The source is kept past the pool only by this reference, so it must be taken before the
        // pop.
        source->retain();
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    void TearDown() override {
        // SetUp may have stopped early, which leaves the pointer null. The reference goes back
        // before the base class finishes its own teardown, while the engine member still exists.
        if (source) source->release();
        ObjectLeakTest::TearDown();
    }

    CDSoundEngine engine;
    CDSoundSource* source = nullptr;
};

TEST_F(Modifiers, SoundSourceFaderSetsGainAndStopsAtTheEndWhenAsked) {
    CDSoundSourceFader* fader = new CDSoundSourceFader(source, kIT_Linear, 1.0f, 0.0f);
    EXPECT_EQ(source->retainCount(), 2u) << "the modifier holds its target";
    // Looping keeps the one-second sound from ending by itself, so a stop seen below is the
    // fader's doing.
    source->setLooping(true);
    ASSERT_TRUE(source->play());
    // A quarter of the way from 1 to 0 is 1 - 0.25 = 0.75.
    fader->modify(0.25f);
    EXPECT_FLOAT_EQ(source->gain(), 0.75f);
    fader->modify(1.0f);
    EXPECT_FLOAT_EQ(source->gain(), 0.0f);
    EXPECT_TRUE(source->isPlaying()) << "not stopped unless asked";
    fader->stopTargetWhenComplete = true;
    fader->setEndValue(0.1f);
    EXPECT_FLOAT_EQ(fader->endValue(), 0.1f);
    // A fraction beyond 1 counts as complete: the gain lands on the new end value, without
    // overshoot, and the stop is carried out.
    fader->modify(1.5f);
    EXPECT_FLOAT_EQ(source->gain(), 0.1f);
    EXPECT_FALSE(source->isPlaying());
    fader->release();
    EXPECT_EQ(source->retainCount(), 1u);
}

TEST_F(Modifiers, PannerAndPitchBenderMoveTheirProperties) {
    CDSoundSourcePanner* panner = new CDSoundSourcePanner(source, kIT_Linear, -1.0f, 1.0f);
    // The range from -1 to 1 is 2 wide, so 0.75 gives -1 + 1.5 = 0.5.
    panner->modify(0.75f);
    EXPECT_FLOAT_EQ(source->pan(), 0.5f);
    panner->release();
    CDSoundSourcePitchBender* bender = new CDSoundSourcePitchBender(source, kIT_SCurve, 1.0f, 2.0f);
    bender->setInterpolationType(kIT_Linear);
    bender->modify(0.5f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
    bender->release();
}

TEST_F(Modifiers, EngineFaderSetsTheMasterGainAndStopsEverything) {
    CDSoundEngineFader* fader = new CDSoundEngineFader(&engine, kIT_Linear, 1.0f, 0.5f);
    const unsigned int playing = engine.playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    // Halfway from 1 to 0.5 is 0.75. The engine's master gain changes, not the gain of the single
    // source.
    fader->modify(0.5f);
    EXPECT_FLOAT_EQ(engine.masterGain(), 0.75f);
    fader->stopTargetWhenComplete = true;
    fader->modify(1.0f);
    EXPECT_FLOAT_EQ(engine.masterGain(), 0.5f);
    ALint state = 0;
    alGetSourcei(playing, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);
    fader->release();
}

TEST_F(Modifiers, MusicFaderSetsTheVolumeAndPausesAtTheEnd) {
    testsupport::TempDir dir;
    CDLongAudioSource* music = new CDLongAudioSource(true);
    music->load(dir.write("m.wav", audiotest::makeWav(1, 16, 22050, 22050)));
    music->setNumberOfLoops(-1);
    music->play();
    CDLongAudioSourceFader* fader = new CDLongAudioSourceFader(music, kIT_Linear, 1.0f, 0.0f);
    fader->stopTargetWhenComplete = true;
    fader->modify(0.5f);
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);
    fader->modify(1.0f);
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
    // Music is paused at the end, where a sound effect is stopped.
    EXPECT_TRUE(music->paused());
    EXPECT_FALSE(music->isPlaying());
    fader->release();
    music->release();
}

TEST_F(Modifiers, InterruptGroupAppliesItsStateToEveryTarget) {
    CDAudioInterruptTargetGroup* group = new CDAudioInterruptTargetGroup();
    CDLongAudioSource* music = new CDLongAudioSource(false);
    group->addAudioInterruptTarget(source);
    group->setMute(true);
    EXPECT_TRUE(source->mute());
    group->addAudioInterruptTarget(music);
    EXPECT_TRUE(music->mute()) << "a new target takes the group's state";
    group->setEnabled(false);
    EXPECT_FALSE(source->enabled());
    EXPECT_FALSE(music->enabled());
    // This changes the source behind the group's back. The group still counts itself as muted, so
    // the next setMute(true) is no change and does not reach the source.
    source->setMute(false);
    group->setMute(true);
    EXPECT_FALSE(source->mute()) << "an unchanged group value is not applied again";
    group->setMute(false);
    EXPECT_FALSE(music->mute());
    // A null target must be accepted without harm to the group.
    group->addAudioInterruptTarget(nullptr);
    group->release();
    // Only the test's own reference is left once the group is gone.
    EXPECT_EQ(music->retainCount(), 1u);
    music->release();
}

}  // namespace
