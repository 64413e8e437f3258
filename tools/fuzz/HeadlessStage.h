#pragma once

// A stage for fuzz programs that drive windows: the sample resources over a
// fresh writable folder, and a director drawing the 640x960 design on a small
// headless surface (the pixels are not looked at) with the program's own
// frame clock, running an empty root scene.

#include <stdlib.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "platform/linux/gl/GLSurface.h"

namespace fuzz {

/// Sets the stage up once; the root scene (retained), or an abort when no
/// folder or surface can be made. `name` names the writable folder.
inline engine::CCScene* startHeadlessStage(const char* name, engine::CCFrameClock clock)
{
    std::string scratch = std::string("/tmp/") + name + ".XXXXXX";
    if (!mkdtemp(scratch.data())) std::abort();
    static const std::string folder = scratch;
    engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, folder.c_str());
    engine::CCFileUtils::purgeFileUtils();

    engine::platform::GLSurfaceOptions surfaceOptions;
    surfaceOptions.width = 160;
    surfaceOptions.height = 240;
    std::unique_ptr<engine::platform::GLSurface> surface = engine::platform::createHeadlessGLSurface(surfaceOptions);
    if (!surface) std::abort();
    engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
    view->setSurface(std::move(surface));
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->setFrameClock(clock, nullptr);
    director->setOpenGLView(view);
    director->setDisplayStats(false);
    view->setDesignResolutionSize(640, 960, engine::kResolutionFit);
    engine::CCScene* root = engine::CCScene::create();
    root->retain();
    director->runWithScene(root);
    return root;
}

}  // namespace fuzz
