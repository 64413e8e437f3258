/*
 * Tests a batch of quads on two sides: the array edited by insert, update, remove and resize, and
 * the GL calls its draws make. Atlases share one 1x1 white texture, and quads are told apart by an
 * x value that names() reads back in order. The drawing tests put quads in first and start
 * counting GL calls afterwards, so the numbers belong to the draws alone. An edit makes the atlas
 * dirty and the next draw uploads; a draw with nothing changed only draws.
 */
#include "textures/CCTextureAtlas.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/CCConfiguration.h"
#include "platform/linux/gl/GLCallCounter.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "support/CCNotificationCenter.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"
#include "textures/CCTexture2D.h"

using engine::CCTextureAtlas;
using engine::ccV3F_C4B_T2F_Quad;
using engine::platform::GLCall;
using engine::platform::GLCallCounter;

namespace {

/// A quad told apart from others by its top-left x.
ccV3F_C4B_T2F_Quad quadNamed(float name) {
    // Zeroed first, so whatever is not set below is the same in every quad. The tests use names
    // from 1 up, which keeps them apart from a slot never written, whose x is 0.
    ccV3F_C4B_T2F_Quad quad{};
    quad.tl.vertices.x = name;
    quad.tr.vertices = {name + 1, 1, 0};
    quad.bl.colors = {255, 255, 255, 255};
    return quad;
}

class TextureAtlas : public testsupport::HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        const unsigned char white[4] = {255, 255, 255, 255};
        texture_ = new engine::CCTexture2D;
        texture_->initWithData(white, engine::kCCTexture2DPixelFormat_RGBA8888, 1, 1,
                               engine::CCSize(1, 1));
    }
    void TearDown() override {
        // Atlases are released first, while the texture they draw with and the centre they
        // registered with still exist.
        for (CCTextureAtlas* atlas : atlases_) atlas->release();
        texture_->release();
        engine::CCShaderCache::purgeSharedShaderCache();
        engine::CCConfiguration::purgeConfiguration();
        // Every atlas registers with the notification centre, which only a
        // director's purge releases; none runs here.
        engine::CCNotificationCenter::purgeNotificationCenter();
    }

    CCTextureAtlas* make(unsigned capacity) {
        auto* atlas = new CCTextureAtlas;
        // Listed below even if this fails, so TearDown releases the atlas either way.
        EXPECT_TRUE(atlas->initWithTexture(texture_, capacity));
        atlases_.push_back(atlas);
        return atlas;
    }

    /// Top-left x of each live quad.
    static std::vector<float> names(CCTextureAtlas* atlas) {
        std::vector<float> out;
        const ccV3F_C4B_T2F_Quad* quads = atlas->getQuads();
        // Stops at the total, not the capacity: slots beyond it are not live.
        for (unsigned i = 0; i < atlas->getTotalQuads(); ++i) out.push_back(quads[i].tl.vertices.x);
        return out;
    }

    engine::CCTexture2D* texture_ = nullptr;
    std::vector<CCTextureAtlas*> atlases_;
};

}  // namespace

TEST_F(TextureAtlas, IndexPatternCoversTheCapacity) {
    CCTextureAtlas* atlas = make(2);
    // Each quad is two triangles over four vertices: quad i uses 4i, 4i+1, 4i+2 and 4i+3, 4i+2,
    // 4i+1, so quad 1 gives 4, 5, 6, 7, 6, 5. The indices are there before a quad is inserted,
    // because they depend only on the capacity.
    const std::vector<GLushort> expected = {0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5};
    EXPECT_EQ(std::vector<GLushort>(atlas->getIndices(), atlas->getIndices() + 12), expected);
    EXPECT_EQ(atlas->getTotalQuads(), 0u);
    EXPECT_TRUE(atlas->isDirty()) << "a new atlas uploads at its first draw";
}

TEST_F(TextureAtlas, InsertUpdateAndRemoveMoveTheRightQuads) {
    CCTextureAtlas* atlas = make(8);
    const ccV3F_C4B_T2F_Quad a = quadNamed(1), b = quadNamed(2), c = quadNamed(3), n = quadNamed(9);
    atlas->insertQuad(&a, 0);
    atlas->insertQuad(&b, 1);
    // Inserting at a used index moves the later quads up: 1, 2 becomes 9, 1, 2.
    atlas->insertQuad(&n, 0);
    EXPECT_EQ(names(atlas), (std::vector<float>{9, 1, 2}));

    atlas->removeQuadAtIndex(0);
    // Index 2 equals the total, the highest index insertQuad accepts; the quad is appended.
    atlas->insertQuad(&c, 2);
    EXPECT_EQ(names(atlas), (std::vector<float>{1, 2, 3}));
    atlas->removeQuadAtIndex(0);
    EXPECT_EQ(names(atlas), (std::vector<float>{2, 3}));
    // Removes the last quad, where there is nothing behind it to move.
    atlas->removeQuadAtIndex(1);
    EXPECT_EQ(names(atlas), (std::vector<float>{2}));

    CCTextureAtlas* fresh = make(8);
    fresh->updateQuad(&a, 0);
    fresh->updateQuad(&b, 1);
    // Unlike an insert, an update may go past the total and raises it: writing index 5 makes the
    // total 6.
    fresh->updateQuad(&c, 5);
    EXPECT_EQ(names(fresh), (std::vector<float>{1, 2, 0, 0, 0, 3})) << "the gap keeps zero quads";
}

TEST_F(TextureAtlas, IndicesOutOfRangeAreRefused) {
    testsupport::LogCapture log;
    CCTextureAtlas* atlas = make(2);
    const ccV3F_C4B_T2F_Quad a = quadNamed(1), b = quadNamed(2);
    atlas->insertQuad(&a, 1);  // past the total
    EXPECT_EQ(atlas->getTotalQuads(), 0u);
    atlas->insertQuad(&a, 0);
    atlas->insertQuad(&b, 1);
    atlas->insertQuad(&b, 0);  // full
    atlas->updateQuad(&b, 2);  // past the capacity
    // With two quads the last index is 1, so this is one too far. None of the refused calls may
    // move or overwrite a quad.
    atlas->removeQuadAtIndex(2);
    EXPECT_EQ(names(atlas), (std::vector<float>{1, 2}));
    EXPECT_FALSE(log.lines().empty());
}

TEST_F(TextureAtlas, ResizeCutsTheTotalAndKeepsTheQuads) {
    testsupport::LogCapture log;
    CCTextureAtlas* atlas = make(4);
    for (int i = 0; i < 4; ++i) {
        const ccV3F_C4B_T2F_Quad q = quadNamed(static_cast<float>(i + 1));
        atlas->insertQuad(&q, static_cast<unsigned>(i));
    }
    atlas->drawQuads();
    GLCallCounter calls;
    EXPECT_TRUE(atlas->resizeCapacity(4));
    EXPECT_EQ(calls.total(), 0u) << "the same capacity touches no GL";

    // Shrinking from 4 to 2 drops quads 3 and 4 for good; growing to 40 afterwards does not bring
    // them back.
    EXPECT_TRUE(atlas->resizeCapacity(2));
    EXPECT_EQ(atlas->getCapacity(), 2u);
    EXPECT_EQ(names(atlas), (std::vector<float>{1, 2}));
    EXPECT_TRUE(atlas->resizeCapacity(40));
    // The last index of the last quad, slot 239, must be 157: the pattern was extended over the
    // new capacity.
    EXPECT_EQ(atlas->getIndices()[39 * 6 + 5], 39 * 4 + 1);
    EXPECT_EQ(names(atlas), (std::vector<float>{1, 2}));

    // A 16-bit index can number 65536 vertices, which is 16384 quads of four.
    EXPECT_FALSE(atlas->resizeCapacity(CCTextureAtlas::kMaxCapacity + 1))
        << "16-bit indices cannot reach the quads";
    // A refused resize leaves the capacity and the quads as they were.
    EXPECT_EQ(atlas->getCapacity(), 40u);
    EXPECT_EQ(atlas->getTotalQuads(), 2u);
}

TEST_F(TextureAtlas, DrawingTwiceUnchangedUploadsOnce) {
    CCTextureAtlas* atlas = make(4);
    const ccV3F_C4B_T2F_Quad a = quadNamed(1);
    atlas->insertQuad(&a, 0);
    GLCallCounter calls;
    atlas->drawQuads();
    EXPECT_EQ(calls.draws(), 1u);
    // An upload may use either call, so the two counts are added.
    EXPECT_EQ(calls.count(GLCall::BufferData) + calls.count(GLCall::BufferSubData), 1u);
    EXPECT_FALSE(atlas->isDirty());
    calls.reset();
    atlas->drawQuads();
    EXPECT_EQ(calls.draws(), 1u);
    EXPECT_EQ(calls.count(GLCall::BufferData) + calls.count(GLCall::BufferSubData), 0u);
    // Writes the same quad again, yet an upload follows: the write itself makes the atlas dirty,
    // whatever the contents.
    atlas->updateQuad(&a, 0);
    calls.reset();
    atlas->drawQuads();
    EXPECT_EQ(calls.count(GLCall::BufferData) + calls.count(GLCall::BufferSubData), 1u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Uploads write into the vertex buffer made for the whole capacity: a frame's
// upload makes no new storage, and drawing more quads after drawing fewer,
// with nothing changed between, still finds every quad's vertices.
TEST_F(TextureAtlas, UploadsKeepTheVertexBufferAtTheCapacity) {
    CCTextureAtlas* atlas = make(4);
    for (int i = 0; i < 3; ++i) {
        const ccV3F_C4B_T2F_Quad q = quadNamed(static_cast<float>(i + 1));
        atlas->insertQuad(&q, static_cast<unsigned>(i));
    }
    GLCallCounter calls;
    // Asks for one quad of three, but the upload must cover all three, since the later draw
    // uploads nothing.
    atlas->drawNumberOfQuads(1, 0);
    EXPECT_EQ(calls.count(GLCall::BufferData), 0u);
    EXPECT_EQ(calls.count(GLCall::BufferSubData), 1u);
    // The atlas's vertex array object is still bound after its draw.
    GLint buffer = 0;
    // The position attribute remembers the buffer it was set up from, which leads the test to the
    // atlas's vertex buffer.
    glGetVertexAttribiv(engine::kCCVertexAttrib_Position, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING,
                        &buffer);
    ASSERT_NE(buffer, 0);
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer));
    GLint bytes = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    // The array buffer binding is not part of a vertex array object, so clearing it does not
    // disturb the next draw.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Room for four quads although three were inserted.
    EXPECT_EQ(bytes, static_cast<GLint>(4 * sizeof(ccV3F_C4B_T2F_Quad)));
    calls.reset();
    atlas->drawNumberOfQuads(3, 0);
    EXPECT_EQ(calls.count(GLCall::BufferData) + calls.count(GLCall::BufferSubData), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Leaves no vertex array bound when the atlas is released.
    engine::ccGLBindVAO(0);
}

TEST_F(TextureAtlas, EmptyAtlasDrawsWithNoGLCall) {
    // A capacity of 0 is accepted by initWithTexture, as make() checks.
    CCTextureAtlas* zero = make(0);
    CCTextureAtlas* emptied = make(3);
    const ccV3F_C4B_T2F_Quad a = quadNamed(1);
    emptied->insertQuad(&a, 0);
    // The atlas was changed since it was made, but with no quads left the draw must skip the
    // upload too.
    emptied->removeAllQuads();
    GLCallCounter calls;
    zero->drawQuads();
    emptied->drawQuads();
    EXPECT_EQ(calls.total(), 0u);
}

TEST_F(TextureAtlas, WithoutVertexArrayObjectsEachDrawBindsItsOwnBuffers) {
    // The extension table is global, so it is saved whole and put back after the draws. The
    // entries are cleared before make(), so the atlas is both set up and drawn without them.
    engine::CCGLExtensionFunctions saved = engine::ccGLExtensions();
    engine::ccGLExtensions().genVertexArraysOES = nullptr;
    engine::ccGLExtensions().mapBufferOES = nullptr;
    CCTextureAtlas* atlas = make(4);
    const ccV3F_C4B_T2F_Quad a = quadNamed(1);
    atlas->insertQuad(&a, 0);
    GLCallCounter calls;
    atlas->drawQuads();
    atlas->drawQuads();
    engine::ccGLExtensions() = saved;
    EXPECT_EQ(calls.draws(), 2u);
    EXPECT_EQ(calls.count(GLCall::BufferSubData), 1u) << "uploaded once, with glBufferSubData";
    // Positions, colours and texture coordinates, set again for each of the two draws: 2 * 3 = 6.
    EXPECT_EQ(calls.count(GLCall::VertexAttribPointer), 6u) << "three pointers per draw";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The notification centre lives until the director purges it: an atlas that
// outlives the purge leaves without making a new centre that nothing purges.
TEST_F(TextureAtlas, AtlasDestroyedAfterTheCentreIsPurgedMakesNoNewCentre) {
    // Made without make(), because the test releases it itself and TearDown would release it a
    // second time.
    auto* atlas = new CCTextureAtlas;
    ASSERT_TRUE(atlas->initWithTexture(texture_, 4));
    ASSERT_TRUE(engine::CCNotificationCenter::hasSharedNotificationCenter());
    engine::CCNotificationCenter::purgeNotificationCenter();
    atlas->release();
    EXPECT_FALSE(engine::CCNotificationCenter::hasSharedNotificationCenter());
}

TEST_F(TextureAtlas, ReturnToTheForegroundRemakesTheBuffersAndUploadsAgain) {
    CCTextureAtlas* atlas = make(4);
    const ccV3F_C4B_T2F_Quad a = quadNamed(1);
    atlas->insertQuad(&a, 0);
    atlas->drawQuads();
    EXPECT_TRUE(engine::CCNotificationCenter::sharedNotificationCenter()->observerExisted(
        atlas, "event_come_to_foreground"));
    // Called directly instead of posting the event, after checking that the atlas is registered
    // for it.
    atlas->listenBackToForeground(nullptr);
    EXPECT_TRUE(atlas->isDirty());
    // Counting starts after the buffers are remade, so the single upload below is the draw's own.
    GLCallCounter calls;
    atlas->drawQuads();
    EXPECT_EQ(calls.draws(), 1u);
    EXPECT_EQ(calls.count(GLCall::BufferData) + calls.count(GLCall::BufferSubData), 1u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
