#include "platform/CCImage.h"

#include <gtest/gtest.h>

#include "platform/linux/text/TextRenderer.h"
#include "support/TestFonts.h"

namespace engine {
namespace {

using testsupport::kSans;

int firstInkRow(const CCImage& image)
{
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            if (image.getData()[(y * image.getWidth() + x) * 4 + 3] != 0) return y;
        }
    }
    return -1;
}

TEST(CCImageText, EmptyBoxGivesExactlyTheMeasuredSizeWithPremultipliedFlags)
{
    platform::TextRequest request;
    request.text = "Score 42";
    request.fontName = kSans;
    request.fontSize = 30;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::TextRenderer::shared().measure(request, width, height));

    CCImage image;
    ASSERT_TRUE(image.initWithString("Score 42", 0, 0, CCImage::kAlignCenter, kSans, 30));
    EXPECT_EQ(image.getWidth(), width);
    EXPECT_EQ(image.getHeight(), height);
    EXPECT_EQ(image.getBitsPerComponent(), 8);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_TRUE(image.isPremultipliedAlpha());
}

TEST(CCImageText, VerticalNibbleChoosesTheStartInsideTheBox)
{
    platform::TextRequest request;
    request.text = "Hq";
    request.fontName = kSans;
    request.fontSize = 20;
    int width = 0, textHeight = 0;
    ASSERT_TRUE(platform::TextRenderer::shared().measure(request, width, textHeight));

    struct Case { CCImage::ETextAlign align; int offset; };
    const Case cases[] = {
        {CCImage::kAlignTopLeft, 0},
        {CCImage::kAlignLeft, (100 - textHeight) / 2},
        {CCImage::kAlignBottomLeft, 100 - textHeight},
    };
    CCImage top;
    ASSERT_TRUE(top.initWithString("Hq", 200, 100, CCImage::kAlignTopLeft, kSans, 20));
    const int topInk = firstInkRow(top);
    ASSERT_GE(topInk, 0);
    for (const Case& c : cases) {
        CCImage image;
        ASSERT_TRUE(image.initWithString("Hq", 200, 100, c.align, kSans, 20));
        EXPECT_EQ(image.getWidth(), 200);
        EXPECT_EQ(image.getHeight(), 100);
        EXPECT_EQ(firstInkRow(image) - topInk, c.offset) << std::hex << c.align;
    }
}

TEST(CCImageText, FailureLeavesTheImageAsItWas)
{
    CCImage image;
    EXPECT_FALSE(image.initWithString(nullptr, 0, 0, CCImage::kAlignCenter, kSans, 20));
    EXPECT_FALSE(image.initWithString("x", 0, 0, CCImage::kAlignCenter, kSans, 0));
    EXPECT_FALSE(image.initWithString("x", 70000, 20, CCImage::kAlignCenter, kSans, 20));
    EXPECT_EQ(image.getData(), nullptr);
    EXPECT_EQ(image.getWidth(), 0);
}

TEST(CCImageText, UnknownFontStillRenders)
{
    CCImage image;
    ASSERT_TRUE(image.initWithString("Fancy", 0, 0, CCImage::kAlignCenter, "Some/Dir/Fancy.ttf", 20));
    EXPECT_GE(firstInkRow(image), 0);
}

}  // namespace
}  // namespace engine
