#pragma once

// The login notice as its layout ("gui_warning_login") places it, for the
// screenshot tests that meet it: the notice's own test and the scripted walk.
// The expected frame holds the box and the two notice frames over a clear
// colour; the texts, the arrows and the smoothed edges are masked in both
// frames, and each test checks the areas it cares about for ink.

#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace testsupport::loginnotice {

using layoutframe::Box;

constexpr Box kBox{320, 480, 580, 880};
constexpr Box kTitle{320, 760, 520, 120};
constexpr Box kContent{320, 435, 520, 470};
constexpr Box kHeading{320, 880, 120, 48};
constexpr Box kButton{320, 120, 246, 78};
constexpr Box kTitleUp{598, 806, 32, 32};
constexpr Box kTitleDown{598, 714, 32, 32};
constexpr Box kContentUp{598, 656, 32, 32};
constexpr Box kContentDown{598, 214, 32, 32};

/// The box's colour over `clear`, and the notice frames' colour over the box.
struct Fills {
    Rgba8 box;
    Rgba8 frame;
};

inline Fills fills(Rgba8 clear)
{
    const Rgba8 box = layoutframe::overTexture(clear, {0x1e, 0x2a, 0x44, 0xff});
    return {box, layoutframe::overTexture(box, {0x0e, 0x16, 0x28, 0xe0})};
}

/// The frame expected behind the texts: `clear`, the box, the two frames.
inline Frame expectedFrame(Rgba8 clear)
{
    const Fills fill = fills(clear);
    Frame expected = solidFrame(640, layoutframe::kFrameHeight, clear);
    layoutframe::paint(expected, kBox, 0, fill.box);
    layoutframe::paint(expected, kTitle, 0, fill.frame);
    layoutframe::paint(expected, kContent, 0, fill.frame);
    return expected;
}

/// Masks the smoothed edges, the texts, the button and the content's arrows;
/// the title's arrows too unless `titleArrowsCompared` (a short title has
/// none, and the comparison then shows that).
inline void maskVariableParts(Frame& frame, bool titleArrowsCompared = false)
{
    const Rgba8 mask{255, 0, 255, 255};
    layoutframe::maskEdges(frame, kBox, 20, mask);
    layoutframe::maskEdges(frame, kTitle, 10, mask);
    layoutframe::maskEdges(frame, kContent, 10, mask);
    for (const Box& area : {kHeading, kTitle, kContent, kButton, kContentUp, kContentDown})
        layoutframe::paint(frame, area, 0, mask);
    if (!titleArrowsCompared)
        for (const Box& area : {kTitleUp, kTitleDown}) layoutframe::paint(frame, area, 0, mask);
}

}  // namespace testsupport::loginnotice
