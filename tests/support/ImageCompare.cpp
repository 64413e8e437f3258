/*
 * Builds expected frames in memory and compares them with actual ones pixel by pixel. solidFrame
 * allocates a frame and paints it through fillRect, which tests can call again to add rectangles.
 * framesMatch first counts the differences, and only on a failure makes a second pass that draws
 * them into a third frame with the same two helpers.
 */
#include "support/ImageCompare.h"

#include <algorithm>
#include <cstdlib>

namespace testsupport {

Frame solidFrame(int width, int height, Rgba8 colour) {
    Frame frame;
    frame.width = width;
    frame.height = height;
    // fillRect writes in place and never grows the buffer, so the pixels must exist before it is
    // called.
    frame.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    fillRect(frame, 0, 0, width, height, colour);
    return frame;
}

void fillRect(Frame& frame, int x, int y, int width, int height, Rgba8 colour) {
    // Clips to the frame by moving the edges, not the size: x = -5 with width 10 paints columns 0
    // to 4. A rectangle wholly outside leaves an empty range and paints nothing.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(frame.width, x + width), y1 = std::min(frame.height, y + height);
    for (int row = y0; row < y1; ++row) {
        for (int column = x0; column < x1; ++column) {
            std::uint8_t* p = &frame.pixels[(static_cast<std::size_t>(row) * frame.width + column) * 4];
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
            p[3] = colour.a;
        }
    }
}

::testing::AssertionResult framesMatch(const Frame& actual, const Frame& expected, int tolerance) {
    // Equal dimensions let one pair of loop coordinates address both frames.
    if (actual.width != expected.width || actual.height != expected.height ||
        actual.pixels.size() != expected.pixels.size()) {
        return ::testing::AssertionFailure() << "frame is " << actual.width << "x" << actual.height
                                             << ", expected " << expected.width << "x"
                                             << expected.height;
    }
    const auto differs = [&](int x, int y) {
        const Rgba8 a = actual.at(x, y);
        const Rgba8 e = expected.at(x, y);
        return std::abs(a.r - e.r) > tolerance || std::abs(a.g - e.g) > tolerance ||
               std::abs(a.b - e.b) > tolerance || std::abs(a.a - e.a) > tolerance;
    };
    long differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            // The count rises only when the pixel differs, and the old value 0 marks the first one
            // in row order.
            if (differs(x, y) && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    if (differing == 0) {
        return ::testing::AssertionSuccess();
    }
    // Only a failing comparison pays for the picture of where it differs.
    Frame diff = solidFrame(actual.width, actual.height, Rgba8{0, 0, 0, 255});
    // Rows above firstY had no differences, so the second pass can skip them.
    for (int y = firstY; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            if (differs(x, y)) fillRect(diff, x, y, 1, 1, Rgba8{255, 255, 255, 255});
        }
    }
    return ::testing::AssertionFailure()
           << differing << " pixels differ by more than " << tolerance << "; first at (" << firstX
           << ", " << firstY << "): " << actual.at(firstX, firstY) << ", expected "
           << expected.at(firstX, firstY) << ". Images: "
           << saveFrameForInspection(actual, ".actual.png") << ", "
           << saveFrameForInspection(expected, ".expected.png") << ", "
           << saveFrameForInspection(diff, ".diff.png");
}

}  // namespace testsupport
