/*
 * Runs the Linux build of the app through launch, intro movie, login background, background and
 * foreground changes, alerts, notifications, the SDK login and opened URLs, and checks what each
 * leaves behind. A shared fixture puts local replacements around the real controller and delegate:
 * a loopback HTTP server, a temporary writable folder, a fixed clock, a recording alert service
 * and a recording music player. Tests change the settings first, call launch(), then step frames
 * by hand, because scene changes show only once frames have run. Much of the state sits in
 * process-wide singletons, so the fixture resets many of them around each test, and some tests
 * clean up further ones themselves.
 */
#include "model/battle/QD_NetStructFight.h"
#include "features/battle/QD_SceneGame.h"
#include "AppController.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AlertService.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "shell/AppDelegate.h"
#include "CCVideoPlayer.h"
#include "ClientSettings.h"
#include "Common/QD_DescriptionCommonTable.h"
#include "Common/SocketClient.h"
#include "MessagingAppClient.h"
#include "MoviePlayerStandIn.h"
#include "label_nodes/CCLabelTTF.h"
#include "OCandCppHelper.h"
#include "Model/PelkConfig.h"
#include "Model/PelkUserService.h"
#include "PelkPlatform.h"
#include "PelkProject.h"
#include "UIWindow/PelkKeyWindow.h"
#include "Utility/PelkDispatch.h"
#include "support/LoopbackHttpServer.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "Common/NSDataExchange.h"
#include "model/base/NSGameHelper.h"
#include "cocoa/CCArray.h"
#include "model/raid/QD_EventManager.h"
#include "model/login/QD_ServerList.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "features/login/QD_SceneLoginBackground.h"
#include "model/base/LoginMusic.h"
#include "shell/main/SocketHeartBit.h"
#include "network/CCHttpClient.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "features/login/QD_VKManager.h"
#include "model/player/QD_RoleData.h"
#include "features/publisher/QD_WeChatManager.h"
#include "support/CCNotificationCenter.h"
#include "support/CCUserDefault.h"
#include "support/DirectorStage.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDirs.h"

namespace {

using client::ClientSettings;

// The time that AppDelegate sees during a test. SetUp does not put it back, so a test that depends
// on a particular time assigns it first.
std::time_t g_now = 100000;
std::time_t fakeNow() { return g_now; }

// The audio log, one string per call into the player that SetUp installs. It is a function rather
// than a fixture member so that the player's lambdas need no capture and cannot hold a pointer to
// a finished test.
std::vector<std::string>& music()
{
    static std::vector<std::string> calls;
    return calls;
}

// Gives each test a fresh director, settings, defaults file and folder, and undoes this in
// TearDown. The controller is not made here: a test calls launch() itself, after adjusting the
// settings that the launch reads.
class Startup : public testsupport::DirectorStageTest {
protected:
    void SetUp() override
    {
        // A director left by an earlier test is ended before the base class sets up its stage. The
        // extra pass of the main loop is there because end() only asks for the shutdown and the
        // next pass carries it out.
        if (engine::CCDirector::hasSharedDirector()) {
            director()->end();
            director()->mainLoop();
        }
        // The shared loader library lives for the whole process.
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        DirectorStageTest::SetUp();
        // The roots change together with the drop of the file and defaults singletons, so the next
        // use builds them against this test's folder and does not keep answers from the last one.
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, writable.path());
        engine::CCFileUtils::purgeFileUtils();
        engine::CCUserDefault::purgeSharedUserDefault();
        ClientSettings::resetShared();
        ClientSettings& settings = ClientSettings::shared();
        settings.versionServer = "http://127.0.0.1:1/";
        settings.resourceServer = "http://127.0.0.1:1";
        // Host and port are kept apart because the ping URL is put together from both. The port is
        // whichever one the loopback server got.
        settings.activationServer = "http://127.0.0.1";
        settings.activationPort = http.port();
        // Seconds. Tests about the duration count on this value: at 1.5 s of frames the movie must
        // still play, at 2.1 s it must be over.
        settings.introDuration = 2.0;
        http.route("/active", testsupport::ScriptedReply());
        client::AlertService::shared().clear();
        client::AlertService::shared().setMode(client::AlertService::Mode::Recording);
        // Collects the exit status where the application would otherwise end the test process. The
        // lambda holds this, so TearDown has to remove it before the fixture is destroyed.
        client::AlertService::shared().setTerminator([this](int status) { terminated.push_back(status); });
        MessagingAppClient::resetForTests();
        QD_EventManager::destroyInstance();
        QD_VKManager::getInstance()->clearForTests();
        AppDelegate::setClock(&fakeNow);
        music().clear();
        LoginMusic::Player player;
        // Only flags that are on are added to the entry. The login music, looped and without a
        // fade, reads "play sounds/music_login.wav loop".
        player.playBackground = [](const std::string& path, bool loop, bool fade) {
            music().push_back("play " + path + (loop ? " loop" : "") + (fade ? " fade" : ""));
        };
        player.pauseAll = [] { music().push_back("pause"); };
        player.resume = [](bool musicOn, bool effectsOn) {
            music().push_back(std::string("resume") + (musicOn ? " music" : "") + (effectsOn ? " effects" : ""));
        };
        LoginMusic::setPlayer(player);
    }
    void TearDown() override
    {
        // The controller goes first, while the director and the singletons it may use still exist.
        controller.reset();
        CCVideoPlayer::reset();
        if (engine::CCDirector::hasSharedDirector()) {
            // The children are removed with cleanup, which stops their actions and scheduled
            // callbacks, and one more frame runs before the singletons below are destroyed.
            if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
            frame();
        }
        // After the last frame: nothing can make a new client any more.
        engine::extension::CCHttpClient::destroyInstance();
        QD_EventManager::destroyInstance();
        // The client is destroyed while its scheduler and heartbeat factory are still set; those
        // are cleared only afterwards.
        SocketClient::destroyInstance();
        SocketClient::setScheduler(nullptr);
        SocketClient::setHeartbeatFactory(nullptr);
        QD_Message::purgeSharedQD_Message();
        QD_TutorialManager::destroyInstance();
        QD_DescriptionCommonTable::destroyInstance();
        engine::CCNotificationCenter::purgeNotificationCenter();
        DirectorStageTest::TearDown();
        client::AlertService::shared().setTerminator(nullptr);
        client::AlertService::shared().clear();
        LoginMusic::setPlayer(LoginMusic::Player());
        AppDelegate::setClock(nullptr);
        ClientSettings::resetShared();
        engine::CCUserDefault::purgeSharedUserDefault();
        engine::CCFileUtils::purgeFileUtils();
        engine::CCFileUtilsLinux::setResourceRoots("", "");
    }

    // The controller is reference counted, so the smart pointer gives back the one reference that
    // new created and does not delete the object.
    struct ControllerDeleter {
        void operator()(AppController* controller) const { controller->release(); }
    };

    // Makes the controller and runs its launch, but no frame, so the first scene is not yet
    // running on return. The fixture keeps ownership; the returned pointer is borrowed and ends
    // with TearDown or with a second launch().
    AppController* launch()
    {
        controller.reset(new AppController(&application, nullptr));
        controller->didFinishLaunching();
        return controller.get();
    }

    // Reads the stopped flag, which only the display link director has. With any other director
    // the cast gives null and the answer is false.
    static bool animationStopped()
    {
        auto* displayLink = dynamic_cast<engine::CCDisplayLinkDirector*>(director());
        return displayLink && displayLink->isAnimationStopped();
    }

    /// The running scene's first child of type T, or null.
    template <typename T>
    T* onStage()
    {
        // There may be no running scene, and a node without children may have no array at all, so
        // both are checked before the loop. Only direct children are looked at, not their
        // descendants.
        engine::CCScene* scene = director()->getRunningScene();
        engine::CCArray* children = scene ? scene->getChildren() : nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* node = dynamic_cast<T*>(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return node;
        return nullptr;
    }

    testsupport::TempDir writable;
    testsupport::LoopbackHttpServer http;
    // Declared before the controller, which is given its address. Members are destroyed in reverse
    // order, so the delegate outlives the controller even if TearDown did not release it.
    AppDelegate application;
    std::unique_ptr<AppController, ControllerDeleter> controller;
    // Exit statuses in the order they were asked for. Empty means that nothing tried to end the
    // application.
    std::vector<int> terminated;
};

TEST_F(Startup, DesignSizesFollowTheFrame)
{
    struct Case {
        float w, h, designW, designH;
    };
    // The first row doubles a small frame of the same shape, and the fifth halves a large one. The
    // last row is the edge: a width of 641 is one too many for the 640 x 1136 design and gets 768
    // x 1024.
    const Case cases[] = {{320, 480, 640, 960},   {640, 960, 640, 960},    {640, 1136, 640, 1136},
                          {768, 1024, 768, 1024}, {1536, 2048, 768, 1024}, {641, 1136, 768, 1024}};
    for (const Case& c : cases) {
        float w = 0;
        float h = 0;
        AppDelegate::designSizeForFrame(c.w, c.h, w, h);
        EXPECT_EQ(w, c.designW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.designH) << c.w << "x" << c.h;
    }
}

TEST_F(Startup, ClientsStartedInTheSameSecondSeedTheirRandomNamesDifferently)
{
    // The fixture's clock stands still: every seed below is drawn in one second.
    const unsigned int here = AppDelegate::randomSeed();
    // With the clock standing still, a seed made from the time alone would repeat here.
    EXPECT_NE(AppDelegate::randomSeed(), here) << "a later draw in the same process";
    // Another client: a process of its own, started in the same second.
    int pipeEnds[2];
    // The child has its own copy of memory after the fork, so its seed has to come back through a
    // pipe.
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves this block through _exit, so it does not run the rest of the test, TearDown
    // or the exit handlers it inherited from the parent.
    if (child == 0) {
        const unsigned int seed = AppDelegate::randomSeed();
        const bool written = ::write(pipeEnds[1], &seed, sizeof seed) == static_cast<ssize_t>(sizeof seed);
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    unsigned int there = 0;
    // The parent has closed its own write end, so a child that dies before writing makes this read
    // return 0 instead of blocking.
    const ssize_t got = ::read(pipeEnds[0], &there, sizeof there);
    ::close(pipeEnds[0]);
    int status = -1;
    // The child is waited for before the length is asserted, because a failed ASSERT returns at
    // once and would leave it unreaped.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof there));
    EXPECT_NE(there, here);
}

TEST_F(Startup, LaunchConfiguresTheDirectorAndPlaysTheIntroOverAnEmptyScene)
{
    // Both flags start as true so that the checks below can prove the launch cleared them. Those
    // checks also pass true as the default, so a missing key would fail as well.
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("isGameInitOver", true);
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("ischeckedupdate", true);
    launch();
    ASSERT_TRUE(controller->engineStarted());
    EXPECT_FALSE(director()->isDisplayStats());
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director()->getContentScaleFactor(), 1.0f);
    float w = 0;
    float h = 0;
    // The expected size comes from the frame that the view really has, so the test does not depend
    // on the size of the test window.
    AppDelegate::designSizeForFrame(view()->getFrameSize().width, view()->getFrameSize().height, w, h);
    EXPECT_EQ(view()->getDesignResolutionSize().width, w);
    EXPECT_EQ(view()->getDesignResolutionSize().height, h);
    EXPECT_EQ(view()->getResolutionPolicy(), engine::kResolutionFit);
    const auto& paths = engine::CCFileUtils::sharedFileUtils()->getSearchPaths();
    bool hd = false;
    // One matching entry anywhere in the search paths is enough; its position is not checked.
    for (const std::string& path : paths) hd = hd || path.find("resources-iphonehd") != std::string::npos;
    EXPECT_TRUE(hd);
    EXPECT_FALSE(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("isGameInitOver", true));
    EXPECT_FALSE(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("ischeckedupdate", true));
    EXPECT_TRUE(controller->statusBarHidden());
    EXPECT_FALSE(controller->multipleTouchEnabled());
    EXPECT_EQ(PelkPlatform::defaultPlatform()->viewOrientation(), 2u);
    EXPECT_TRUE(QD_NetStructFight::hasBattleLauncher()) << "decoded fights push the battle";
    EXPECT_TRUE(QD_SceneGame::hasResultLayer(1)) << "a campaign fight ends in the result window";

    EXPECT_TRUE(CCVideoPlayer::isPlaying());
    // The temporary folder holds no copy of the movie, so the path is the one under the sample
    // resources.
    EXPECT_EQ(CCVideoPlayer::playingPath(), std::string(CLIENT_SAMPLE_RESOURCES) + "/video/video1.mp4");
    // The scene runs from the first frame; the movie covers it from the next.
    frame();
    frame();
    engine::CCScene* scene = director()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u) << "the empty scene holds only the movie";
    EXPECT_NE(onStage<MoviePlayerStandIn>(), nullptr);
}

TEST_F(Startup, WithoutANetworkTheAlertWaitsAndRetryStartsTheEngine)
{
    // Set before launch(), since the launch decides from it whether to start the engine or to ask.
    ClientSettings::shared().reachable = false;
    launch();
    EXPECT_FALSE(controller->engineStarted());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    const client::Alert* alert = client::AlertService::shared().waiting();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "");
    EXPECT_EQ(alert->message, "请检测网络是否正确");
    // The position in this list is the index given to press(): 0 tries again, 1 cancels.
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"重试", "取消"}));
    EXPECT_EQ(alert->tag, 1);
    // The badge, the registration and the ping do not wait for the answer.
    EXPECT_EQ(controller->iconBadgeNumber(), 0);
    EXPECT_EQ(MessagingAppClient::registrationCount(), 1);
    EXPECT_EQ(MessagingAppClient::registeredAppId(), "wx3b7e19d0a4f2e6c8");
    // The ping still arrives because the test server is on the loopback; the reachable setting
    // only changes what the app believes about the network.
    EXPECT_TRUE(http.waitForRequests(1));

    client::AlertService::shared().press(0);  // still no network: asked again
    EXPECT_FALSE(controller->engineStarted());
    ASSERT_NE(client::AlertService::shared().waiting(), nullptr);
    // The answer checks the network afresh, so the setting has to change before the button is
    // pressed.
    ClientSettings::shared().reachable = true;
    client::AlertService::shared().press(0);
    EXPECT_TRUE(controller->engineStarted());
    EXPECT_TRUE(terminated.empty());
}

TEST_F(Startup, CancelOnTheNetworkAlertEndsTheApplication)
{
    ClientSettings::shared().reachable = false;
    launch();
    client::AlertService::shared().press(1);
    // Exactly one request to end, with status 0.
    EXPECT_EQ(terminated, std::vector<int>{0});
    EXPECT_FALSE(controller->engineStarted());
}

TEST_F(Startup, TheInstallPingGoesOnceWithTheDeviceProfilesIdentifiers)
{
    launch();
    ASSERT_TRUE(http.waitForRequests(1));
    const auto requests = http.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    const std::string idfa = OCandCppHelper::advertisingIdentifier();
    // The default profile sends the advertising identifier and a 0 for the address, the same form
    // that the next test gets for system version 7 with tracking allowed.
    EXPECT_EQ(requests[0].target, "/active?mac=0&idfa=" + idfa);
    EXPECT_TRUE(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("issendIdFa"));

    // A later launch (the defaults read again from their file) sends nothing.
    engine::CCUserDefault::purgeSharedUserDefault();
    // This controller is not kept by the fixture, so the test releases it by hand. With the
    // defaults purged, only the issendIdFa flag saved in the file can tell it that the ping has
    // already gone.
    AppController* later = new AppController(nullptr, nullptr);
    later->didFinishLaunching();
    later->release();
    // Gives an unwanted second ping time to arrive before the requests are counted.
    frames(0.2);
    EXPECT_EQ(http.requests().size(), 1u);
}

TEST_F(Startup, ThePingCarriesTheIdentifiersOfTheDeviceProfile)
{
    struct Case {
        int system;
        bool tracking;
        std::string mac, idfa;
    };
    // The caller owns the returned buffer and frees it. A null result becomes an empty string, and
    // free accepts null.
    char* address = SocketClient::getMacAddress();
    const std::string hardware = address ? address : "";
    std::free(address);
    const std::string advertising = OCandCppHelper::advertisingIdentifier();
    // Below version 7 the hardware address is sent and idfa is 0 whatever the tracking setting
    // says. From 7 on mac is 0, and idfa is the advertising identifier, or 1 when tracking is not
    // allowed.
    const Case cases[] = {{6, true, hardware, "0"}, {6, false, hardware, "0"}, {7, true, "0", advertising},
                          {8, false, "0", "1"}};
    ClientSettings::shared().activationServer = "http://10.0.0.1/";
    ClientSettings::shared().activationPort = 11000;
    for (const Case& c : cases) {
        ClientSettings::shared().systemMajorVersion = c.system;
        ClientSettings::shared().advertisingTrackingAllowed = c.tracking;
        EXPECT_EQ(AppController::installPingUrl(), "http://10.0.0.1:11000/active?mac=" + c.mac + "&idfa=" + c.idfa)
            << c.system << " " << c.tracking;
    }
}

TEST_F(Startup, ADocumentsCopyOfTheMovieIsChosenBeforeTheBundles)
{
    // Written before the launch, which is when the path is chosen. The content does not matter, as
    // only the path is compared.
    const std::string copy = writable.write("video/video1.mp4", "not a movie");
    launch();
    EXPECT_EQ(CCVideoPlayer::playingPath(), copy);
}

TEST_F(Startup, TheIntroSaysATapSkipsItWhileATapMay)
{
    launch();
    frame();
    frame();
    // Borrowed from the scene. It stays valid because the few frames of this test are far shorter
    // than the intro.
    MoviePlayerStandIn* movie = onStage<MoviePlayerStandIn>();
    ASSERT_NE(movie, nullptr);
    ASSERT_NE(movie->skipHint(), nullptr);
    EXPECT_STREQ(movie->skipHint()->getString(), "点击屏幕跳过");
    EXPECT_TRUE(movie->skipHint()->isVisible());
    // Low on the screen, inside it.
    EXPECT_LT(movie->skipHint()->getPositionY(), movie->getContentSize().height / 4);
    EXPECT_GT(movie->skipHint()->getPositionY(), 0);
    // The flag is switched on and off again on the same movie, so the hint must be hidden and
    // shown, not removed.
    CCVideoPlayer::setNoSkip(true);
    frame();
    EXPECT_FALSE(movie->skipHint()->isVisible()) << "a movie that cannot be skipped does not offer it";
    CCVideoPlayer::setNoSkip(false);
    frame();
    EXPECT_TRUE(movie->skipHint()->isVisible());
}

TEST_F(Startup, ATapEndsTheIntroThenTheLoginMusicAndTheLoginBackgroundFollow)
{
    launch();
    frame();
    frame();
    ASSERT_NE(onStage<MoviePlayerStandIn>(), nullptr);
    tap(100, 100);
    EXPECT_FALSE(CCVideoPlayer::isPlaying() && CCVideoPlayer::playingPath() != "");
    // The music starts within the tap itself, while the change of scene content needs the frame
    // that follows.
    EXPECT_EQ(music(), std::vector<std::string>{"play sounds/music_login.wav loop"});
    frame();
    EXPECT_EQ(onStage<MoviePlayerStandIn>(), nullptr);
    EXPECT_NE(onStage<QD_SceneLoginBackground>(), nullptr);
}

TEST_F(Startup, TheSharedHelpersStartTheCityLookupPlayTheIntroAndGoToTheLoginRoad)
{
    launch();
    frame();

    // A static that outlives the fixture, so it is cleared before use and again at the end.
    NSDataExchange::g_LocationName.clear();
    ClientSettings::shared().locationRegion = "Northmarch";
    ClientSettings::shared().locationCity = "Saltford";
    NSGameHelper::RequestCityName();
    // Region and city are joined without a separator.
    EXPECT_EQ(NSDataExchange::g_LocationName, "NorthmarchSaltford");

    // The end of the intro goes to the login road through the helper.
    CCVideoPlayer::cancelPlaying();
    EXPECT_EQ(music(), std::vector<std::string>{"play sounds/music_login.wav loop"});
    frame();
    ASSERT_NE(onStage<QD_SceneLoginBackground>(), nullptr);
    NSGameHelper::GotoCreateRole();
    // Going to role creation starts the login music a second time, which makes two entries in the
    // log.
    EXPECT_EQ(music().size(), 2u);
    frame();
    EXPECT_NE(onStage<QD_SceneLoginBackground>(), nullptr);

    ASSERT_EQ(CCVideoPlayer::playingPath(), "");
    // Set to true first, so the check below shows that playVideo itself clears it.
    CCVideoPlayer::setNoSkip(true);
    NSGameHelper::playVideo();
    EXPECT_EQ(CCVideoPlayer::playingPath(), std::string(CLIENT_SAMPLE_RESOURCES) + "/video/video1.mp4");
    EXPECT_FALSE(CCVideoPlayer::isNoSkip()) << "the intro may be skipped";
    NSDataExchange::g_LocationName.clear();
}

TEST_F(Startup, WithNoSkipTapsDoNothingAndTheIntroRunsItsDuration)
{
    launch();
    // Set once the intro is already playing, because playVideo, as the test above shows, clears
    // this flag.
    CCVideoPlayer::setNoSkip(true);
    frame();
    tap(100, 100);
    frames(1.5);
    EXPECT_EQ(CCVideoPlayer::playingPath(), std::string(CLIENT_SAMPLE_RESOURCES) + "/video/video1.mp4");
    EXPECT_TRUE(music().empty());
    // Together with the 1.5 s before, this makes 2.1 s and passes the 2 s duration.
    frames(0.6);
    EXPECT_EQ(CCVideoPlayer::playingPath(), "");
    EXPECT_EQ(music(), std::vector<std::string>{"play sounds/music_login.wav loop"});
    frame();
    EXPECT_NE(onStage<QD_SceneLoginBackground>(), nullptr);
}

// Keeps the playback callbacks in order, so a test can check both that they came and that none
// came too many.
class MovieListener : public CCVideoPlayerDelegate {
public:
    void movieStartsPlaying() override { heard.push_back("starts"); }
    void moviePlaybackFinished() override { heard.push_back("finished"); }
    std::vector<std::string> heard;
};

TEST_F(Startup, AMovieFoundNowhereOrWithoutATypePlaysNothingAndTellsNobody)
{
    MovieListener listener;
    CCVideoPlayer::setDelegate(&listener);
    // A file that does not exist, an existing movie named without its extension, and an empty
    // name.
    for (const char* name : {"video/missing.mp4", "video/video1", ""}) {
        CCVideoPlayer::playMovieWithFile(name);
        EXPECT_EQ(CCVideoPlayer::playingPath(), "") << name;
    }
    EXPECT_TRUE(listener.heard.empty());
    CCVideoPlayer::playMovieWithFile("video/video1.mp4");
    EXPECT_EQ(listener.heard, std::vector<std::string>{"starts"});
    CCVideoPlayer::cancelPlaying();
    // Cancelling reports the end just as playing to the end does, which is what lets the app move
    // on to the login.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"starts", "finished"}));
    // The listener is a local object and the player holds its address, so it is taken out before
    // the function returns.
    CCVideoPlayer::setDelegate(nullptr);
}

TEST_F(Startup, TheBackgroundPausesTheIntroAndTheForegroundResumesIt)
{
    launch();
    frame();
    controller->applicationDidEnterBackground();
    EXPECT_TRUE(CCVideoPlayer::isPaused());
    EXPECT_TRUE(animationStopped());
    controller->applicationWillEnterForeground();
    EXPECT_FALSE(CCVideoPlayer::isPaused());
    EXPECT_FALSE(animationStopped());
    // These frames alone exceed the 2 s intro, so the movie ends only if its time really runs
    // again after the resume.
    frames(2.1);
    EXPECT_EQ(CCVideoPlayer::playingPath(), "") << "the duration ran on after the foreground";
}

TEST_F(Startup, TheBackgroundStopsPausesSavesWhenInitialisedAndRecordsTheTime)
{
    launch();
    struct Case {
        bool initialised;
        int saves;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
        // A save writes both raids' report caches into the writable folder.
        const std::string cache = writable.path() + std::to_string(QD_ServerList::m_nSelectServerid) +
                                  "servereventrank1.xb";
        // Removes what the launch or the previous round may have written, so a file found later
        // can only come from this round.
        std::remove(cache.c_str());
        music().clear();
        // The launch has set this flag to false, so each round assigns it after launch().
        engine::CCUserDefault::sharedUserDefault()->setBoolForKey("isGameInitOver", c.initialised);
        g_now = 200000;
        application.applicationDidEnterBackground();
        EXPECT_TRUE(animationStopped());
        EXPECT_EQ(music(), std::vector<std::string>{"pause"});
        // Nothing readable in the cache counts as no save, so the value compared is 0 or 1.
        EXPECT_EQ(testsupport::readFile(cache).empty() ? 0 : 1, c.saves);
        EXPECT_EQ(application.backgroundTime(), 200000);
        // Starts the animation again, otherwise the next round would find it already stopped and
        // prove nothing.
        application.applicationWillEnterForeground();
    }
}

TEST_F(Startup, TheForegroundReconnectsOnlyAfterMoreThanFiveMinutesAtLevelTwo)
{
    launch();
    struct Case {
        int level;
        int away;
        bool reconnects;
    };
    // The limit is 300 seconds and is exclusive: 300 away does nothing, 301 reconnects. At levels
    // 1 and 0 even an hour away does not.
    const Case cases[] = {{2, 300, false}, {2, 301, true}, {1, 3600, false}, {0, 3600, false}};
    for (const Case& c : cases) {
        // A new client for each row, so a reconnect begun in one row cannot show up in the next.
        SocketClient::destroyInstance();
        SocketClient* client = SocketClient::getInstance();
        client->canAutoConnect(c.level);
        SocketHeartBit* heartbeat = SocketHeartBit::current();
        ASSERT_NE(heartbeat, nullptr);
        // A starting count of 9 differs from the 5 that a reconnect leaves, so an untouched count
        // can be told apart.
        heartbeat->setHeartBitCount(9);
        g_now = 500000;
        application.applicationDidEnterBackground();
        g_now += c.away;
        application.applicationWillEnterForeground();
        EXPECT_EQ(heartbeat->isReconnecting(), c.reconnects) << c.level << " " << c.away;
        // The count was set to 4 and the reconnect's beat added one.
        EXPECT_EQ(heartbeat->getHeartBitCount(), c.reconnects ? 5 : 9) << c.level << " " << c.away;
    }
}

TEST_F(Startup, TheForegroundResumesOnlyTheAudioWhoseSwitchIsOn)
{
    launch();
    struct Case {
        bool musicOff, soundOff;
        const char* expected;
    };
    // The stored keys are "off" switches, so they reach the player inverted: musicOff true with
    // soundOff false gives "resume effects". With both off the player is still called, with
    // neither part enabled.
    const Case cases[] = {{false, false, "resume music effects"}, {true, false, "resume effects"},
                          {false, true, "resume music"}, {true, true, "resume"}};
    for (const Case& c : cases) {
        engine::CCUserDefault::sharedUserDefault()->setBoolForKey("musicOff", c.musicOff);
        engine::CCUserDefault::sharedUserDefault()->setBoolForKey("soundOff", c.soundOff);
        music().clear();
        application.applicationWillEnterForeground();
        EXPECT_EQ(music(), std::vector<std::string>{c.expected});
    }
}

TEST_F(Startup, WindowEventsDriveTheLifeCycle)
{
    using engine::platform::WindowEvent;
    launch();
    frame();
    // Another window taking the focus leaves the game running: it draws,
    // ticks and answers the clicks that reach it.
    music().clear();
    controller->onWindowEvent(WindowEvent::FocusLost);
    EXPECT_FALSE(director()->isPaused());
    EXPECT_FALSE(animationStopped());
    EXPECT_TRUE(music().empty());
    controller->onWindowEvent(WindowEvent::FocusGained);
    EXPECT_FALSE(director()->isPaused());
    // Minimised, it is a phone app in the background: paused and stopped.
    controller->onWindowEvent(WindowEvent::Minimized);
    // Two separate states are checked: the director's pause and the display link's stopped
    // animation. Restoring the window has to undo both.
    EXPECT_TRUE(director()->isPaused());
    EXPECT_TRUE(animationStopped());
    EXPECT_TRUE(CCVideoPlayer::isPaused());
    EXPECT_EQ(music(), std::vector<std::string>{"pause"});
    controller->onWindowEvent(WindowEvent::Restored);
    EXPECT_FALSE(animationStopped());
    EXPECT_FALSE(CCVideoPlayer::isPaused());
    EXPECT_FALSE(director()->isPaused());
}

TEST_F(Startup, NotificationsShowAnAlertAndADeliveredTokenIsKeptAsHex)
{
    launch();
    controller->didReceiveRemoteNotification("活动开始了");
    const client::Alert* alert = client::AlertService::shared().waiting();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "通知");
    EXPECT_EQ(alert->message, "活动开始了");
    EXPECT_EQ(alert->buttons, std::vector<std::string>{"取消"});
    // This alert has a single button, so index 0 is its cancel. On the network alert the same
    // index means retry, so the handling has to tell the two alerts apart.
    client::AlertService::shared().press(0);
    EXPECT_TRUE(terminated.empty()) << "only the network alert ends the application";

    EXPECT_STREQ(OCandCppHelper::getDeviceTocken(), "");
    // The token arrives as printed data. The outer whitespace, the angle brackets and the inner
    // space are dropped, and the 16 hex digits remain.
    controller->didRegisterForRemoteNotificationsWithDeviceToken("\t<0a1b2c3d 4e5f6a7b>\n");
    EXPECT_STREQ(OCandCppHelper::getDeviceTocken(), "0a1b2c3d4e5f6a7b");
    // The token is kept outside the fixture, so it is emptied for the tests that follow.
    OCandCppHelper::setDeviceTocken("");
    EXPECT_EQ(controller->iconBadgeNumber(), 0);
    controller->didReceiveLocalNotification();
    EXPECT_EQ(controller->iconBadgeNumber(), 0) << "never below 0";
}

TEST_F(Startup, TheSdkLoginHandsTheUserNameOver)
{
    launch();
    // Without an SDK login the notification hands nothing over.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(PelkPlatform::kLoginSuccessNotification);
    EXPECT_EQ(QD_VKManager::getInstance()->userName(), "");

    // A second server, because the fixture's own one answers the activation ping. The same
    // accepting reply is given on all three routes.
    testsupport::LoopbackHttpServer sdkServer;
    ASSERT_TRUE(sdkServer.ok());
    testsupport::ScriptedReply accepted;
    accepted.body = R"({"codes":[0]})";
    sdkServer.route("/iossrv/lgn.lg", accepted);
    sdkServer.route("/iossrv/dsyn.do", accepted);
    sdkServer.route("/iossrv/gpm.do", accepted);
    ClientSettings::shared().sdkServerBase = sdkServer.url("/iossrv/");
    PelkProject project;
    project.projectId = "p1";
    project.productId = "q1";
    project.serverId = "s1";
    ASSERT_TRUE(PelkPlatform::defaultPlatform()->setaProject(project));
    bool done = false;
    // A return of 0 means the request was started; its result comes later through the callback.
    // The callback writes to a local variable, which is why the loop below waits for it before the
    // function goes on.
    ASSERT_EQ(PelkUserService::sharedInstance()->login("pelk_user", "secret_1",
                                                      [&done](const Json::Value&) { done = true; }),
              0);
    // Each drain ends on the answer's work; the bound only detects a hang.
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
    // The callback is delivered through the main queue, which nobody else drains here, so this
    // thread has to run it.
    while (!done && std::chrono::steady_clock::now() < deadline)
        PelkMainQueue::shared().waitAndDrain(testsupport::kHangBound);
    ASSERT_TRUE(done);
    EXPECT_EQ(QD_VKManager::getInstance()->userName(), "pelk_user");
    // The fixture does not reset these three singletons, so the login, the project and the window
    // state are cleared here.
    PelkUserService::sharedInstance()->resetForTests();
    PelkConfig::sharedInstance()->resetForTests();
    PelkKeyWindow::sharedInstance()->resetForTests();
}

TEST_F(Startup, OpenedUrlsReachTheMessagingAppAndOnlyASuccessfulShareIsReported)
{
    launch();
    using Kind = MessagingAppMessage::Kind;
    // A success reaches the sharing glue, which stores the share time over
    // this mark.
    constexpr uint32_t kUnshared = 12345;
    QD_RoleData* role = QD_RoleData::getInstance();
    // Tells a report from the stored time alone: any value other than the mark means the sharing
    // glue has written to it.
    auto reported = [&] { return role->getLastWeiXinShareSec() != kUnshared; };
    struct Case {
        std::vector<MessagingAppMessage> answers;
        bool reported;
    };
    const Case cases[] = {
        {{{Kind::SendMessageResponse, 0}}, true},
        {{{Kind::SendMessageResponse, -2}}, false},  // cancelled
        {{{Kind::OtherResponse, 0}}, false},
        {{{Kind::Request, 0}}, false},
        {{{Kind::Request, 0}, {Kind::SendMessageResponse, 0}, {Kind::SendMessageResponse, 0}}, true},
    };
    for (const Case& c : cases) {
        // The mark is put back for each row, otherwise one success would make all later rows look
        // reported.
        role->setLastWeiXinShareSec(kUnshared);
        // The answers are queued first, because handling the URL is what delivers them. The URL
        // carries no command of its own, so the result depends on the queue only.
        for (const MessagingAppMessage& answer : c.answers) MessagingAppClient::queueForTests(answer);
        EXPECT_TRUE(controller->handleOpenURL("wx3b7e19d0a4f2e6c8://platformId=wechat"));
        EXPECT_EQ(reported(), c.reported);
    }
    // One URL per row of the table, five in all, counted before the further URLs below are opened.
    EXPECT_EQ(MessagingAppClient::handledUrls().size(), 5u);
    EXPECT_EQ(MessagingAppClient::handledUrls().back(), "wx3b7e19d0a4f2e6c8://platformId=wechat");

    // The second form answers what the client answered.
    role->setLastWeiXinShareSec(kUnshared);
    EXPECT_TRUE(controller->handleOpenURL("other://nothing")) << "the first form always answers true";
    EXPECT_FALSE(controller->openURL("other://nothing", "com.example.browser", ""));
    MessagingAppClient::queueForTests({Kind::SendMessageResponse, 0});
    EXPECT_TRUE(controller->openURL("wx3b7e19d0a4f2e6c8://x", "com.tencent.xin", ""));
    EXPECT_TRUE(reported());

    // The app's own answer URLs are decoded: only a send-message answer with
    // error code 0 is a success.
    struct Decoded {
        const char* url;
        bool reported;
    };
    // The empty code and "0x" guard the number parsing: a lenient conversion would read both as 0
    // and report a success. The last row has a valid answer under another application's scheme,
    // which must not count.
    const Decoded urls[] = {
        {"wx3b7e19d0a4f2e6c8://platformId=wechat&command=sendmessage&errCode=0", true},
        {"wx3b7e19d0a4f2e6c8://platformId=wechat&command=sendmessage&errCode=-2", false},
        {"wx3b7e19d0a4f2e6c8://platformId=wechat&command=sendmessage&errCode=", false},
        {"wx3b7e19d0a4f2e6c8://platformId=wechat&command=sendmessage&errCode=0x", false},
        {"wx3b7e19d0a4f2e6c8://platformId=wechat&command=other&errCode=0", false},
        {"wx0000000000000000://platformId=wechat&command=sendmessage&errCode=0", false},
    };
    for (const Decoded& d : urls) {
        role->setLastWeiXinShareSec(kUnshared);
        controller->handleOpenURL(d.url);
        EXPECT_EQ(reported(), d.reported) << d.url;
    }
    // Drops the role data with the mark in it, since TearDown does not; the role pointer must not
    // be used after this.
    QD_RoleData::destroyInstance();
}

}  // namespace
