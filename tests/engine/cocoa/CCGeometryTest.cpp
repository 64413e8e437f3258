/*
 * Checks the plain value types used for drawing and the functions over them: text parsing,
 * rectangles, vector arithmetic, affine transforms, vertex layout and small utilities. The parsers
 * turn malformed text into a zero value and a log line, so tests compare both the result and the
 * captured log. Most other tests feed in small numbers whose answer can be worked out by hand.
 * Results that pass through sine, cosine or an inverse are compared with a tolerance.
 */
#include "cocoa/CCGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "ccTypes.h"
#include "cocoa/CCAffineTransform.h"
#include "cocoa/CCPointExtension.h"
#include "cocoa/CCTime.h"
#include "cocoa/ccUtils.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

::testing::AssertionResult samePoint(const CCPoint& got, const CCPoint& expected) {
    // Prints both points when they differ; a bare EXPECT_TRUE on equals would report just that it
    // was false. sameRect does the same for rectangles.
    if (got.equals(expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << "), expected ("
                                         << expected.x << ", " << expected.y << ")";
}

::testing::AssertionResult sameRect(const CCRect& got, const CCRect& expected) {
    if (got.equals(expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.origin.x << ", " << got.origin.y << ", " << got.size.width << ", "
           << got.size.height << "), expected (" << expected.origin.x << ", " << expected.origin.y
           << ", " << expected.size.width << ", " << expected.size.height << ")";
}

}  // namespace

TEST(GeometryParsing, PointTexts) {
    struct Case {
        const char* text;
        CCPoint expected;
    };
    // A point needs exactly two numbers between one pair of braces. Blanks before a number, a unit
    // after it and text after the closing brace are accepted; a missing or third number, a doubled
    // or reversed brace, or no closing brace gives the zero point.
    const Case cases[] = {
        {"{3,4}", {3, 4}},        {"{ 1.5px,2}", {1.5f, 2}}, {"{-1,2}tail", {-1, 2}},
        {"{3}", {0, 0}},          {"{,4}", {0, 0}},          {"{3,}", {0, 0}},
        {"{3,4,5}", {0, 0}},      {"3,4", {0, 0}},           {"}3,4{", {0, 0}},
        {"{{3,4}", {0, 0}},       {"", {0, 0}},              {"{", {0, 0}},
        {"{}", {0, 0}},           {"{3,4", {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(samePoint(CCPointFromString(c.text), c.expected)) << '"' << c.text << '"';
    }
    EXPECT_TRUE(samePoint(CCPointFromString(nullptr), CCPointZero));
}

TEST(GeometryParsing, SizeTexts) {
    EXPECT_TRUE(CCSizeFromString("{10,20}").equals(CCSize(10, 20)));
    EXPECT_TRUE(CCSizeFromString("{10}").equals(CCSizeZero));
    EXPECT_TRUE(CCSizeFromString(nullptr).equals(CCSizeZero));
}

TEST(GeometryParsing, RectTexts) {
    struct Case {
        const char* text;
        CCRect expected;
    };
    // A rectangle needs two complete pairs inside an outer pair of braces, with a comma between
    // them. One bad part zeroes the whole result: {{1,2},{3}} does not keep its valid origin.
    const Case cases[] = {
        {"{{1,2},{3,4}}", {1, 2, 3, 4}},
        {"{{ 1.5, 2 }, { 3 ,4}}", {1.5f, 2, 3, 4}},
        {"{{1,2},{3}}", {0, 0, 0, 0}},
        {"{{1,2},{3,4}", {0, 0, 0, 0}},
        {"{{1,2}{3,4}}", {0, 0, 0, 0}},
        {"{{1},{2,3,4}}", {0, 0, 0, 0}},
        {"}}}{", {0, 0, 0, 0}},
        {"{1,2,3,4}", {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"{", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(sameRect(CCRectFromString(c.text), c.expected)) << '"' << c.text << '"';
    }
    EXPECT_TRUE(sameRect(CCRectFromString(nullptr), CCRectZero));
}

TEST(GeometryParsing, EveryTruncationOfAValidTextIsSafe) {
    // Each prefix lives in a buffer of its exact size, so ASan catches any
    // read past the terminator.
    const std::string full = "{{12.5,-3},{640,960}}";
    // The loop includes the empty text and the full one. The longest cut, 20 of 21 characters,
    // lacks just the outer closing brace and must still give the zero rectangle.
    for (size_t n = 0; n <= full.size(); ++n) {
        std::string prefix = full.substr(0, n);
        CCRect rect = CCRectFromString(prefix.c_str());
        // The results are dropped because these two calls are made to see which memory they read;
        // a rectangle's text is not meant for them.
        CCPointFromString(prefix.c_str());
        CCSizeFromString(prefix.c_str());
        if (n < full.size()) {
            EXPECT_TRUE(sameRect(rect, CCRectZero)) << prefix;
        }
    }
    EXPECT_TRUE(sameRect(CCRectFromString(full.c_str()), CCRect(12.5f, -3, 640, 960)));
}

TEST(GeometryParsing, MalformedTextIsLoggedButAnEmptyOneIsNot) {
    testsupport::LogCapture log;
    EXPECT_TRUE(samePoint(CCPointFromString(""), CCPointZero));
    EXPECT_TRUE(sameRect(CCRectFromString(""), CCRectZero));
    EXPECT_TRUE(log.lines().empty());

    // Each of these three logs one line, so the count of 3 also shows that a bad text is not
    // reported twice.
    CCPointFromString("{3}");
    CCSizeFromString("3,4");
    CCRectFromString("{{1,2},{3}}");
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains("Point text is malformed: \"{3}\""));
    EXPECT_TRUE(log.contains("Size text is malformed: \"3,4\""));
    EXPECT_TRUE(log.contains("Rect text is malformed"));

    // Clears the earlier lines so that the next check sees just what the valid text logs.
    log.clear();
    CCRectFromString("{{1,2},{3,4}}");
    EXPECT_TRUE(log.lines().empty());
}

TEST(Geometry, RectEdgesCountAsInsideAndTouchingRectsIntersect) {
    const CCRect rect(0, 0, 10, 20);
    // The far corner is inside: both edges are inclusive, so a point on the border shared by two
    // adjacent rectangles is in both.
    EXPECT_TRUE(rect.containsPoint(CCPoint(10, 20)));
    EXPECT_TRUE(rect.containsPoint(CCPoint(0, 0)));
    EXPECT_FALSE(rect.containsPoint(CCPoint(10.001f, 5)));
    EXPECT_TRUE(rect.intersectsRect(CCRect(10, 0, 5, 5)));
    // This rectangle spans x from -5 to 0 and y from 20 to 25, so it touches at the single point
    // (0, 20), and that is enough.
    EXPECT_TRUE(rect.intersectsRect(CCRect(-5, 20, 5, 5)));
    EXPECT_FALSE(rect.intersectsRect(CCRect(10.5f, 0, 5, 5)));
    EXPECT_EQ(rect.getMaxX(), 10.0f);
    EXPECT_EQ(rect.getMaxY(), 20.0f);
}

TEST(PointFunctions, ClampSwapsReversedBounds) {
    // The bounds come as 10 and 0 and are swapped, so 5 lies within them and is returned
    // unchanged.
    EXPECT_EQ(clampf(5, 10, 0), 5.0f);
    EXPECT_EQ(clampf(-1, 0, 10), 0.0f);
    EXPECT_EQ(clampf(11, 10, 0), 10.0f);
    // Each coordinate is clamped on its own: x goes from -1 up to 0 and y from 11 down to 10.
    EXPECT_TRUE(samePoint(ccpClamp(CCPoint(-1, 11), CCPoint(0, 0), CCPoint(10, 10)),
                          CCPoint(0, 10)));
}

TEST(PointFunctions, LengthsAnglesAndRotation) {
    EXPECT_FLOAT_EQ(ccpLength(CCPoint(3, 4)), 5.0f);
    EXPECT_FLOAT_EQ(ccpDistance(CCPoint(1, 1), CCPoint(4, 5)), 5.0f);
    const CCPoint unit = ccpNormalize(CCPoint(0, 2));
    EXPECT_FLOAT_EQ(unit.x, 0.0f);
    EXPECT_FLOAT_EQ(unit.y, 1.0f);
    EXPECT_FLOAT_EQ(ccpToAngle(CCPoint(0, 1)), static_cast<float>(M_PI / 2));
    const CCPoint mid = ccpLerp(CCPoint(0, 0), CCPoint(10, 20), 0.25f);
    EXPECT_TRUE(samePoint(mid, CCPoint(2.5f, 5)));
    // The second argument is the pivot. The offset (1, 0) from it turns a quarter to (0, 1), which
    // lands at (1, 2). The tolerance is needed because the cosine of a float near pi/2 is not
    // exactly zero.
    const CCPoint rotated =
        ccpRotateByAngle(CCPoint(2, 1), CCPoint(1, 1), static_cast<float>(M_PI / 2));
    EXPECT_NEAR(rotated.x, 1.0f, 1e-6);
    EXPECT_NEAR(rotated.y, 2.0f, 1e-6);
}

TEST(PointFunctions, LineIntersection) {
    float s = -1, t = -1;
    // The lines cross at (1, 1), halfway along each, so both parameters are 0.5. They are
    // fractions of the way from a line's first point to its second.
    EXPECT_TRUE(ccpLineIntersect(CCPoint(0, 0), CCPoint(2, 2), CCPoint(0, 2), CCPoint(2, 0), &s, &t));
    EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_FLOAT_EQ(t, 0.5f);
    // Parallel, distinct.
    EXPECT_FALSE(ccpLineIntersect(CCPoint(0, 0), CCPoint(1, 0), CCPoint(0, 1), CCPoint(1, 1), &s, &t));
    // Two segments of one line.
    EXPECT_TRUE(ccpLineIntersect(CCPoint(0, 0), CCPoint(1, 1), CCPoint(2, 2), CCPoint(3, 3), &s, &t));
    // Degenerate: S and T untouched.
    s = t = 7;
    // The first line's two points coincide, so it has no direction. The value 7 set above would
    // reveal a write to either output.
    EXPECT_FALSE(ccpLineIntersect(CCPoint(1, 1), CCPoint(1, 1), CCPoint(0, 0), CCPoint(1, 0), &s, &t));
    EXPECT_EQ(s, 7.0f);
    EXPECT_EQ(t, 7.0f);
}

TEST(AffineTransform, TranslateRotateConcatInvert) {
    const CCAffineTransform moved = CCAffineTransformTranslate(CCAffineTransformIdentity, 5, 7);
    EXPECT_TRUE(samePoint(__CCPointApplyAffineTransform(CCPoint(1, 1), moved), CCPoint(6, 8)));

    const CCAffineTransform turned = CCAffineTransformRotate(CCAffineTransformIdentity,
                                                             static_cast<float>(M_PI / 2));
    const CCPoint p = __CCPointApplyAffineTransform(CCPoint(1, 0), turned);
    EXPECT_NEAR(p.x, 0.0f, 1e-6);
    EXPECT_NEAR(p.y, 1.0f, 1e-6);

    const CCAffineTransform scaled = __CCAffineTransformMake(2, 0, 0, 3, 0, 0);
    // The first transform is applied first: (1, 1) is scaled to (2, 3), then moved by (5, 7) to
    // (7, 10). The opposite order would give (12, 24).
    const CCAffineTransform both = CCAffineTransformConcat(scaled, moved);
    EXPECT_TRUE(samePoint(__CCPointApplyAffineTransform(CCPoint(1, 1), both), CCPoint(7, 10)));

    const CCAffineTransform back = CCAffineTransformInvert(both);
    const CCPoint original = __CCPointApplyAffineTransform(CCPoint(7, 10), back);
    EXPECT_NEAR(original.x, 1.0f, 1e-6);
    EXPECT_NEAR(original.y, 1.0f, 1e-6);
    // A matrix with determinant zero has no inverse. The function does not signal this, and the
    // caller sees it as a value that is not finite.
    EXPECT_FALSE(std::isfinite(CCAffineTransformInvert(__CCAffineTransformMake(0, 0, 0, 0, 0, 0)).a));
}

TEST(AffineTransform, RectBoundsAndGLMatrix) {
    // This maps x to 10 - x, so the span 1 to 4 becomes 9 to 6. The result must take the smaller
    // edge as its origin, 6, and keep the width positive at 3.
    const CCAffineTransform flip = __CCAffineTransformMake(-1, 0, 0, 1, 10, 0);
    EXPECT_TRUE(sameRect(CCRectApplyAffineTransform(CCRect(1, 2, 3, 4), flip), CCRect(6, 2, 3, 4)));

    float m[16];
    // Bytes of 0xff make every float a NaN, which equals nothing, so an entry left unwritten fails
    // the comparison below.
    std::memset(m, 0xff, sizeof m);
    const CCAffineTransform t = __CCAffineTransformMake(1, 2, 3, 4, 5, 6);
    CGAffineToGL(&t, m);
    // OpenGL stores matrices by column: the first two pairs fill the first two columns, and the
    // translation 5, 6 sits at indexes 12 and 13.
    const float expected[16] = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], expected[i]) << "m[" << i << "]";
}

TEST(Utils, NextPowerOfTwo) {
    // Zero stays zero and a power of two is its own answer. The last case is the highest power
    // that fits in 32 bits, where rounding up must not overflow.
    const unsigned long cases[][2] = {{0, 0},       {1, 1},       {3, 4},
                                      {64, 64},     {65, 128},    {1024, 1024},
                                      {1025, 2048}, {0x80000000ul, 0x80000000ul}};
    for (const auto& c : cases) EXPECT_EQ(ccNextPOT(c[0]), c[1]) << c[0];
}

TEST(Utils, TimeOfDayIsFilledAndAlwaysZero) {
    cc_timeval now;
    EXPECT_EQ(CCTime::gettimeofdayEngine(&now, nullptr), 0);
    EXPECT_GT(now.tv_sec, 1600000000);
    EXPECT_GE(now.tv_usec, 0);
    EXPECT_LT(now.tv_usec, 1000000);
    // A null time pointer is accepted too and still returns 0.
    EXPECT_EQ(CCTime::gettimeofdayEngine(nullptr, nullptr), 0);
}

TEST(EngineTypes, QuadLayoutMatchesWhatGLReads) {
    // OpenGL reads vertices by byte offset, so padding or a moved field would feed it wrong data.
    // Three floats take 12 bytes, the colour 4 and the texture coordinates 8, which makes 24 per
    // vertex; bl is therefore the second vertex in a quad, and br, at 72, the fourth.
    EXPECT_EQ(offsetof(ccV3F_C4B_T2F, colors), 12u);
    EXPECT_EQ(offsetof(ccV3F_C4B_T2F, texCoords), 16u);
    EXPECT_EQ(offsetof(ccV3F_C4B_T2F_Quad, bl), 24u);
    EXPECT_EQ(offsetof(ccV3F_C4B_T2F_Quad, br), 72u);
    EXPECT_EQ(ccGRAY.r, 166);
    EXPECT_EQ(ccYELLOW.b, 0);
}
