#pragma once

// Saves a read-back frame (GLSurface::readPixels) as an 8-bit RGBA PNG file.

#include <cstdint>
#include <string>

namespace engine::platform {

/// Writes width x height RGBA8 pixels, rows top first, to path. False with a
/// log line when the size is not positive, the pixels are null or the file
/// cannot be written (a partly written file is removed).
bool writeFramePng(const std::string& path, int width, int height, const std::uint8_t* rgba);

}  // namespace engine::platform
