// Particle emission, ageing and the quads written for drawing, on the
// director's headless surface. Every test seeds the C library's generator,
// the one source of the particles' randomness.

#include "particle_nodes/CCParticleSystemQuad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "CCDirector.h"
#include "cocoa/CCPointExtension.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCImage.h"
#include "platform/linux/gl/GLCallCounter.h"
#include "support/CCNotificationCenter.h"
#include "support/DirectorGLTest.h"
#include "support/FramePixels.h"
#include "support/LogCapture.h"
#include "support/PooledGLTest.h"
#include "support/SolidTextures.h"
#include "support/TestImages.h"
#include "textures/CCTexture2D.h"

using engine::CCParticleSystemQuad;
using engine::CCPoint;
using engine::ccBlendFunc;
using engine::ccColor4F;

namespace {

/// The centre of a quad, in the system's space.
CCPoint centreOf(const engine::ccV3F_C4B_T2F_Quad& quad) {
    // Averaging two opposite corners gives the centre even when the square has been turned by its
    // spin.
    return CCPoint((quad.bl.vertices.x + quad.tr.vertices.x) / 2,
                   (quad.bl.vertices.y + quad.tr.vertices.y) / 2);
}

float widthOf(const engine::ccV3F_C4B_T2F_Quad& quad) {
    // Holds only for squares without spin: after a quarter turn both bottom corners share the same
    // x and the result would be 0.
    return quad.br.vertices.x - quad.bl.vertices.x;
}

class ParticleSystemTest : public testsupport::DirectorGLTest {
protected:
    void SetUp() override {
        DirectorGLTest::SetUp();
        // Seeding comes for each test anew, so the particles do not depend on which tests ran
        // before.
        std::srand(20261212);
    }

    /// A white texture: decoded from a PNG (premultiplied) or uploaded from
    /// raw pixels (straight alpha). Autoreleased.
    static engine::CCTexture2D* whiteTexture(bool premultiplied) {
        engine::CCTexture2D* texture = nullptr;
        if (premultiplied) {
            testsupport::Bytes png = testsupport::encodeTestPngRgba(
                8, 8, testsupport::solidRgba(8, 8, 255, 255, 255, 255));
            auto* image = new engine::CCImage();
            texture = new engine::CCTexture2D();
            // The image must be decoded before the texture is made from it, as the decoding is
            // what marks the pixels as premultiplied.
            EXPECT_TRUE(image->initWithImageData(png.data(), static_cast<int>(png.size())));
            EXPECT_TRUE(texture->initWithImage(image));
            image->release();
        } else {
            texture = testsupport::newSolidTexture(8, 8, 255, 255, 255, 255);
        }
        // Both branches end with one owned reference, handed to the pool here. A caller that wants
        // the texture beyond the pool's next drain has to retain it, as a system does when it is
        // set.
        texture->autorelease();
        return texture;
    }

    /// A gravity-mode system that emits `rate` particles a second, each living
    /// `life` seconds, standing still, 10 points wide, opaque white.
    static CCParticleSystemQuad* emitter(unsigned int total, float rate, float life) {
        CCParticleSystemQuad* system = CCParticleSystemQuad::create();
        EXPECT_NE(system, nullptr);
        system->setTotalParticles(total);
        // With no time limit, births end only when the system is stopped or full, which lets the
        // tests choose any total time.
        system->setDuration(engine::kCCParticleDurationInfinity);
        system->setEmissionRate(rate);
        system->setLife(life);
        system->setStartSize(10);
        system->setEndSize(10);
        system->setStartColor(ccColor4F{1, 1, 1, 1});
        system->setEndColor(ccColor4F{1, 1, 1, 1});
        return system;
    }
};

TEST_F(ParticleSystemTest, EmitCounterCarriesTheRemainderAcrossUnevenFrames) {
    CCParticleSystemQuad* system = emitter(100, 10, 100);
    // At 10 a second one birth costs 0.1 s. The steps are chosen to stay clear of exact multiples,
    // where float rounding could decide the count.
    system->update(0.35f);
    EXPECT_EQ(system->getParticleCount(), 3u) << "three births, 0.05 s left over";
    system->update(0.04f);
    EXPECT_EQ(system->getParticleCount(), 3u) << "0.09 s is not yet a particle";
    system->update(0.02f);
    EXPECT_EQ(system->getParticleCount(), 4u) << "0.11 s is one";
    // The remainder is now about 0.01 + 0.017 = 0.027 s, well short of the next birth.
    system->update(1.0f / 60);
    EXPECT_EQ(system->getParticleCount(), 4u);
    EXPECT_EQ(system->getQuadsDrawn(), 4u);
}

TEST_F(ParticleSystemTest, TotalParticlesLimitsBirthsUntilSomeDie) {
    CCParticleSystemQuad* system = emitter(5, 100, 1.5f);
    // One second at this rate would give 100 births, but only 5 fit. Newborns are aged by the same
    // update, so with a life of 1.5 s they have 0.5 s left afterwards.
    system->update(1.0f);
    EXPECT_EQ(system->getParticleCount(), 5u);
    // Whether the system is full is decided before the dead are removed. All five places are taken
    // when the step begins, so nothing is born, and the five then run out of life.
    system->update(1.0f);
    EXPECT_EQ(system->getParticleCount(), 0u) << "a full system does not emit; all five died";
    system->update(1.0f);
    EXPECT_EQ(system->getParticleCount(), 5u);
    // With all five places taken, adding by hand is refused just as timed emission is.
    EXPECT_FALSE(system->addParticle());
}

TEST_F(ParticleSystemTest, DurationStopsTheEmitterAndLiveParticlesRunOut) {
    CCParticleSystemQuad* system = emitter(100, 10, 0.5f);
    system->setDuration(2);
    system->update(1.0f);
    EXPECT_TRUE(system->isActive());
    // The total of 2.5 s passes the limit of 2, which stops the emitter; the elapsed time then
    // reads as the duration and not as 2.5.
    system->update(1.5f);
    EXPECT_FALSE(system->isActive());
    EXPECT_FLOAT_EQ(system->getElapsed(), 2.0f);
    system->update(1.0f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    system->update(1.0f);
    EXPECT_EQ(system->getParticleCount(), 0u) << "a stopped emitter gives no more births";

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    // After the reset, time starts again at zero and 0.15 s gives one birth. Its life of 0.5 s
    // outlasts the step, so it can still be counted.
    system->update(0.15f);
    EXPECT_EQ(system->getParticleCount(), 1u);
}

TEST_F(ParticleSystemTest, ParticleWithoutLifeIsNeverDrawn) {
    CCParticleSystemQuad* system = emitter(100, 10, 0);
    // Three particles are born in this step, but with no life they are removed by the same update,
    // before any square is written for them.
    system->update(0.35f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getQuadsDrawn(), 0u);
}

TEST_F(ParticleSystemTest, EndSizeMinusOneKeepsEachParticleAtItsStartSize) {
    CCParticleSystemQuad* system = emitter(100, 10, 100);
    system->setStartSize(20);
    system->setStartSizeVar(5);
    system->setEndSize(engine::kCCParticleStartSizeEqualToEndSize);
    // A large variance is set on purpose: the special end size has to win over it, or the widths
    // would drift by chance.
    system->setEndSizeVar(50);
    system->update(0.55f);
    ASSERT_EQ(system->getQuadsDrawn(), 5u);
    std::vector<float> widths;
    // The widths are copied out because the next update writes over the same quads.
    for (unsigned int i = 0; i < 5; ++i) widths.push_back(widthOf(system->getQuads()[i]));
    // Thirty more particles are born here. Nobody dies, as each lives 100 s, so the first five
    // keep their indices and can be compared one by one.
    system->update(3.0f);
    for (unsigned int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(widthOf(system->getQuads()[i]), widths[i]) << "particle " << i;
        EXPECT_GE(widths[i], 15.0f);
        EXPECT_LE(widths[i], 25.0f);
    }
}

TEST_F(ParticleSystemTest, SizeMovesFromStartToEndOverTheLife) {
    CCParticleSystemQuad* system = emitter(1, 100, 2);
    system->setStartSize(10);
    system->setEndSize(30);
    // At 100 a second a birth costs 0.01 s; the small excess makes sure rounding does not lose it.
    system->update(0.0101f);
    system->update(1.0f);
    // By now the particle is about 1.01 s old out of 2, so its size is 10 + 20 * 1.01 / 2 = 20.1,
    // within the tolerance of 0.2.
    EXPECT_NEAR(widthOf(system->getQuads()[0]), 20.0f, 0.2f);
}

TEST_F(ParticleSystemTest, EndRadiusMinusOneKeepsTheRadius) {
    CCParticleSystemQuad* system = emitter(10, 10, 100);
    system->setEmitterMode(engine::kCCParticleModeRadius);
    system->setStartRadius(50);
    system->setEndRadius(engine::kCCParticleStartRadiusEqualToEndRadius);
    system->setEndRadiusVar(30);
    // The particles must really circle, otherwise a constant distance from the centre would prove
    // little.
    system->setRotatePerSecond(90);
    // In grouped mode the quads are relative to the emitter, so the length of a centre is directly
    // the particle's radius.
    system->setPositionType(engine::kCCPositionTypeGrouped);
    system->update(0.35f);
    for (int step = 0; step < 4; ++step) {
        system->update(0.25f);
        // The quads are counted again on each step because new particles join, up to the total of
        // 10. They have to sit at radius 50 from birth.
        for (unsigned int i = 0; i < system->getQuadsDrawn(); ++i) {
            EXPECT_NEAR(engine::ccpLength(centreOf(system->getQuads()[i])), 50.0f, 1e-3f);
        }
    }
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    auto run = [this] {
        // Seeds inside the run so that both calls draw the same random numbers; the seed from
        // SetUp would serve only the first.
        std::srand(7);
        CCParticleSystemQuad* system = emitter(50, 20, 3);
        system->setLifeVar(1);
        system->setSpeed(40);
        system->setSpeedVar(20);
        system->setAngleVar(180);
        system->setStartSizeVar(4);
        // Thirty steps make one second, about 20 births. The shortest possible life is 3 - 1 = 2
        // s, so none has died when the centres are read.
        for (int i = 0; i < 30; ++i) system->update(1.0f / 30);
        std::vector<CCPoint> centres;
        for (unsigned int i = 0; i < system->getQuadsDrawn(); ++i) {
            centres.push_back(centreOf(system->getQuads()[i]));
        }
        return centres;
    };
    const std::vector<CCPoint> first = run();
    const std::vector<CCPoint> second = run();
    ASSERT_EQ(first.size(), second.size());
    // Guards against two empty or tiny lists that would match without proving anything.
    ASSERT_GT(first.size(), 10u);
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(first[i].equals(second[i])) << i;
}

struct PositionTypeCase {
    engine::tCCPositionType type;
    /// Where an old particle is drawn, in the system's space, after the
    /// emitter moved +50 in x and its parent +30 in y.
    CCPoint drawnAt;
};

class ParticlePositionTypes : public ParticleSystemTest,
                              public ::testing::WithParamInterface<PositionTypeCase> {};

TEST_P(ParticlePositionTypes, MovingTheEmitterMovesOldParticlesOnlyWhenTheyFollowIt) {
    engine::CCNode* parent = engine::CCNode::create();
    CCParticleSystemQuad* system = emitter(10, 10, 100);
    parent->addChild(system);
    system->setPosition(100, 100);
    system->setPositionType(GetParam().type);
    system->update(0.15f);
    // Stopping leaves the one old particle alone, so quad 0 is certain to be the one born before
    // the move.
    system->stopSystem();
    ASSERT_EQ(system->getParticleCount(), 1u);
    // Before anything moves, all three position types agree: the particle sits on the emitter.
    EXPECT_TRUE(centreOf(system->getQuads()[0]).equals(CCPoint(0, 0)));

    system->setPosition(150, 100);
    parent->setPosition(0, 30);
    // Moving nodes does not touch the quads; they are written by update. The short step refreshes
    // them without ageing the particle noticeably.
    system->update(0.01f);
    const CCPoint centre = centreOf(system->getQuads()[0]);
    EXPECT_NEAR(centre.x, GetParam().drawnAt.x, 1e-3f);
    EXPECT_NEAR(centre.y, GetParam().drawnAt.y, 1e-3f);
}

// The particle is born with the emitter at (100, 100) on screen. After the moves the emitter is at
// (150, 100 + 30) = (150, 130), so a free particle is at (-50, -30) from it. A relative one keeps
// its place within the parent, which leaves only the emitter's own 50 in x.
INSTANTIATE_TEST_SUITE_P(
    AllTypes, ParticlePositionTypes,
    ::testing::Values(
        // Free: stays where it was born on screen.
        PositionTypeCase{engine::kCCPositionTypeFree, CCPoint(-50, -30)},
        // Relative: follows the emitter's own moves, not its parent's.
        PositionTypeCase{engine::kCCPositionTypeRelative, CCPoint(-50, 0)},
        // Grouped: moves with the emitter.
        PositionTypeCase{engine::kCCPositionTypeGrouped, CCPoint(0, 0)}));

struct BlendCase {
    bool premultiplied;
    // The pair expected right after the texture is set, compared with the one that must come back
    // once additive blending has been turned on and off.
    ccBlendFunc afterSetTexture;
    bool opacityModifiesRGB;
    ccBlendFunc notAdditive;
};

class ParticleBlending : public ParticleSystemTest,
                         public ::testing::WithParamInterface<BlendCase> {};

TEST_P(ParticleBlending, TextureAlphaChoosesTheBlendFunction) {
    const BlendCase& c = GetParam();
    CCParticleSystemQuad* system = CCParticleSystemQuad::create();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getBlendFunc().src, 1u);
    EXPECT_EQ(system->getBlendFunc().dst, 771u);

    // The pair checked above is the one of a system without a texture; setting one may replace it,
    // depending on whether its colours are already multiplied by alpha.
    system->setTexture(whiteTexture(c.premultiplied));
    EXPECT_EQ(system->getBlendFunc().src, c.afterSetTexture.src);
    EXPECT_EQ(system->getBlendFunc().dst, c.afterSetTexture.dst);
    EXPECT_EQ(system->getOpacityModifyRGB(), c.opacityModifiesRGB);

    system->setBlendAdditive(true);
    EXPECT_TRUE(system->isBlendAdditive());
    EXPECT_EQ(system->getBlendFunc().src, 770u);
    EXPECT_EQ(system->getBlendFunc().dst, 1u);
    // Turning additive off does not restore a remembered pair blindly: the result has to fit the
    // texture, so the two kinds of alpha end up with different source factors.
    system->setBlendAdditive(false);
    EXPECT_FALSE(system->isBlendAdditive());
    EXPECT_EQ(system->getBlendFunc().src, c.notAdditive.src);
    EXPECT_EQ(system->getBlendFunc().dst, c.notAdditive.dst);
}

INSTANTIATE_TEST_SUITE_P(
    BothAlphas, ParticleBlending,
    ::testing::Values(BlendCase{true, ccBlendFunc{1, 771}, true, ccBlendFunc{1, 771}},
                      BlendCase{false, ccBlendFunc{770, 771}, false, ccBlendFunc{770, 771}}));

// A system still alive when the director purges the notification centre
// (an autoreleased one, drained after the purge) leaves without making a new
// centre that nothing purges.
TEST_F(ParticleSystemTest, SystemDestroyedAfterTheCentreIsPurgedMakesNoNewCentre) {
    // Made with new instead of create, so that the release below destroys it at once, after the
    // purge, and not at some later drain of the pool.
    auto* system = new CCParticleSystemQuad();
    ASSERT_TRUE(system->initWithTotalParticles(4));
    // Without a centre to begin with, the purge would do nothing and the test would pass for the
    // wrong reason.
    ASSERT_TRUE(engine::CCNotificationCenter::hasSharedNotificationCenter());
    engine::CCNotificationCenter::purgeNotificationCenter();
    system->release();
    EXPECT_FALSE(engine::CCNotificationCenter::hasSharedNotificationCenter());
}

TEST_F(ParticleSystemTest, PremultipliedColoursAreScaledByAlphaInTheQuads) {
    CCParticleSystemQuad* system = emitter(10, 10, 100);
    system->setStartColor(ccColor4F{1, 0.5f, 0, 0.5f});
    system->setEndColor(ccColor4F{1, 0.5f, 0, 0.5f});
    // Set before the update, because that is when colours are written into the quads.
    system->setTexture(whiteTexture(true));
    system->update(0.15f);
    ASSERT_EQ(system->getQuadsDrawn(), 1u);
    const engine::ccColor4B colour = system->getQuads()[0].tl.colors;
    // Red is 1 * 0.5 * 255 = 127.5 and green 0.5 * 0.5 * 255 = 63.75; both are cut off, not
    // rounded, giving 127 and 63. Alpha itself is not multiplied again.
    EXPECT_EQ(colour.r, 127);
    EXPECT_EQ(colour.g, 63);
    EXPECT_EQ(colour.b, 0);
    EXPECT_EQ(colour.a, 127);
}

TEST_F(ParticleSystemTest, TextureCoordinatesCoverTheWholeTextureTopRowsFirst) {
    CCParticleSystemQuad* system = emitter(3, 10, 100);
    system->setTexture(whiteTexture(false));
    // No update has run, so the coordinates must already be there for every place in the system,
    // not just for live particles.
    for (unsigned int i = 0; i < 3; ++i) {
        const engine::ccV3F_C4B_T2F_Quad& quad = system->getQuads()[i];
        EXPECT_FLOAT_EQ(quad.tl.texCoords.u, 0);
        EXPECT_FLOAT_EQ(quad.tl.texCoords.v, 0);
        EXPECT_FLOAT_EQ(quad.br.texCoords.u, 1);
        EXPECT_FLOAT_EQ(quad.br.texCoords.v, 1);
    }
}

TEST_F(ParticleSystemTest, SpinTurnsTheSquareClockwise) {
    CCParticleSystemQuad* system = emitter(1, 100, 100);
    // Grouped mode at the emitter's origin makes the corners plain offsets of half the size, 5
    // points, from the centre.
    system->setPositionType(engine::kCCPositionTypeGrouped);
    system->setStartSpin(90);
    system->setEndSpin(90);
    system->update(0.0101f);
    const engine::ccV3F_C4B_T2F_Quad& quad = system->getQuads()[0];
    // A quarter turn clockwise takes the bottom-left corner to the top left.
    EXPECT_NEAR(quad.bl.vertices.x, -5, 1e-4f);
    // The corner starts at (-5, -5); a clockwise quarter turn maps (x, y) to (y, -x), which gives
    // (-5, 5).
    EXPECT_NEAR(quad.bl.vertices.y, 5, 1e-4f);
    EXPECT_NEAR(quad.tr.vertices.x, 5, 1e-4f);
    EXPECT_NEAR(quad.tr.vertices.y, -5, 1e-4f);
}

TEST_F(ParticleSystemTest, GrowingTotalParticlesClearsLiveParticles) {
    CCParticleSystemQuad* system = emitter(10, 100, 100);
    system->update(0.055f);
    ASSERT_EQ(system->getParticleCount(), 5u);
    // A total below the current one resets the system too, although five live particles would fit
    // into eight places.
    system->setTotalParticles(8);
    EXPECT_EQ(system->getTotalParticles(), 8u);
    // A step of no time gives no births but still removes the particles that the reset has marked
    // as dead.
    system->update(0.0f);
    EXPECT_EQ(system->getParticleCount(), 0u) << "a reset kills the live particles";

    // Five births again, whether or not 0.005 s from the first step was carried along: 0.052 and
    // 0.057 both hold five whole hundredths.
    system->update(0.052f);
    ASSERT_EQ(system->getParticleCount(), 5u);
    system->setTotalParticles(400);
    EXPECT_EQ(system->getTotalParticles(), 400u);
    // Beyond the places first made, the count is already zero without an update in between.
    EXPECT_EQ(system->getParticleCount(), 0u);
    // Three seconds at 100 a second give 300 births, more than the old total of 8 could hold, so
    // the new places are really in use.
    system->update(3.0f);
    EXPECT_EQ(system->getParticleCount(), 300u);
}

// Squares are drawn with 16-bit vertex indices: four vertices a particle leave
// room for 16,384 particles, and a larger count (a document's, or a huge one
// that could not be allocated) is capped there.
TEST_F(ParticleSystemTest, TotalParticlesIsCappedAtWhatSixteenBitIndicesReach) {
    CCParticleSystemQuad* system = emitter(10, 100, 100);
    system->update(0.055f);
    ASSERT_EQ(system->getParticleCount(), 5u);
    // The first value is just one over the cap; the second is so large that its size in bytes
    // would not fit in 32 bits.
    for (unsigned int asked : {16385u, 0xF0000000u}) {
        testsupport::LogCapture log;
        system->setTotalParticles(asked);
        EXPECT_EQ(system->getTotalParticles(), 16384u) << asked;
        EXPECT_TRUE(log.contains("16384")) << asked;
    }
    // Far more births are asked for than there are places, so one step fills the system up to the
    // highest index that drawing can reach.
    system->setEmissionRate(100000);
    system->update(1.0f);
    EXPECT_EQ(system->getParticleCount(), 16384u);
    EXPECT_EQ(system->getQuadsDrawn(), 16384u);

    // A fresh capture, so the message found below has to come from the init call and not from the
    // loop above.
    testsupport::LogCapture log;
    auto* made = new CCParticleSystemQuad();
    ASSERT_TRUE(made->initWithTotalParticles(20000));
    EXPECT_EQ(made->getTotalParticles(), 16384u);
    EXPECT_TRUE(log.contains("16384"));
    made->release();

    // Checks the edge from the other side: the limit is inclusive.
    system->setTotalParticles(16384);  // the cap itself is taken as it is
    EXPECT_EQ(system->getTotalParticles(), 16384u);
}

TEST_F(ParticleSystemTest, AutoRemoveOnFinishLeavesTheParentWhenTheLastParticleDies) {
    engine::CCNode* parent = engine::CCNode::create();
    CCParticleSystemQuad* system = emitter(2, 100, 0.5f);
    parent->addChild(system);
    system->setAutoRemoveOnFinish(true);
    system->update(0.015f);
    // Stopping alone must not remove the system while a particle is still alive, hence the count
    // of one below.
    system->stopSystem();
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    // This step ends the particle's life of 0.5 s, and the system leaves its parent from within
    // its own update. It came from create, so the pool still holds it while the update finishes.
    system->update(1.0f);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

using ParticleSystemAlone = testsupport::PooledGLTest;

TEST_F(ParticleSystemAlone, TexturingOneLeavesTheDirectorUnmade) {
    // The check at the end means something only if no director exists at the start, so the test
    // stops here when one does.
    ASSERT_FALSE(engine::CCDirector::hasSharedDirector()) << "an earlier test left a director";
    CCParticleSystemQuad* system = CCParticleSystemQuad::create();
    ASSERT_NE(system, nullptr);
    engine::CCTexture2D* texture = testsupport::newSolidTexture(8, 8, 255, 255, 255, 255);
    // The rectangle is in points and covers 4 of the 8 pixels across. Without a director to give a
    // scale factor, one point counts as one pixel and u ends at 4 / 8 = 0.5.
    system->setTextureWithRect(texture, engine::CCRect(0, 0, 4, 8));
    // The system has taken its own reference, so the one from the helper can go while the texture
    // stays in use.
    texture->release();
    EXPECT_FALSE(engine::CCDirector::hasSharedDirector());
    EXPECT_FLOAT_EQ(system->getQuads()[0].br.texCoords.u, 0.5f) << "one pixel per point";
}

TEST_F(ParticleSystemTest, DrawsOneTexturedSquarePerParticle) {
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(engine::CCLayerColor::create(engine::ccColor4B{0, 0, 255, 255}));
    CCParticleSystemQuad* system = emitter(1, 100, 100);
    system->setTexture(whiteTexture(true));
    system->setStartSize(40);
    system->setEndSize(40);
    system->setStartColor(ccColor4F{1, 0, 0, 1});
    system->setEndColor(ccColor4F{1, 0, 0, 1});
    system->setPosition(320, 480);
    scene->addChild(system);
    director()->runWithScene(scene);
    // Births come from the updates that frames run, so frames are needed before the particle can
    // be counted. The system holds only one, so running two cannot add a second.
    frame();
    frame();
    ASSERT_EQ(system->getParticleCount(), 1u);

    // Created after the first frames so that it counts the draws of a single one.
    engine::platform::GLCallCounter calls;
    frame();
    EXPECT_EQ(calls.draws(), 2u) << "the layer and one draw for all particles";
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    // The square is 40 wide around (320, 480) and spans x 300 to 340 and y 460 to 500. The first
    // two points lie inside, one of them near a corner; the other two lie 5 pixels outside the
    // right and lower edges.
    EXPECT_TRUE(testsupport::pixelIs(actual, 320, 480, testsupport::Rgba8{255, 0, 0, 255}));
    EXPECT_TRUE(testsupport::pixelIs(actual, 305, 465, testsupport::Rgba8{255, 0, 0, 255}));
    EXPECT_TRUE(testsupport::pixelIs(actual, 345, 480, testsupport::Rgba8{0, 0, 255, 255}));
    EXPECT_TRUE(testsupport::pixelIs(actual, 320, 505, testsupport::Rgba8{0, 0, 255, 255}));

    // Back from the background the GL buffers are made again and filled by
    // the next update.
    system->listenBackToForeground(nullptr);
    // One frame is enough, since its update comes before its drawing and fills the new buffers in
    // time.
    frame();
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    EXPECT_TRUE(testsupport::pixelIs(actual, 320, 480, testsupport::Rgba8{255, 0, 0, 255}));
}

}  // namespace
