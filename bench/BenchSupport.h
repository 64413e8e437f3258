#pragma once

// Shared set-up of the frame benchmarks: the director drawing into a 640x960
// headless GL surface, started once per program.

#include <memory>
#include <vector>

#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCImage.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/gl/GLSurface.h"
#include "textures/CCTexture2D.h"

namespace benchsupport {

/// The director running an empty scene on the process-wide view over a
/// 640x960 headless surface (design resolution the same size), one frame
/// already drawn. `clock` (with `user`), when given, is the director's frame
/// clock from that first frame on; null keeps the time of day. Null when no GL
/// context can be made; later calls answer the same without trying again (and
/// without looking at their clock).
inline engine::CCDirector* startHeadlessDirector(engine::CCFrameClock clock = nullptr,
                                                 void* user = nullptr) {
    static engine::CCDirector* director = [clock, user]() -> engine::CCDirector* {
        engine::platform::GLSurfaceOptions options;
        options.width = 640;
        options.height = 960;
        auto surface = engine::platform::createHeadlessGLSurface(options);
        if (!surface) return nullptr;
        engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
        view->setSurface(std::move(surface));
        engine::CCDirector* d = engine::CCDirector::sharedDirector();
        d->setFrameClock(clock, user);
        d->setOpenGLView(view);
        view->setDesignResolutionSize(640, 960, engine::kResolutionFit);
        d->runWithScene(engine::CCScene::create());
        d->mainLoop();
        return d;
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
