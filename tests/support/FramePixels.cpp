/*
 * Turns a GL surface's pixels into a frame held in memory and judges its colours for tests. A
 * frame filled by readFrame goes to frameIsUniform or pixelIs, which fetch pixels through
 * Frame::at and compare them with near. Both check sizes or coordinates first, because at does no
 * bounds checking. When a uniform check fails, the frame is also written as a PNG whose path joins
 * the failure message.
 */
#include "support/FramePixels.h"

#include <cstdlib>
#include <ostream>

#include "platform/linux/gl/FramePng.h"
#include "platform/linux/gl/GLSurface.h"

namespace testsupport {
namespace {

// Channels are promoted to int before subtracting, so a difference can go negative and abs works.
// With tolerance 2, channel values 10 and 12 match, while 10 and 13 do not.
bool near(Rgba8 a, Rgba8 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Rgba8& c) {
    // The int casts make channels print as numbers; a uint8_t would be streamed as a character.
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a)
               << ")";
}

Rgba8 Frame::at(int x, int y) const {
    // Four bytes per pixel, rows without padding: in a frame 640 wide, (3, 2) starts at byte (2 *
    // 640 + 3) * 4 = 5132.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) * 4;
    return Rgba8{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

bool readFrame(const engine::platform::GLSurface& surface, Frame& frame) {
    frame.width = surface.width();
    frame.height = surface.height();
    return surface.readPixels(frame.pixels);
}

std::string saveFrameForInspection(const Frame& frame, const std::string& suffix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string name = "frame";
    // Null when no test is running; the name then stays "frame".
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) {
            // Parameterised tests have slashes in their names, which the path would take for
            // folders.
            if (c == '/') c = '_';
        }
    }
    const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + suffix;
    if (!engine::platform::writeFramePng(path, frame.width, frame.height, frame.pixels.data())) {
        return "";
    }
    return path;
}

::testing::AssertionResult frameIsUniform(const Frame& frame, Rgba8 expected, int tolerance) {
    // The byte count must match the size exactly, or the loop below could read past the buffer.
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.pixels.size() != static_cast<std::size_t>(frame.width) * frame.height * 4) {
        return ::testing::AssertionFailure() << "empty or malformed frame";
    }
    long differing = 0;
    int firstX = -1;
    int firstY = -1;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (!near(frame.at(x, y), expected, tolerance)) {
                if (differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
    }
    if (differing == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << differing << " pixels differ from " << expected << "; first at (" << firstX << ", "
           << firstY << ") is " << frame.at(firstX, firstY) << "; frame saved as "
           << saveFrameForInspection(frame, ".actual.png");
}

::testing::AssertionResult pixelIs(const Frame& frame, int x, int y, Rgba8 expected,
                                   int tolerance) {
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) {
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is outside the "
                                             << frame.width << "x" << frame.height << " frame";
    }
    const Rgba8 got = frame.at(x, y);
    if (near(got, expected, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got
                                         << ", expected " << expected;
}

}  // namespace testsupport
