#pragma once

// The engine application of the Linux client program. Until the game's own
// start-up exists, it sets the director up as the game will (GL view, no
// statistics, 60 frames per second, the design resolution chosen from the
// surface size, fit-whole-area policy) and runs an empty scene.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/CCApplication.h"
#include "platform/linux/gl/GLSurface.h"

namespace client {

class FrameCapture;

class ClientApplication : public engine::CCApplication {
public:
    /// surface is handed to the GL view when the application starts.
    /// captureFrame: the frame at which `captureFrame` frames have been drawn
    /// is read back before it is presented (0: none; with everyFrame, each
    /// frame is read so the last one is kept whenever the run ends).
    ClientApplication(std::unique_ptr<engine::platform::GLSurface> surface, unsigned int captureFrame,
                      bool captureEveryFrame);
    ~ClientApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// The read-back frame, RGBA8 rows top first; empty when none was read.
    const std::vector<std::uint8_t>& capturedPixels() const;
    int capturedWidth() const;
    int capturedHeight() const;

private:
    std::unique_ptr<engine::platform::GLSurface> m_surface;
    FrameCapture* m_pCapture = nullptr;  // retained while the director runs it
    unsigned int m_uCaptureFrame = 0;
    bool m_bCaptureEveryFrame = false;
};

}  // namespace client
