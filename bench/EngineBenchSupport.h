#pragma once

// Shared set-up of the frame benchmarks: the director drawing into a 640x960
// headless GL surface or SDL window, started once per program. Engine only:
// the engine's own benchmarks build from this without any game or layout
// header (GameBenchSupport.h adds the sample resources and layout loaders).

#include <cstdlib>
#include <memory>
#include <vector>

#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCImage.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/gl/GLSurface.h"
#include "textures/CCTexture2D.h"

namespace benchsupport {

/// The director running an empty scene on the process-wide view over
/// `surface` (design resolution the same size), one frame already drawn.
/// `clock` (with `user`), when given, is the director's frame clock from that
/// first frame on; null keeps the time of day.
inline engine::CCDirector* startDirectorOn(std::unique_ptr<engine::platform::GLSurface> surface,
                                           engine::CCFrameClock clock, void* user) {
    const float width = static_cast<float>(surface->width());
    const float height = static_cast<float>(surface->height());
    engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
    view->setSurface(std::move(surface));
    engine::CCDirector* d = engine::CCDirector::sharedDirector();
    d->setFrameClock(clock, user);
    d->setOpenGLView(view);
    view->setDesignResolutionSize(width, height, engine::kResolutionFit);
    d->runWithScene(engine::CCScene::create());
    d->mainLoop();
    return d;
}

/// The director on a 640x960 headless surface (see startDirectorOn). Null
/// when no GL context can be made; later calls answer the same without trying
/// again (and without looking at their clock).
inline engine::CCDirector* startHeadlessDirector(engine::CCFrameClock clock = nullptr,
                                                 void* user = nullptr) {
    static engine::CCDirector* director = [clock, user]() -> engine::CCDirector* {
        engine::platform::GLSurfaceOptions options;
        options.width = 640;
        options.height = 960;
        auto surface = engine::platform::createHeadlessGLSurface(options);
        return surface ? startDirectorOn(std::move(surface), clock, user) : nullptr;
    }();
    return director;
}

/// The director on a 640x960 SDL window on X11 (see startDirectorOn), e.g.
/// under Xvfb; SDL_VIDEODRIVER, when set, picks another driver. Null when no
/// window can be opened (no display); later calls answer the same without
/// trying again. A program uses either this or the headless
/// director, never both: the director and its GL objects belong to one context.
inline engine::CCDirector* startWindowedDirector() {
    static engine::CCDirector* director = []() -> engine::CCDirector* {
        engine::platform::GLSurfaceOptions options;
        options.width = 640;
        options.height = 960;
        options.title = "bench";
        // Without a display SDL would quietly fall back to an offscreen
        // driver, which measures nothing a window does.
        setenv("SDL_VIDEODRIVER", "x11", 0);
        auto surface = engine::platform::createWindowedGLSurface(options);
        return surface ? startDirectorOn(std::move(surface), nullptr, nullptr) : nullptr;
    }();
    return director;
}

/// An autoreleased texture of `side` x `side` premultiplied RGBA pixels (4
/// bytes each, top row first), uploaded through CCImage as a decoded image
/// would be.
inline engine::CCTexture2D* textureFromPremultipliedRgba(const std::vector<unsigned char>& pixels,
                                                         int side) {
    auto* image = new engine::CCImage;
    // CCImage copies the raw pixels; it never writes through the pointer.
    image->initWithImageData(const_cast<unsigned char*>(pixels.data()), static_cast<int>(pixels.size()),
                             engine::CCImage::kFmtRawData, side, side, 8);
    auto* texture = new engine::CCTexture2D;
    texture->initWithImage(image);
    image->release();
    texture->autorelease();
    return texture;
}

}  // namespace benchsupport
