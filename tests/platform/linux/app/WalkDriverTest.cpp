// The walk played inside a running director: waits on visible classes, taps
// and typed text entering through the scripted-input surface as a window's
// events do, the PNG of every settled screen, shots, and the failures.

#include "WalkDriver.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CCBReader/CCBLiveNodes.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "actions/CCFadeIn.h"
#include "actions/CCActionManager.h"
#include "actions/CCCallFunc.h"
#include "actions/CCMoveBy.h"
#include "actions/CCSequence.h"
#include "FocusedTextField.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "ScriptedInputSurface.h"
#include "cocoa/CCArray.h"
#include "WalkScript.h"
#include "GUI/CCEditBox/CCEditBoxImpl.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "support/TouchTakingLayer.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "sprite_nodes/CCSprite.h"
#include "touch_dispatcher/CCTouch.h"
#include "platform/CCGL.h"
#include "platform/linux/CCDirectorCaller.h"
#include "support/DirectorStage.h"
#include "support/TempDirs.h"
#include "UIButton.h"
#include "UIKitOverlay.h"
#include "UIWindow.h"

namespace {

using client::WalkDriver;

class WalkDriverTest : public testsupport::DirectorStageTest {
protected:
    void SetUp() override
    {
        DirectorStageTest::SetUp();
        auto scripted = std::make_unique<client::ScriptedInputSurface>(
            std::make_unique<testsupport::BorrowedSurface>(&surface(), nullptr));
        input = scripted.get();
        view()->setSurface(std::move(scripted));
        view()->setViewContentScaleFactor(1);
        scene = engine::CCScene::create();
        engine::CCLayerColor* background = engine::CCLayerColor::create({20, 40, 60, 255});
        scene->addChild(background);
        director()->runWithScene(scene);
        frame();
    }
    void TearDown() override
    {
        engine::CCDirectorCaller::destroy();
        DirectorStageTest::TearDown();
    }

    /// Starts the walk given as walk-file text (the test fails when it does not parse).
    WalkDriver* start(const std::string& text, double settleTimeoutSeconds = client::kDefaultWalkTimeoutSeconds)
    {
        std::vector<client::WalkStep> steps;
        std::string error;
        EXPECT_TRUE(client::parseWalkScript(text, "walk.txt", steps, error)) << error;
        auto* driver = new WalkDriver(std::move(steps), input, shots.path().substr(0, shots.path().size() - 1),
                                      settleTimeoutSeconds);
        director()->setNotificationNode(driver);
        driver->release();
        return driver;
    }
    /// Frames until the walk ends, each taking `frameTime` of wall time
    /// first (a loaded machine's); how many ran.
    int playTaking(WalkDriver* driver, std::chrono::milliseconds frameTime)
    {
        int frames = 0;
        while (driver->status() == WalkDriver::Status::Running && frames < 100000) {
            std::this_thread::sleep_for(frameTime);
            view()->pollInputEvents();
            frame();
            ++frames;
        }
        return frames;
    }
    /// Frames as the driver loop runs them (input first) until the walk ends;
    /// false when it has not ended after `limit` frames.
    bool play(WalkDriver* driver, int limit = 100000)
    {
        for (int i = 0; i < limit; ++i) {
            view()->pollInputEvents();
            frame();
            if (driver->status() != WalkDriver::Status::Running) return true;
        }
        return false;
    }
    /// Frames as the driver loop runs them until the walk has left the step
    /// of walk-file line `line` (at most 1000 frames).
    void playWhileOnLine(WalkDriver* driver, int line)
    {
        for (int frames = 0; driver->currentStep() && driver->currentStep()->line == line && frames < 1000; ++frames) {
            view()->pollInputEvents();
            frame();
        }
    }
    /// A walk that waits for the first scene, then for a layer in the next
    /// one, and taps; returned once it has passed the first wait.
    WalkDriver* startWaitingForTheNextScene()
    {
        WalkDriver* driver = start(
            "wait CCLayerColor 30\n"
            "wait CCLayer 30\n"
            "tap 10 10\n");
        playWhileOnLine(driver, 1);
        return driver;
    }
    bool saved(const std::string& name) const { return ::access((shots.path() + name).c_str(), R_OK) == 0; }

    client::ScriptedInputSurface* input = nullptr;
    engine::CCScene* scene = nullptr;
    testsupport::TempDir shots;
};

TEST_F(WalkDriverTest, ATappedFieldTakesTheTypedTextAndEachSettledScreenIsSaved)
{
    engine::extension::CCEditBox* box = engine::extension::CCEditBox::create();
    ASSERT_TRUE(box->initWithSizeAndBackgroundSprite(engine::CCSize(200, 40),
                                                     engine::extension::CCScale9Sprite::create(),
                                                     engine::CCPoint(320, 500)));
    scene->addChild(box);
    WalkDriver* driver = start(
        "wait CCEditBox 30\n"
        "tap 320 500\n"
        "type 阿澄2\n"
        "shot typed\n");
    ASSERT_TRUE(play(driver));
    EXPECT_EQ(driver->status(), WalkDriver::Status::Succeeded);
    EXPECT_STREQ(box->getText(), "阿澄2");
    const std::vector<std::string> expected = {"01-CCLayerColor.png", "typed.png"};
    EXPECT_EQ(driver->savedShots(), expected);
    for (const std::string& name : expected) EXPECT_TRUE(saved(name)) << name;
    box->getImpl()->closeKeyboard();
}

TEST_F(WalkDriverTest, TheScreenCheckListsEachSavedScreensFindingsAndFailsTheWalkOnlyInFailMode)
{
    using Mode = WalkDriver::ScreenCheckMode;
    for (const Mode mode : {Mode::Report, Mode::Fail}) {
        SCOPED_TRACE(mode == Mode::Report ? "report" : "fail");
        engine::CCLabelTTF* first = engine::CCLabelTTF::create("first words", "Helvetica", 24);
        engine::CCLabelTTF* second = engine::CCLabelTTF::create("second", "Helvetica", 24);
        first->setPosition(engine::CCPoint(300, 500));
        second->setPosition(engine::CCPoint(310, 505));
        scene->addChild(first);
        scene->addChild(second);
        WalkDriver* driver = start("wait CCLayerColor 30\nshot labels\n");
        driver->setScreenCheck({}, mode);
        ASSERT_TRUE(play(driver));
        EXPECT_EQ(driver->status(), mode == Mode::Report ? WalkDriver::Status::Succeeded : WalkDriver::Status::Failed);
        // Report mode checks both saved screens; fail mode stops at the first.
        EXPECT_EQ(driver->screenFindings(), mode == Mode::Report ? 2u : 1u);
        std::FILE* file = std::fopen((shots.path() + "screen-check.txt").c_str(), "r");
        ASSERT_NE(file, nullptr);
        char line[512] = {};
        ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
        std::fclose(file);
        EXPECT_EQ(std::string(line).rfind("01-CCLayerColor.png: labels-overlap: ", 0), 0u) << line;
        EXPECT_NE(std::string(line).find("CCScene/CCLabelTTF[0] \"first words\" | CCScene/CCLabelTTF[1] \"second\""),
                  std::string::npos)
            << line;
        first->removeFromParent();
        second->removeFromParent();
        director()->setNotificationNode(nullptr);
    }
}

TEST_F(WalkDriverTest, ANewSceneIsSavedOnceItHasSettledAndNumberedInOrder)
{
    // The second scene comes in the frame after the first wait is met.
    WalkDriver* driver = startWaitingForTheNextScene();
    engine::CCScene* next = engine::CCScene::create();
    next->addChild(engine::CCLayer::create());
    director()->replaceScene(next);
    ASSERT_TRUE(play(driver));
    EXPECT_EQ(driver->status(), WalkDriver::Status::Succeeded);
    const std::vector<std::string> expected = {"01-CCLayerColor.png", "02-CCLayer.png"};
    EXPECT_EQ(driver->savedShots(), expected);
}

TEST_F(WalkDriverTest, ANewScreenThatOpensWithABurstIsSavedOnceTheBurstIsOver)
{
    WalkDriver* driver = startWaitingForTheNextScene();
    // The new screen plays a half-second burst as it opens, and an endless
    // emitter that is part of its still look.
    engine::CCScene* next = engine::CCScene::create();
    engine::CCLayer* layer = engine::CCLayer::create();
    next->addChild(layer);
    auto emitter = [&](float duration) {
        engine::CCParticleSystemQuad* system = engine::CCParticleSystemQuad::create();
        system->setTotalParticles(20);
        system->setDuration(duration);
        system->setEmissionRate(40);
        system->setLife(0.5f);
        system->setStartSize(10);
        system->setEndSize(10);
        layer->addChild(system);
        return system;
    };
    engine::CCParticleSystemQuad* burst = emitter(0.5f);
    emitter(engine::kCCParticleDurationInfinity);
    director()->replaceScene(next);
    // The state the frame that saved the screen left the burst in.
    bool checked = false;
    bool burstOverWhenSaved = false;
    bool ended = false;
    for (int i = 0; i < 100000 && !ended; ++i) {
        view()->pollInputEvents();
        frame();
        if (driver->savedShots().size() == 2 && !checked) {
            checked = true;
            burstOverWhenSaved = !burst->isActive() && burst->getParticleCount() == 0;
        }
        ended = driver->status() != WalkDriver::Status::Running;
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(driver->status(), WalkDriver::Status::Succeeded);
    const std::vector<std::string> expected = {"01-CCLayerColor.png", "02-CCLayer.png"};
    EXPECT_EQ(driver->savedShots(), expected);
    EXPECT_TRUE(burstOverWhenSaved) << "the screen is saved once its burst has played";
}

TEST_F(WalkDriverTest, ANewScreenThatFadesInIsSavedOnceItIsWhole)
{
    WalkDriver* driver = startWaitingForTheNextScene();
    // The new screen's panel fades in over 0.4 s, longer than a screen takes
    // to count as settled.
    engine::CCScene* next = engine::CCScene::create();
    engine::CCLayer* layer = engine::CCLayer::create();
    next->addChild(layer);
    engine::CCLayerColor* panel = engine::CCLayerColor::create({200, 180, 60, 255}, 300, 200);
    panel->setOpacity(0);
    panel->runAction(engine::CCFadeIn::create(0.4f));
    layer->addChild(panel);
    director()->replaceScene(next);
    int opacityWhenSaved = -1;
    bool ended = false;
    for (int i = 0; i < 100000 && !ended; ++i) {
        view()->pollInputEvents();
        frame();
        if (driver->savedShots().size() == 2 && opacityWhenSaved < 0) opacityWhenSaved = panel->getDisplayedOpacity();
        ended = driver->status() != WalkDriver::Status::Running;
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(driver->status(), WalkDriver::Status::Succeeded);
    EXPECT_EQ(opacityWhenSaved, 255) << "the screen is saved once its panel has faded in";
}

/// A panel that opens as a window's opening timeline plays it: it rises 6
/// points and comes back over half a second while its sparkles play, and
/// stops them once it is open; their particles live on for half a second.
class OpeningPanel : public engine::CCLayerColor {
public:
    static OpeningPanel* create(engine::CCParticleSystem* sparkles)
    {
        auto* panel = new OpeningPanel();
        panel->initWithColor({60, 120, 90, 255}, 300, 200);
        panel->autorelease();
        panel->m_pSparkles = sparkles;
        panel->setPosition(engine::CCPoint(20, 360));
        panel->runAction(engine::CCSequence::create(
            engine::CCMoveBy::create(0.25f, engine::CCPoint(0, 6)), engine::CCMoveBy::create(0.25f, engine::CCPoint(0, -6)),
            engine::CCCallFunc::create(panel, static_cast<engine::CallFuncSelector>(&OpeningPanel::opened)), nullptr));
        return panel;
    }
    void opened() { m_pSparkles->stopSystem(); }

private:
    engine::CCParticleSystem* m_pSparkles = nullptr;  // a sibling, held by the parent
};

/// Endless sparkles: 40 a second, each living `life` seconds.
engine::CCParticleSystemQuad* sparkles(float life)
{
    engine::CCParticleSystemQuad* system = engine::CCParticleSystemQuad::create();
    system->setTotalParticles(40);
    system->setDuration(engine::kCCParticleDurationInfinity);
    system->setEmissionRate(40);
    system->setLife(life);
    system->setStartSize(10);
    system->setEndSize(10);
    system->setPosition(engine::CCPoint(160, 380));
    return system;
}

TEST_F(WalkDriverTest, ANewWindowIsSavedOnceItsOpeningMoveIsOverAndItsSparklesHaveDiedOut)
{
    WalkDriver* driver = startWaitingForTheNextScene();
    engine::CCScene* next = engine::CCScene::create();
    engine::CCLayer* window = engine::CCLayer::create();
    next->addChild(window);
    engine::CCParticleSystemQuad* dots = sparkles(0.5f);
    OpeningPanel* panel = OpeningPanel::create(dots);
    window->addChild(panel);
    window->addChild(dots);
    director()->replaceScene(next);
    // The state the frame that saved the window left it in.
    float heightWhenSaved = -1;
    unsigned int actionsWhenSaved = 1;
    unsigned int particlesWhenSaved = 1;
    bool ended = false;
    for (int i = 0; i < 100000 && !ended; ++i) {
        view()->pollInputEvents();
        frame();
        if (driver->savedShots().size() == 2 && heightWhenSaved < 0) {
            heightWhenSaved = panel->getPositionY();
            actionsWhenSaved = panel->getActionManager()->numberOfRunningActionsInTarget(panel);
            particlesWhenSaved = dots->getParticleCount();
        }
        ended = driver->status() != WalkDriver::Status::Running;
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(driver->status(), WalkDriver::Status::Succeeded);
    const std::vector<std::string> expected = {"01-CCLayerColor.png", "02-CCLayer.png"};
    EXPECT_EQ(driver->savedShots(), expected);
    EXPECT_FLOAT_EQ(heightWhenSaved, 360) << "the panel is saved where it rests, not half way up";
    EXPECT_EQ(actionsWhenSaved, 0u) << "its opening has played";
    EXPECT_EQ(particlesWhenSaved, 0u) << "its sparkles have died out";
}

TEST_F(WalkDriverTest, AnOpeningThatNeverEndsHoldsANewWindowOnlyAWhile)
{
    struct Case {
        const char* name;
        bool endlessAction;
        bool lastingSparkles;
        /// The frames the window is held for at most, after it came.
        unsigned int bound;
    };
    const Case cases[] = {
        {"an action that never ends", true, false, WalkDriver::kSettleFrames + WalkDriver::kFadeWaitFrames},
        {"stopped sparkles that live on", false, true, WalkDriver::kSettleFrames + WalkDriver::kSparkleWaitFrames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each walk starts from a scene of the background alone.
        engine::CCScene* first = engine::CCScene::create();
        first->addChild(engine::CCLayerColor::create({20, 40, 60, 255}));
        director()->replaceScene(first);
        frame();
        WalkDriver* driver = startWaitingForTheNextScene();
        engine::CCScene* next = engine::CCScene::create();
        engine::CCLayer* window = engine::CCLayer::create();
        next->addChild(window);
        engine::CCLayerColor* panel = engine::CCLayerColor::create({60, 120, 90, 255}, 300, 200);
        window->addChild(panel);
        // A move by nothing: it changes nothing shown, and ends after a minute.
        if (c.endlessAction) panel->runAction(engine::CCMoveBy::create(60, engine::CCPoint(0, 0)));
        engine::CCParticleSystemQuad* dots = sparkles(60);
        if (c.lastingSparkles) window->addChild(dots);
        director()->replaceScene(next);
        unsigned int framesUntilSaved = 0;
        bool ended = false;
        for (unsigned int i = 1; i < 100000 && !ended; ++i) {
            view()->pollInputEvents();
            frame();
            // Stopped once some have come out; they live a minute.
            if (i == 5) dots->stopSystem();
            if (driver->savedShots().size() == 2 && framesUntilSaved == 0) framesUntilSaved = i;
            ended = driver->status() != WalkDriver::Status::Running;
        }
        ASSERT_TRUE(ended);
        EXPECT_EQ(driver->status(), WalkDriver::Status::Succeeded);
        EXPECT_EQ(driver->savedShots().size(), 2u);
        EXPECT_GE(framesUntilSaved, c.bound) << "held while it goes on";
        EXPECT_LE(framesUntilSaved, c.bound + 3) << "and no longer";
        if (c.lastingSparkles) {
            EXPECT_GT(dots->getParticleCount(), 0u) << "saved with the sparkles still there";
        }
    }
}

/// A mark that blinks for ever: its opacity changes in every frame drawn.
class BlinkingMark : public engine::CCLayerColor {
public:
    static BlinkingMark* create()
    {
        auto* mark = new BlinkingMark();
        mark->initWithColor({220, 40, 40, 255}, 40, 40);
        mark->autorelease();
        return mark;
    }
    void visit() override
    {
        setOpacity(getOpacity() == 255 ? 120 : 255);
        engine::CCLayerColor::visit();
    }
};

TEST_F(WalkDriverTest, AMarkThatBlinksForEverHoldsAScreenAndAShotOnlyAWhile)
{
    scene->addChild(BlinkingMark::create(), 1);
    WalkDriver* driver = start("wait CCLayerColor 30\nshot blinking\n");
    testing::internal::CaptureStdout();
    const bool ended = play(driver);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ended);
    EXPECT_EQ(driver->status(), WalkDriver::Status::Succeeded);
    const std::vector<std::string> expected = {"01-CCLayerColor.png", "blinking.png"};
    EXPECT_EQ(driver->savedShots(), expected);
    // Both waits name the mark that kept them (a part to declare live), and
    // only it.
    for (const char* wait : {"walk: screen CCLayerColor: waited", "walk: line 2: waited"}) {
        const std::size_t at = printed.find(wait);
        ASSERT_NE(at, std::string::npos) << printed;
        const std::string named = printed.substr(at, printed.find("\nwalk: saved", at) - at);
        EXPECT_NE(named.find("fades that never rested; changing:\n  CCScene/"), std::string::npos) << named;
        EXPECT_NE(named.find("BlinkingMark"), std::string::npos) << named;
        EXPECT_EQ(named.find("\n  CCScene/CCLayerColor"), std::string::npos) << "the resting panel: " << named;
    }
}

TEST_F(WalkDriverTest, AStepThatTimesOutSavesTheLastFrameAndNothingAfterItRuns)
{
    WalkDriver* driver = start(
        "wait CCLayerColor 30\n"
        "wait NoSuchWindow 0.05\n"
        "shot never\n");
    ASSERT_TRUE(play(driver));
    EXPECT_EQ(driver->status(), WalkDriver::Status::Failed);
    ASSERT_NE(driver->currentStep(), nullptr);
    EXPECT_EQ(driver->currentStep()->line, 2);
    EXPECT_TRUE(saved("last-frame.png"));
    EXPECT_FALSE(saved("never.png"));
}

TEST_F(WalkDriverTest, AWalkThatDrawsOnlyTheFramesItSavesSavesWhatOneDrawingEveryFrameSaves)
{
    // A block sliding across the screen: each saved picture shows where it
    // stands in the very frame saved. Played from the same start once
    // drawing every frame, once drawing none but the ones saved.
    std::vector<std::string> pictures[2];
    for (const bool drawAll : {true, false}) {
        SCOPED_TRACE(drawAll ? "every frame drawn" : "only saved frames drawn");
        engine::CCLayerColor* block = engine::CCLayerColor::create({200, 60, 40, 255}, 80, 80);
        block->setPosition(engine::CCPoint(100, 100));
        scene->addChild(block, 1);
        block->runAction(engine::CCMoveBy::create(2.0f, engine::CCPoint(300, 600)));
        director()->setDrawsFrames(drawAll);
        // The frame before the walk is cleared to a colour no frame shows.
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 1);
        const unsigned int framesBefore = director()->getTotalFrames();
        const unsigned int drawnBefore = director()->getDrawnFrames();
        WalkDriver* driver = start("wait CCLayerColor 30\nshot sliding\n");
        ASSERT_TRUE(play(driver));
        EXPECT_EQ(driver->status(), WalkDriver::Status::Succeeded);
        const std::vector<std::string> expected = {"01-CCLayerColor.png", "sliding.png"};
        ASSERT_EQ(driver->savedShots(), expected);
        const unsigned int ran = director()->getTotalFrames() - framesBefore;
        EXPECT_EQ(director()->getDrawnFrames() - drawnBefore, drawAll ? ran : 2u) << ran << " frames";
        for (const std::string& name : expected) {
            pictures[drawAll].push_back(testsupport::readFile(shots.path() + name));
            EXPECT_FALSE(pictures[drawAll].back().empty()) << name;
            ::unlink((shots.path() + name).c_str());
        }
        block->removeFromParent();
        director()->setNotificationNode(nullptr);
    }
    director()->setDrawsFrames(true);
    EXPECT_EQ(pictures[0], pictures[1]);
    EXPECT_NE(pictures[0][0], pictures[0][1]) << "the block moved between the two pictures";
}

TEST_F(WalkDriverTest, AWaitTimesOutOnlyOnceItsSecondsHavePassedBothInFramesAndOnTheWallClock)
{
    // Frames drawn back to back on a quiet machine, and frames that take
    // three intervals each on a loaded one (where the game, one interval a
    // frame, runs slower than the wall clock).
    const double interval = director()->getAnimationInterval();
    ASSERT_GT(interval, 0.0);
    const double timeout = 0.1;
    for (const auto frameTime : {std::chrono::milliseconds(0), std::chrono::milliseconds(50)}) {
        WalkDriver* driver = start("wait NoSuchWindow 0.1\n");
        const auto begun = std::chrono::steady_clock::now();
        const int frames = playTaking(driver, frameTime);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        EXPECT_EQ(driver->status(), WalkDriver::Status::Failed) << frameTime.count();
        EXPECT_GE(wall, timeout) << frameTime.count();
        EXPECT_GE(frames * interval, timeout - 1e-9) << frameTime.count() << " ms a frame: " << frames << " frames";
        ::unlink((shots.path() + "last-frame.png").c_str());
    }
}


TEST_F(WalkDriverTest, WithFramesOnlyAWaitTimesOutAtTheSameFrameOnAQuietAndALoadedMachine)
{
    // The explorer's driver: its time-outs count frames alone, so a frame
    // that takes long (a loaded machine) or none (a quiet one) ends the wait
    // at the same frame.
    const double interval = director()->getAnimationInterval();
    ASSERT_GT(interval, 0.0);
    std::vector<int> ended;
    for (const auto frameTime : {std::chrono::milliseconds(0), std::chrono::milliseconds(20)}) {
        WalkDriver* driver = start("wait NoSuchWindow 0.1\n");
        driver->setFramesOnly(true);
        const int frames = playTaking(driver, frameTime);
        EXPECT_EQ(driver->status(), WalkDriver::Status::Failed) << frameTime.count();
        ended.push_back(frames);
        ::unlink((shots.path() + "last-frame.png").c_str());
    }
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[0], ended[1]) << "the same frame, however long each took";
    EXPECT_NEAR(ended[0] * interval, 0.1, 2 * interval) << "its seconds at the frame interval";
}
TEST_F(WalkDriverTest, ADrivenWalkThatSavesNoScreenStillHoldsAnInputUntilAChangedScreenHasSettled)
{
    // A layer that notes the frame a finger came down in.
    class Finger : public testsupport::TouchTakingLayer {
    public:
        bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override
        {
            if (downIn == 0) downIn = engine::CCDirector::sharedDirector()->getTotalFrames();
            return true;
        }
        unsigned int downIn = 0;
    };
    for (const bool hold : {true, false}) {
        auto* finger = new Finger();
        finger->init();
        finger->autorelease();
        WalkDriver* driver = start("tap 10 10\n");
        driver->setDriven(false);
        driver->setHoldsForScreens(hold);
        // The screen changes as the walk starts.
        engine::CCScene* next = engine::CCScene::create();
        next->addChild(finger);
        director()->replaceScene(next);
        const unsigned int changed = director()->getTotalFrames();
        for (int i = 0; i < 200 && finger->downIn == 0; ++i) {
            view()->pollInputEvents();
            frame();
        }
        ASSERT_NE(finger->downIn, 0u) << hold;
        if (hold)
            EXPECT_GE(finger->downIn - changed, WalkDriver::kSettleFrames);
        else
            EXPECT_LT(finger->downIn - changed, WalkDriver::kSettleFrames);
        EXPECT_TRUE(driver->savedShots().empty()) << hold;
        // The finger lifts before the next round.
        for (int i = 0; i < 10; ++i) {
            view()->pollInputEvents();
            frame();
        }
        director()->setNotificationNode(nullptr);
    }
}

TEST_F(WalkDriverTest, ATapHeldForAScreenThatNeverSettlesFailsAfterTheSettleTimeOut)
{
    WalkDriver* driver = start("tap 10 10\n", 0.05);
    // A new first layer every frame: the screen never stays the same.
    bool ended = false;
    for (int i = 0; i < 100000 && !ended; ++i) {
        scene->removeChild(static_cast<engine::CCNode*>(scene->getChildren()->objectAtIndex(0)), true);
        scene->addChild(engine::CCLayerColor::create({20, 40, 60, 255}), -1);
        view()->pollInputEvents();
        frame();
        ended = driver->status() != WalkDriver::Status::Running;
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(driver->status(), WalkDriver::Status::Failed);
    ASSERT_NE(driver->currentStep(), nullptr);
    EXPECT_EQ(driver->currentStep()->line, 1);
    EXPECT_EQ(driver->savedShots(), std::vector<std::string>{"last-frame.png"}) << "no screen, only the last frame";
}

TEST_F(WalkDriverTest, AWaitCountsTheFramesBeforeItsClassWasSeenForGood)
{
    WalkDriver* driver = start("wait CCSprite 30\n");
    engine::CCSprite* sprite = nullptr;
    // Seen in frames 5 to 7, hidden in 8 to 11, then seen for good from frame 12.
    for (int i = 0; i < 1000 && driver->status() == WalkDriver::Status::Running; ++i) {
        if (i == 5) {
            sprite = engine::CCSprite::create();
            scene->addChild(sprite);
        }
        if (i == 8) sprite->setVisible(false);
        if (i == 12) sprite->setVisible(true);
        view()->pollInputEvents();
        frame();
    }
    EXPECT_EQ(driver->status(), WalkDriver::Status::Succeeded);
    EXPECT_EQ(driver->framesUntilSeen(), 12u);
}

TEST_F(WalkDriverTest, TypingOrClearingWithoutAFocusedFieldFailsAndTheTraceKeepsTheText)
{
    for (const char* walk : {"type hello\nshot never\n", "clear\nshot never\n"}) {
        testing::internal::CaptureStderr();
        WalkDriver* driver = start(walk);
        const bool ended = play(driver);
        const std::string printed = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(ended) << walk;
        EXPECT_EQ(driver->status(), WalkDriver::Status::Failed) << walk;
        ASSERT_NE(driver->currentStep(), nullptr);
        EXPECT_EQ(driver->currentStep()->line, 1);
        EXPECT_NE(printed.find("no text field holds the keyboard"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("hello"), std::string::npos) << "no field told what it keeps: " << printed;
        EXPECT_EQ(driver->traced(*driver->currentStep()).find("hello"), std::string::npos);
        EXPECT_FALSE(saved("never.png"));
    }
}

/// An edit box at (320, 500), 200 x 40 points, in the scene.
engine::extension::CCEditBox* addEditBox(engine::CCScene* scene)
{
    engine::extension::CCEditBox* box = engine::extension::CCEditBox::create();
    EXPECT_TRUE(box->initWithSizeAndBackgroundSprite(engine::CCSize(200, 40),
                                                     engine::extension::CCScale9Sprite::create(),
                                                     engine::CCPoint(320, 500)));
    scene->addChild(box);
    return box;
}

TEST_F(WalkDriverTest, AClearStepEmptiesAPrefilledFieldSoTheTypedTextReplacesIt)
{
    engine::extension::CCEditBox* box = addEditBox(scene);
    box->setText("陈云飞");
    WalkDriver* driver = start(
        "tap 320 500\n"
        "clear\n"
        "type 苏晴\n");
    ASSERT_TRUE(play(driver));
    EXPECT_EQ(driver->status(), WalkDriver::Status::Succeeded);
    EXPECT_STREQ(box->getText(), "苏晴") << "not appended to the proposed name";
    box->getImpl()->closeKeyboard();
}

TEST_F(WalkDriverTest, ATypedTextIsTracedOnlyForAFieldThatKeepsNoSecret)
{
    struct Case {
        const char* what;
        void (*prepare)(engine::extension::CCEditBox* box);
        const char* typed;
        const char* traced;
    };
    const Case cases[] = {
        {"a plain box", [](engine::extension::CCEditBox*) {}, "阿澄2", "type 阿澄2 ("},
        {"a password box",
         [](engine::extension::CCEditBox* box) { box->setInputFlag(engine::extension::kEditBoxInputFlagPassword); },
         "seasoned40", "type (10 characters) ("},
        {"a phone box",
         [](engine::extension::CCEditBox* box) { box->setInputMode(engine::extension::kEditBoxInputModePhoneNumber); },
         "13800000000", "type (11 characters) ("},
    };
    for (const Case& c : cases) {
        engine::extension::CCEditBox* box = addEditBox(scene);
        c.prepare(box);
        testing::internal::CaptureStdout();
        WalkDriver* driver = start(std::string("tap 320 500\ntype ") + c.typed + "\n");
        const bool ended = play(driver);
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ended) << c.what;
        EXPECT_EQ(driver->status(), WalkDriver::Status::Succeeded) << c.what;
        EXPECT_STREQ(box->getText(), c.typed) << c.what << ": the field took the text";
        EXPECT_NE(printed.find(std::string("walk: line 2: ") + c.traced), std::string::npos) << c.what << ": "
                                                                                               << printed;
        if (std::string(c.traced).find(c.typed) == std::string::npos) {
            EXPECT_EQ(printed.find(c.typed), std::string::npos) << c.what << ": " << printed;
        }
        box->getImpl()->closeKeyboard();
        box->removeFromParent();
    }
}

TEST(FocusedTextField, FieldsNamedForAPasswordACardOrAPhoneNumberKeepASecret)
{
    const std::pair<const char*, bool> names[] = {
        {"PelkLoginPasswordField", true},       {"PelkRegisterPasswordField", true},
        {"PelkRechargeCardNumberField", true},  {"PelkRechargeCardPasswordField", true},
        {"UIMessageComposeRecipients", true},   {"phoneField", true},
        {"PelkLoginNameField", false},          {"PelkRegisterNameField", false},
        {"UITextField", false},                 {"", false},
    };
    for (const auto& [name, secret] : names)
        EXPECT_EQ(client::FocusedTextField::nameHoldsSecret(name), secret) << name;
}

/// A layer that keeps the touch it claims: where it began, moved and ended.
class TouchTrace : public engine::CCLayer {
public:
    static TouchTrace* create()
    {
        auto* layer = new TouchTrace();
        layer->init();
        layer->setTouchEnabled(true);
        layer->setTouchMode(engine::kCCTouchesOneByOne);
        layer->autorelease();
        return layer;
    }
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*) override
    {
        began = touch->getLocation();
        return true;
    }
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent*) override { moves.push_back(touch->getLocation()); }
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent*) override { ended = touch->getLocation(); }

    engine::CCPoint began{-1, -1};
    std::vector<engine::CCPoint> moves;
    engine::CCPoint ended{-1, -1};
};

TEST_F(WalkDriverTest, ADragMovesInStepsAndRestsOnItsEndBeforeItLifts)
{
    TouchTrace* trace = TouchTrace::create();
    scene->addChild(trace);
    WalkDriver* driver = start("drag 100 200 100 520\n");
    ASSERT_TRUE(play(driver));
    EXPECT_EQ(driver->status(), WalkDriver::Status::Succeeded);
    EXPECT_NEAR(trace->began.y, 200, 0.5);
    ASSERT_GE(trace->moves.size(), 3u);
    for (size_t i = 1; i < trace->moves.size(); ++i)
        EXPECT_GE(trace->moves[i].y, trace->moves[i - 1].y) << "upwards, step by step";
    EXPECT_NEAR(trace->moves[trace->moves.size() - 2].y, 520, 0.5) << "the finger stops before it lifts";
    EXPECT_NEAR(trace->moves.back().y, 520, 0.5);
    EXPECT_NEAR(trace->ended.y, 520, 0.5);
    EXPECT_NEAR(trace->ended.x, 100, 0.5);
}

TEST_F(WalkDriverTest, HiddenNodesDoNotCountAsVisible)
{
    engine::CCLayer* hidden = engine::CCLayer::create();
    hidden->setVisible(false);
    scene->addChild(hidden);
    WalkDriver* driver = start("wait-gone CCLayer 5\n");
    ASSERT_TRUE(play(driver));
    EXPECT_EQ(driver->status(), WalkDriver::Status::Succeeded) << "the only CCLayer is hidden";
}

}  // namespace

namespace {

TEST_F(WalkDriverTest, SdkScreensAreWaitedForTappedAndNamedAfterTheirClass)
{
    // An SDK window over the scene: a dialog whose button closes the window.
    auto window = std::make_shared<uikit::UIWindow>(uikit::UIRect{0, 0, 320, 480});
    window->setWindowLevel(1);
    auto dialog = std::make_shared<uikit::UIView>(uikit::UIRect{0, 0, 320, 480});
    dialog->setClassName("PelkTestDialog");
    auto button = std::make_shared<uikit::UIButton>(uikit::UIRect{100, 200, 120, 80});
    uikit::UIWindow* shown = window.get();
    button->addTouchUpInside([shown](uikit::UIButton&) { shown->setVisible(false); });
    dialog->addSubview(button);
    window->addSubview(dialog);
    window->setVisible(true);
    uikit::UIKitOverlay* overlay = uikit::UIKitOverlay::create();
    overlay->enableTouches();

    WalkDriver* driver = start(
        "wait PelkTestDialog 30\n"
        "tap 320 480\n"
        "wait-gone PelkTestDialog 30\n"
        "wait CCLayerColor 30\n");
    ASSERT_TRUE(play(driver));
    EXPECT_EQ(driver->status(), WalkDriver::Status::Succeeded);
    EXPECT_FALSE(window->isVisible()) << "the tap reached the SDK window's button";
    const std::vector<std::string> expected = {"01-PelkTestDialog.png", "02-CCLayerColor.png"};
    EXPECT_EQ(driver->savedShots(), expected);
    overlay->disableTouches();
    window->setVisible(false);
}

TEST_F(WalkDriverTest, AnSdkScreenIsSavedOnlyOnceItHasSlidInAndAToastOverItIsPartOfIt)
{
    // An SDK window whose screen (a dialog covering it, a toast over part of
    // it) slides in from the right, 20 points a frame: the window itself, as
    // the SDK's key window comes, or the screen inside it, as a navigation
    // pushes one.
    struct Case {
        const char* what;
        bool windowSlides;
    };
    for (const Case c : {Case{"the window slides", true}, Case{"the screen slides in its window", false}}) {
        auto window = std::make_shared<uikit::UIWindow>(uikit::UIRect{0, 0, 320, 480});
        window->setWindowLevel(1);
        auto dialog = std::make_shared<uikit::UIView>(uikit::UIRect{0, 0, 320, 480});
        dialog->setClassName("PelkTestDialog");
        dialog->setBackgroundColor(uikit::UIColor::white());
        window->addSubview(dialog);
        auto toast = std::make_shared<uikit::UIView>(uikit::UIRect{100, 400, 120, 30});
        toast->setClassName("PelkTestToast");
        window->addSubview(toast);
        uikit::UIView& sliding = c.windowSlides ? static_cast<uikit::UIView&>(*window) : *dialog;
        sliding.setFrame({320, 0, 320, 480});
        window->setVisible(true);

        WalkDriver* driver = start("shot slid\n");
        int restAt = -1;
        int screenAt = -1;
        int shotAt = -1;
        for (int i = 0; i < 100000 && driver->status() == WalkDriver::Status::Running; ++i) {
            const float x = static_cast<float>(std::max(0, 320 - 20 * i));
            sliding.setFrame({x, 0, 320, 480});
            if (x == 0 && restAt < 0) restAt = i;
            view()->pollInputEvents();
            frame();
            if (screenAt < 0 && saved("01-PelkTestDialog.png")) screenAt = i;
            if (shotAt < 0 && saved("slid.png")) shotAt = i;
        }
        EXPECT_EQ(driver->status(), WalkDriver::Status::Succeeded) << c.what;
        const std::vector<std::string> expected = {"01-PelkTestDialog.png", "slid.png"};
        EXPECT_EQ(driver->savedShots(), expected) << c.what << ": the toast is no screen of its own";
        const int settled = restAt + static_cast<int>(WalkDriver::kSettleFrames) - 1;
        EXPECT_GE(screenAt, settled) << c.what << ": the screen is saved at rest, not while it slides";
        EXPECT_GE(shotAt, settled) << c.what;
        window->setVisible(false);
        for (const char* name : {"01-PelkTestDialog.png", "slid.png"}) ::unlink((shots.path() + name).c_str());
    }
}

}  // namespace

namespace {

/// A layer that runs `onTap` when a touch on it ends, as a button sends its
/// request.
class TapAction : public engine::CCLayer {
public:
    static TapAction* create(std::function<void()> onTap)
    {
        auto* layer = new TapAction();
        layer->init();
        layer->m_onTap = std::move(onTap);
        layer->setTouchEnabled(true);
        layer->setTouchMode(engine::kCCTouchesOneByOne);
        layer->autorelease();
        return layer;
    }
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }
    void ccTouchEnded(engine::CCTouch*, engine::CCEvent*) override { m_onTap(); }

private:
    std::function<void()> m_onTap;
};

/// A game connection the test plays: what the driver reads as its traffic.
struct FakeConnection {
    client::WalkTraffic traffic;
    client::WalkTrafficProbe probe()
    {
        return [this] { return traffic; };
    }
};

class WalkShotTest : public WalkDriverTest {
protected:
    void SetUp() override
    {
        WalkDriverTest::SetUp();
        label = engine::CCLabelTTF::create("level 1", "Helvetica", 20);
        scene->addChild(label);
    }

    /// Runs frames until the walk ends (at most `limit`), calling `each`
    /// before every frame with the frame's number from 0; `shown` is the
    /// label's text in the frame that `name` was saved in.
    bool playFrames(WalkDriver* driver, const std::string& name, const std::function<void(int)>& each,
                    int limit = 100000)
    {
        for (int i = 0; i < limit; ++i) {
            each(i);
            const bool before = saved(name);
            view()->pollInputEvents();
            frame();
            if (!before && saved(name)) {
                shown = label->getString();
                savedAt = i;
            }
            if (driver->status() != WalkDriver::Status::Running) return true;
        }
        return false;
    }

    engine::CCLabelTTF* label = nullptr;
    std::string shown;
    int savedAt = -1;
    /// Outlives every driver the test starts.
    FakeConnection connection;
};

TEST_F(WalkShotTest, AShotAfterATapSavesTheScreenOnceTheAnswerHasComeAndItsStepsHavePlayed)
{
    // The tap sends a request; its answer comes 40 frames later, is handed to
    // the game a frame after that and plays four level steps 5 frames apart.
    int sentAt = -1;
    int frameNow = 0;
    scene->addChild(TapAction::create([&] {
        ++connection.traffic.requests;
        sentAt = frameNow;
    }));
    WalkDriver* driver = start("tap 320 480\nshot answered\n");
    driver->setTrafficProbe(connection.probe());
    int answeredAt = -1;
    ASSERT_TRUE(playFrames(driver, "answered.png", [&](int i) {
        frameNow = i;
        if (sentAt < 0) return;
        if (i == sentAt + 40) {
            ++connection.traffic.answered;
            ++connection.traffic.received;
            connection.traffic.undelivered = 1;
        } else if (i == sentAt + 41) {
            connection.traffic.undelivered = 0;
            answeredAt = i;
        }
        if (answeredAt >= 0 && i - answeredAt <= 15 && (i - answeredAt) % 5 == 0)
            label->setString(("level " + std::to_string(2 + (i - answeredAt) / 5)).c_str());
    }));
    EXPECT_EQ(driver->status(), WalkDriver::Status::Succeeded);
    ASSERT_GE(sentAt, 0) << "the tap reached the layer";
    EXPECT_EQ(shown, "level 5") << "the answer's last step, settled";
    EXPECT_GE(savedAt, answeredAt + 15 + static_cast<int>(WalkDriver::kSettleFrames) - 1);
}

TEST_F(WalkShotTest, PushesThatKeepComingFasterThanTheGameTakesThemHoldAShotOnlyUntilTheReplyIsHandedOver)
{
    // The server's clock pushes a frame every frame while the game takes one
    // a frame: three always wait. The tap's answer comes 20 frames after it,
    // behind three pushes; the shot is saved once those four are handed over.
    int sentAt = -1;
    int frameNow = 0;
    scene->addChild(TapAction::create([&] {
        ++connection.traffic.requests;
        sentAt = frameNow;
    }));
    connection.traffic.undelivered = 3;
    WalkDriver* driver = start("tap 320 480\nshot answered\n");
    driver->setTrafficProbe(connection.probe());
    int answeredAt = -1;
    unsigned long long handledAtAnswer = 0;
    unsigned long long handledWhenSaved = 0;
    ASSERT_TRUE(playFrames(driver, "answered.png", [&](int i) {
        frameNow = i;
        ++connection.traffic.received;
        ++connection.traffic.handled;
        if (saved("answered.png") && handledWhenSaved == 0) handledWhenSaved = connection.traffic.handled;
        if (sentAt >= 0 && i == sentAt + 20) {
            ++connection.traffic.answered;
            answeredAt = i;
            handledAtAnswer = connection.traffic.handled;
            label->setString("answered");
        }
    }, 5000));
    EXPECT_EQ(driver->status(), WalkDriver::Status::Succeeded);
    ASSERT_GE(answeredAt, 0);
    EXPECT_EQ(shown, "answered");
    EXPECT_GE(handledWhenSaved, handledAtAnswer + 3) << "what came before the reply is handed over first";
    EXPECT_GE(savedAt, answeredAt + static_cast<int>(WalkDriver::kSettleFrames) - 1);
}

TEST_F(WalkShotTest, AShotWithNothingAskedSavesOnceTheScreenHasSettledEvenWithACountdownTicking)
{
    // Without a connection, and with one that has nothing on its way (a
    // push arriving meanwhile changes nothing): three quick changes once the
    // screen itself has settled, then a countdown ticking every 60 frames.
    for (bool withConnection : {false, true}) {
        connection.traffic = {7, 7, 9, 0};
        label->setString("start");
        WalkDriver* driver = start("shot settled\n");
        if (withConnection) driver->setTrafficProbe(connection.probe());
        shown.clear();
        ASSERT_TRUE(playFrames(driver, "settled.png", [&](int i) {
            if (i == 23) ++connection.traffic.received;
            if (i >= 20 && i < 35 && i % 5 == 0) label->setString(("quick " + std::to_string(i)).c_str());
            if (i >= 35 && i % 60 == 35) label->setString(("00:0" + std::to_string(9 - (i - 35) / 60)).c_str());
        })) << withConnection;
        EXPECT_EQ(driver->status(), WalkDriver::Status::Succeeded) << withConnection;
        EXPECT_EQ(shown, "00:09") << withConnection << ": the first still screen after the quick changes";
        EXPECT_LT(savedAt, 35 + 60) << withConnection << ": before the next tick";
        ::unlink((shots.path() + "settled.png").c_str());
    }
}

TEST_F(WalkShotTest, ARequestThatIsNeverAnsweredHoldsAShotOnlyForTheQuietPeriod)
{
    // With a quiet connection, and with a heartbeat asked and answered every
    // frame meanwhile (a live connection never falls quiet).
    scene->addChild(TapAction::create([&] { ++connection.traffic.requests; }));
    for (bool heartbeat : {false, true}) {
        connection.traffic = {};
        WalkDriver* driver = start("tap 320 480\nshot first\nshot second\n");
        driver->setTrafficProbe(connection.probe(), 0.05);
        testing::internal::CaptureStdout();
        bool ended = false;
        for (int i = 0; i < 100000 && !ended; ++i) {
            if (heartbeat && i % 20 == 0) ++connection.traffic.requests;
            if (heartbeat && i % 20 == 1) ++connection.traffic.answered;
            view()->pollInputEvents();
            frame();
            ended = driver->status() != WalkDriver::Status::Running;
        }
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ended) << heartbeat;
        EXPECT_EQ(driver->status(), WalkDriver::Status::Succeeded) << heartbeat << printed;
        const std::vector<std::string> expected = {"01-CCLayerColor.png", "first.png", "second.png"};
        EXPECT_EQ(driver->savedShots(), expected) << heartbeat;
        // One request is given up on; a heartbeat in flight may be counted with it.
        const std::string note = " request(s) still unanswered after 0.05 s; not waited for";
        auto noted = [&](const char* line) {
            return printed.find(std::string(line) + "1" + note) != std::string::npos ||
                   printed.find(std::string(line) + "2" + note) != std::string::npos;
        };
        EXPECT_TRUE(noted("line 2: ")) << printed;
        EXPECT_FALSE(noted("line 3: ")) << "given up once: " << printed;
        for (const char* name : {"01-CCLayerColor.png", "first.png", "second.png"})
            ::unlink((shots.path() + name).c_str());
    }
}

TEST_F(WalkShotTest, AShotThatNeverSettlesFailsAfterTheSettleTimeOutSayingWhatItWaitedFor)
{
    struct Case {
        const char* what;
        /// The label changes every frame; else a reply stays undelivered while
        /// pushes keep coming.
        bool labelChanges;
        const char* message;
    };
    const Case cases[] = {
        {"a label changing every frame", true, "the screen did not settle within 0.05 s"},
        {"a reply received but never handed over", false,
         "the game connection did not settle within 0.05 s (0 request(s) unanswered, 1 reply(ies) not handed over)"},
    };
    for (const Case& c : cases) {
        connection.traffic = {};
        connection.traffic.requests = c.labelChanges ? 0 : 1;
        connection.traffic.answered = connection.traffic.requests;
        connection.traffic.undelivered = c.labelChanges ? 0 : 1;
        // The wait lets the fixture's own screen settle and be saved first, on
        // frames however slow, so only the shot meets the short time-out.
        WalkDriver* driver = start("wait CCLayerColor 60\nshot never\n", 0.05);
        driver->setTrafficProbe(connection.probe());
        testing::internal::CaptureStderr();
        const bool ended = playFrames(driver, "never.png", [&](int i) {
            if (c.labelChanges)
                label->setString(std::to_string(i).c_str());
            else
                ++connection.traffic.received;
        });
        const std::string printed = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(ended) << c.what;
        EXPECT_EQ(driver->status(), WalkDriver::Status::Failed) << c.what;
        EXPECT_NE(printed.find(std::string("walk: line 2: \"shot never\" failed: ") + c.message), std::string::npos)
                << c.what << ": " << printed;
        EXPECT_FALSE(saved("never.png")) << c.what;
        EXPECT_TRUE(saved("last-frame.png")) << c.what;
    }
}

/// Live parts of a screen changing faster than a screen settles, as they do
/// on a machine so loaded that the dev server's clock ticks every few frames:
/// a countdown, a pulsing badge.
struct LiveParts {
    engine::CCLabelTTF* countdown = nullptr;
    engine::CCLayerColor* badge = nullptr;
    void add(engine::CCNode* parent, bool declared)
    {
        countdown = engine::CCLabelTTF::create("00:10", "Helvetica", 20);
        countdown->setPosition(engine::CCPoint(320, 700));
        parent->addChild(countdown);
        badge = engine::CCLayerColor::create({220, 40, 40, 255}, 20, 20);
        parent->addChild(badge);
        if (declared) {
            engine::extension::CCBLiveNodes::set(countdown, "a countdown on the server's clock");
            engine::extension::CCBLiveNodes::set(badge, "a badge that pulses");
        }
    }
    /// Frame `i`: the countdown ticks every 3 frames, the badge blinks every 4.
    void play(int i) const
    {
        if (i % 3 == 0) countdown->setString(("00:" + std::to_string(10 + i / 3)).c_str());
        if (i % 4 == 0) badge->setVisible(!badge->isVisible());
        badge->setOpacity(static_cast<unsigned char>(128 + i % 100));
    }
};

TEST_F(WalkShotTest, AScreenWhoseLivePartsAreDeclaredSettlesWhileTheyKeepChanging)
{
    LiveParts live;
    live.add(scene, true);
    WalkDriver* driver = start("wait CCLayerColor 60\nshot live\n");
    driver->setTrafficProbe(connection.probe());
    ASSERT_TRUE(playFrames(driver, "live.png", [&](int i) { live.play(i); }, 5000));
    EXPECT_EQ(driver->status(), WalkDriver::Status::Succeeded);
    const std::vector<std::string> expected = {"01-CCLayerColor.png", "live.png"};
    EXPECT_EQ(driver->savedShots(), expected);
}

TEST_F(WalkShotTest, AShotHeldByAnUndeclaredLivePartNamesItWhenItFails)
{
    LiveParts live;
    live.add(scene, false);
    WalkDriver* driver = start("wait CCLayerColor 60\nshot live\n", 0.05);
    testing::internal::CaptureStderr();
    // From the shot on, once the fixture's own screen is saved.
    const bool ended = playFrames(driver, "live.png", [&](int i) {
        if (driver->currentStep() && driver->currentStep()->line == 2) live.play(i);
    }, 5000);
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ended);
    EXPECT_EQ(driver->status(), WalkDriver::Status::Failed);
    EXPECT_NE(printed.find("the screen did not settle within 0.05 s; still changing:"), std::string::npos) << printed;
    // The countdown's text before and after, or the badge shown or gone.
    EXPECT_TRUE(printed.find("CCLabelTTF[1] \"00:") != std::string::npos ||
                printed.find("CCLayerColor[1]") != std::string::npos)
            << printed;
    EXPECT_EQ(printed.find("level 1"), std::string::npos) << "the resting label is not named: " << printed;
}

TEST_F(WalkShotTest, ALivePartDoesNotLetAShotSaveAPanelHalfFadedOrALineHalfTyped)
{
    LiveParts live;
    live.add(scene, true);
    engine::CCLayerColor* panel = engine::CCLayerColor::create({200, 180, 60, 255}, 300, 200);
    scene->addChild(panel);
    const std::string line = "the whole line is typed";
    int opacityWhenSaved = -1;
    WalkDriver* driver = start("wait CCLayerColor 60\ntap 10 10\nshot whole\n");
    bool started = false;
    ASSERT_TRUE(playFrames(driver, "whole.png", [&](int i) {
        live.play(i);
        // Once the tap is played: the panel fades in over 0.4 s while the
        // line is typed, a letter every 2 frames.
        if (!started && driver->currentStep() && driver->currentStep()->line == 3) {
            started = true;
            panel->setOpacity(0);
            panel->runAction(engine::CCFadeIn::create(0.4f));
            label->setString("");
        }
        if (started && label->getString() != line && i % 2 == 0)
            label->setString(line.substr(0, std::string(label->getString()).size() + 1).c_str());
        if (saved("whole.png") && opacityWhenSaved < 0) opacityWhenSaved = panel->getDisplayedOpacity();
    }, 5000));
    EXPECT_EQ(driver->status(), WalkDriver::Status::Succeeded);
    EXPECT_EQ(shown, line) << "saved once the line is whole";
    EXPECT_EQ(opacityWhenSaved, 255) << "saved once the panel has faded in";
}

}  // namespace
