#pragma once

// The picture work of an image share: reading the saved card, its JPEG round
// trip, the 64 x 64 thumbnail of its centred square (a box filter: every
// thumbnail pixel is the mean of the source pixels it covers) and PNG bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace shareimage {

/// Straight RGBA rows, top row first.
struct Picture {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<uint8_t> rgba;
};

/// The square cut from a picture: its corner and side.
struct Square {
    unsigned x = 0;
    unsigned y = 0;
    unsigned side = 0;
};

/// Reads an image file; false (one log line) when it cannot be read.
bool loadFile(const std::string& path, Picture* out);
/// Encodes the picture as JPEG of `quality` (0 to 1) and decodes it again.
bool jpegRoundTrip(const Picture& in, float quality, Picture* out);
/// The centred square whose side is the shorter side.
Square centredSquare(unsigned width, unsigned height);
/// The centred square scaled to side x side by a box filter.
Picture thumbnail(const Picture& in, unsigned side);
/// PNG bytes (RGBA).
bool encodePng(const Picture& in, std::vector<uint8_t>* out);

}  // namespace shareimage
