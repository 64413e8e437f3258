/*
 * Checks how a sprite frame converts between pixels and points, and what it reports without a
 * texture. Frames are built directly with new, so each test owns them and releases them itself.
 * The content scale factor belongs to the shared director, so it is changed only while frames are
 * being initialised and then restored.
 */
#include "sprite_nodes/CCSpriteFrame.h"

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "cocoa/CCPoolManager.h"

using engine::CCPoint;
using engine::CCRect;
using engine::CCSize;
using engine::CCSpriteFrame;

TEST(SpriteFrame, PointValuesArePixelsOverTheContentScaleFactor) {
    const bool hadDirector = engine::CCDirector::hasSharedDirector();
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    const float before = director->getContentScaleFactor();
    director->setContentScaleFactor(2.0f);

    auto* frame = new CCSpriteFrame;
    // The long form takes pixels, the short form below takes points; at factor 2 both describe the
    // same rectangle.
    frame->initWithTexture(nullptr, CCRect(2, 4, 30, 40), true, CCPoint(1, -1), CCSize(34, 44));
    auto* fromPoints = new CCSpriteFrame;
    fromPoints->initWithTexture(nullptr, CCRect(1, 2, 15, 20));
    director->setContentScaleFactor(before);
    if (!hadDirector) {
        director->end();
        director->mainLoop();
    }

    EXPECT_TRUE(frame->getRect().equals(CCRect(1, 2, 15, 20)));
    EXPECT_TRUE(frame->getOffset().equals(CCPoint(0.5f, -0.5f)));
    EXPECT_TRUE(frame->getOriginalSize().equals(CCSize(17, 22)));
    EXPECT_TRUE(frame->isRotated());
    EXPECT_TRUE(fromPoints->getRectInPixels().equals(CCRect(2, 4, 30, 40)));
    // With no original size given, the rectangle's own size stands in: 15 by 20 points, or 30 by
    // 40 pixels.
    EXPECT_TRUE(fromPoints->getOriginalSizeInPixels().equals(CCSize(30, 40)));
    EXPECT_FALSE(fromPoints->isRotated());

    // The copy comes with its own reference, hence the separate release().
    auto* copy = static_cast<CCSpriteFrame*>(frame->copy());
    EXPECT_TRUE(copy->getRectInPixels().equals(frame->getRectInPixels()));
    EXPECT_TRUE(copy->getOffsetInPixels().equals(frame->getOffsetInPixels()));
    EXPECT_TRUE(copy->isRotated());
    copy->release();
    frame->release();
    fromPoints->release();
}

TEST(SpriteFrame, WithoutTextureOrFileNameThereIsNoTexture) {
    auto* frame = new CCSpriteFrame;
    frame->initWithTextureFilename("", CCRect(0, 0, 1, 1), false, CCPoint(), CCSize(1, 1));
    EXPECT_EQ(frame->getTexture(), nullptr);
    frame->release();
}
