#pragma once

// Pixel read-back for drawing tests: a frame copied from a GL surface, and
// checks that say which pixel differs and save the frame as a PNG on failure.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::platform {
class GLSurface;
}

namespace testsupport {

struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    bool operator==(const Rgba8& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

std::ostream& operator<<(std::ostream& out, const Rgba8& colour);

/// A read-back frame: RGBA8 rows, top row first.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    /// (x, y) with the origin at the top left.
    Rgba8 at(int x, int y) const;
};

/// Reads the surface's default framebuffer; false when the read fails.
bool readFrame(const engine::platform::GLSurface& surface, Frame& frame);

/// Success when every pixel is within tolerance (per channel) of the colour.
/// On failure names the first differing pixel and the number of them, and
/// saves the frame as "<test name>.actual.png" in the temporary folder.
::testing::AssertionResult frameIsUniform(const Frame& frame, Rgba8 expected, int tolerance = 0);

/// Success when the pixel at (x, y), origin top left, is within tolerance.
::testing::AssertionResult pixelIs(const Frame& frame, int x, int y, Rgba8 expected,
                                   int tolerance = 0);

/// Saves the frame in the temporary folder under the current test's name plus
/// suffix; answers the path, or "" when the file could not be written.
std::string saveFrameForInspection(const Frame& frame, const std::string& suffix);

}  // namespace testsupport
