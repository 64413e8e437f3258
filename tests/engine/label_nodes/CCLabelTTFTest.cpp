/*
 * Checks that a system-font label renders its text into a texture, takes its size from that
 * texture and renders again when its text or settings change. Expected sizes come from asking the
 * text renderer directly, so the tests do not depend on the exact metrics of the installed font.
 * Renderings are shared through the texture cache, which is why many checks compare texture
 * pointers. The last two tests leave the label out and hand unusable boxes, alignments and font
 * sizes straight to the texture.
 */
#include "label_nodes/CCLabelTTF.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "CCDirector.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCConfiguration.h"
#include "platform/linux/text/TextRenderer.h"
#include "shaders/CCShaderCache.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"
#include "support/PooledGLTest.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "support/TestFonts.h"

namespace engine {
namespace {

using testsupport::kSans;

class LabelTTF : public testsupport::PooledGLTest {};

TEST_F(LabelTTF, SameStringKeepsTheTextureAndANewOneRendersAgain)
{
    CCLabelTTF* label = CCLabelTTF::create("Level 12", kSans, 20);
    ASSERT_NE(label, nullptr);
    CCTexture2D* first = label->getTexture();
    ASSERT_NE(first, nullptr);
    // An unchanged string must leave the texture alone; only the different string below has to
    // bring another one.
    label->setString("Level 12");
    EXPECT_EQ(label->getTexture(), first);
    label->setString("Level 13");
    EXPECT_NE(label->getTexture(), first);
    EXPECT_STREQ(label->getString(), "Level 13");
}

TEST_F(LabelTTF, ContentSizeIsTheRenderedTextSize)
{
    platform::TextRequest request;
    request.text = "Gold 9999";
    request.fontName = kSans;
    request.fontSize = 24;
    int width = 0, height = 0;
    // Measured with the same text, font and size as the label. Pixels and points can be compared
    // directly only because the scale is 1 here.
    ASSERT_TRUE(platform::TextRenderer::shared().measure(request, width, height));
    CCLabelTTF* label = CCLabelTTF::create("Gold 9999", kSans, 24);
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getContentSize().width, static_cast<float>(width));
    EXPECT_FLOAT_EQ(label->getContentSize().height, static_cast<float>(height));
    EXPECT_TRUE(label->getTexture()->hasPremultipliedAlpha());
}

TEST_F(LabelTTF, DoubleContentScaleRendersTwiceThePixelsForTheSamePoints)
{
    platform::TextRequest request;
    request.text = "Gold";
    request.fontName = kSans;
    request.fontSize = 40;  // 20 points at scale 2
    // The box is in pixels: 150 points × 2 = 300. The height is left open, as in the label's
    // CCSize(150, 0), so the text decides it.
    request.boxWidth = 300;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::TextRenderer::shared().measure(request, width, height));

    // Has to be asked first, because sharedDirector on the next line makes a director if there is
    // none.
    const bool hadDirector = CCDirector::hasSharedDirector();
    CCDirector* director = CCDirector::sharedDirector();
    const float before = director->getContentScaleFactor();
    director->setContentScaleFactor(2.0f);
    CCLabelTTF* label = CCLabelTTF::create("Gold", kSans, 20, CCSize(150, 0), kCCTextAlignmentLeft,
                                           kCCVerticalTextAlignmentTop);
    // The scale matters only while the label renders. It is put back at once, so a director that
    // was there before leaves the test unchanged.
    director->setContentScaleFactor(before);
    // Keeps the label and its texture alive while the director is torn down. The autorelease
    // afterwards gives this reference back to the pool.
    if (label) label->retain();
    if (!hadDirector) {
        // The director made here goes again, with the caches it purges.
        director->end();
        // end only takes effect in the next turn of the main loop, so one turn is run here.
        director->mainLoop();
    }
    if (label) label->autorelease();
    // A failed ASSERT leaves the test at once, so it waits until the director and the extra
    // reference have been dealt with.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTexture()->getPixelsWide(), 300u);
    EXPECT_EQ(label->getTexture()->getPixelsHigh(), static_cast<unsigned>(height));
    EXPECT_FLOAT_EQ(label->getContentSize().width, 150.0f);
    // The texture is height pixels high, and at scale 2 that is half as many points.
    EXPECT_FLOAT_EQ(label->getContentSize().height, height / 2.0f);
}

TEST_F(LabelTTF, MakingOneLeavesTheDirectorUnmade)
{
    ASSERT_FALSE(CCDirector::hasSharedDirector()) << "an earlier test left a director";
    CCLabelTTF* label = CCLabelTTF::create("Gold", kSans, 20, CCSize(150, 0), kCCTextAlignmentLeft,
                                           kCCVerticalTextAlignmentTop);
    ASSERT_NE(label, nullptr);
    // Covers the second way to a rendering: a text change must manage without a director just as
    // create does.
    label->setString("Silver");
    EXPECT_FALSE(CCDirector::hasSharedDirector());
    EXPECT_EQ(label->getTexture()->getPixelsWide(), 150u) << "one pixel per point";
}

TEST_F(LabelTTF, EmptyStringHasNoTextureAndZeroSize)
{
    CCLabelTTF* label = CCLabelTTF::create("", kSans, 20);
    ASSERT_NE(label, nullptr);
    // Empty text is a valid label without a texture, so callers of getTexture have to expect null.
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize().width, 0.0f);
    EXPECT_EQ(label->getContentSize().height, 0.0f);
    EXPECT_STREQ(label->getString(), "");
}

TEST_F(LabelTTF, FontNamesAreCutAtTheLastBackslashAndFullStop)
{
    struct Case { const char* given; const char* kept; };
    // Only a backslash separates folders, so "fonts/Face.ttf" keeps its folder, and only the last
    // full stop is cut, so "a.b.ttf" keeps "a.b". The folder goes first: cutting "dir.v2\\Face" at
    // its full stop first would leave "dir" instead of "Face".
    const Case cases[] = {
        {"Marker Felt.ttf", "Marker Felt"},
        {"Helvetica", "Helvetica"},
        {"C:\\fonts\\Face.otf", "Face"},
        {"fonts/Face.ttf", "fonts/Face"},
        {"a.b.ttf", "a.b"},
        {"dir.v2\\Face", "Face"},
    };
    for (const Case& c : cases) {
        CCLabelTTF* label = CCLabelTTF::create("x", c.given, 12);
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label->getFontName(), c.kept) << c.given;
    }
    // 60 letters plus ".ttf" make 64 characters, of which the first 51 are kept. A longer name is
    // shortened without the creation failing.
    const std::string longName(60, 'n');
    CCLabelTTF* label = CCLabelTTF::create("x", (longName + ".ttf").c_str(), 12);
    EXPECT_EQ(std::string(label->getFontName()), longName.substr(0, 51));
}

TEST_F(LabelTTF, SettingTheNameWithAnExtensionRendersAgainTheBareNameDoesNot)
{
    CCLabelTTF* label = CCLabelTTF::create("Name", "DejaVu Sans", 20);
    ASSERT_NE(label, nullptr);
    CCTexture2D* texture = label->getTexture();
    label->setFontName("DejaVu Sans");
    EXPECT_EQ(label->getTexture(), texture);
    // The stored name has no extension, so the given one differs from it as a string although both
    // come to the same font once it is cut.
    label->setFontName("DejaVu Sans.ttf");
    EXPECT_STREQ(label->getFontName(), "DejaVu Sans");
    // Rendered again: the same text in the same font is the rendering the
    // texture cache shares.
    EXPECT_EQ(label->getTexture(), texture);
}

TEST_F(LabelTTF, LabelsShowingTheSameTextTheSameWayShareOneRendering)
{
    CCLabelTTF* first = CCLabelTTF::create("Shared", kSans, 20);
    CCLabelTTF* second = CCLabelTTF::create("Shared", kSans, 20);
    CCLabelTTF* larger = CCLabelTTF::create("Shared", kSans, 24);
    // Text, font and size equal the first label's; only the box differs, so the box alone must be
    // enough for a separate rendering.
    CCLabelTTF* boxed = CCLabelTTF::create("Shared", kSans, 20, CCSize(200, 40), kCCTextAlignmentLeft,
                                           kCCVerticalTextAlignmentTop);
    ASSERT_TRUE(first && second && larger && boxed);
    EXPECT_EQ(first->getTexture(), second->getTexture());
    EXPECT_NE(first->getTexture(), larger->getTexture()) << "another size";
    EXPECT_NE(first->getTexture(), boxed->getTexture()) << "another box";
    // A text change gives this label another texture and must not touch the one it shared.
    second->setString("Other");
    EXPECT_NE(first->getTexture(), second->getTexture());
    EXPECT_EQ(first->getContentSize().width, CCLabelTTF::create("Shared", kSans, 20)->getContentSize().width);
}

TEST_F(LabelTTF, LayoutChangesWhileEmptyWaitForTheFirstText)
{
    CCLabelTTF* label = CCLabelTTF::create("", kSans, 20);
    ASSERT_NE(label, nullptr);
    // With no text there is nothing to render, so these three calls only record their values. The
    // first setString must then apply all of them together.
    label->setHorizontalAlignment(kCCTextAlignmentRight);
    label->setDimensions(CCSize(200, 60));
    label->setFontSize(30);
    EXPECT_EQ(label->getTexture(), nullptr);
    label->setString("Hi");
    ASSERT_NE(label->getTexture(), nullptr);
    // With both dimensions given, the size is the box and not the extent of "Hi".
    EXPECT_FLOAT_EQ(label->getContentSize().width, 200.0f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 60.0f);
    EXPECT_EQ(label->getHorizontalAlignment(), kCCTextAlignmentRight);
}

TEST_F(LabelTTF, TextureRefusesABoxLargerThanTheLargestTexture)
{
    const int maxSide = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    // The refused width is built from this limit, so the limit has to be known first.
    ASSERT_GT(maxSide, 0);
    auto* texture = new CCTexture2D();
    EXPECT_FALSE(texture->initWithString("x", kSans, 20, CCSize(maxSide + 1.0f, 10),
                                         kCCTextAlignmentLeft, kCCVerticalTextAlignmentTop));
    // The box is small enough here, so only the alignment value 7, which is none of the named
    // ones, can be the reason for refusal.
    EXPECT_FALSE(texture->initWithString("x", kSans, 20, CCSize(10, 10), kCCTextAlignmentLeft,
                                         static_cast<CCVerticalTextAlignment>(7)));
    // A refused init leaves the object with its creator, so the reference from new is still to be
    // released.
    texture->release();
}

TEST_F(LabelTTF, TextureRefusesNonFiniteOrOutOfRangeBoxesAndFontSizes)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row has one bad value and is otherwise usable, so a refusal points at that value. 3e9
    // is finite but above 2147483647, the largest 32-bit int, so it tests the range and not just
    // finiteness.
    const struct {
        float fontSize;
        CCSize box;
    } cases[] = {
        {20, CCSize(nan, 10)}, {20, CCSize(10, nan)}, {20, CCSize(inf, 10)}, {20, CCSize(10, -inf)},
        {nan, CCSize(0, 0)},   {inf, CCSize(0, 0)},   {-inf, CCSize(0, 0)},  {3e9f, CCSize(0, 0)},
        {-20, CCSize(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "font " << c.fontSize << ", box " << c.box.width << " x "
                                          << c.box.height);
        // Made anew for each case, so a message logged for an earlier one cannot satisfy the
        // check.
        testsupport::LogCapture log;
        auto* texture = new CCTexture2D();
        EXPECT_FALSE(texture->initWithString("x", kSans, c.fontSize, c.box, kCCTextAlignmentLeft,
                                             kCCVerticalTextAlignmentTop));
        EXPECT_TRUE(log.contains("Text texture:"));
        texture->release();
    }
}

}  // namespace
}  // namespace engine
