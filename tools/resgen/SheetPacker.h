#pragma once

// Places a sprite sheet's frames on one texture: a skyline packer that puts
// each frame, tallest first, as low as it fits and then as far left, trying a
// few sheet widths and keeping the smallest sheet. A game decodes and uploads
// a sheet whole the first time it names one of its frames, so the area saved
// here is decoding, upload and memory saved at every load.

#include <vector>

namespace resgen {

struct FrameSize {
    int width = 0;
    int height = 0;
};

struct FramePlace {
    int x = 0;
    int y = 0;
};

struct PackedSheet {
    int width = 0;
    int height = 0;
    /// Where each frame's top-left corner lies, in the order of the sizes given.
    std::vector<FramePlace> places;
};

/// Packs frames of the given sizes (each at least 1x1) with at least gap
/// transparent pixels between any two, on a sheet no wider than maxWidth
/// unless one frame alone is wider. The sheet is as large as the frames'
/// extent; the same sizes always give the same places.
PackedSheet packFrames(const std::vector<FrameSize>& sizes, int gap, int maxWidth);

}  // namespace resgen
