// Entry point of the Linux client program, standing in for the phone's main:
// opens the GL surface on the backend asked for, starts the engine
// application and runs its frame loop, then saves the last frame if asked.

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "CCDirector.h"
#include "ClientApplication.h"
#include "FrameCapture.h"
#include "LaunchOptions.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCDirectorCaller.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/gl/GLSurface.h"

int main(int argc, char* argv[]) {
    client::LaunchOptions options;
    std::string error;
    if (!client::parseLaunchOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "client: %s\n%s", error.c_str(), client::launchUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(client::launchUsage(), stdout);
        return 0;
    }

    // The file utilities create the data folder (saved account, settings,
    // downloads) when it is missing: for the user only, whatever the umask.
    // Done here, before any other thread exists, as umask is process-wide.
    const mode_t userMask = umask(077);
    engine::CCFileUtils::sharedFileUtils();
    umask(userMask);

    using engine::platform::GLBackendKind;
    const GLBackendKind requested =
        options.backendGiven ? options.backend : engine::platform::chooseGLBackend(nullptr);
    engine::platform::GLSurfaceOptions surfaceOptions;
    surfaceOptions.width = options.width;
    surfaceOptions.height = options.height;
    std::unique_ptr<engine::platform::GLSurface> surface =
        engine::platform::openGLSurface(requested, surfaceOptions);
    if (!surface) {
        std::fprintf(stderr,
                     "client: no EGL display or OpenGL ES 2.0 context is available; "
                     "nothing can be drawn\n");
        return 1;
    }
    const bool headless = surface->kind() == GLBackendKind::Headless;
    const char* backendName = surface->name();

    unsigned int frames = options.frames;
    if (frames == 0 && headless) frames = client::kDefaultHeadlessFrames;
    const bool saveFrame = !options.saveFramePath.empty();

    client::ClientApplication application(std::move(surface), saveFrame ? frames : 0,
                                          saveFrame && frames == 0);
    engine::CCDirectorCaller* caller = engine::CCDirectorCaller::sharedDirectorCaller();
    caller->setTickLimit(frames);
    application.run();

    unsigned int drawn = 0;
    if (engine::CCDirector::hasSharedDirector()) {
        engine::CCDirector* director = engine::CCDirector::sharedDirector();
        drawn = director->getTotalFrames();
        // Ends the director (scenes, caches, the view) the way popping its
        // last scene does.
        director->end();
        director->mainLoop();
    }
    engine::CCDirectorCaller::destroy();
    std::printf("client: %u frames drawn (%s, %dx%d)\n", drawn, backendName, options.width,
                options.height);

    int status = 0;
    if (saveFrame) {
        const auto& pixels = application.capturedPixels();
        if (pixels.empty()) {
            std::fprintf(stderr, "client: no frame was drawn to save\n");
            status = 1;
        } else if (!client::saveFramePng(options.saveFramePath, application.capturedWidth(),
                                         application.capturedHeight(), pixels)) {
            std::fprintf(stderr, "client: could not write %s\n", options.saveFramePath.c_str());
            status = 1;
        } else {
            std::printf("client: last frame saved to %s\n", options.saveFramePath.c_str());
        }
    }
    return status;
}
