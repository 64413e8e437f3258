// Window-frame costs: showing the message box from the sample layout (read,
// bind, add to the running scene) and taking it down; and one frame's ticks of
// 200 shown windows with two tutorial anchors each and no step waiting.

#include <benchmark/benchmark.h>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCPoolManager.h"
#include "ui/frame/QD_LayerWindow.h"
#include "model/base/QD_Message.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace {
// Measures two costs of windows on one shared headless director: a message box's full life through
// the message service, and direct tick calls on 200 windows that stay in the running scene. Both
// benchmarks go through the same one-time start and skip themselves when it fails. Neither runs
// the director's main loop, so no drawing is in the times.
const int kDescribed = benchsupport::describe(
    "time per message box shown and taken down, and per frame of 200 windows' ticks (us)");
}  // namespace

namespace {

bool startWithSampleResources()
{
    // The static runs the start once and keeps its outcome, so after a failure later calls return
    // false without trying again.
    static const bool started = [] {
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        return benchsupport::startHeadlessDirector() != nullptr;
    }();
    return started;
}

void ShowAndRemoveMessageBox(benchmark::State& state)
{
    if (!startWithSampleResources()) {
        state.SkipWithError("no GL context");
        return;
    }
    QD_Message* service = QD_Message::sharedQD_Message();
    service->showMessage("提示", "warm-up", "关闭");  // the sheet and textures load once
    service->removeALLMessage();
    // Nothing is paused here: building the box, removing it and releasing its autoreleased objects
    // all count towards the time.
    for (auto _ : state) {
        service->showMessage("提示", "The server is under maintenance.", "关闭");
        service->removeALLMessage();
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
}
BENCHMARK(ShowAndRemoveMessageBox)->Unit(benchmark::kMicrosecond);

// Hands member binding straight to the window base class, so the benchmark can bind anchors by a
// plain call, with no layout file.
class AnchoredWindow : public QD_LayerWindow, public engine::extension::CCBMemberVariableAssigner {
public:
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override
    {
        return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
    }
};

void TickTwoHundredAnchoredWindows(benchmark::State& state)
{
    if (!startWithSampleResources()) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    std::vector<AnchoredWindow*> windows;
    for (int i = 0; i < 200; ++i) {
        auto* window = new AnchoredWindow();
        window->init();
        // The two tag ranges, 1100 to 1299 and 2100 to 2299, do not overlap, so no two anchors
        // share a tag.
        for (int tag : {1100 + i, 2100 + i}) {
            engine::CCNode* anchor = engine::CCNode::create();
            anchor->setTag(tag);
            window->addChild(anchor);
            window->onAssignCCBMemberVariable(window, "tutorial", anchor);
        }
        scene->addChild(window);
        // Gives up the reference from new; the scene's own keeps the window alive, and the plain
        // pointers in the vector rely on it until the removal at the end.
        window->release();
        windows.push_back(window);
    }
    QD_TutorialManager::getInstance();  // no step templates: nothing waits
    for (auto _ : state) {
        // Ticks are called directly, not by the scheduler, so one iteration is exactly 200 of
        // them.
        for (AnchoredWindow* window : windows) window->tick(1.0f / 60);
    }
    // Takes the windows out of the shared running scene, so a repeated call does not add to the
    // earlier 200.
    for (AnchoredWindow* window : windows) window->removeFromParentAndCleanup(true);
}
BENCHMARK(TickTwoHundredAnchoredWindows)->Unit(benchmark::kMicrosecond);

}  // namespace
