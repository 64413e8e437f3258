#pragma once

// Whole-frame comparison for drawing tests: an expected frame is painted
// from rectangles, compared with the read-back frame, and on a mismatch the
// actual, expected and difference images are written as PNG files (named
// after the current test) so the failure can be looked at.

#include "support/FramePixels.h"

namespace testsupport {

/// A width x height frame of one colour.
Frame solidFrame(int width, int height, Rgba8 colour);

/// Paints the rectangle (origin top left, clipped to the frame).
void fillRect(Frame& frame, int x, int y, int width, int height, Rgba8 colour);

/// Success when both frames have the same size and every channel of every
/// pixel is within tolerance. Otherwise names the first differing pixel and
/// the count, and writes "<test>.actual.png", "<test>.expected.png" and
/// "<test>.diff.png" (differing pixels white on black) to the temporary folder.
::testing::AssertionResult framesMatch(const Frame& actual, const Frame& expected,
                                       int tolerance = 0);

}  // namespace testsupport
