#pragma once

// A stage for fuzz programs that drive windows: the sample resources over a
// fresh writable folder, and a director drawing the 640x960 design on a small
// headless surface (the pixels are not looked at) with the program's own
// frame clock, running an empty root scene.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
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

/// The stage's own frame clock, in seconds; it moves only by `stepStage`.
inline double& stageSeconds()
{
    static double seconds = 1000.0;
    return seconds;
}

inline void readStageClock(engine::cc_timeval* now, void*)
{
    now->tv_sec = static_cast<int32_t>(stageSeconds());
    now->tv_usec = static_cast<int32_t>((stageSeconds() - static_cast<double>(now->tv_sec)) * 1e6);
}

/// One frame, `seconds` after the last.
inline void stepStage(double seconds = 0.25)
{
    stageSeconds() += seconds;
    engine::CCDirector::sharedDirector()->mainLoop();
}

/// The stage for window fuzzers on the stage clock, with the layout loaders
/// and a socket client that windows can register with but that sends to a
/// closed port. The root scene, after one frame.
inline engine::CCScene* startWindowStage(const char* name)
{
    engine::CCScene* root = startHeadlessStage(name, &readStageClock);
    engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
    stepStage();
    SocketClient::setScheduler(engine::CCDirector::sharedDirector()->getScheduler());
    SocketClient::getInstance()->setServerIP("127.0.0.1");
    SocketClient::getInstance()->setServerPort(1);
    SocketClient::getInstance()->canAutoConnect(0);
    return root;
}

/// A reply frame of `id` around `body`, as the socket client hands it to a
/// window (reference count 1).
inline SocketResponse* replyFrame(uint16_t id, const uint8_t* body, size_t size)
{
    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* buf = response->getData();
    buf->WriteUINT16(static_cast<uint16_t>(size + 3));
    buf->WriteUINT8(0);
    buf->WriteUINT16(id);
    buf->m_vecData.insert(buf->m_vecData.end(), body, body + size);
    return response;
}

}  // namespace fuzz
