#pragma once

// The main scene's home as its layouts place it (gui_main_index0, the header
// bar gui_role_header, the broadcast strip gui_warning_header, the command
// bar gui_main_command1 and the chat button), for the screenshot tests that
// meet it: the main scene's own test and the scripted walk. The expected
// frame is painted from the layouts' rectangles and the generated art's
// colours over black; entrances, the header's parts and texts are masked
// (their own tests check them), and each test checks the text areas it
// cares about for ink.

#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace testsupport::mainscene {

using layoutframe::Box;

constexpr Rgba8 kMask{255, 0, 255, 255};
constexpr Rgba8 kClear{0, 0, 0, 255};
constexpr Rgba8 kHeaderFill{0x1c, 0x2a, 0x48, 255};
constexpr Rgba8 kHomeFill{0x2e, 0x5a, 0x48, 255};
constexpr Box kPower{460, 790, 200, 36};
constexpr Box kName{230, 942, 200, 32};
/// The broadcast strip in the header's lower band, and its message right of
/// its close button (at the left end, clear of the windows' own closes at the
/// top right).
constexpr Box kStrip{320, 844, 640, 28};
constexpr Box kMessage{344, 844, 560, 26};
/// The cross on the strip's round close button.
constexpr Box kStripCloseLabel{30, 844, 10, 10};
/// The package button's label.
constexpr Box kPackageLabel{548, 228, 60, 30};
/// The floating chat button at the command bar's right end, beside the six
/// entrances (its art, up to its pulse's scale, is checked by its own test).
constexpr Box kChat{608, 60, 72, 72};
/// The PVE, PVP and events hub buttons, with their edges.
constexpr Box kHubButtons[] = {{60, 795, 98, 48}, {160, 795, 98, 48}, {260, 795, 98, 48}};

namespace detail {

inline void set(Frame& frame, int x, int y, Rgba8 colour) { fillRect(frame, x, y, 1, 1, colour); }

/// A generated frame of the main sheet: border, fill inside it; the smoothed
/// edges of the border and the rounded corners masked.
inline void paintArt(Frame& frame, const Box& box, int border, int radius, Rgba8 edge, Rgba8 fill)
{
    fillRect(frame, box.left(), box.top(), box.w, box.h, edge);
    fillRect(frame, box.left() + border, box.top() + border, box.w - 2 * border, box.h - 2 * border, fill);
    for (int inset : {0, border})
        layoutframe::maskEdges(frame, {box.cx, box.cy, box.w - 2 * inset, box.h - 2 * inset}, 2, kMask);
    for (int x : {box.left(), box.left() + box.w - radius - 1})
        for (int y : {box.top(), box.top() + box.h - radius - 1}) fillRect(frame, x, y, radius + 1, radius + 1, kMask);
}

/// A box from its bottom-left corner (layout node position) and size.
inline Box fromCorner(int x, int y, int w, int h) { return {x + w / 2, y + h / 2, w, h}; }

}  // namespace detail

/// The home with the header bar, the broadcast strip with a message crossing
/// it (`broadcast`; else the strip is masked: it shows only while one
/// crosses), the command bar and the chat button; masked parts in kMask.
inline Frame expectedFrame(bool broadcast)
{
    using detail::fromCorner;
    using detail::paintArt;
    using layoutframe::overTexture;
    using layoutframe::paint;
    Frame expected = solidFrame(640, 960, kClear);
    // The home's background, the package button and its badge.
    paintArt(expected, {320, 478, 640, 676}, 6, 0, {0x6f, 0xae, 0x8c, 255}, kHomeFill);
    paintArt(expected, {548, 228, 84, 84}, 4, 18, {0xff, 0xe0, 0xa0, 255}, {0xb0, 0x7a, 0x2a, 255});
    paint(expected, {586, 266, 34, 34}, 0, kMask);
    paint(expected, kPackageLabel, 0, kMask);
    // The role-info header bar (its own test checks its parts: portrait,
    // bars, texts and buttons are masked here) and the broadcast strip in
    // its lower band.
    paint(expected, {320, 895, 640, 130}, 0, kHeaderFill);
    for (const Box& part : {Box{65, 908, 104, 100}, Box{315, 882, 252, 50}, Box{462, 876, 40, 40},
                            Box{250, 921, 244, 74}, Box{565, 911, 152, 98}})
        paint(expected, part, 0, kMask);
    if (broadcast) {
        for (int y = kStrip.top(); y < kStrip.top() + kStrip.h; ++y)
            for (int x = 0; x < 640; ++x)
                if (!(expected.at(x, y) == kMask))
                    detail::set(expected, x, y, overTexture(expected.at(x, y), {0x10, 0x10, 0x18, 0xdd}));
        // The round close button: its disc's edge and its cross masked.
        paint(expected, {30, 844, 26, 26}, 0, kMask);
    } else {
        paint(expected, kStrip, 0, kMask);
    }
    // The command bar, then the chat button over its right end.
    paintArt(expected, {320, 60, 640, 120}, 4, 0, {0x8a, 0x96, 0xc8, 255}, {0x1e, 0x26, 0x40, 255});
    paint(expected, kChat, 0, kMask);
    // The smoothed seams where the bars meet.
    for (int y : {858, 830, 156, 120}) paint(expected, {320, y, 640, 6}, 0, kMask);
    // Entrances (their own tests check their art) and texts are masked.
    // The six entrances stand 96 apart from x 4, each 88 wide (0.92 of its
    // layout); a count's captioned badge sits on an icon's top edge.
    for (int i = 0; i < 6; ++i) paint(expected, fromCorner(4 + 96 * i - 4, -4, 96, 130), 0, kMask);
    const int homeSlots[][2] = {{40, 630}, {190, 630}, {340, 630}, {490, 630}, {40, 480}, {190, 480},
                                {340, 480}, {490, 480}, {40, 330}, {190, 330}, {340, 330}, {490, 330}};
    // With the badges and marks an entrance may carry over its corners (a
    // count's badge reaches past the icon's left edge).
    for (const auto& slot : homeSlots) paint(expected, fromCorner(slot[0] - 12, slot[1] - 6, 120, 142), 0, kMask);
    for (const Box& text : {kPower, kName, kMessage}) paint(expected, text, 0, kMask);
    // The PVE, PVP and events hub buttons over the home (the main scene's test checks them).
    for (const Box& button : kHubButtons) paint(expected, button, 0, kMask);
    return expected;
}

/// Copies the expected frame's mask onto `actual`, so the two compare only
/// where the layouts fix the pixels.
inline void maskLike(const Frame& expected, Frame& actual)
{
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            if (expected.at(x, y) == kMask) detail::set(actual, x, y, kMask);
}

}  // namespace testsupport::mainscene
