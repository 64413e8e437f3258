// Launch to the first drawn frame of the login background: the application
// controller's launch on a 640x960 headless surface, the intro stand-in of
// duration 0, the version gate answered by a loopback server, frames until
// the login background has been drawn once. One launch per process.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "BenchDescription.h"
#include "AlertService.h"
#include "AppController.h"
#include "shell/AppDelegate.h"
#include "CCDirector.h"
#include "CCVideoPlayer.h"
#include "ClientSettings.h"
#include "cocoa/CCArray.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "features/login/QD_SceneLoginBackground.h"
#include "network/CCHttpClient.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "platform/linux/gl/GLSurface.h"
#include "support/LoopbackHttpServer.h"

namespace {
// Runs the real application start against local substitutes and measures until the login
// background has been on screen for one frame. Everything the launch reads is set up first:
// resource roots, the scripted version reply, the client settings and the drawing surface. The
// timed part is the controller's launch call followed by director frames driven by hand. Teardown
// then goes from the network client and video player to the director, the controller and lastly
// the data folder.
const int kDescribed = benchsupport::describe(
    "time from launch to the first drawn login background (ms, one launch per process); counter frames: frames it took");
}  // namespace

namespace {

// Swallows log output, so that writing it does not add to the measured time.
void quiet(const char*, void*) {}

// Looks only at direct children of the running scene; with no scene or no children yet it returns
// false.
bool loginBackgroundShown()
{
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    engine::CCArray* children = scene ? scene->getChildren() : nullptr;
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (dynamic_cast<QD_SceneLoginBackground*>(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return true;
    return false;
}

void BM_LaunchToTheLoginBackground(benchmark::State& state)
{
    engine::CCLogSetSink(&quiet, nullptr);
    // The process id in the name keeps launches running side by side out of each other's writable
    // data.
    const auto data = std::filesystem::temp_directory_path() / ("launch_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, data.string());
    engine::CCFileUtils::purgeFileUtils();

    testsupport::LoopbackHttpServer http;
    testsupport::ScriptedReply reply;
    reply.body = "{\"type\": \"0\", \"version\": \"\", \"url\": \"\"}";
    http.route("/update_info", reply);
    client::ClientSettings& settings = client::ClientSettings::shared();
    settings.introDuration = 0;
    // The version check gets the loopback server's address, which answers the route registered
    // above; it has to be in place before the launch begins.
    settings.versionServer = http.url("/");
    settings.resourceServer = "http://127.0.0.1:1";
    settings.activationPort = 1;
    client::AlertService::shared().setMode(client::AlertService::Mode::Headless);

    engine::platform::GLSurfaceOptions options;
    options.width = 640;
    options.height = 960;
    auto surface = engine::platform::createHeadlessGLSurface(options);
    if (!surface) {
        state.SkipWithError("no headless GL");
        return;
    }
    AppDelegate application;
    // The controller takes over the surface, and refers to the application object, which is a
    // local and so outlives it.
    auto* controller = new AppController(&application, std::move(surface));
    int frames = 0;
    for (auto _ : state) {
        controller->didFinishLaunching();
        engine::CCDirector* director = engine::CCDirector::sharedDirector();
        bool drawn = false;
        // The cap ends a launch that never reaches the background; the counter then reads 600.
        while (!drawn && frames < 600) {
            // Sampled before the frame, so the frame that follows is one that draws the
            // background. If it is added during frame 11, the check before frame 12 sees it and
            // the loop ends with frames at 12.
            const bool shown = loginBackgroundShown();
            director->mainLoop();
            ++frames;
            drawn = shown;
        }
    }
    state.counters["frames"] = frames;
    engine::extension::CCHttpClient::destroyInstance();
    CCVideoPlayer::reset();
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->end();
    // end() only marks the director for shutdown; the purge happens in the next mainLoop call.
    director->mainLoop();
    controller->release();
    std::filesystem::remove_all(data);
}
// Fixed at one iteration because a launch can be measured only once in a process.
BENCHMARK(BM_LaunchToTheLoginBackground)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
