// Feeds arbitrary bodies of the task messages (20104, 20106, 20107, 20108)
// to the task interface's handler and to the task window's and the
// achievement window's, over the sample tables and layouts on a small
// headless surface. The first byte picks the message (its low two bits) and
// the handler (the next two); the rest is the body. Each input starts from a
// fresh task interface holding two tasks of every kind, so the lists stay
// small and a cut 20104 or 20108 must leave them as they were. No read may
// pass the data, and no row may reach a freed record.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "cocoa/CCPoolManager.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "ui/nav/JN_FunctionManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "platform/linux/gl/GLSurface.h"
#include "features/tasks/JN_LayerAchievementWnd.h"
#include "features/tasks/JN_LayerTaskMain.h"
#include "model/tasks/JN_TaskServerData.h"
#include "features/tasks/JN_TaskSystemInterface.h"

namespace {

constexpr uint16_t kIds[] = {20104, 20106, 20107, 20108};
double g_clock = 1000.0;
engine::CCScene* g_root = nullptr;

void readClock(engine::cc_timeval* now, void*)
{
    now->tv_sec = static_cast<int32_t>(g_clock);
    now->tv_usec = static_cast<int32_t>((g_clock - static_cast<double>(now->tv_sec)) * 1e6);
}

void step()
{
    g_clock += 1.0 / 60;
    engine::CCDirector::sharedDirector()->mainLoop();
}

void require(bool condition)
{
    if (!condition) std::abort();
}

/// A reply frame `id` holding `body`, as the socket client hands it on.
SocketResponse* frameOf(uint16_t id, const uint8_t* body, size_t size)
{
    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* buf = response->getData();
    buf->WriteUINT16(static_cast<uint16_t>(size + 5));
    buf->WriteUINT8(0);
    buf->WriteUINT16(id);
    buf->m_vecData.insert(buf->m_vecData.end(), body, body + size);
    return response;
}

/// The interface's lists as (kind, id, status, value) in order.
std::vector<uint64_t> snapshot(JN_TaskSystemInterface* tasks)
{
    std::vector<uint64_t> out;
    for (unsigned int kind = 1; kind <= 3; ++kind)
        for (unsigned int i = 0; i < tasks->getTaskCountByType(kind); ++i) {
            const JN_TaskServerData* r = tasks->getTaskServerDataByIndex(kind, i);
            out.push_back(uint64_t(kind) << 56 | uint64_t(r->getTaskId()) << 16 | r->getStatus());
            out.push_back(r->getValue());
        }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::fillGameSeams();
    fuzz::silenceEngineLog();
    static char scratch[] = "/tmp/task-reply-fuzzer.XXXXXX";
    if (!mkdtemp(scratch)) std::abort();
    engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, scratch);
    engine::CCFileUtils::purgeFileUtils();
    engine::platform::GLSurfaceOptions surfaceOptions;
    surfaceOptions.width = 160;
    surfaceOptions.height = 240;
    std::unique_ptr<engine::platform::GLSurface> surface = engine::platform::createHeadlessGLSurface(surfaceOptions);
    if (!surface) std::abort();
    engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
    view->setSurface(std::move(surface));
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->setFrameClock(&readClock, nullptr);
    director->setOpenGLView(view);
    director->setDisplayStats(false);
    view->setDesignResolutionSize(640, 960, engine::kResolutionFit);
    g_root = engine::CCScene::create();
    g_root->retain();
    director->runWithScene(g_root);
    step();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 0xFFF0) return 0;
    const uint16_t id = kIds[data[0] & 3];
    const unsigned int handler = (data[0] >> 2) % 3;
    engine::CCPoolManager::sharedPoolManager()->push();

    // A fresh interface with two tasks of every kind.
    JN_FunctionManager::getInstance()->store(JN_TaskSystemInterface::kType, new JN_TaskSystemInterface());
    JN_TaskSystemInterface* tasks = JN_TaskSystemInterface::current();
    require(tasks != nullptr);
    tasks->release();  // the registry holds it
    static const uint8_t kStart[] = {0, 2, 0, 0, 0, 11, 1, 0, 0, 0, 0, 0, 0, 0, 12, 3, 0, 0, 0, 1,
                                     0, 2, 0, 0, 0, 21, 2, 0, 0, 0, 5, 0, 0, 0, 22, 3, 0, 0, 0, 9,
                                     0, 2, 0, 0, 0, 31, 3, 0, 0, 0, 1, 0, 0, 0, 32, 4, 0, 0, 0, 2};
    SocketResponse* start = frameOf(20104, kStart, sizeof kStart);
    tasks->onServerMsgRecv(nullptr, start);
    start->release();
    const std::vector<uint64_t> before = snapshot(tasks);
    require(before.size() == 12);

    engine::CCNode* window = nullptr;
    if (handler == 1) window = tasks->createFunctionDialog();
    if (handler == 2) {
        auto* achievements = new JN_LayerAchievementWnd();
        if (achievements->init()) window = achievements;
        achievements->autorelease();
    }
    if (window) g_root->addChild(window);

    SocketResponse* response = frameOf(id, data + 1, size - 1);
    // The interface applies every reply before a window reads it.
    tasks->onServerMsgRecv(nullptr, response);
    if (auto* taskWindow = dynamic_cast<JN_LayerTaskMain*>(window)) taskWindow->onServerMsgRecv(nullptr, response);
    if (auto* achievementWindow = dynamic_cast<JN_LayerAchievementWnd*>(window))
        achievementWindow->onServerMsgRecv(nullptr, response);
    response->release();
    // A cut list reply or push changes nothing.
    const std::vector<uint64_t> after = snapshot(tasks);
    if (id == 20104 && after.size() == before.size()) require(after == before);
    step();
    step();
    if (window) window->removeFromParentAndCleanup(true);
    QD_Message::sharedQD_Message()->removeALLMessage();
    g_root->removeAllChildrenWithCleanup(true);
    step();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
