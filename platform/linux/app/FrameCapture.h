#pragma once

// A node visited after the scene (the director's notification node) that
// reads the finished frame back before it is presented, so the last frame of
// a run can be saved even from a window whose back buffer is gone after the
// swap.

#include <cstdint>
#include <string>
#include <vector>

#include "base_nodes/CCNode.h"

namespace engine::platform {
class GLSurface;
}

namespace client {

class FrameCapture : public engine::CCNode {
public:
    /// surface is not owned. Reads back at visit number `frame` (from 1), or
    /// at every visit when everyFrame is set.
    FrameCapture(engine::platform::GLSurface* surface, unsigned int frame, bool everyFrame);

    void visit() override;
    /// Reads the last frame visited when it is to be kept and was not read:
    /// with `everyFrame`, a frame stepped without drawing
    /// (CCDirector::setDrawsFrames) is read only once it proves the last,
    /// drawn then. Called when the run's frames are over.
    void readLastFrame();

    /// RGBA8 rows top first; empty until a frame was read.
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    int width() const { return m_nWidth; }
    int height() const { return m_nHeight; }

private:
    /// Reads the current frame, drawing it first when it was skipped.
    void read();

    engine::platform::GLSurface* m_pSurface;  // not owned
    unsigned int m_uFrame;
    bool m_bEveryFrame;
    unsigned int m_uVisits = 0;
    /// The last frame visited is to be kept and was not read.
    bool m_bLastUnread = false;
    std::vector<std::uint8_t> m_pixels;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

/// Saves width x height RGBA8 pixels (rows top first) as an opaque PNG at
/// path (the colours as the screen shows them; the frame buffer's alpha is
/// dropped): the PNG is written to a new file beside it and renamed over it, so a file
/// already at path is replaced whole (keeping its mode) or, when anything
/// fails, left as it was. Only a regular file or nothing may be at path.
/// False, with a log line, on failure (no temporary file is left behind).
bool saveFramePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace client
