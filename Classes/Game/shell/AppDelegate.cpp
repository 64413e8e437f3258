#include "shell/AppDelegate.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "CCDirector.h"
#include "shell/GameSeams.h"
#include "Common/SocketClient.h"
#include "model/base/NSGameHelper.h"
#include "shell/NSGameHelperApp.h"
#include "model/raid/QD_EventManager.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "features/login/QD_SceneLoginBackground.h"
#include "model/base/LoginMusic.h"
#include "shell/main/SocketHeartBit.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCEGLView.h"
#include "support/CCUserDefault.h"
#include "features/battle/QD_ActionManager.h"
#include "model/battle/QD_NetStructFight.h"

namespace {

std::time_t systemClock() { return std::time(nullptr); }

AppDelegate::Clock g_clock = &systemClock;
bool g_seedFixed = false;
unsigned int g_fixedSeed = 0;

}  // namespace

AppDelegate::AppDelegate() = default;

// The battles' cache of effect layouts lives for the whole run; it goes with
// the application.
AppDelegate::~AppDelegate() { QD_ActionManager::purgeFileCache(); }

void AppDelegate::setClock(Clock clock) { g_clock = clock ? clock : &systemClock; }

void AppDelegate::fixRandomSeed(unsigned int seed) {
    g_seedFixed = true;
    g_fixedSeed = seed;
}

unsigned int AppDelegate::randomSeed() {
    if (g_seedFixed) return g_fixedSeed;
    // The wall clock's seconds alone give two clients started in the same
    // second the same random names; the high-resolution clock and the process
    // id tell them apart. The three are mixed so that every bit counts.
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::uint64_t mixed = static_cast<std::uint64_t>(ticks) ^ (static_cast<std::uint64_t>(::getpid()) << 32) ^
                          static_cast<std::uint64_t>(g_clock());
    mixed += 0x9E3779B97F4A7C15ull;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
    mixed ^= mixed >> 31;
    return static_cast<unsigned int>(mixed ^ (mixed >> 32));
}

void AppDelegate::designSizeForFrame(float width, float height, float& designWidth, float& designHeight) {
    designWidth = 640;
    designHeight = 960;
    if (width > 640) {
        designWidth = 768;
        designHeight = 1024;
    } else if (width > 320 && height == 1136) {
        designHeight = 1136;
    }
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
    director->setOpenGLView(view);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    std::srand(randomSeed());

    // The program that runs the connection hands it its run loop: replies are
    // delivered on the frame loop. The engine's scheduler is below the game,
    // so this is no seam between its layers; each test program, fuzzer and
    // benchmark hands in its own loop.
    SocketClient::setScheduler(director->getScheduler());

    NSGameHelper::RequestCityName();
    // Every layer of the game reaches the ones above it through its seams.
    installGameSeams();

    const engine::CCSize frame = view->getFrameSize();
    float designWidth = 0;
    float designHeight = 0;
    designSizeForFrame(frame.width, frame.height, designWidth, designHeight);
    engine::CCFileUtils::sharedFileUtils()->addSearchPath("resources-iphonehd");
    director->setContentScaleFactor(1);
    // Fit is the show-all policy: the whole design area, scaled uniformly.
    view->setDesignResolutionSize(designWidth, designHeight, engine::kResolutionFit);

    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    defaults->setBoolForKey("isGameInitOver", false);
    defaults->setBoolForKey("ischeckedupdate", false);
    std::srand(randomSeed());

    NSGameHelper::playVideo();
    director->runWithScene(engine::CCScene::create());
    return true;
}

void AppDelegate::goLogin() {
    LoginMusic::play();
    engine::CCScene* scene = engine::CCScene::create();
    if (!scene) return;
    if (QD_SceneLoginBackground* layer = QD_SceneLoginBackground::create()) scene->addChild(layer);
    engine::CCDirector::sharedDirector()->replaceScene(scene);
}

void AppDelegate::applicationDidEnterBackground() {
    engine::CCDirector::sharedDirector()->stopAnimation();
    LoginMusic::pauseAll();
    if (engine::CCUserDefault::sharedUserDefault()->getBoolForKey("isGameInitOver"))
        QD_EventManager::getInstence()->saveEvent();
    m_backgroundTime = g_clock();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::CCDirector::sharedDirector()->startAnimation();
    LoginMusic::resumeBySwitches();
    const double away = std::difftime(g_clock(), m_backgroundTime);
    if (away <= kReconnectAfterSeconds || !SocketClient::isAlive()) return;
    if (SocketClient::getInstance()->getCanAutoConnect() != 2) return;
    if (SocketHeartBit* heartbeat = SocketHeartBit::current()) {
        heartbeat->setHeartBitCount(4);
        heartbeat->cs_autoconnect();
    }
}
