/*
 * Tests how sprites behave once a batch node draws them through one shared texture atlas. The
 * first fixture keeps a batch over a small white texture and inspects atlas state directly: the
 * order and index of the descendants, and the quad corners. Adding, removing and recolouring
 * change the atlas at once, while z sorting and moved positions reach it at the next visit, so
 * those tests call visit() before they read quads. The second fixture runs a scene through the
 * director, counts draw calls and reads pixels back from the frame.
 */
#include "sprite_nodes/CCSpriteBatchNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCConfiguration.h"
#include "platform/CCImage.h"
#include "platform/linux/gl/GLCallCounter.h"
#include "shaders/CCShaderCache.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "support/DirectorGLTest.h"
#include "support/FramePixels.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"
#include "support/PooledGLTest.h"
#include "support/SolidTextures.h"
#include "support/TempDirs.h"
#include "support/TestImages.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

using engine::CCNode;
using engine::CCPoint;
using engine::CCRect;
using engine::CCSprite;
using engine::CCSpriteBatchNode;
using engine::CCTexture2D;
using engine::platform::GLCallCounter;
using testsupport::Rgba8;

namespace {

// Returns an autoreleased sprite, so it lasts until the current pool is drained unless a parent or
// a retain() holds it.
CCSprite* spriteOf(CCTexture2D* texture, const CCRect& rect) {
    auto* sprite = new CCSprite;
    sprite->initWithTexture(texture, rect);
    sprite->autorelease();
    return sprite;
}

/// Counts how often dirt is pushed down to it.
class CountingSprite : public CCSprite {
public:
    static CountingSprite* make(CCTexture2D* texture) {
        auto* sprite = new CountingSprite;
        sprite->initWithTexture(texture, CCRect(0, 0, 4, 4));
        sprite->autorelease();
        return sprite;
    }
    // Counts before forwarding. The base call must stay, since isDirty() is read from the same
    // sprite later.
    void setDirtyRecursively(bool value) override {
        ++pushes;
        CCSprite::setDirtyRecursively(value);
    }
    // Runs from construction, so pushes made while the sprite is being added count too. Tests zero
    // it before the step they measure.
    int pushes = 0;
};

// Fixture with a white 16x16 texture and an empty batch that requests capacity 0. Both are held by
// a reference of the fixture's own, so they survive a pool drained in mid-test.
class SpriteBatchNode : public testsupport::PooledGLTest {
protected:
    void SetUp() override {
        PooledGLTest::SetUp();
        texture_ = testsupport::newSolidTexture(16, 16, 255, 255, 255, 255);
        batch_ = CCSpriteBatchNode::createWithTexture(texture_, 0);
        // createWithTexture() hands back an autoreleased node. Without this retain,
        // SpritesThatOutliveTheirBatchDrawThemselves would drop the batch when it pops the pool.
        batch_->retain();
    }
    void TearDown() override {
        batch_->release();
        texture_->release();
        PooledGLTest::TearDown();
    }

    // The 4x4 rect is centred on its position, so the left edge of the quad lies 2 below x:
    // sprite(20) gives 18.
    CCSprite* sprite(float x = 0) {
        CCSprite* s = spriteOf(texture_, CCRect(0, 0, 4, 4));
        s->setPosition(x, 0);
        return s;
    }

    /// The descendants in atlas order, checking each one's atlas index.
    std::vector<CCSprite*> order() const {
        // Descendant n must hold atlas index n, and the atlas must have exactly one quad per
        // descendant. The checks are non-fatal, so the list is still returned for the caller to
        // compare.
        std::vector<CCSprite*> out;
        unsigned i = 0;
        for (engine::CCObject* object : *batch_->getDescendants()) {
            auto* s = static_cast<CCSprite*>(object);
            EXPECT_EQ(s->getAtlasIndex(), i++);
            out.push_back(s);
        }
        EXPECT_EQ(batch_->getTextureAtlas()->getTotalQuads(), out.size());
        return out;
    }

    /// Bottom-left x of atlas quad i (after a draw wrote it).
    float quadX(unsigned i) const { return batch_->getTextureAtlas()->getQuads()[i].bl.vertices.x; }

    CCTexture2D* texture_ = nullptr;
    CCSpriteBatchNode* batch_ = nullptr;
};

}  // namespace

TEST_F(SpriteBatchNode, CapacityGrowsByAThirdPlusOne) {
    // The fixture asks for 0 and gets 29. From there the numbers follow (capacity + 1) * 4 / 3 in
    // whole numbers: 30 * 4 / 3 = 40, then 41 * 4 / 3 = 54. The loops stop one sprite past each
    // limit, at 30 and at 41.
    EXPECT_EQ(batch_->getTextureAtlas()->getCapacity(), 29u);
    for (int i = 0; i < 30; ++i) batch_->addChild(sprite());
    EXPECT_EQ(batch_->getTextureAtlas()->getCapacity(), 40u);
    for (int i = 30; i < 41; ++i) batch_->addChild(sprite());
    EXPECT_EQ(batch_->getTextureAtlas()->getCapacity(), 54u);
    EXPECT_EQ(order().size(), 41u);
}

TEST_F(SpriteBatchNode, AtlasOrderFollowsZAfterTheFirstVisit) {
    CCSprite* a = sprite(10);
    CCSprite* b = sprite(20);
    CCSprite* c = sprite(30);
    batch_->addChild(a, 0);
    batch_->addChild(b, -1);
    batch_->addChild(c, 1);
    // Adding does not sort: b has the lowest z but still stands second, where it was added.
    EXPECT_EQ(order(), (std::vector<CCSprite*>{a, b, c}));
    batch_->visit();
    EXPECT_EQ(order(), (std::vector<CCSprite*>{b, a, c}));
    // The quads moved with their sprites: anchor (0.5, 0.5) of a 4x4 rect.
    EXPECT_EQ(quadX(0), 18.0f);
    EXPECT_EQ(quadX(1), 8.0f);
    EXPECT_EQ(quadX(2), 28.0f);

    // A new z only takes effect at the next visit. Then c at -5 comes before b at -1 and a at 0,
    // and its quad (30 - 2 = 28) moves to slot 0 with it.
    batch_->reorderChild(c, -5);
    batch_->visit();
    EXPECT_EQ(order(), (std::vector<CCSprite*>{c, b, a}));
    EXPECT_EQ(quadX(0), 28.0f);
}

// A negative z puts a child before its parent in the atlas, and so beneath it; r with z 2 comes
// after p.
TEST_F(SpriteBatchNode, ChildrenOfABatchedSpriteDrawAroundItByZ) {
    CCSprite* p = sprite(100);
    CCSprite* q = sprite(1);
    CCSprite* r = sprite(2);
    batch_->addChild(p);
    p->addChild(q, -1);
    p->addChild(r, 2);
    // Adding to a sprite that is already batched also enters the child in the batch.
    EXPECT_EQ(q->getBatchNode(), batch_);
    batch_->visit();
    EXPECT_EQ(order(), (std::vector<CCSprite*>{q, p, r}));
    // Children's quads are in the batch's space: p's transform, then their own.
    EXPECT_EQ(quadX(1), 98.0f);
    // p's node space starts at its bottom-left corner, x 98. q sits at 1 in it and reaches 2 to
    // the left, so its quad starts at 98 + 1 - 2 = 97; the other -2 and +2 cancel out.
    EXPECT_EQ(quadX(0), 98.0f - 2.0f + 1.0f - 2.0f + 2.0f) << "q at x 1 in p's node space";

    // Reordering inside the sprite re-sorts the batch at the next visit.
    p->reorderChild(q, 3);
    batch_->visit();
    EXPECT_EQ(order(), (std::vector<CCSprite*>{p, r, q}));
}

// Takes an unbatched sprite as the reference: its own quad, put through its node-to-parent
// transform, must give the corners the batch wrote for an identical sprite.
TEST_F(SpriteBatchNode, BatchedQuadsAreTheOwnQuadsInTheBatchSpace) {
    struct Pose {
        float rotation, skewX, scaleX, scaleY;
        bool flipX;
        CCPoint offset;
    } poses[] = {
        {0, 0, 1, 1, false, CCPoint(0, 0)},   {90, 0, 1, 1, false, CCPoint(1, -1)},
        {30, 10, 2, 0.5f, true, CCPoint(0, 2)}, {-45, 0, -1, 3, false, CCPoint(-1, 0)},
    };
    for (const Pose& pose : poses) {
        // The same trimmed frame twice: one sprite self-rendered, one batched.
        CCSprite* own = spriteOf(texture_, CCRect(2, 3, 6, 4));
        CCSprite* batched = spriteOf(texture_, CCRect(2, 3, 6, 4));
        for (CCSprite* s : {own, batched}) {
            // The 6x4 rect is a piece trimmed from a 10x8 original, so the offset and the
            // untrimmed size both affect where the quad sits.
            auto* frame = engine::CCSpriteFrame::createWithTexture(texture_, CCRect(2, 3, 6, 4), false,
                                                                   pose.offset, engine::CCSize(10, 8));
            s->setDisplayFrame(frame);
            s->setFlipX(pose.flipX);
            s->setPosition(CCPoint(40, 30));
            s->setRotation(pose.rotation);
            s->setSkewX(pose.skewX);
            s->setScaleX(pose.scaleX);
            s->setScaleY(pose.scaleY);
        }
        batch_->addChild(batched);
        batch_->visit();
        // Earlier poses leave their sprites in the batch, so the quad has to be looked up by atlas
        // index; it is not always quad 0.
        const engine::ccV3F_C4B_T2F_Quad& quad =
            batch_->getTextureAtlas()->getQuads()[batched->getAtlasIndex()];
        const engine::CCAffineTransform t = own->nodeToParentTransform();
        const engine::ccV3F_C4B_T2F* ownCorners[] = {&own->getQuad().tl, &own->getQuad().bl,
                                                     &own->getQuad().tr, &own->getQuad().br};
        // Must list the corners in the same order as ownCorners, as the loop compares them by
        // position.
        const engine::ccV3F_C4B_T2F* batchCorners[] = {&quad.tl, &quad.bl, &quad.tr, &quad.br};
        for (int i = 0; i < 4; ++i) {
            const CCPoint expected = engine::__CCPointApplyAffineTransform(
                CCPoint(ownCorners[i]->vertices.x, ownCorners[i]->vertices.y), t);
            // Positions get a tolerance because the two sides may round their float arithmetic
            // differently. Texture coordinates are not transformed, so u must match exactly.
            EXPECT_NEAR(batchCorners[i]->vertices.x, expected.x, 1e-4) << pose.rotation << " corner " << i;
            EXPECT_NEAR(batchCorners[i]->vertices.y, expected.y, 1e-4) << pose.rotation << " corner " << i;
            EXPECT_EQ(batchCorners[i]->texCoords.u, ownCorners[i]->texCoords.u);
        }
    }
}

TEST_F(SpriteBatchNode, RemovingASpriteShiftsTheLaterIndices) {
    CCSprite* a = sprite();
    CCSprite* b = sprite();
    CCSprite* c = sprite();
    for (CCSprite* s : {a, b, c}) batch_->addChild(s);
    // Keeps b readable after the batch has let go of it.
    b->retain();
    batch_->removeChild(b, true);
    // c moves from index 2 to 1, which order() checks as it walks the list.
    EXPECT_EQ(order(), (std::vector<CCSprite*>{a, c}));
    EXPECT_EQ(b->getBatchNode(), nullptr);
    EXPECT_EQ(b->getAtlasIndex(), engine::CCSpriteIndexNotInitialized);
    EXPECT_EQ(b->getTextureAtlas(), nullptr);
    b->release();

    // Removal must also work one level down, where the parent is a sprite and not the batch
    // itself.
    CCSprite* child = sprite();
    a->addChild(child);
    EXPECT_EQ(order().size(), 3u);
    a->removeChild(child, true);
    EXPECT_EQ(order(), (std::vector<CCSprite*>{a, c}));
    EXPECT_EQ(child->getBatchNode(), nullptr);

    batch_->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(order().size(), 0u);
    // a and c are no longer children of anything here. The autorelease pool still holds them, so
    // reading them is valid until it is drained.
    EXPECT_EQ(a->getBatchNode(), nullptr);
    EXPECT_EQ(c->getAtlasIndex(), engine::CCSpriteIndexNotInitialized);
    // In the batch's space this sprite at x 0 would start at -2. Back on its own it starts at 0.
    EXPECT_EQ(a->getQuad().bl.vertices.x, 0.0f) << "self-rendered quads are in the sprite's own space";
}

TEST_F(SpriteBatchNode, AnInvisibleSpriteCollapsesWithItsChildren) {
    CCSprite* p = sprite(50);
    CCSprite* q = sprite(5);
    batch_->addChild(p);
    p->addChild(q);
    batch_->visit();
    // Establishes that q's quad was really written, so the zeros found below come from hiding p.
    EXPECT_NE(quadX(1), 0.0f);
    p->setVisible(false);
    batch_->visit();
    const engine::ccV3F_C4B_T2F_Quad* quads = batch_->getTextureAtlas()->getQuads();
    for (unsigned i = 0; i < 2; ++i) {
        // Hiding only p must flatten q's quad as well. A visible quad here would have its
        // top-right corner away from the origin.
        EXPECT_EQ(quads[i].tr.vertices.x, 0.0f) << i;
        EXPECT_EQ(quads[i].tr.vertices.y, 0.0f) << i;
    }
    EXPECT_TRUE(p->shouldBeHidden());
    EXPECT_TRUE(q->shouldBeHidden());
    p->setVisible(true);
    batch_->visit();
    EXPECT_FALSE(q->shouldBeHidden());
    // p's left edge is 50 - 2 = 48, and q at 5 in that space starts at 48 + 5 - 2 = 51.
    EXPECT_EQ(quadX(1), 51.0f);
}

TEST_F(SpriteBatchNode, SettingAPositionTwiceMarksTheChildrenDirtyOnce) {
    CCSprite* p = sprite();
    CountingSprite* child = CountingSprite::make(texture_);
    batch_->addChild(p);
    p->addChild(child);
    batch_->visit();
    // Drops whatever pushes the setup and first visit caused.
    child->pushes = 0;
    p->setPosition(CCPoint(3, 3));
    // p is already dirty from the first move, so this one does not walk down to the children
    // again.
    p->setPosition(CCPoint(4, 4));
    EXPECT_EQ(child->pushes, 1);
    EXPECT_TRUE(child->isDirty());
    // Drawing clears the dirty state, which is what lets the next move push once more and bring
    // the count to 2.
    batch_->visit();
    EXPECT_FALSE(child->isDirty());
    p->setPosition(CCPoint(5, 5));
    EXPECT_EQ(child->pushes, 2) << "after a draw the next change pushes again";
}

TEST_F(SpriteBatchNode, ColourOfAnIndexedSpriteGoesStraightIntoTheAtlas) {
    CCSprite* s = sprite();
    batch_->addChild(s);
    batch_->visit();
    s->setColor(engine::ccColor3B{10, 20, 30});
    EXPECT_EQ(batch_->getTextureAtlas()->getQuads()[0].tl.colors.g, 20);
    // The colour was written into quad 0 without waiting for a visit, so nothing is left for the
    // next draw to update.
    EXPECT_FALSE(s->isDirty());
}

TEST_F(SpriteBatchNode, EmptyOrInvisibleBatchesMakeNoGLCall) {
    GLCallCounter calls;
    batch_->visit();
    EXPECT_EQ(calls.total(), 0u);
    CCSprite* a = sprite();
    CCSprite* b = sprite();
    batch_->addChild(a, 1);
    batch_->addChild(b, 0);
    batch_->setVisible(false);
    // Leaves out any GL calls made while the sprites were being added.
    calls.reset();
    batch_->visit();
    EXPECT_EQ(calls.total(), 0u);
    // With a at z 1 and b at z 0, a sort would have given b, a.
    EXPECT_EQ(order(), (std::vector<CCSprite*>{a, b})) << "an invisible batch does not sort";
}

TEST_F(SpriteBatchNode, OnlySpritesJoinABatch) {
    testsupport::LogCapture log;
    batch_->addChild(CCNode::create());
    EXPECT_EQ(batch_->getChildrenCount(), 0u);
    CCSprite* s = sprite();
    batch_->addChild(s);
    // The rule holds for a batched sprite's children too: a plain node is refused there just as by
    // the batch.
    s->addChild(CCNode::create());
    EXPECT_EQ(s->getChildrenCount(), 0u);
    EXPECT_EQ(order().size(), 1u);
}

TEST_F(SpriteBatchNode, SpritesThatOutliveTheirBatchDrawThemselves) {
    // Uses a batch of its own, because it has to be destroyed in the middle of the test while the
    // fixture's batch lives on.
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(texture_, 2);
    batch->retain();
    CCSprite* s = sprite(7);
    s->retain();
    batch->addChild(s);
    // Draining the pool drops the autorelease references, leaving the test's retain as the last
    // one on the batch, so the release below destroys it. The push gives later code a pool again.
    engine::CCPoolManager::sharedPoolManager()->pop();
    engine::CCPoolManager::sharedPoolManager()->push();
    batch->release();
    EXPECT_EQ(s->getBatchNode(), nullptr);
    EXPECT_EQ(s->getTextureAtlas(), nullptr);
    s->setColor(engine::ccColor3B{1, 2, 3});  // would write into the dead atlas
    EXPECT_EQ(s->getQuad().tl.colors.r, 1);
    s->release();
}

TEST_F(SpriteBatchNode, BatchedSpritesKeepTheBatchTexture) {
    CCSprite* s = sprite();
    batch_->addChild(s);
    auto* other = new CCTexture2D;
    s->setTexture(other);
    // The other texture is not taken over: the batch draws all its quads with one texture, so a
    // batched sprite cannot have a different one.
    EXPECT_EQ(s->getTexture(), texture_);
    other->release();
}

namespace {

// Fixture for tests that need a whole frame: it writes a sheet to a temporary directory, shows it
// through the director and reads the pixels back.
class SpriteBatchDrawing : public testsupport::DirectorGLTest {
protected:
    /// Three sprites of one 48x16 sheet (red, green, blue squares of 16) in
    /// one batch, drawn in one frame; answers the frame.
    testsupport::Frame drawThreeSprites(unsigned* draws) {
        testsupport::Bytes rgba;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 48; ++x) {
                // Integer division cuts each row into three blocks: x 0 to 15 is red, 16 to 31
                // green, 32 to 47 blue.
                const int block = x / 16;
                rgba.insert(rgba.end(), {static_cast<std::uint8_t>(block == 0 ? 255 : 0),
                                         static_cast<std::uint8_t>(block == 1 ? 255 : 0),
                                         static_cast<std::uint8_t>(block == 2 ? 255 : 0), 255});
            }
        }
        const std::string path = dir_.write(
            "sheet.png", testsupport::toString(testsupport::encodeTestPngRgba(48, 16, rgba)));
        auto* scene = engine::CCScene::create();
        CCSpriteBatchNode* batch = CCSpriteBatchNode::create(path.c_str(), 3);
        EXPECT_NE(batch, nullptr);
        for (int i = 0; i < 3; ++i) {
            CCSprite* s = spriteOf(batch->getTexture(), CCRect(16.0f * i, 0, 16, 16));
            s->setScale(4);  // 64x64 points
            // Centres fall at x 100, 250 and 400. With 32 points to each side the squares cover 68
            // to 132, 218 to 282 and 368 to 432, with background between them.
            s->setPosition(100.0f + 150.0f * i, 300.0f);
            batch->addChild(s);
        }
        scene->addChild(batch);
        batch_ = batch;
        director()->runWithScene(scene);
        // Created after the scene is set up, so the count covers just the one frame below.
        GLCallCounter calls;
        frame();
        *draws = calls.draws();
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        return actual;
    }

    // Row 660 is 960 - 300. Besides the three centres it probes x 115, which is red only if the
    // scale was applied (unscaled, the square would end at 108), row 700, 40 below the centre and
    // past the half height of 32, and x 175 in the gap between red and green.
    void expectThreeSquares(const testsupport::Frame& actual) {
        // Sprite centres are at y 300 from the bottom of the 960-high frame.
        EXPECT_TRUE(testsupport::pixelIs(actual, 100, 660, Rgba8{255, 0, 0, 255}));
        EXPECT_TRUE(testsupport::pixelIs(actual, 250, 660, Rgba8{0, 255, 0, 255}));
        EXPECT_TRUE(testsupport::pixelIs(actual, 400, 660, Rgba8{0, 0, 255, 255}));
        EXPECT_TRUE(testsupport::pixelIs(actual, 115, 660, Rgba8{255, 0, 0, 255}));
        EXPECT_TRUE(testsupport::pixelIs(actual, 100, 700, Rgba8{0, 0, 0, 255}));
        EXPECT_TRUE(testsupport::pixelIs(actual, 175, 660, Rgba8{0, 0, 0, 255}));
    }

    testsupport::TempDir dir_;
    CCSpriteBatchNode* batch_ = nullptr;  // owned by the running scene
};

}  // namespace

TEST_F(SpriteBatchDrawing, ThreeSpritesOfOneSheetDrawInOneCall) {
    unsigned draws = 0;
    const testsupport::Frame actual = drawThreeSprites(&draws);
    EXPECT_EQ(draws, 1u);
    expectThreeSquares(actual);
}

TEST_F(SpriteBatchDrawing, WithoutVertexArrayObjectsThePixelsAreTheSame) {
    // ccGLExtensions() returns a reference to shared state, so the whole table is copied first.
    // The entries must be cleared before drawThreeSprites() creates the batch, so that it is set
    // up without them.
    engine::CCGLExtensionFunctions saved = engine::ccGLExtensions();
    engine::ccGLExtensions().genVertexArraysOES = nullptr;
    engine::ccGLExtensions().mapBufferOES = nullptr;
    unsigned draws = 0;
    const testsupport::Frame actual = drawThreeSprites(&draws);
    // Restored before the checks, so other tests find the real functions. The helper uses only
    // non-fatal checks, so a failure in it still reaches this line.
    engine::ccGLExtensions() = saved;
    EXPECT_EQ(draws, 1u);
    expectThreeSquares(actual);
}

// Each frame's draw shows the quads as they are now: a sprite moved between
// frames is drawn at its new place only, the others where they were.
TEST_F(SpriteBatchDrawing, ASpriteMovedBetweenFramesIsDrawnAtItsNewPlace) {
    unsigned draws = 0;
    expectThreeSquares(drawThreeSprites(&draws));
    ASSERT_NE(batch_, nullptr);
    // Index 0 is red because it was added first and all three share the same z.
    auto* red = static_cast<CCSprite*>(batch_->getChildren()->objectAtIndex(0));
    red->setPosition(engine::CCPoint(550.0f, 300.0f));
    frame();
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    EXPECT_TRUE(testsupport::pixelIs(actual, 550, 660, Rgba8{255, 0, 0, 255}));
    // The old place must be background again, which shows that the quad was moved and not drawn a
    // second time.
    EXPECT_TRUE(testsupport::pixelIs(actual, 100, 660, Rgba8{0, 0, 0, 255}));
    EXPECT_TRUE(testsupport::pixelIs(actual, 250, 660, Rgba8{0, 255, 0, 255}));
    EXPECT_TRUE(testsupport::pixelIs(actual, 400, 660, Rgba8{0, 0, 255, 255}));
}
