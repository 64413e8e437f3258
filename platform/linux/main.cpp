// Entry point of the Linux client program, standing in for the phone's main:
// reads the settings, opens the GL surface on the backend asked for, runs the
// application controller's launch (which starts the engine application when
// the network is reachable) and then the frame loop, and saves the last frame
// if asked.

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "AlertService.h"
#include "AppController.h"
#include "shell/AppDelegate.h"
#include "CCDirector.h"
#include "CCVideoPlayer.h"
#include "ClientSettings.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponsesHandled.h"
#include "FrameCapture.h"
#include "ExplorerServerReads.h"
#include "GameExplorer.h"
#include "shell/GameExplorerProbes.h"
#include "shell/GameScreenRoles.h"
#include "LaunchOptions.h"
#include "PeerRequest.h"
#include "Utility/PelkDispatch.h"
#include "OCandCppHelper.h"
#include "ScriptedInputSurface.h"
#include "UIAlertView.h"
#include "WalkClock.h"
#include "WalkDriver.h"
#include "WalkScript.h"
#include "network/CCHttpClient.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCDirectorCaller.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "platform/linux/gl/GLSurface.h"

namespace {

/// Built-in defaults, then the bundle's "settings.json", then the file the
/// command line or CLIENT_SETTINGS names. A bad file is reported and skipped.
void loadSettings(const client::LaunchOptions& options) {
    client::ClientSettings& settings = client::ClientSettings::shared();
    auto* files = dynamic_cast<engine::CCFileUtilsLinux*>(engine::CCFileUtils::sharedFileUtils());
    if (files) {
        const std::string bundled = files->getResourceRoot() + "settings.json";
        struct stat info {};
        if (stat(bundled.c_str(), &info) == 0) settings.loadFile(bundled);
    }
    std::string chosen = options.settingsPath;
    if (chosen.empty()) {
        if (const char* fromEnvironment = std::getenv("CLIENT_SETTINGS")) chosen = fromEnvironment;
    }
    if (!chosen.empty()) settings.loadFile(chosen);
}

/// The shots folder: made when missing (parents must exist). False, with
/// `error`, when it cannot be made or is no folder.
bool prepareShotsDir(const std::string& path, std::string& error) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return true;
        error = "--shots: " + path + " is not a folder";
        return false;
    }
    if (mkdir(path.c_str(), 0755) == 0) return true;
    error = "--shots: cannot make the folder " + path;
    return false;
}

}  // namespace

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CLIENT_BUILT_WITH_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(CLIENT_BUILT_WITH_ASAN)
// The sanitizer build's leak check at exit: SDL's window backend opens a
// session-bus connection whose allocations the desktop bus library never
// frees. That library's leaks are not ours; every other leak still fails.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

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
    // A walk that cannot be played is refused before anything starts.
    std::vector<client::WalkStep> walk;
    const bool exploring = !options.explorePath.empty();
    const bool walking = !options.walkPath.empty() || exploring;
    if (walking && (!client::loadWalkScript(exploring ? options.explorePath : options.walkPath, walk, error) ||
                    (!options.shotsDir.empty() && !prepareShotsDir(options.shotsDir, error)))) {
        std::fprintf(stderr, "client: %s\n", error.c_str());
        return 2;
    }

    // The file utilities create the data folder (saved account, settings,
    // downloads) when it is missing: for the user only, whatever the umask.
    // Done here, before any other thread exists, as umask is process-wide.
    const mode_t userMask = umask(077);
    engine::CCFileUtils::sharedFileUtils();
    umask(userMask);
    loadSettings(options);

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
    // The surface has pinned the driver modules it loaded (they outlive EGL's
    // termination, see GLDriverPin.h); the program's own libraries are never
    // unloaded.
    // The walk's touches and text enter where the window's events do.
    client::ScriptedInputSurface* walkSurface = nullptr;
    if (walking) {
        auto scripted = std::make_unique<client::ScriptedInputSurface>(std::move(surface));
        walkSurface = scripted.get();
        surface = std::move(scripted);
    }
    const bool headless = surface->kind() == GLBackendKind::Headless;
    const char* backendName = surface->name();
    client::AlertService::shared().setMode(headless ? client::AlertService::Mode::Headless
                                                    : client::AlertService::Mode::Windowed);
    OCandCppHelper::setWindowed(!headless);

    unsigned int frames = options.frames;
    // A walk ends itself; --frames still caps it.
    if (frames == 0 && headless && !walking) frames = client::kDefaultHeadlessFrames;
    const bool saveFrame = !options.saveFramePath.empty();

    AppDelegate application;
    auto* controller = new AppController(&application, std::move(surface), saveFrame ? frames : 0,
                                         saveFrame && frames == 0);
    client::WalkDriver* walker = nullptr;
    client::GameExplorer* explorer = nullptr;
    // Reads the game connection's traffic for the walk's settling.
    auto trafficProbe = [] {
        client::WalkTraffic traffic;
        traffic.handled = socketResponsesHandled();
        if (engine::extension::CCHttpClient* http = engine::extension::CCHttpClient::existingInstance())
            traffic.unfinished += static_cast<unsigned long long>(std::max(0, http->getUnfinishedCount()));
        if (!PelkBackgroundQueue::shared().waitUntilIdle(std::chrono::milliseconds(0))) ++traffic.unfinished;
        // The phone-service peers' exchanges (the store asked before a
        // payment) count as requests waiting for their answer.
        const peerservice::PeerTraffic peers = peerservice::traffic();
        traffic.requests = peers.requests;
        traffic.answered = peers.answered;
        if (!SocketClient::isAlive()) return traffic;
        const SocketClient::Traffic counts = SocketClient::getInstance()->getTraffic();
        traffic.requests += counts.requests;
        traffic.sent = counts.sent;
        traffic.answered += counts.settled;
        traffic.received = counts.received;
        traffic.undelivered = counts.undelivered;
        traffic.handled = socketResponsesHandled();
        return traffic;
    };
    if (exploring) {
        client::ExplorerOptions explore;
        std::ifstream loginFile(options.explorePath);
        std::ostringstream loginText;
        loginText << loginFile.rdbuf();
        explore.loginText = loginText.str();
        explore.login = std::move(walk);
        if (options.exploreReplay &&
            !client::GameExplorer::readFindingWalk(explore.loginText, options.explorePath, explore, error)) {
            std::fprintf(stderr, "client: %s\n", error.c_str());
            controller->release();
            return 2;
        }
        explore.account = options.exploreAccount.empty() ? options.explorePath : options.exploreAccount;
        explore.seed = options.exploreSeed;
        // The game's own chances (a proposed name, a fight's) follow the seed too.
        AppDelegate::fixRandomSeed(options.exploreSeed);
        explore.maxTaps = options.exploreTaps;
        explore.maxSeconds = options.exploreSeconds;
        explore.minTaps = options.exploreMinTaps;
        explore.pictures = !options.exploreNoPictures;
        explore.part = options.explorePart;
        explore.parts = options.exploreParts;
        explore.reportDir = options.shotsDir;
        std::string skipError;
        if (!options.exploreSkipPath.empty() &&
            !client::GameExplorer::readSkipList(options.exploreSkipPath, explore.skip, skipError)) {
            std::fprintf(stderr, "client: --explore-skip %s\n", skipError.c_str());
            controller->release();
            return 2;
        }
        client::ExplorerProbes probes = gameExplorerProbes();
        // The outcome checks read the server's record of the role when the
        // dev server offers it (the settings it wrote name a key).
        std::string settingsPath = options.settingsPath;
        if (settingsPath.empty())
            if (const char* fromEnvironment = std::getenv("CLIENT_SETTINGS")) settingsPath = fromEnvironment;
        auto reads = std::make_shared<client::ExplorerServerReads>();
        std::string readsError;
        if (!settingsPath.empty() && reads->readSettings(settingsPath, readsError)) {
            probes.serverRole = [reads](std::uint32_t roleId, client::RoleRecord& record, std::string& failure) {
                return reads->read(roleId, record, failure);
            };
        } else {
            std::printf("explore: no check against the server's record of the role: %s\n",
                        settingsPath.empty() ? "no settings file" : readsError.c_str());
        }
        explorer = new client::GameExplorer(std::move(explore), walkSurface, gameScreenRoles(), trafficProbe,
                                            std::move(probes));
        controller->setFrameHook(explorer);
        explorer->release();
    } else if (walking) {
        walker = new client::WalkDriver(std::move(walk), walkSurface, options.shotsDir);
        using CheckMode = client::WalkDriver::ScreenCheckMode;
        walker->setScreenCheck(gameScreenRoles(), options.screenCheckFails ? CheckMode::Fail : CheckMode::Report);
        // Shots wait for the game server's answers to what the walk asked.
        walker->setTrafficProbe(trafficProbe);
        controller->setFrameHook(walker);
        walker->release();
    }
    engine::CCDirectorCaller* caller = engine::CCDirectorCaller::sharedDirectorCaller();
    caller->setTickLimit(frames);
    controller->didFinishLaunching();
    // Once the director runs, alerts of a window or a walk are drawn by the
    // view layer and answered by taps; a headless run without a walk keeps
    // taking the last button.
    if (controller->engineStarted() && (!headless || walking)) uikit::UIAlertView::install();
    // A headless walk runs its frames back to back on a game clock that
    // steps at least one frame interval per frame; a window keeps real time.
    // Unless told to draw all, it draws only the frames it reads back: the
    // others run as drawn ones do without drawing (the pictures it saves are
    // the same, at a fraction of the work of a software rasteriser).
    std::unique_ptr<client::WalkClock> walkClock;
    if (controller->engineStarted() && headless && walking) {
        engine::CCDirector* director = engine::CCDirector::sharedDirector();
        walkClock = std::make_unique<client::WalkClock>(director);
        walkClock->install();
        caller->setBackToBack(true);
        director->setDrawsFrames(options.drawAll);
    }
    if (controller->engineStarted()) caller->runLoop();
    if (saveFrame) controller->readLastFrame();

    unsigned int ran = 0;
    unsigned int drawn = 0;
    // Network work ends before the scenes that wait for it go.
    engine::extension::CCHttpClient::destroyInstance();
    SocketClient::destroyInstance();
    CCVideoPlayer::reset();
    if (engine::CCDirector::hasSharedDirector()) {
        engine::CCDirector* director = engine::CCDirector::sharedDirector();
        ran = director->getTotalFrames();
        drawn = director->getDrawnFrames();
        // Ends the director (scenes, caches, the view) the way popping its
        // last scene does.
        director->end();
        director->mainLoop();
    }
    engine::CCDirectorCaller::destroy();
    if (drawn == ran)
        std::printf("client: %u frames drawn (%s, %dx%d)\n", drawn, backendName, options.width, options.height);
    else
        std::printf("client: %u frames drawn of %u run (%s, %dx%d)\n", drawn, ran, backendName, options.width,
                    options.height);

    int status = 0;
    if (saveFrame) {
        const auto& pixels = controller->capturedPixels();
        if (pixels.empty()) {
            std::fprintf(stderr, "client: no frame was drawn to save\n");
            status = 1;
        } else if (!client::saveFramePng(options.saveFramePath, controller->capturedWidth(),
                                         controller->capturedHeight(), pixels)) {
            std::fprintf(stderr, "client: could not write %s\n", options.saveFramePath.c_str());
            status = 1;
        } else {
            std::printf("client: last frame saved to %s\n", options.saveFramePath.c_str());
        }
    }
    if (explorer) {
        if (explorer->status() == client::GameExplorer::Status::Running)
            std::fprintf(stderr, "explore: the run ended before the exploring was done\n");
        if (options.exploreReplay)
            status = explorer->status() != client::GameExplorer::Status::Done ? 1 : explorer->reproduced() ? 0 : 3;
        else if (explorer->status() != client::GameExplorer::Status::Done || explorer->findings() > 0)
            status = 1;
    }
    if (walker && walker->status() != client::WalkDriver::Status::Succeeded) {
        if (walker->status() == client::WalkDriver::Status::Running) {
            const client::WalkStep* step = walker->currentStep();
            if (step)
                std::fprintf(stderr, "walk: the run ended at line %d: \"%s\" before the walk was done\n", step->line,
                             walker->traced(*step).c_str());
            else
                std::fprintf(stderr, "walk: the run ended before the last screen was saved\n");
        }
        status = 1;
    }
    controller->release();
    return status;
}
