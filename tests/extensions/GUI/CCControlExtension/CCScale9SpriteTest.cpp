/*
 * Checks how a nine-slice sprite cuts an image region into nine pieces and stretches them to a
 * content size. Most tests slice a small texture made in memory, then look up single pieces by tag
 * in the sprite's batch node and compare their texture rectangle, size, scale or colour. Cutting
 * happens when a frame or the insets are set, while placing and scaling are checked after a visit.
 * The last test draws a scene and reads real pixels back, which ties the numbers to what appears
 * on screen.
 */
#include "GUI/CCControlExtension/CCScale9Sprite.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "layers_scenes_transitions_nodes/CCScene.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "support/DirectorStage.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "support/FramePixels.h"
#include "support/TempDirs.h"
#include "support/TestImages.h"
#include "support/LogCapture.h"
#include "textures/CCTexture2D.h"

using namespace engine;
using namespace engine::extension;
using testsupport::Rgba8;

namespace {

// Piece tags in the batch node.
enum { kCentre = 0, kTop, kLeft, kRight, kBottom, kTopRight, kTopLeft, kBottomRight, kBottomLeft };

// Three colours that differ in full channels, so a pixel or a piece can be assigned to its part of
// the image without doubt.
const Rgba8 kCornerColour{255, 0, 0, 255};
const Rgba8 kEdgeColour{0, 0, 255, 255};
const Rgba8 kCentreColour{0, 255, 0, 255};

/// A texture of w x h whose corners (10 x 10 each) are red, edges blue and
/// centre green, as the default thirds of a 30 x 30 region cut it.
CCTexture2D* makeTexture(unsigned int w = 30, unsigned int h = 30)
{
    std::vector<std::uint8_t> rgba(w * h * 4);
    for (unsigned int y = 0; y < h; ++y) {
        for (unsigned int x = 0; x < w; ++x) {
            const bool midX = x >= 10 && x < 20;
            const bool midY = y >= 10 && y < 20;
            // The middle third on both axes is the centre, on one axis an edge, and on neither a
            // corner. Pixel (15, 5) has only midX set and becomes blue. In a larger texture,
            // whatever lies past 20 on both axes is red.
            const Rgba8 c = midX && midY ? kCentreColour : (midX || midY ? kEdgeColour : kCornerColour);
            std::uint8_t* p = &rgba[(y * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    auto* texture = new CCTexture2D;
    texture->initWithData(rgba.data(), kCCTexture2DPixelFormat_RGBA8888, w, h,
                          CCSize(static_cast<float>(w), static_cast<float>(h)));
    texture->autorelease();
    return texture;
}

// Gives the tests a sliced sprite and access to its pieces. Everything made here is autoreleased,
// so it lives until the pool is emptied in TearDown.
class Scale9SpriteTest : public testsupport::DirectorStageTest {
protected:
    void TearDown() override
    {
        // Batch nodes' atlases observe the notification centre: let the
        // test's autoreleased sprites go while the centre exists, so none
        // makes a new one after the director has purged it.
        CCPoolManager::sharedPoolManager()->finalize();
        DirectorStageTest::TearDown();
    }

    CCScale9Sprite* sliced(CCRect rect = CCRect(0, 0, 30, 30))
    {
        CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(makeTexture(), rect);
        CCScale9Sprite* sprite = CCScale9Sprite::createWithSpriteFrame(frame);
        // An EXPECT and not an ASSERT, because ASSERT returns without a value and so cannot be
        // used in a function that returns one.
        EXPECT_NE(sprite, nullptr);
        return sprite;
    }
    // Needs a sprite that already has a frame, since an empty one has no batch node. An unknown
    // tag gives null.
    static CCSprite* piece(CCScale9Sprite* sprite, int tag)
    {
        return static_cast<CCSprite*>(sprite->getBatchNode()->getChildByTag(tag));
    }
};

struct PieceCase {
    int tag;
    CCPoint position;
    float scaleX;
    float scaleY;
};

// Corners keep their 10 x 10, and the rest is shared out: 100 - 10 - 10 leaves 80 for a middle
// column 10 wide, so its scale is 8, and 40 - 20 leaves 20 for the middle row, so its scale is 2.
// The right column starts at 10 + 80 = 90 and the top row at 10 + 20 = 30.
TEST_F(Scale9SpriteTest, PiecesArePlacedAndScaledForTheContentSize)
{
    CCScale9Sprite* sprite = sliced();
    EXPECT_TRUE(sprite->getOriginalSize().equals(CCSize(30, 30)));
    EXPECT_TRUE(sprite->getPreferredSize().equals(CCSize(30, 30)));
    sprite->setContentSize(CCSize(100, 40));
    // The sprite is on no scene, so no frame would visit it. The visit is made by hand to bring
    // the pieces to the new size.
    sprite->visit();

    const PieceCase cases[] = {
        {kBottomLeft, CCPoint(0, 0), 1, 1},   {kBottomRight, CCPoint(90, 0), 1, 1},
        {kTopLeft, CCPoint(0, 30), 1, 1},     {kTopRight, CCPoint(90, 30), 1, 1},
        {kLeft, CCPoint(0, 10), 1, 2},        {kRight, CCPoint(90, 10), 1, 2},
        {kBottom, CCPoint(10, 0), 8, 1},      {kTop, CCPoint(10, 30), 8, 1},
        {kCentre, CCPoint(10, 10), 8, 2},
    };
    for (const PieceCase& c : cases) {
        CCSprite* p = piece(sprite, c.tag);
        ASSERT_NE(p, nullptr) << "tag " << c.tag;
        EXPECT_TRUE(p->getPosition().equals(c.position))
            << "tag " << c.tag << " at " << p->getPosition().x << ", " << p->getPosition().y;
        EXPECT_FLOAT_EQ(c.scaleX, p->getScaleX()) << "tag " << c.tag;
        EXPECT_FLOAT_EQ(c.scaleY, p->getScaleY()) << "tag " << c.tag;
        EXPECT_TRUE(p->getAnchorPoint().equals(CCPoint(0, 0)));
        EXPECT_TRUE(p->getContentSize().equals(CCSize(10, 10)));
    }
    // Corners sit above edges, edges above the centre.
    EXPECT_EQ(2, piece(sprite, kTopLeft)->getZOrder());
    EXPECT_EQ(1, piece(sprite, kTop)->getZOrder());
    EXPECT_EQ(0, piece(sprite, kCentre)->getZOrder());
}

// Insets are distances from the four sides, while the cap rectangle is the centre they leave: 30 -
// 5 - 7 = 18 wide and 30 - 6 - 8 = 16 high, at (5, 6). The right column of the texture therefore
// starts at 5 + 18 = 23.
TEST_F(Scale9SpriteTest, InsetsCutColumnsAndRowsAndZeroInsetsReturnToThirds)
{
    CCScale9Sprite* sprite = sliced(CCRect(0, 0, 30, 30));
    sprite->setInsetLeft(5);
    sprite->setInsetTop(6);
    sprite->setInsetRight(7);
    sprite->setInsetBottom(8);
    EXPECT_TRUE(sprite->getCapInsets().equals(CCRect(5, 6, 18, 16)));
    EXPECT_TRUE(piece(sprite, kTopLeft)->getContentSize().equals(CCSize(5, 6)));
    EXPECT_TRUE(piece(sprite, kBottomRight)->getContentSize().equals(CCSize(7, 8)));
    EXPECT_TRUE(piece(sprite, kCentre)->getContentSize().equals(CCSize(18, 16)));
    // The top-right piece takes the texture right of the centre column.
    EXPECT_TRUE(piece(sprite, kTopRight)->getTextureRect().equals(CCRect(23, 0, 7, 6)));

    // Each setter cuts the sprite anew. When the last of the four is back to 0, the cap rectangle
    // is empty, and that stands for equal thirds, not for a centre covering the whole image.
    for (auto setter : {&CCScale9Sprite::setInsetLeft, &CCScale9Sprite::setInsetTop,
                        &CCScale9Sprite::setInsetRight, &CCScale9Sprite::setInsetBottom})
        (sprite->*setter)(0);
    EXPECT_TRUE(sprite->getCapInsets().equals(CCRect()));
    EXPECT_TRUE(piece(sprite, kTopLeft)->getContentSize().equals(CCSize(10, 10)));
}

// The region starts at (10, 20) inside a larger texture, and that offset must be added to every
// piece. The bottom-right one starts two thirds further on, at (10 + 20, 20 + 20) = (30, 40).
// Texture rectangles count y downwards, so the top-left piece has the smaller y.
TEST_F(Scale9SpriteTest, PiecesTakeTheirTextureFromTheFramesRegion)
{
    CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(makeTexture(64, 64), CCRect(10, 20, 30, 30));
    CCScale9Sprite* sprite = CCScale9Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(piece(sprite, kTopLeft)->getTextureRect().equals(CCRect(10, 20, 10, 10)));
    EXPECT_TRUE(piece(sprite, kBottomRight)->getTextureRect().equals(CCRect(30, 40, 10, 10)));
}

// Changing an inset cuts the image again, which sets the preferred size back to the region's 30 x
// 30. The content size is carried over, so code that needs the preferred size after such a change
// has to set it again.
TEST_F(Scale9SpriteTest, InsetChangeKeepsTheContentSizeButResetsThePreferredSize)
{
    CCScale9Sprite* sprite = sliced();
    sprite->setPreferredSize(CCSize(100, 40));
    sprite->setInsetLeft(5);
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(100, 40)));
    EXPECT_TRUE(sprite->getPreferredSize().equals(CCSize(30, 30)));
}

// Opacity is passed on to existing pieces, but a colour is only taken up when pieces are built.
// The green channel tells the two apart: 255 on a white, untouched piece and 0 on a red one.
TEST_F(Scale9SpriteTest, OpacityAfterSlicingReachesEveryPieceColourDoesNot)
{
    CCScale9Sprite* sprite = sliced();
    sprite->setOpacity(90);
    sprite->setColor(ccColor3B{255, 0, 0});
    EXPECT_EQ(90, sprite->getOpacity());
    for (int tag = kCentre; tag <= kBottomLeft; ++tag) {
        EXPECT_EQ(90, piece(sprite, tag)->getOpacity()) << "tag " << tag;
        EXPECT_EQ(255, piece(sprite, tag)->getColor().g) << "tag " << tag;
    }

    // Coloured before its frame: the pieces are built red.
    CCScale9Sprite* early = CCScale9Sprite::create();
    early->setColor(ccColor3B{255, 0, 0});
    early->setSpriteFrame(CCSpriteFrame::createWithTexture(makeTexture(), CCRect(0, 0, 30, 30)));
    for (int tag = kCentre; tag <= kBottomLeft; ++tag) EXPECT_EQ(0, piece(early, tag)->getColor().g);

    // A new frame keeps the opacity and colour of an already sliced sprite.
    sprite->setSpriteFrame(CCSpriteFrame::createWithTexture(makeTexture(), CCRect(0, 0, 30, 30)));
    EXPECT_EQ(90, piece(sprite, kTopLeft)->getOpacity());
    EXPECT_EQ(0, piece(sprite, kTopLeft)->getColor().g);
}

// The centre column starts at 15 and is 0 wide, so stretching it to fill 100 - 30 = 70 would mean
// dividing by zero. Its three pieces get scale 0 and are hidden instead. The side columns still
// stretch upwards as usual.
TEST_F(Scale9SpriteTest, ZeroSizeCentreColumnGetsScaleZeroAndItsPiecesDoNotDraw)
{
    CCScale9Sprite* sprite = sliced();
    sprite->setCapInsets(CCRect(15, 10, 0, 10));
    sprite->setContentSize(CCSize(100, 40));
    sprite->visit();
    for (int tag : {kCentre, kTop, kBottom}) {
        CCSprite* p = piece(sprite, tag);
        EXPECT_FLOAT_EQ(0, p->getScaleX()) << "tag " << tag;
        EXPECT_FALSE(p->isVisible()) << "tag " << tag;
    }
    for (int tag : {kLeft, kRight}) {
        EXPECT_TRUE(std::isfinite(piece(sprite, tag)->getScaleY()));
        EXPECT_TRUE(piece(sprite, tag)->isVisible());
    }
    // The left column is 15 wide and the middle adds nothing, so the right column begins at x 15.
    // It is not pushed out to the far edge at 85.
    EXPECT_TRUE(piece(sprite, kTopRight)->getPosition().equals(CCPoint(15, 30)));
}

// Without a frame there are no pieces, and size, opacity, insets and a visit must all cope with
// that. The batch node staying null shows that none of these calls builds one.
TEST_F(Scale9SpriteTest, EmptySpriteVisitsWithoutDrawing)
{
    CCScale9Sprite* empty = CCScale9Sprite::create();
    empty->setContentSize(CCSize(50, 50));
    empty->setOpacity(10);
    empty->setInsetLeft(3);
    empty->visit();
    EXPECT_EQ(nullptr, empty->getBatchNode());
}

TEST_F(Scale9SpriteTest, UnknownFrameNameFails)
{
    testsupport::LogCapture log;
    EXPECT_EQ(nullptr, CCScale9Sprite::createWithSpriteFrameName("no-such-frame.png"));
    EXPECT_TRUE(log.contains("no-such-frame.png"));
}

// The third argument marks the region as stored turned in the texture. The flag must reach all
// nine pieces, whose content size is still given upright as 10 x 10, and it must survive a later
// cut by inset.
TEST_F(Scale9SpriteTest, RotatedFrameBuildsRotatedPieces)
{
    CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(makeTexture(64, 64), CCRect(0, 0, 30, 30));
    auto* rotated = new CCSpriteFrame;
    rotated->autorelease();
    ASSERT_TRUE(rotated->initWithTexture(frame->getTexture(), CCRect(0, 0, 30, 30), true, CCPoint(),
                                         CCSize(30, 30)));
    CCScale9Sprite* sprite = CCScale9Sprite::createWithSpriteFrame(rotated);
    ASSERT_NE(sprite, nullptr);
    for (int tag = kCentre; tag <= kBottomLeft; ++tag) {
        EXPECT_TRUE(piece(sprite, tag)->isTextureRectRotated()) << "tag " << tag;
        EXPECT_TRUE(piece(sprite, tag)->getContentSize().equals(CCSize(10, 10)));
    }
    // Re-slicing keeps the region turned.
    sprite->setInsetLeft(5);
    EXPECT_TRUE(piece(sprite, kTopLeft)->isTextureRectRotated());
}

TEST_F(Scale9SpriteTest, ImageFileIsSlicedWholeAndAMissingFileGivesNull)
{
    testsupport::ResourceRoots roots;
    // The roots are changed first and the shared file utilities dropped afterwards, so that the
    // next lookup starts afresh with the temporary directories.
    CCFileUtilsLinux::setResourceRoots(roots.bundle.path(), roots.writable.path());
    CCFileUtils::purgeFileUtils();
    roots.bundle.write("box.png", testsupport::toString(testsupport::encodeTestPngRgba(
                                      24, 12, testsupport::solidRgba(24, 12, 9, 9, 9, 255))));

    CCScale9Sprite* sprite = CCScale9Sprite::create("box.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getOriginalSize().equals(CCSize(24, 12)));
    // Without insets the whole image is cut into thirds: 24 / 3 = 8 wide and 12 / 3 = 4 high.
    EXPECT_TRUE(piece(sprite, kTopLeft)->getContentSize().equals(CCSize(8, 4)));
    {
        testsupport::LogCapture log;
        EXPECT_EQ(nullptr, CCScale9Sprite::create("missing.png"));
    }
    // The roots are global, so they are put back before the temporary directories go at the end of
    // the test. Later tests would otherwise search in directories that no longer exist.
    CCFileUtilsLinux::setResourceRoots("", "");
    CCFileUtils::purgeFileUtils();
}

// With its anchor at the bottom-left corner, the sprite covers x 100 to 300 and y 100 to 200. The
// corners take 10 points at each end, so (108, 108) and (292, 192) fall into red corners, while
// (125, 105) is past x 110 and shows the stretched bottom edge. The point at x 95 lies left of the
// sprite and must not be blue.
TEST_F(Scale9SpriteTest, HeadlessFrameShowsUnstretchedCorners)
{
    CCScale9Sprite* sprite = sliced();
    sprite->setAnchorPoint(CCPoint(0, 0));
    sprite->setPosition(CCPoint(100, 100));
    sprite->setContentSize(CCSize(200, 100));
    CCScene* scene = CCScene::create();
    scene->addChild(sprite);
    director()->runWithScene(scene);
    frame();
    director()->drawScene();

    testsupport::Frame pixels;
    // Rows are flipped because the drawing counts y from the bottom: y 0 is the last row, height -
    // 1. In a frame 960 high, y 108 is read from row 851.
    ASSERT_TRUE(testsupport::readFrame(surface(), pixels));
    // GL (x, y) to read-back row: the top row first.
    auto at = [&](int x, int y) { return pixels.at(x, pixels.height - 1 - y); };
    // Corners keep their 10 points; the edges next to them are stretched
    // (read away from piece borders, where filtering blends neighbours).
    EXPECT_EQ(kCornerColour, at(108, 108));   // bottom-left corner
    EXPECT_EQ(kEdgeColour, at(125, 105));     // bottom edge
    EXPECT_EQ(kCornerColour, at(292, 192));   // top-right corner
    EXPECT_EQ(kEdgeColour, at(275, 195));     // top edge
    EXPECT_EQ(kEdgeColour, at(105, 150));     // left edge, stretched
    EXPECT_EQ(kCentreColour, at(200, 150));   // centre, stretched
    EXPECT_FALSE(at(95, 150) == kEdgeColour);  // outside
}

}  // namespace
