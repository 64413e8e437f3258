// The particle-system loader: every property row it claims reaches the
// system, and a loaded system with a duration emits.

#include "CCBReader/CCParticleSystemQuadLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CCBTestKit.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "support/FileUtilsRoots.h"
#include "support/LogCapture.h"
#include "support/TempDirs.h"
#include "support/TestImages.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace {

using engine::CCParticleSystemQuad;
using namespace ccbtest;

// These tests run a JSON document through the whole path: it is compiled to bytes, read by a
// reader whose library knows the particle loader, and checked through the getters of the resulting
// system. Some tests also call update() by hand to see how the loaded values drive emission. The
// base fixture makes the library in SetUp and keeps each root alive until TearDown, so the
// overrides here have to wrap the base calls in the right order.
class ParticleLoader : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        // The base SetUp must run first, because it creates the library this call writes to. The
        // name has to match the "class" string that load() puts in its JSON.
        library->registerCCNodeLoader(
            "CCParticleSystemQuad", engine::extension::CCParticleSystemQuadLoader::loader());
    }
    void TearDown() override {
        // The texture cache is a process-wide singleton that outlives the fixture, so it is
        // emptied here; otherwise a texture loaded by one test could be found by the next.
        engine::CCTextureCache::sharedTextureCache()->removeAllTextures();
        ReaderTest::TearDown();
    }

    /// The system read from a document whose root is a particle system with
    /// these properties (a JSON array body).
    CCParticleSystemQuad* load(const std::string& properties) {
        // The argument is pasted between the array brackets, so callers pass comma-separated
        // objects without outer brackets. read() retains the root until TearDown, so callers must
        // not release the result.
        engine::CCNode* root = read(compile(
            R"({"root": {"class": "CCParticleSystemQuad", "properties": [)" + properties + "]}}"));
        // The cast yields null both for a failed read and for a root of another class. ASSERT
        // macros need a void function, so this only records the failure and callers must assert
        // again before dereferencing.
        auto* system = dynamic_cast<CCParticleSystemQuad*>(root);
        EXPECT_NE(system, nullptr);
        return system;
    }
};

// The mode is set to radius, yet the gravity, speed and acceleration rows must be readable too:
// values belonging to the other mode have to be stored, not dropped.
TEST_F(ParticleLoader, EveryPropertyRowReachesTheSystem) {
    CCParticleSystemQuad* system = load(R"(
        {"name": "emitterMode", "type": "IntegerLabeled", "value": 1},
        {"name": "posVar", "type": "Point", "value": [3, 4]},
        {"name": "gravity", "type": "Point", "value": [0, -98]},
        {"name": "emissionRate", "type": "Float", "value": 12.5},
        {"name": "duration", "type": "Float", "value": 2},
        {"name": "life", "type": "FloatVar", "value": [1.5, 0.5]},
        {"name": "startSize", "type": "FloatVar", "value": [20, 2]},
        {"name": "endSize", "type": "FloatVar", "value": [-1, 0]},
        {"name": "startSpin", "type": "FloatVar", "value": [10, 1]},
        {"name": "endSpin", "type": "FloatVar", "value": [90, 9]},
        {"name": "angle", "type": "FloatVar", "value": [90, 30]},
        {"name": "speed", "type": "FloatVar", "value": [60, 6]},
        {"name": "tangentialAccel", "type": "FloatVar", "value": [7, 0.7]},
        {"name": "radialAccel", "type": "FloatVar", "value": [-8, 0.8]},
        {"name": "startRadius", "type": "FloatVar", "value": [100, 10]},
        {"name": "endRadius", "type": "FloatVar", "value": [5, 0.5]},
        {"name": "rotatePerSecond", "type": "FloatVar", "value": [45, 4.5]},
        {"name": "startColor", "type": "Color4FVar", "value": [[1, 0.5, 0.25, 1], [0.1, 0.2, 0.3, 0.4]]},
        {"name": "endColor", "type": "Color4FVar", "value": [[0, 0, 1, 0], [0.5, 0.5, 0.5, 0.5]]},
        {"name": "blendFunc", "type": "BlendFunc", "value": [770, 1]}
    )");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getEmitterMode(), engine::kCCParticleModeRadius);
    EXPECT_TRUE(system->getPosVar().equals(engine::CCPoint(3, 4)));
    EXPECT_TRUE(system->getGravity().equals(engine::CCPoint(0, -98)));
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 12.5f);
    EXPECT_FLOAT_EQ(system->getDuration(), 2);

    struct Pair {
        const char* name;
        float value, variance, expectedValue, expectedVariance;
    };
    // No two rows share the same value and variance, so a row sent to the wrong setter shows up.
    // endSpin and angle are both 90, but their variances are 9 and 30.
    const Pair pairs[] = {
        {"life", system->getLife(), system->getLifeVar(), 1.5f, 0.5f},
        {"startSize", system->getStartSize(), system->getStartSizeVar(), 20, 2},
        {"endSize", system->getEndSize(), system->getEndSizeVar(), -1, 0},
        {"startSpin", system->getStartSpin(), system->getStartSpinVar(), 10, 1},
        {"endSpin", system->getEndSpin(), system->getEndSpinVar(), 90, 9},
        {"angle", system->getAngle(), system->getAngleVar(), 90, 30},
        {"speed", system->getSpeed(), system->getSpeedVar(), 60, 6},
        {"tangentialAccel", system->getTangentialAccel(), system->getTangentialAccelVar(), 7, 0.7f},
        {"radialAccel", system->getRadialAccel(), system->getRadialAccelVar(), -8, 0.8f},
        {"startRadius", system->getStartRadius(), system->getStartRadiusVar(), 100, 10},
        {"endRadius", system->getEndRadius(), system->getEndRadiusVar(), 5, 0.5f},
        {"rotatePerSecond", system->getRotatePerSecond(), system->getRotatePerSecondVar(), 45, 4.5f},
    };
    for (const Pair& p : pairs) {
        EXPECT_FLOAT_EQ(p.value, p.expectedValue) << p.name;
        EXPECT_FLOAT_EQ(p.variance, p.expectedVariance) << p.name << " variance";
    }

    // Green 0.5 and blue 0.25 differ, so swapped channels would fail. One sample from each of the
    // other three colours shows that base and variance reach their own fields.
    EXPECT_FLOAT_EQ(system->getStartColor().g, 0.5f);
    EXPECT_FLOAT_EQ(system->getStartColor().b, 0.25f);
    EXPECT_FLOAT_EQ(system->getStartColorVar().a, 0.4f);
    EXPECT_FLOAT_EQ(system->getEndColor().b, 1);
    EXPECT_FLOAT_EQ(system->getEndColorVar().r, 0.5f);
    EXPECT_TRUE(system->isBlendAdditive());
}

TEST_F(ParticleLoader, TextureRowUpdatesTheBlendFunction) {
    testsupport::FileUtilsRoots roots;
    // WebP keeps straight alpha, which needs source-alpha blending.
    roots.bundle.write("spark.webp", testsupport::toString(testsupport::encodeTestWebpRgba(
                                         4, 4, testsupport::solidRgba(4, 4, 255, 255, 255, 128))));
    // The image must already be on disk, since the texture is loaded during the read. No blendFunc
    // row is given, so the pair checked below has to follow from assigning the texture.
    CCParticleSystemQuad* system = load(R"({"name": "texture", "type": "Texture", "value": "spark.webp"})");
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_FALSE(system->getTexture()->hasPremultipliedAlpha());
    EXPECT_EQ(system->getBlendFunc().src, 770u);
    EXPECT_EQ(system->getBlendFunc().dst, 771u);
}

TEST_F(ParticleLoader, TotalParticlesRegrowsAndANegativeCountIsRefused) {
    CCParticleSystemQuad* system = load(R"(
        {"name": "duration", "type": "Float", "value": -1},
        {"name": "emissionRate", "type": "Float", "value": 1000},
        {"name": "life", "type": "FloatVar", "value": [10, 0]},
        {"name": "totalParticles", "type": "Integer", "value": 300}
    )");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTotalParticles(), 300u);
    // One second at 1000 per second asks for far more than 300 particles, and a life of 10 with no
    // variance lets none die, so the count stops exactly at capacity.
    system->update(1.0f);
    EXPECT_EQ(system->getParticleCount(), 300u) << "room for all 300";

    // Capturing starts after the first load, so only the negative row can supply the expected
    // message.
    testsupport::LogCapture log;
    CCParticleSystemQuad* refused = load(R"({"name": "totalParticles", "type": "Integer", "value": -4})");
    ASSERT_NE(refused, nullptr);
    // Converted to a 32-bit unsigned count, -4 would become 4294967292; the system must hold 150
    // instead.
    EXPECT_EQ(refused->getTotalParticles(), 150u);
    EXPECT_TRUE(log.contains("totalParticles"));
}

TEST_F(ParticleLoader, TotalParticlesAboveWhatADrawCanIndexIsCapped) {
    testsupport::LogCapture log;
    CCParticleSystemQuad* system =
        load(R"({"name": "totalParticles", "type": "Integer", "value": 2000000000})");
    ASSERT_NE(system, nullptr);
    // At four vertices per quad, 16384 particles use 65536 vertices, exactly what 16-bit indices 0
    // to 65535 can address. The requested 2000000000 still fits a signed 32-bit integer, so this
    // exercises the cap and not an overflow while parsing.
    EXPECT_EQ(system->getTotalParticles(), 16384u);
    EXPECT_TRUE(log.contains("CCParticleSystemQuadLoader: totalParticles 2000000000"));
}

TEST_F(ParticleLoader, SystemWithoutDurationStopsAfterItsFirstFrame) {
    CCParticleSystemQuad* system = load(R"(
        {"name": "emissionRate", "type": "Float", "value": 100},
        {"name": "life", "type": "FloatVar", "value": [10, 0]}
    )");
    ASSERT_NE(system, nullptr);
    system->update(0.1f);
    EXPECT_FALSE(system->isActive());
    const unsigned int born = system->getParticleCount();
    system->update(0.1f);
    // Particles live 10 seconds and only 0.2 have passed, so none have died. An unchanged count
    // therefore means nothing new was emitted, not that births and deaths balanced.
    EXPECT_EQ(system->getParticleCount(), born);
}

}  // namespace
