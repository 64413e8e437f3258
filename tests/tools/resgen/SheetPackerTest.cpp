/*
 * Judges the layouts of resgen::packFrames by rules instead of fixed coordinates, so another valid
 * arrangement passes too. brokenRule takes the frame sizes and a finished sheet and returns the
 * first broken rule as text, which gtest then prints when it is compared with "". The
 * parameterised test packs its frames twice and also wants identical places. The last test runs
 * the same rule check before it bounds the area of the mixed frames' sheet.
 */
#include "SheetPacker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using resgen::FrameSize;
using resgen::PackedSheet;

namespace sheetpackertest {

/// Why the packed sheet breaks its rules, or empty: every frame inside the
/// sheet, any two frames at least gap apart, the sheet no larger than the
/// frames' extent, no wider than the limit unless a frame is.
std::string brokenRule(const std::vector<FrameSize>& sizes, const PackedSheet& sheet, int gap, int maxWidth) {
    // Must come first: the loops below use a frame's index to read its place.
    if (sheet.places.size() != sizes.size()) return "not every frame has a place";
    int right = 0, bottom = 0, widest = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const auto& at = sheet.places[i];
        if (at.x < 0 || at.y < 0 || at.x + sizes[i].width > sheet.width || at.y + sizes[i].height > sheet.height)
            return "frame " + std::to_string(i) + " lies outside the sheet";
        right = std::max(right, at.x + sizes[i].width);
        bottom = std::max(bottom, at.y + sizes[i].height);
        widest = std::max(widest, sizes[i].width);
        // Comparing with earlier frames only meets each pair once and never a frame with itself.
        for (std::size_t j = 0; j < i; ++j) {
            const auto& other = sheet.places[j];
            // The gap on one side is enough. With gap 2, a 64 wide frame at x 0 lets a neighbour
            // in the same row start at x 66.
            const bool apart = at.x + sizes[i].width + gap <= other.x || other.x + sizes[j].width + gap <= at.x ||
                               at.y + sizes[i].height + gap <= other.y || other.y + sizes[j].height + gap <= at.y;
            if (!apart) return "frames " + std::to_string(j) + " and " + std::to_string(i) + " are closer than the gap";
        }
    }
    // The far edges must touch the outermost frames, so a gap left over at the right or bottom
    // fails.
    if (right != sheet.width || bottom != sheet.height) return "the sheet is larger than its frames";
    // A 3000 wide frame under a limit of 2048 raises the allowed width to 3000.
    if (sheet.width > std::max(maxWidth, widest)) return "the sheet is wider than the limit";
    return "";
}

struct PackCase {
    const char* name;
    std::vector<FrameSize> sizes;
    int maxWidth;
};

class SheetPacking : public ::testing::TestWithParam<PackCase> {};

TEST_P(SheetPacking, FramesLieInsideTheSheetApartAndTheSheetFitsThemTightly) {
    const PackCase& c = GetParam();
    const PackedSheet sheet = resgen::packFrames(c.sizes, 2, c.maxWidth);
    EXPECT_EQ(brokenRule(c.sizes, sheet, 2, c.maxWidth), "");
    const PackedSheet again = resgen::packFrames(c.sizes, 2, c.maxWidth);
    // Stops the test on a mismatch, because the loop indexes both lists by the same i.
    ASSERT_EQ(again.places.size(), sheet.places.size());
    for (std::size_t i = 0; i < sheet.places.size(); ++i) {
        EXPECT_EQ(again.places[i].x, sheet.places[i].x) << i;
        EXPECT_EQ(again.places[i].y, sheet.places[i].y) << i;
    }
}

std::vector<FrameSize> mixedFrames() {
    std::vector<FrameSize> sizes{{640, 960}, {600, 900}, {640, 200}, {200, 60}, {200, 60}, {120, 56}};
    // Fixed arithmetic gives the same varied small frames on each call: i = 0 gives 20 x 14, i = 1
    // gives 57 x 67.
    for (int i = 0; i < 40; ++i) sizes.push_back({20 + (i * 37) % 90, 14 + (i * 53) % 70});
    return sizes;
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, SheetPacking,
    ::testing::Values(PackCase{"one", {{64, 64}}, 2048}, PackCase{"equal", std::vector<FrameSize>(30, {64, 64}), 256},
                      PackCase{"mixed", mixedFrames(), 2048}, PackCase{"mixedNarrow", mixedFrames(), 1024},
                      PackCase{"widerThanTheLimit", {{3000, 20}, {100, 100}, {50, 10}}, 2048},
                      PackCase{"thinAndTall", {{1, 500}, {500, 1}, {1, 1}, {3, 3}}, 512}),
    [](const ::testing::TestParamInfo<PackCase>& info) { return std::string(info.param.name); });

TEST(SheetPacker, ASheetOfLargeAndSmallFramesWastesLittleArea) {
    // Rows of the tallest frame's height left room beside each large frame
    // empty (a third of such a sheet); the skyline fills it with small ones.
    for (const int maxWidth : {1024, 2048}) {
        SCOPED_TRACE(maxWidth);
        const std::vector<FrameSize> sizes = mixedFrames();
        const PackedSheet sheet = resgen::packFrames(sizes, 2, maxWidth);
        ASSERT_EQ(brokenRule(sizes, sheet, 2, maxWidth), "");
        long long frames = 0;
        // Counts the gap as part of a frame, so unavoidable spacing is not taken for waste; the
        // bound below then allows a tenth more.
        for (const FrameSize& size : sizes) frames += static_cast<long long>(size.width + 2) * (size.height + 2);
        EXPECT_LE(static_cast<long long>(sheet.width) * sheet.height, frames * 11 / 10)
            << sheet.width << "x" << sheet.height;
    }
}

}  // namespace sheetpackertest
