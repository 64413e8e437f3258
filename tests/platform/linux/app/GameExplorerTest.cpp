// The explorer on small scenes inside a running director: what it reports (a
// control that does nothing, a window left drawn over a newer one), what it
// does not (a tap the tutorial takes), the platform alert it answers, and the
// replay of a finding's walk that tells a path that brings the finding back
// from one that does not. Every run goes frame by frame until the explorer
// says it is done.

#include "GameExplorer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AlertService.h"
#include "CCBReader/CCBSelectorNames.h"
#include "CCDirector.h"
#include "GUI/CCControlExtension/CCControl.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "ScriptedInputSurface.h"
#include "UIAlertView.h"
#include "UIKitOverlay.h"
#include "UIMessageComposeView.h"
#include "UIWindow.h"
#include "WalkScript.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "platform/linux/CCDirectorCaller.h"
#include "sprite_nodes/CCSprite.h"
#include "support/DirectorStage.h"
#include "text_input_node/CCIMEDispatcher.h"
#include "text_input_node/CCTextFieldTTF.h"
#include "support/TempDirs.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "support/TouchTakingLayer.h"

namespace {

using client::GameExplorer;

/// A window of the small scenes: a coloured panel.
class TestWindow : public engine::CCLayer {
public:
    static TestWindow* create(float x, float y, float width, float height)
    {
        auto* window = new TestWindow();
        window->init();
        window->autorelease();
        window->setContentSize(engine::CCSize(width, height));
        window->setPosition(engine::CCPoint(x, y));
        engine::CCLayerColor* panel = engine::CCLayerColor::create({60, 60, 90, 255}, width, height);
        window->addChild(panel, -1);
        return window;
    }
};

/// A band of the small scenes that comes and goes by itself (as a broadcast
/// strip does while a broadcast runs).
class BroadcastBand : public engine::CCLayer {
public:
    static BroadcastBand* create()
    {
        auto* band = new BroadcastBand();
        band->init();
        band->autorelease();
        return band;
    }
};

/// The tutorial of the small scenes: a layer over everything that takes
/// every touch but those of its own "go on" spot (which draws nothing).
class TestTutorial : public testsupport::TouchTakingLayer {
public:
    TestTutorial() : TouchTakingLayer(-200) {}
    static TestTutorial* create()
    {
        auto* tutorial = new TestTutorial();
        tutorial->init();
        tutorial->autorelease();
        return tutorial;
    }
};

/// A modal window's shield: takes every touch that no control before it
/// takes, and draws nothing.
class TestShield : public testsupport::TouchTakingLayer {
public:
    static TestShield* create()
    {
        auto* shield = new TestShield();
        shield->init();
        shield->autorelease();
        return shield;
    }
};

/// A window's blocker that takes every finger before the menus of the
/// windows under it (they stay enabled), and draws nothing.
class TestHolder : public testsupport::TouchTakingLayer {
public:
    static constexpr int kPriority = -129;
    TestHolder() : TouchTakingLayer(kPriority) {}
    static TestHolder* create()
    {
        auto* holder = new TestHolder();
        holder->init();
        holder->autorelease();
        return holder;
    }
};

/// A menu entry with a text that runs `action` when tapped.
class TestItem : public engine::CCMenuItem {
public:
    static TestItem* create(const char* text, const char* callback, std::function<void()> action)
    {
        auto* item = new TestItem();
        item->initWithTarget(nullptr, nullptr);
        item->autorelease();
        item->m_action = std::move(action);
        item->setContentSize(engine::CCSize(160, 60));
        // Without a text it draws nothing.
        if (text) {
            engine::CCLabelTTF* label = engine::CCLabelTTF::create(text, "", 24);
            label->setPosition(engine::CCPoint(80, 30));
            item->addChild(label);
        }
        engine::extension::CCBSelectorNames::set(item, callback);
        return item;
    }
    void activate() override
    {
        if (m_bEnabled && m_action) m_action();
    }

private:
    std::function<void()> m_action;
};

/// A control with a text (a button of a layout) that runs `action` when a
/// finger lifts inside it.
class TestControl : public engine::extension::CCControl {
public:
    static TestControl* create(const char* text, std::function<void()> action)
    {
        auto* control = new TestControl();
        control->init();
        control->autorelease();
        control->m_action = std::move(action);
        control->ignoreAnchorPointForPosition(false);
        control->setContentSize(engine::CCSize(160, 60));
        engine::CCLabelTTF* label = engine::CCLabelTTF::create(text, "", 24);
        label->setPosition(engine::CCPoint(80, 30));
        control->addChild(label);
        return control;
    }
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*) override
    {
        return isEnabled() && isVisible() && isTouchInside(touch);
    }
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent*) override
    {
        if (isTouchInside(touch) && m_action) m_action();
    }

private:
    std::function<void()> m_action;
};

/// A fight, a scene of its own: its round counter moves on by itself, twice
/// a second; a while after the last round, a close shows that leads back.
class TestFight : public TestWindow {
public:
    static constexpr int kRounds = 6;
    static TestFight* create()
    {
        auto* fight = new TestFight();
        fight->init();
        fight->autorelease();
        fight->setContentSize(engine::CCSize(640, 960));
        fight->addChild(engine::CCLayerColor::create({90, 40, 40, 255}, 640, 960), -1);
        fight->m_round = engine::CCLabelTTF::create("回合 0", "", 24);
        fight->m_round->setPosition(engine::CCPoint(320, 480));
        fight->addChild(fight->m_round);
        fight->schedule(static_cast<engine::ScheduleSelector>(&TestFight::nextRound), 0.5f);
        return fight;
    }
    void nextRound(float)
    {
        m_round->setString(("回合 " + std::to_string(++m_rounds)).c_str());
        if (m_rounds < kRounds) return;
        unschedule(static_cast<engine::ScheduleSelector>(&TestFight::nextRound));
        // The result comes a while after the last blow, nothing moving meanwhile.
        schedule(static_cast<engine::ScheduleSelector>(&TestFight::showResult), 0, 0, 2.5f);
    }
    void showResult(float)
    {
        engine::CCMenu* menu = engine::CCMenu::create();
        menu->setPosition(engine::CCPoint(0, 0));
        TestItem* close = TestItem::create("关闭", "onCloseClicked", [] { engine::CCDirector::sharedDirector()->popScene(); });
        close->setPosition(engine::CCPoint(320, 200));
        menu->addChild(close);
        addChild(menu);
    }

private:
    engine::CCLabelTTF* m_round = nullptr;
    int m_rounds = 0;
};

/// Windows of their own kinds (a class names a screen), made as TestWindow's.
template <typename Kind>
Kind* windowOfKind(float x, float y, float width, float height)
{
    auto* window = new Kind();
    window->init();
    window->autorelease();
    window->setContentSize(engine::CCSize(width, height));
    window->setPosition(engine::CCPoint(x, y));
    window->addChild(engine::CCLayerColor::create({40, 90, 40, 255}, width, height), -1);
    return window;
}
/// A compose table: its compose plays an animation for a second and a half,
/// nothing changing on the screen meanwhile, and every button of the table
/// is ignored until it has ended.
class TestComposer : public TestWindow {
public:
    static TestComposer* create(bool* playing)
    {
        auto* composer = new TestComposer();
        composer->init();
        composer->autorelease();
        composer->m_playing = playing;
        composer->setContentSize(engine::CCSize(640, 960));
        composer->addChild(engine::CCLayerColor::create({40, 60, 90, 255}, 640, 960), -1);
        composer->m_state = engine::CCLabelTTF::create("待合成", "", 24);
        composer->m_state->setPosition(engine::CCPoint(320, 300));
        composer->addChild(composer->m_state);
        return composer;
    }
    void compose()
    {
        if (*m_playing) return;
        *m_playing = true;
        m_state->setString("合成中");
        schedule(static_cast<engine::ScheduleSelector>(&TestComposer::composed), 0, 0, 1.5f);
    }
    void composed(float)
    {
        *m_playing = false;
        m_state->setString("已合成");
    }
    bool playing() const { return *m_playing; }

private:
    bool* m_playing = nullptr;
    engine::CCLabelTTF* m_state = nullptr;
};
class TestList : public TestWindow {};
/// A window that shows one of its pages inside itself (as a command window
/// shows its line-up page or its general page).
class TestPaged : public TestWindow {
public:
    engine::CCNode* page = nullptr;
};
/// A sweep's result, a scene of its own: its close shows disabled and is
/// enabled ten seconds after the result opens, nothing moving meanwhile.
class TestSweep : public TestWindow {
public:
    engine::CCMenuItem* close = nullptr;
    void enableClose(float) { close->setEnabled(true); }
};
class TestPageA : public TestWindow {};
class TestPageB : public TestWindow {};
/// The screens of a chain, a class each: the Depth-th opens the next.
template <int Depth>
class TestDeep : public TestWindow {};
constexpr int kDeepScreens = 12;
class TestPage : public TestWindow {};

/// Records the button an alert was answered with.
class AnswerLog : public client::AlertDelegate {
public:
    void alertClicked(int, int button) override { answers.push_back(button); }
    std::vector<int> answers;
};

/// Opens the chain's screens from Depth to the last, a scene each, one over
/// the other: each has a close back to the one below it.
template <int Depth>
void openDeep()
{
    auto* window = windowOfKind<TestDeep<Depth>>(0, 0, 640, 960);
    engine::CCMenu* menu = engine::CCMenu::create();
    menu->setPosition(engine::CCPoint(0, 0));
    TestItem* close = TestItem::create("关闭", "onCloseClicked", [] { engine::CCDirector::sharedDirector()->popScene(); });
    close->setPosition(engine::CCPoint(320, 800));
    menu->addChild(close);
    window->addChild(menu);
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(window);
    engine::CCDirector::sharedDirector()->pushScene(scene);
    if constexpr (Depth < kDeepScreens) openDeep<Depth + 1>();
}

class GameExplorerTest : public testsupport::DirectorStageTest {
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
        home = TestWindow::create(0, 0, 640, 960);
        scene->addChild(home);
        director()->runWithScene(scene);
        frame();
    }
    void TearDown() override
    {
        director()->setNotificationNode(nullptr);
        if (overlay) overlay->disableTouches();
        client::AlertService::shared().clear();
        client::AlertService::shared().setMode(client::AlertService::Mode::Recording);
        engine::CCDirectorCaller::destroy();
        DirectorStageTest::TearDown();
    }

    /// A menu of `items` in `window`, one under the other from its top.
    static engine::CCMenu* menuIn(engine::CCNode* window, std::vector<TestItem*> items, float top = 900)
    {
        engine::CCMenu* menu = engine::CCMenu::create();
        menu->setPosition(engine::CCPoint(0, 0));
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i]->setPosition(engine::CCPoint(320, top - 100 * static_cast<float>(i)));
            menu->addChild(items[i]);
        }
        window->addChild(menu);
        return menu;
    }
    /// `count` entries on the home, each counting its taps in `taps` and
    /// showing the count in a label (so each tap changes what shows).
    void homeEntries(int* taps, int count)
    {
        engine::CCLabelTTF* counter = engine::CCLabelTTF::create("0", "", 24);
        counter->setPosition(engine::CCPoint(320, 100));
        home->addChild(counter);
        std::vector<TestItem*> items;
        for (int i = 0; i < count; ++i) {
            const std::string name = "onEntry" + std::to_string(i) + "Clicked";
            items.push_back(TestItem::create("入口", name.c_str(), [taps, counter, i] {
                ++taps[i];
                counter->setString(std::to_string(taps[i] * 10 + i).c_str());
            }));
        }
        menuIn(home, items);
    }
    /// A panel window over the home with a close entry (and `extra` entries).
    TestWindow* openPanel(std::vector<TestItem*> extra = {})
    {
        TestWindow* panel = TestWindow::create(80, 200, 480, 600);
        TestWindow* shown = panel;
        extra.insert(extra.begin(),
                     TestItem::create("关闭", "onCloseClicked", [shown] { shown->removeFromParentAndCleanup(true); }));
        menuIn(panel, extra, 500);
        home->addChild(panel, 10);
        return panel;
    }

    client::ScreenRoles roles() const
    {
        client::ScreenRoles roles;
        roles.isWindow = [](engine::CCNode* node) { return dynamic_cast<TestWindow*>(node) != nullptr; };
        roles.comesAndGoes = [](engine::CCNode* node) { return dynamic_cast<BroadcastBand*>(node) != nullptr; };
        return roles;
    }
    client::ExplorerProbes probes() const
    {
        client::ExplorerProbes probes;
        probes.isTutorial = [](engine::CCNode* node) { return dynamic_cast<TestTutorial*>(node) != nullptr; };
        probes.animationPlaying = [this](engine::CCNode*) { return composing; };
        probes.subPage = [](engine::CCNode* node) -> engine::CCNode* {
            auto* paged = dynamic_cast<TestPaged*>(node);
            return paged && paged->page && paged->page->getParent() == paged ? paged->page : nullptr;
        };
        if (checksOutcomes) {
            // A scripted game and server: the records, messages and previews the test sets.
            probes.clientRole = [this](std::uint32_t& roleId, client::RoleRecord& record) {
                roleId = 7;
                record = clientRecord;
                return true;
            };
            probes.serverRole = [this](std::uint32_t roleId, client::RoleRecord& record, std::string&) {
                EXPECT_EQ(roleId, 7u);
                record = serverRecord;
                return true;
            };
            probes.takeMessages = [this] {
                std::vector<std::string> taken;
                taken.swap(messages);
                return taken;
            };
            probes.previews = [this](engine::CCNode*) { return shownPreviews; };
        }
        probes.tutorialTap = [this](engine::CCNode*, engine::CCPoint& where) {
            if (!tutorialGoOn || !tutorialGoOn->getParent()) return false;
            where = tutorialGoOn->convertToWorldSpace(engine::CCPoint(80, 30));
            return true;
        };
        return probes;
    }
    client::ExplorerOptions options(unsigned int maxTaps = 40) const
    {
        client::ExplorerOptions options;
        options.account = "test";
        options.loginText = "wait TestWindow 30\n";
        std::string error;
        EXPECT_TRUE(client::parseWalkScript(options.loginText, "login.txt", options.login, error)) << error;
        options.maxTaps = maxTaps;
        options.maxSeconds = 60;
        options.reportDir = report.path().substr(0, report.path().size() - 1);
        return options;
    }
    /// Runs an explorer with `options` until it is done (at most 20000 frames).
    GameExplorer* explore(client::ExplorerOptions options, client::WalkTrafficProbe traffic = {})
    {
        auto* explorer = new GameExplorer(std::move(options), input, roles(), std::move(traffic), probes());
        director()->setNotificationNode(explorer);
        explorer->release();
        for (int i = 0; i < 20000 && explorer->status() == GameExplorer::Status::Running; ++i) {
            view()->pollInputEvents();
            frame();
        }
        EXPECT_EQ(explorer->status(), GameExplorer::Status::Done);
        return explorer;
    }
    std::string reportText() const
    {
        std::ifstream file(report.path() + "report.txt");
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static std::vector<std::string> kinds(const GameExplorer* explorer)
    {
        std::vector<std::string> out;
        for (const auto& finding : explorer->findingTexts()) out.push_back(finding.first);
        return out;
    }

    client::ScriptedInputSurface* input = nullptr;
    engine::CCScene* scene = nullptr;
    TestWindow* home = nullptr;
    engine::CCMenuItem* tutorialGoOn = nullptr;
    /// A compose table's animation plays (the probe's answer).
    bool composing = false;
    /// The outcome checks' scripted game and server.
    bool checksOutcomes = false;
    client::RoleRecord clientRecord{{"level", 40}, {"coin", 1000}, {"general.5.level", 30}};
    client::RoleRecord serverRecord{{"level", 40}, {"coin", 1000}, {"general.5.level", 30}};
    mutable std::vector<std::string> messages;
    std::vector<client::ExplorerPreview> shownPreviews;
    /// Requests sent and answered (the traffic probe's), for controls that ask the server.
    unsigned long long asked = 0;
    client::WalkTrafficProbe askedTraffic()
    {
        return [this] {
            client::WalkTraffic traffic;
            traffic.requests = traffic.answered = traffic.handled = traffic.received = asked;
            return traffic;
        };
    }
    /// Findings of `kind`, their texts.
    static std::vector<std::string> findingsOf(const GameExplorer* explorer, const std::string& kind)
    {
        std::vector<std::string> out;
        for (const auto& finding : explorer->findingTexts())
            if (finding.first == kind) out.push_back(finding.second);
        return out;
    }
    uikit::UIKitOverlay* overlay = nullptr;
    testsupport::TempDir report;
};

TEST_F(GameExplorerTest, AControlThatDoesNothingIsTheOnlyFindingAndItsWalkEndsWithThatTap)
{
    int opened = 0;
    engine::CCLabelTTF* counter = engine::CCLabelTTF::create("0", "", 24);
    counter->setPosition(engine::CCPoint(320, 100));
    home->addChild(counter);
    menuIn(home, {TestItem::create("打开", "onOpenClicked",
                                   [&] {
                                       ++opened;
                                       openPanel();
                                   }),
                  TestItem::create("计数", "onCountClicked", [counter] { counter->setString("1"); }),
                  TestItem::create("无用", "onDeadClicked", [] {})});
    GameExplorer* explorer = explore(options());

    ASSERT_EQ(kinds(explorer), std::vector<std::string>{"dead-control"});
    const std::string what = explorer->findingTexts().front().second;
    EXPECT_NE(what.find("onDeadClicked"), std::string::npos) << what;
    EXPECT_GE(opened, 1);
    std::ifstream walk(report.path() + "finding-01-dead-control.txt");
    std::string first;
    std::getline(walk, first);
    EXPECT_EQ(first, "# explorer finding (dead-control): " + what);
    std::ostringstream rest;
    rest << walk.rdbuf();
    const std::string text = rest.str();
    EXPECT_NE(text.find("# onDeadClicked \"无用\"\ntap 320 700\nshot finding\n"), std::string::npos) << text;
}

TEST_F(GameExplorerTest, AControlThatSendsARequestWaitingForNoReplyDidSomethingThoughNothingShowsYet)
{
    // A head picked: the request waits for no reply, and the server's push
    // that shows the new head may come after the tap has settled.
    unsigned long long sent = 0;
    menuIn(home, {TestItem::create("换头像", "onHeadClicked", [&] { ++sent; })});
    GameExplorer* explorer = explore(options(), [&] {
        client::WalkTraffic traffic;
        traffic.sent = sent;
        return traffic;
    });

    EXPECT_EQ(explorer->findings(), 0u) << reportText();
    EXPECT_GE(sent, 1u);
}

TEST_F(GameExplorerTest, AControlIsNamedByTheWordsOfItsOwnWindowNeverByTheWindowBelow)
{
    // Two picture buttons of a panel that do nothing: under the first, the
    // home shows a figure; over the second, the panel lays its words.
    engine::CCLabelTTF* figure = engine::CCLabelTTF::create("37", "", 24);
    figure->setPosition(engine::CCPoint(400, 600));
    home->addChild(figure);
    menuIn(home, {TestItem::create("打开", "onOpenClicked", [this] {
        TestWindow* panel = openPanel();
        engine::CCMenu* menu = engine::CCMenu::create();
        menu->setPosition(engine::CCPoint(0, 0));
        // At (400, 600) and (400, 500) on the screen.
        for (const char* callback : {"onIconClicked", "onBuyClicked"}) {
            TestItem* item = TestItem::create(nullptr, callback, [] {});
            item->addChild(engine::CCLayerColor::create({200, 120, 40, 255}, 160, 60));
            item->setPosition(engine::CCPoint(320, menu->getChildrenCount() == 0 ? 400 : 300));
            menu->addChild(item);
        }
        panel->addChild(menu);
        engine::CCLabelTTF* words = engine::CCLabelTTF::create("购买", "", 24);
        words->setPosition(engine::CCPoint(320, 300));
        panel->addChild(words);
    })});
    GameExplorer* explorer = explore(options());

    ASSERT_EQ(kinds(explorer), (std::vector<std::string>{"dead-control", "dead-control"})) << reportText();
    std::vector<std::string> names;
    for (const auto& finding : explorer->findingTexts())
        names.push_back(finding.second.substr(0, finding.second.find(" on ")));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"\"onBuyClicked \"购买\"\"", "\"onIconClicked\""}))
            << "each named by its own window's words only\n" << reportText();
}

TEST_F(GameExplorerTest, AListShownAtItsEndAlreadyIsNoFindingWhenItsDragMovesNothing)
{
    // Three pages side by side, the last one shown (a general's pages
    // opened on the last general): a drag towards the end only springs back.
    engine::extension::CCScrollView* view = engine::extension::CCScrollView::create(engine::CCSize(400, 300));
    engine::CCLayer* pages = engine::CCLayer::create();
    pages->setContentSize(engine::CCSize(1200, 300));
    for (int i = 0; i < 3; ++i) {
        engine::CCLayerColor* page = engine::CCLayerColor::create({static_cast<GLubyte>(80 * i), 90, 140, 255}, 380, 280);
        page->setPosition(engine::CCPoint(400.0f * static_cast<float>(i) + 10, 10));
        pages->addChild(page);
    }
    view->setContainer(pages);
    view->setDirection(engine::extension::kCCScrollViewDirectionHorizontal);
    view->setPosition(engine::CCPoint(120, 400));
    view->setTouchEnabled(true);
    view->setContentOffset(view->minContainerOffset());
    home->addChild(view);
    GameExplorer* explorer = explore(options());

    EXPECT_EQ(explorer->findings(), 0u) << reportText();
    EXPECT_NE(reportText().find("CCScrollView (drag)"), std::string::npos) << "the list was dragged\n" << reportText();
    EXPECT_FLOAT_EQ(view->minContainerOffset().x, view->getContentOffset().x) << "still on its last page";
}

TEST_F(GameExplorerTest, ThePartsOfARunTapEachHomeControlInExactlyOnePartAndShareThemEvenly)
{
    constexpr int kControls = 4;
    int taps[kControls] = {};
    homeEntries(taps, kControls);
    // As many parts as controls leave none without one; fewer share them evenly.
    for (const unsigned int parts : {2u, 4u}) {
        std::fill(std::begin(taps), std::end(taps), 0);
        std::size_t findings = 0;
        for (unsigned int part = 1; part <= parts; ++part) {
            client::ExplorerOptions split = options();
            split.part = part;
            split.parts = parts;
            const int before = std::accumulate(std::begin(taps), std::end(taps), 0);
            findings += explore(std::move(split))->findings();
            EXPECT_EQ(std::accumulate(std::begin(taps), std::end(taps), 0) - before,
                      kControls / static_cast<int>(parts))
                    << "part " << part << " of " << parts;
            EXPECT_NE(reportText().find("part " + std::to_string(part) + " of " + std::to_string(parts)),
                      std::string::npos)
                    << reportText();
        }
        EXPECT_EQ(findings, 0u);
        for (int i = 0; i < kControls; ++i) EXPECT_EQ(taps[i], 1) << "entry " << i << ", " << parts << " parts";
    }
}

TEST_F(GameExplorerTest, ABandThatComesAndGoesByItselfShiftsNoHomeControlFromItsPart)
{
    // The band's close shows on the home of some parts' first visit and not
    // of others' (a broadcast that runs or not): every entry is still tapped
    // in exactly one part. The band's key sorts before the entries', so had
    // it been dealt, the entries would have been dealt apart.
    constexpr int kControls = 4;
    constexpr unsigned int kParts = 4;
    int taps[kControls] = {};
    homeEntries(taps, kControls);
    BroadcastBand* band = BroadcastBand::create();
    home->addChild(band);
    std::size_t findings = 0;
    for (unsigned int part = 1; part <= kParts; ++part) {
        band->removeAllChildrenWithCleanup(true);
        if (part % 2 == 1) {
            BroadcastBand* shown = band;
            menuIn(band, {TestItem::create("关闭", "onCommitClicked",
                                           [shown] { shown->removeAllChildrenWithCleanup(true); })},
                   940);
        }
        client::ExplorerOptions split = options();
        split.part = part;
        split.parts = kParts;
        findings += explore(std::move(split))->findings();
    }
    EXPECT_EQ(findings, 0u) << reportText();
    for (int i = 0; i < kControls; ++i) EXPECT_EQ(taps[i], 1) << "entry " << i;
}

TEST_F(GameExplorerTest, TheEntriesAHomeButtonBringsOutAreTappedByThePartThatTapsTheButton)
{
    // The bag button toggles a panel of entrances on the home itself (no
    // window of its own): only the part the button is dealt to ever sees
    // them, and it taps every one.
    constexpr int kEntries = 4;
    int taps[kEntries] = {};
    engine::CCLabelTTF* counter = engine::CCLabelTTF::create("0", "", 24);
    counter->setPosition(engine::CCPoint(320, 100));
    home->addChild(counter);
    engine::CCNode* panel = engine::CCNode::create();
    panel->setVisible(false);
    home->addChild(panel);
    std::vector<TestItem*> entries;
    for (int i = 0; i < kEntries; ++i) {
        const std::string name = "onEntrance" + std::to_string(i) + "Clicked";
        entries.push_back(TestItem::create("入口", name.c_str(), [&taps, counter, i] {
            ++taps[i];
            counter->setString(std::to_string(taps[i] * 10 + i).c_str());
        }));
    }
    menuIn(panel, entries, 600);
    menuIn(home, {TestItem::create("背包", "onOpenPackageClicked", [panel] { panel->setVisible(!panel->isVisible()); }),
                  TestItem::create("计数", "onCountClicked", [counter] { counter->setString("计数"); })});
    constexpr unsigned int kParts = 2;
    for (unsigned int part = 1; part <= kParts; ++part) {
        panel->setVisible(false);
        client::ExplorerOptions split = options();
        split.part = part;
        split.parts = kParts;
        EXPECT_EQ(explore(std::move(split))->findings(), 0u) << reportText();
    }
    for (int i = 0; i < kEntries; ++i) EXPECT_EQ(taps[i], 1) << "entrance " << i;
}

TEST_F(GameExplorerTest, ARunThatMeetsItsTimeBoundEndsDoneWithoutAFindingAndReportsWhatItReached)
{
    int taps = 0;
    menuIn(home, {TestItem::create("打开", "onOpenClicked", [&] {
        ++taps;
        openPanel();
    })});
    client::ExplorerOptions bounded = options();
    // No time to explore: the run ends at the home, nothing tapped.
    bounded.maxSeconds = 0;
    GameExplorer* explorer = explore(std::move(bounded));

    EXPECT_EQ(explorer->findings(), 0u);
    EXPECT_EQ(taps, 0);
    const std::string report = reportText();
    EXPECT_NE(report.find("ended: its time bound, met at the home\n"), std::string::npos) << report;
    EXPECT_NE(report.find("screens reached: 1 (0 with every control tapped)"), std::string::npos) << report;

    // Within its bounds, the same home is explored to its end.
    explorer = explore(options());
    EXPECT_EQ(explorer->findings(), 0u);
    EXPECT_EQ(taps, 1);
    EXPECT_NE(reportText().find("ended: every screen reached was explored\n"), std::string::npos) << reportText();
}

TEST_F(GameExplorerTest, ARunCutShortByItsTimeBoundBeforeItsLeastTapsFailsOneThatExploredAllItReachedDoesNot)
{
    int taps = 0;
    menuIn(home, {TestItem::create("打开", "onOpenClicked", [&] {
        ++taps;
        openPanel();
    })});
    client::ExplorerOptions least = options();
    least.minTaps = 50;
    GameExplorer* explorer = explore(std::move(least));
    EXPECT_EQ(explorer->findings(), 0u);
    EXPECT_EQ(taps, 1);
    // Every screen it reached explored: one tap is enough.
    EXPECT_NE(reportText().find("ended: every screen reached was explored\n"), std::string::npos) << reportText();

    // Cut short with the home not explored: fewer than its least taps fail.
    client::ExplorerOptions cut = options();
    cut.maxSeconds = 0;
    cut.minTaps = 50;
    auto* bounded = new GameExplorer(std::move(cut), input, roles(), {}, probes());
    director()->setNotificationNode(bounded);
    bounded->release();
    for (int i = 0; i < 2000 && bounded->status() == GameExplorer::Status::Running; ++i) {
        view()->pollInputEvents();
        frame();
    }
    EXPECT_EQ(bounded->status(), GameExplorer::Status::Failed);
    EXPECT_NE(reportText().find("cut short: 0 tap(s), fewer than 50, with 1 screen(s) reached not explored"),
              std::string::npos)
            << reportText();
}

TEST_F(GameExplorerTest, AWayBackToAScreenWhoseControlHasGoneEndsThereInsteadOfTappingWhatTookItsPlace)
{
    // The panel shows a mail entry that opens a letter; once the letter has
    // been read, the panel shows a log-out row in the entry's place.
    bool read = false;
    int loggedOut = 0;
    int letters = 0;
    menuIn(home, {TestItem::create("入口", "onEntryClicked", [&] {
        TestWindow* panel = openPanel();
        if (!read) {
            menuIn(panel, {TestItem::create("信件", "onMailClicked", [&] {
                       ++letters;
                       read = true;
                       openPanel();
                   })},
                   400);
            return;
        }
        engine::CCNode* rows = engine::CCNode::create();
        panel->addChild(rows);
        menuIn(rows, {TestItem::create("注销", "onLogoutClicked", [&] { ++loggedOut; })}, 400);
    })});
    GameExplorer* explorer = explore(options());

    EXPECT_EQ(loggedOut, 0) << "the replay tapped what took the mail entry's place";
    EXPECT_EQ(letters, 1);
    EXPECT_EQ(explorer->findings(), 0u);
    EXPECT_NE(reportText().find("(not reached again)"), std::string::npos) << reportText();
}

TEST_F(GameExplorerTest, AWayBackToAScreenTapsItsRowWhereTheListShowsItNow)
{
    // A list, a scene of its own, whose row stands at another place each
    // time it opens (a list built afresh): the row's page is reached again
    // by the row, where it is, and its own control is tapped there.
    int opened = 0;
    int pages = 0;
    int counted = 0;
    menuIn(home, {TestItem::create("列表", "onListClicked", [&] {
        TestList* list = windowOfKind<TestList>(0, 0, 640, 960);
        menuIn(list,
               {TestItem::create("关闭", "onCloseClicked", [] { engine::CCDirector::sharedDirector()->popScene(); }),
                TestItem::create("条目", "onRowClicked",
                                 [&] {
                                     ++pages;
                                     TestPage* page = windowOfKind<TestPage>(0, 0, 640, 960);
                                     engine::CCLabelTTF* counter = engine::CCLabelTTF::create("0", "", 24);
                                     counter->setPosition(engine::CCPoint(320, 100));
                                     page->addChild(counter);
                                     menuIn(page,
                                            {TestItem::create("关闭", "onCloseClicked",
                                                              [] { engine::CCDirector::sharedDirector()->popScene(); }),
                                             TestItem::create("计数", "onCountClicked", [&counted, counter] {
                                                 counter->setString(std::to_string(++counted).c_str());
                                             })});
                                     engine::CCScene* shown = engine::CCScene::create();
                                     shown->addChild(page);
                                     director()->pushScene(shown);
                                 })},
               opened++ % 2 == 0 ? 900 : 700);
        engine::CCScene* shown = engine::CCScene::create();
        shown->addChild(list);
        director()->pushScene(shown);
    })});
    GameExplorer* explorer = explore(options());

    EXPECT_EQ(explorer->findings(), 0u) << reportText();
    EXPECT_EQ(reportText().find("(not reached again)"), std::string::npos) << reportText();
    EXPECT_GE(pages, 2) << "the row's page was reached again";
    EXPECT_EQ(counted, 1) << "the page's own control was tapped\n" << reportText();
}

TEST_F(GameExplorerTest, AWayBackUnderAWindowThatHoldsTheFingerIsNoDeadControlAndTheWindowsOwnCloseLeads)
{
    // A list, a scene of its own, with its close; its sweep opens a page over
    // the whole list whose blocker takes every finger before the list's
    // controls (they stay enabled under it), and whose own close comes first.
    int sweeps = 0;
    int pagesClosed = 0;
    menuIn(home, {TestItem::create("列表", "onListClicked", [&] {
        TestList* list = windowOfKind<TestList>(0, 0, 640, 960);
        menuIn(list,
               {TestItem::create("关闭", "onCloseClicked", [] { engine::CCDirector::sharedDirector()->popScene(); }),
                TestItem::create("扫荡", "onSweepClicked", [&, list] {
                    ++sweeps;
                    TestPage* page = windowOfKind<TestPage>(0, 0, 640, 960);
                    page->addChild(TestHolder::create());
                    engine::CCMenu* own = menuIn(page,
                                                 {TestItem::create("关闭", "onCloseClick",
                                                                   [&pagesClosed, page] {
                                                                       ++pagesClosed;
                                                                       page->removeFromParentAndCleanup(true);
                                                                   })},
                                                 100);
                    own->setTouchPriority(TestHolder::kPriority - 1);
                    list->getParent()->addChild(page, 5);
                })});
        engine::CCScene* shown = engine::CCScene::create();
        shown->addChild(list);
        director()->pushScene(shown);
    })});
    GameExplorer* explorer = explore(options());

    EXPECT_EQ(explorer->findings(), 0u) << reportText();
    EXPECT_GE(sweeps, 1);
    EXPECT_GE(pagesClosed, 1);
}

TEST_F(GameExplorerTest, AnOlderWindowLeftDrawnOverANewOneIsFound)
{
    // A page made before the panel stays above it once the panel opens.
    TestWindow* page = TestWindow::create(100, 300, 200, 200);
    page->setVisible(false);
    home->addChild(page, 50);
    menuIn(home, {TestItem::create("页面", "onPageClicked", [page] { page->setVisible(!page->isVisible()); }),
                  TestItem::create("打开", "onOpenClicked", [this] { openPanel(); })});
    GameExplorer* explorer = explore(options());

    bool leftBehind = false;
    for (const auto& finding : explorer->findingTexts())
        leftBehind = leftBehind || (finding.first == "left-behind" && finding.second.find("TestWindow") != std::string::npos);
    EXPECT_TRUE(leftBehind) << reportText();
}

TEST_F(GameExplorerTest, ATapTheTutorialTakesIsNoFindingItsGuidedControlIsTappedAndTheControlTriedAgain)
{
    engine::CCLabelTTF* counter = engine::CCLabelTTF::create("0", "", 24);
    counter->setPosition(engine::CCPoint(320, 100));
    home->addChild(counter);
    menuIn(home, {TestItem::create("计数", "onCountClicked", [counter] { counter->setString("1"); })});
    // The tutorial over the home, with a "go on" spot that draws nothing (no
    // control a player would aim at by itself) and takes the tutorial away.
    TestTutorial* tutorial = TestTutorial::create();
    engine::CCMenu* goOnMenu = engine::CCMenu::create();
    goOnMenu->setPosition(engine::CCPoint(0, 0));
    TestItem* goOn = TestItem::create(nullptr, "", [tutorial] { tutorial->removeFromParentAndCleanup(true); });
    goOn->setPosition(engine::CCPoint(320, 400));
    goOnMenu->addChild(goOn);
    goOnMenu->setTouchPriority(-201);
    tutorial->addChild(goOnMenu);
    scene->addChild(tutorial, 100);
    tutorialGoOn = goOn;

    GameExplorer* explorer = explore(options());

    EXPECT_EQ(explorer->findings(), 0u) << reportText();
    EXPECT_EQ(explorer->tutorialBlocks(), 1u);
    EXPECT_EQ(std::string(counter->getString()), "1") << "the control was tried again once the tutorial went";
    EXPECT_NE(reportText().find("the tutorial took the tap"), std::string::npos);
}

TEST_F(GameExplorerTest, ASwitchThatShowsAnotherFrameOfTheSameTextureDidSomething)
{
    // The on and off frames of a switch lie side by side in one texture.
    engine::CCSprite* mark = engine::CCSprite::create();
    mark->setTextureRect(engine::CCRect(0, 0, 40, 40));
    mark->setPosition(engine::CCPoint(320, 300));
    home->addChild(mark);
    menuIn(home, {TestItem::create("自动", "onAutoClicked", [mark] {
        const bool on = mark->getTextureRect().origin.x > 0;
        mark->setTextureRect(engine::CCRect(on ? 0 : 40, 0, 40, 40));
    })});
    GameExplorer* explorer = explore(options());

    EXPECT_EQ(explorer->findings(), 0u) << reportText();
}

TEST_F(GameExplorerTest, AControlAWindowOverItTakesTheTapOfIsNoFindingAndIsTriedAgainOnceTheWindowWent)
{
    engine::CCLabelTTF* counter = engine::CCLabelTTF::create("0", "", 24);
    counter->setPosition(engine::CCPoint(320, 100));
    home->addChild(counter);
    // The home's control stands beside the window, where its shield takes
    // the finger first; the window's own close comes before the shield.
    engine::CCMenu* homeMenu =
            menuIn(home, {TestItem::create("计数", "onCountClicked", [counter] { counter->setString("1"); })}, 870);
    homeMenu->setTouchPriority(10);
    TestWindow* panel = TestWindow::create(80, 200, 480, 600);
    TestWindow* shown = panel;
    engine::CCMenu* close = menuIn(
            panel, {TestItem::create("关闭", "onCloseClicked", [shown] { shown->removeFromParentAndCleanup(true); })}, 500);
    close->setTouchPriority(-10);
    panel->addChild(TestShield::create());
    scene->addChild(panel, 10);

    GameExplorer* explorer = explore(options());

    EXPECT_EQ(explorer->findings(), 0u) << reportText();
    EXPECT_EQ(std::string(counter->getString()), "1") << "the control was tried again once the window went";
    EXPECT_NE(reportText().find("over it took the tap"), std::string::npos) << reportText();
}

TEST_F(GameExplorerTest, AControlUnderAFullScreenWindowThatHoldsTheTouchesBelowIsNotTapped)
{
    // A page over the whole screen, as a general's detail page: while it
    // shows, the layers under it take no touches (the game turns them off).
    engine::CCLabelTTF* counter = engine::CCLabelTTF::create("0", "", 24);
    counter->setPosition(engine::CCPoint(320, 100));
    home->addChild(counter);
    int bought = 0;
    TestControl* buy = TestControl::create("购买", [&] {
        ++bought;
        counter->setString(std::to_string(bought).c_str());
    });
    buy->setPosition(engine::CCPoint(320, 300));
    home->addChild(buy);
    menuIn(home, {TestItem::create("详情", "onDetailClicked", [this, buy] {
        TestWindow* page = TestWindow::create(0, 0, 640, 960);
        menuIn(page, {TestItem::create("关闭", "onCloseClicked", [page, buy] {
                   buy->setTouchEnabled(true);
                   page->removeFromParentAndCleanup(true);
               })});
        home->addChild(page, 20);
        buy->setTouchEnabled(false);
    })});
    GameExplorer* explorer = explore(options());

    EXPECT_EQ(explorer->findings(), 0u) << reportText();
    EXPECT_EQ(bought, 1) << "the control is tapped on the home, not under the page\n" << reportText();
}

TEST_F(GameExplorerTest, AControlUnderAnOpaqueWindowOverTheWholeScreenIsNotTapped)
{
    // A page over the whole screen that leaves the home's touches on: a
    // finger cannot see the home's control under it, so none taps it there.
    int underPage = 0;
    int onHome = 0;
    bool pageShown = false;
    engine::CCLabelTTF* counter = engine::CCLabelTTF::create("0", "", 24);
    counter->setPosition(engine::CCPoint(320, 100));
    home->addChild(counter);
    menuIn(home, {TestItem::create("计数", "onCountClicked",
                                   [&] {
                                       (pageShown ? underPage : onHome) += 1;
                                       counter->setString(std::to_string(underPage * 100 + onHome).c_str());
                                   }),
                  TestItem::create("详情", "onDetailClicked", [this, &pageShown] {
                      TestPage* page = windowOfKind<TestPage>(0, 0, 640, 960);
                      pageShown = true;
                      engine::CCMenu* own = menuIn(page,
                                                   {TestItem::create("关闭", "onCloseClicked",
                                                                     [page, &pageShown] {
                                                                         pageShown = false;
                                                                         page->removeFromParentAndCleanup(true);
                                                                     })},
                                                   300);
                      own->setTouchPriority(-1);
                      scene->addChild(page, 20);
                  })});
    GameExplorer* explorer = explore(options());

    EXPECT_EQ(explorer->findings(), 0u) << reportText();
    EXPECT_GE(onHome, 1) << reportText();
    EXPECT_EQ(underPage, 0) << "tapped under the page\n" << reportText();
}

TEST_F(GameExplorerTest, ATabAlreadyChosenIsNotTappedAndTheOtherIs)
{
    // Two tabs in one menu: the chosen one shows selected and does nothing
    // when tapped again; the other chooses itself.
    TestItem* first = nullptr;
    TestItem* second = nullptr;
    engine::CCLabelTTF* page = engine::CCLabelTTF::create("一", "", 24);
    page->setPosition(engine::CCPoint(320, 100));
    home->addChild(page);
    int chosenTaps = 0;
    int switches = 0;
    TestItem* chosen = nullptr;
    // The menu unselects the entry a finger lifts from: the chosen tab is
    // selected again.
    auto choose = [&](TestItem* tab, TestItem* other, const char* text) {
        tab->selected();
        other->unselected();
        if (chosen == tab) {
            ++chosenTaps;
            return;
        }
        chosen = tab;
        ++switches;
        page->setString(text);
    };
    first = TestItem::create("第一页", "onFirstTabClicked", [&] { choose(first, second, "一"); });
    second = TestItem::create("第二页", "onSecondTabClicked", [&] { choose(second, first, "二"); });
    menuIn(home, {first, second});
    first->selected();
    chosen = first;
    GameExplorer* explorer = explore(options());

    EXPECT_EQ(explorer->findings(), 0u) << reportText();
    EXPECT_EQ(chosenTaps, 0) << reportText();
    EXPECT_GE(switches, 1) << reportText();
}

TEST_F(GameExplorerTest, APageAWindowShowsInsideItselfIsAScreenOfItsOwnWhoseControlsAreTapped)
{
    // A command window on its first page; a button switches it to its
    // second page, whose own button levels a general up.
    int levelled = 0;
    int opened = 0;
    menuIn(home, {TestItem::create("阵容", "onLineUpClicked", [this, &levelled, &opened] {
        ++opened;
        auto* paged = windowOfKind<TestPaged>(0, 0, 640, 960);
        TestPaged* holder = paged;
        auto* first = windowOfKind<TestPageA>(0, 0, 640, 800);
        menuIn(first, {TestItem::create("阵型", "onTeamClick", [holder, &levelled] {
            auto* second = windowOfKind<TestPageB>(0, 0, 640, 800);
            engine::CCLabelTTF* level = engine::CCLabelTTF::create("1", "", 24);
            level->setPosition(engine::CCPoint(320, 100));
            second->addChild(level);
            menuIn(second,
                   {TestItem::create("升级", "onLevelClicked",
                                     [level, &levelled] {
                                         ++levelled;
                                         level->setString(std::to_string(levelled + 1).c_str());
                                     })},
                   500);
            holder->page->removeFromParentAndCleanup(true);
            holder->page = second;
            holder->addChild(second);
        })},
               600);
        paged->page = first;
        paged->addChild(first);
        menuIn(paged, {TestItem::create("关闭", "onCloseClicked", [holder] { holder->removeFromParentAndCleanup(true); })},
               900);
        scene->addChild(paged, 10);
    })});
    GameExplorer* explorer = explore(options());

    EXPECT_EQ(explorer->findings(), 0u) << reportText();
    EXPECT_NE(reportText().find("  CCScene/TestPaged>TestPageA "), std::string::npos) << reportText();
    EXPECT_NE(reportText().find("  CCScene/TestPaged>TestPageB "), std::string::npos) << reportText();
    EXPECT_GE(levelled, 1) << "the second page's button was tapped\n" << reportText();
    // Its walk waits for the page it opens.
    EXPECT_NE(reportText().find("[onTeamClick \"阵型\"]"), std::string::npos) << reportText();
}

TEST_F(GameExplorerTest, AWayBackEnabledAWhileAfterItShowsIsWaitedForAndNoScreenIsStuck)
{
    // A sweep's result: its close shows disabled while the result reads out
    // its rounds with nothing moving, and is enabled ten seconds later.
    int closed = 0;
    menuIn(home, {TestItem::create("扫荡", "onSweepClicked", [&closed] {
        auto* result = windowOfKind<TestSweep>(0, 0, 640, 960);
        TestItem* close = TestItem::create("关闭", "onCloseClicked", [&closed] {
            ++closed;
            engine::CCDirector::sharedDirector()->popScene();
        });
        close->setEnabled(false);
        result->close = close;
        menuIn(result, {close});
        result->schedule(static_cast<engine::ScheduleSelector>(&TestSweep::enableClose), 0, 0, 10.0f);
        engine::CCScene* shown = engine::CCScene::create();
        shown->addChild(result);
        engine::CCDirector::sharedDirector()->pushScene(shown);
    })});
    GameExplorer* explorer = explore(options());

    EXPECT_EQ(kinds(explorer), std::vector<std::string>{}) << reportText();
    EXPECT_GE(closed, 1);
}

TEST_F(GameExplorerTest, AControlThatGivesATextFieldTheKeyboardDidSomething)
{
    // A text area with its placeholder, and the spot over it that opens the
    // keyboard for it: nothing on the screen changes until a key is typed.
    engine::CCTextFieldTTF* field = engine::CCTextFieldTTF::textFieldWithPlaceHolder(
            "点击输入内容", engine::CCSize(400, 200), engine::kCCTextAlignmentLeft, "", 24);
    field->setPosition(engine::CCPoint(320, 400));
    home->addChild(field);
    menuIn(home, {TestItem::create("点击输入", "onInputClicked", [field] { field->attachWithIME(); })});
    GameExplorer* explorer = explore(options());

    EXPECT_EQ(explorer->findings(), 0u) << reportText();
    EXPECT_EQ(engine::CCIMEDispatcher::sharedDispatcher()->getDelegateWithIME(), field);
    field->detachWithIME();
}

TEST_F(GameExplorerTest, AScreenThatPlaysOnWithoutAWayBackIsWatchedUntilItOffersOne)
{
    // A fight has no close while it plays; its result's close comes once it
    // is over, as a player who waits sees.
    int fights = 0;
    menuIn(home, {TestItem::create("战斗", "onFightClicked", [this, &fights] {
        ++fights;
        engine::CCScene* fight = engine::CCScene::create();
        fight->addChild(TestFight::create());
        director()->pushScene(fight);
    })});
    GameExplorer* explorer = explore(options());

    EXPECT_EQ(kinds(explorer), std::vector<std::string>{}) << reportText();
    EXPECT_GE(fights, 1);
    EXPECT_NE(reportText().find("  CCScene/TestFight "), std::string::npos) << reportText();
}

TEST_F(GameExplorerTest, AWayHomeThroughManyScreensGoesOnWhileEachStepLeadsToANewOne)
{
    // One tap opens a chain of screens, one over the other: going home from
    // the last takes a close on each. Their closes are no test of their own
    // here (skipped): they are only the way home.
    int opened = 0;
    menuIn(home, {TestItem::create("打开", "onOpenClicked", [&opened] {
        ++opened;
        openDeep<1>();
    })});
    client::ExplorerOptions chain = options();
    for (int depth = 1; depth <= kDeepScreens; ++depth) {
        const std::string screen = "CCScene/TestDeep<" + std::to_string(depth) + ">";
        chain.skip.insert(screen + " | " + screen + "/CCMenu/TestItem");
    }
    GameExplorer* explorer = explore(chain);

    EXPECT_EQ(kinds(explorer), std::vector<std::string>{}) << reportText();
    EXPECT_GE(opened, 1);
    EXPECT_NE(reportText().find("ended: every screen reached was explored"), std::string::npos) << reportText();
    EXPECT_NE(reportText().find("  CCScene/TestDeep<1> "), std::string::npos) << reportText();
}

TEST_F(GameExplorerTest, AnInputSettlesOnlyOnceTheAnimationThatHoldsTheWindowsButtonsHasEnded)
{
    // The table's compose plays on with nothing moving on the screen; its
    // close, a way back, is ignored until the animation has ended.
    int closed = 0;
    menuIn(home, {TestItem::create("合成", "onComposeEntryClicked", [this, &closed] {
        TestComposer* composer = TestComposer::create(&composing);
        menuIn(composer,
               {TestItem::create("关闭", "onCloseClicked",
                                 [composer, &closed] {
                                     if (composer->playing()) return;
                                     ++closed;
                                     engine::CCDirector::sharedDirector()->popScene();
                                 }),
                TestItem::create("合成", "onComposeClicked", [composer] { composer->compose(); })},
               800);
        engine::CCScene* table = engine::CCScene::create();
        table->addChild(composer);
        director()->pushScene(table);
    })});
    GameExplorer* explorer = explore(options());

    EXPECT_EQ(kinds(explorer), std::vector<std::string>{}) << reportText();
    EXPECT_GE(closed, 1);
    EXPECT_FALSE(composing);
}

TEST_F(GameExplorerTest, APlatformAlertsButtonsAreTappedAndItLeavesNoScreenStuck)
{
    uikit::UIAlertView::install();
    overlay = uikit::UIKitOverlay::create();
    overlay->enableTouches();
    AnswerLog answers;
    menuIn(home, {TestItem::create("提问", "onAskClicked", [&answers] {
        client::AlertService::shared().show("提示", "确定要这样做吗？", {"取消", "确定"}, 7, &answers);
    })});
    GameExplorer* explorer = explore(options());

    EXPECT_EQ(explorer->findings(), 0u) << reportText();
    EXPECT_GE(explorer->alertTaps(), 2u) << "each of the alert's buttons is tapped";
    EXPECT_NE(std::find(answers.answers.begin(), answers.answers.end(), 0), answers.answers.end());
    EXPECT_NE(std::find(answers.answers.begin(), answers.answers.end(), 1), answers.answers.end());
    EXPECT_NE(reportText().find("+alert:提示"), std::string::npos) << reportText();
    // The alert the explorer went back to last stays open: answered here, its window goes.
    for (const auto& view : uikit::UIAlertView::shown()) view->setVisible(false);
    uikit::UIAlertView::shown().clear();
    client::AlertService& alerts = client::AlertService::shared();
    for (std::size_t i = 0; i < alerts.alerts().size(); ++i) alerts.answerAt(i, 0);
}

TEST_F(GameExplorerTest, AnSDKWindowWithItsOwnCancelIsLeftByItAndLeavesNoScreenStuck)
{
    overlay = uikit::UIKitOverlay::create();
    overlay->enableTouches();
    std::shared_ptr<uikit::UIMessageComposeView> composer;
    std::vector<int> results;
    menuIn(home, {TestItem::create("短信", "onSMSClicked", [&] {
        composer = std::make_shared<uikit::UIMessageComposeView>(std::vector<std::string>{}, "来玩",
                                                                  [&](int result) {
                                                                      results.push_back(result);
                                                                      composer->dismiss();
                                                                  });
        composer->present();
    })});
    GameExplorer* explorer = explore(options());

    EXPECT_EQ(explorer->findings(), 0u) << reportText();
    ASSERT_FALSE(results.empty()) << reportText();
    EXPECT_EQ(results.front(), uikit::UIMessageComposeView::Cancelled);
    if (composer) composer->dismiss();
}

TEST_F(GameExplorerTest, AFindingsWalkReplaysItOnlyWhenItKeepsTheTapsTheFindingNeeds)
{
    // The dead control lies on a panel: the tap that opens the panel is
    // needed, the counter's is not. The finding's walk names it as the
    // explorer would.
    engine::CCLabelTTF* counter = engine::CCLabelTTF::create("0", "", 24);
    counter->setPosition(engine::CCPoint(320, 100));
    home->addChild(counter);
    menuIn(home, {TestItem::create("打开", "onOpenClicked",
                                   [this] { openPanel({TestItem::create("无用", "onDeadClicked", [] {})}); }),
                  TestItem::create("计数", "onCountClicked", [counter] { counter->setString("1"); })});
    const std::string head =
        "# explorer finding (dead-control): \"onDeadClicked \"无用\"\" on CCScene/TestWindow did nothing "
        "(CCScene/TestWindow/TestWindow/CCMenu/TestItem[1])\n";
    struct Case {
        const char* what;
        const char* taps;
        bool reproduces;
    };
    for (const Case c : {Case{"with a tap it does not need", "tap 320 800\ntap 320 900\ntap 400 600\n", true},
                         Case{"without the panel's tap", "tap 320 800\ntap 400 600\n", false}}) {
        // A fresh home for each replay.
        while (home->getChildrenCount() > 0 && dynamic_cast<TestWindow*>(home->getChildren()->lastObject()))
            home->removeChild(static_cast<engine::CCNode*>(home->getChildren()->lastObject()), true);
        counter->setString("0");
        const std::string text = head + "wait TestWindow 30\n#\n# The explorer's taps from the home.\n" + c.taps +
                                 "shot finding\n";
        client::ExplorerOptions replay = options();
        std::string error;
        // Read from the options' own login text, as the client does.
        replay.loginText = text;
        ASSERT_TRUE(GameExplorer::readFindingWalk(replay.loginText, "finding.txt", replay, error)) << error;
        GameExplorer* explorer = explore(std::move(replay));
        EXPECT_EQ(explorer->reproduced(), c.reproduces) << c.what << "\n" << reportText();
        director()->setNotificationNode(nullptr);
    }
}

TEST_F(GameExplorerTest, AReplyAfterWhichTheClientAndTheServerHoldOtherRolesIsFoundOncePerField)
{
    checksOutcomes = true;
    engine::CCLabelTTF* shown = engine::CCLabelTTF::create("1000", "", 24);
    shown->setPosition(engine::CCPoint(320, 100));
    home->addChild(shown);
    // 买金 charges the client only (the server kept its coins); 升级 changes both alike.
    menuIn(home, {TestItem::create("买金", "onBuyClicked",
                                   [&] {
                                       ++asked;
                                       clientRecord["coin"] -= 100;
                                       shown->setString(std::to_string(clientRecord["coin"]).c_str());
                                   }),
                  TestItem::create("升级", "onLevelClicked", [&] {
                      ++asked;
                      ++clientRecord["level"];
                      ++serverRecord["level"];
                      shown->setString(std::to_string(clientRecord["level"]).c_str());
                  })});
    GameExplorer* explorer = explore(options(), askedTraffic());

    const std::vector<std::string> found = findingsOf(explorer, "disagree");
    ASSERT_EQ(found.size(), 1u) << reportText();
    EXPECT_NE(found.front().find("after \"onBuyClicked \"买金\"\""), std::string::npos) << found.front();
    EXPECT_NE(found.front().find("coin: client 900, server 1000"), std::string::npos) << found.front();
    EXPECT_EQ(found.front().find("level"), std::string::npos) << found.front();
    EXPECT_EQ(explorer->findings(), 1u) << reportText();
}

TEST_F(GameExplorerTest, ASuccessSaidWithNoChangeToTheRoleOnTheServerIsFound)
{
    checksOutcomes = true;
    engine::CCLabelTTF* shown = engine::CCLabelTTF::create("", "", 24);
    shown->setPosition(engine::CCPoint(320, 100));
    home->addChild(shown);
    struct Case {
        const char* text;
        const char* callback;
        const char* says;
        int serverCoins;
    };
    // The first says it sold and charged nothing; the second paid; the third says no success.
    const Case cases[] = {{"购买甲", "onBuyFirstClicked", "购买成功", 0},
                          {"领取乙", "onClaimClicked", "领取成功", 500},
                          {"报名丙", "onSignClicked", "报名成功", 0}};
    std::vector<TestItem*> items;
    for (const Case& c : cases)
        items.push_back(TestItem::create(c.text, c.callback, [&, c] {
            ++asked;
            messages.push_back(c.says);
            clientRecord["coin"] += c.serverCoins;
            serverRecord["coin"] += c.serverCoins;
            shown->setString(c.says);
        }));
    menuIn(home, items);
    GameExplorer* explorer = explore(options(), askedTraffic());

    const std::vector<std::string> found = findingsOf(explorer, "no-change");
    ASSERT_EQ(found.size(), 1u) << reportText();
    EXPECT_NE(found.front().find("onBuyFirstClicked"), std::string::npos) << found.front();
    EXPECT_NE(found.front().find("said \"购买成功\" but the role on the server did not change"), std::string::npos)
            << found.front();
    EXPECT_EQ(explorer->findings(), 1u) << reportText();
}

TEST_F(GameExplorerTest, AnActionThatGivesOtherThanItsWindowShowedBeforeIsFound)
{
    checksOutcomes = true;
    engine::CCLabelTTF* shown = engine::CCLabelTTF::create("等级:30", "", 24);
    shown->setPosition(engine::CCPoint(320, 100));
    home->addChild(shown);
    int levelGiven = 33;
    TestItem* commit = TestItem::create("进化", "onCommitClicked", [&] {
        ++asked;
        clientRecord["general.5.level"] = serverRecord["general.5.level"] = levelGiven;
        shown->setString(("等级:" + std::to_string(levelGiven)).c_str());
    });
    // Another control of the window asks the server something else: no action of the preview's.
    int changes = 0;
    menuIn(home, {commit, TestItem::create("更换", "onChangeClicked", [&] {
                      ++asked;
                      shown->setString(("更换 " + std::to_string(++changes)).c_str());
                  })});
    client::ExplorerPreview preview;
    preview.action = commit;
    preview.promised["general.5.level"] = 41;
    shownPreviews = {preview};
    GameExplorer* explorer = explore(options(), askedTraffic());

    const std::vector<std::string> found = findingsOf(explorer, "preview");
    ASSERT_EQ(found.size(), 1u) << reportText();
    EXPECT_NE(found.front().find("general.5.level: shown 41, client 33"), std::string::npos) << found.front();

    // The action that gives what it showed is no finding.
    levelGiven = 41;
    clientRecord["general.5.level"] = serverRecord["general.5.level"] = 30;
    explorer = explore(options(), askedTraffic());
    EXPECT_TRUE(findingsOf(explorer, "preview").empty()) << reportText();
}

TEST_F(GameExplorerTest, AControlOfAnotherWindowThatAnswersNoBoxKeepsNoPreview)
{
    checksOutcomes = true;
    // The rank-up's preview shows in a panel; the chat button of the window
    // below asks the server something else, and the level it brings is no
    // result of the rank-up.
    TestItem* commit = TestItem::create("进化", "onCommitClicked", [] {});
    openPanel({commit});
    int chats = 0;
    menuIn(home, {TestItem::create("聊天", "onChatClicked", [&] {
               ++asked;
               clientRecord["general.5.level"] = serverRecord["general.5.level"] = 33 + ++chats;
           })});
    client::ExplorerPreview preview;
    preview.action = commit;
    preview.promised["general.5.level"] = 41;
    shownPreviews = {preview};
    GameExplorer* explorer = explore(options(), askedTraffic());
    EXPECT_GT(chats, 0) << reportText();
    EXPECT_TRUE(findingsOf(explorer, "preview").empty()) << reportText();
}

TEST_F(GameExplorerTest, ARowsRecordThatOpensEmptyIsFound)
{
    checksOutcomes = true;
    // 对比 opens the opponent's line-up with nobody in it; 详情 opens a real
    // one; a row's compare button whose words do not say so is known by its callback.
    auto openRecord = [this](const char* level) {
        TestWindow* panel = openPanel();
        engine::CCLabelTTF* shown = engine::CCLabelTTF::create(level, "", 24);
        shown->setPosition(engine::CCPoint(240, 100));
        panel->addChild(shown);
    };
    menuIn(home, {TestItem::create("对比", "onCompareClicked", [=] { openRecord("Lv.0"); }),
                  TestItem::create("详情", "onDetailClicked", [=] { openRecord("Lv.12"); }),
                  TestItem::create("查看", "onCompareClick", [=] { openRecord("Lv.0"); })});
    GameExplorer* explorer = explore(options());

    std::vector<std::string> found = findingsOf(explorer, "empty-record");
    ASSERT_EQ(found.size(), 2u) << reportText();
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found[0].rfind("\"onCompareClick \"查看\"\" opened a record shown empty (\"Lv.0\"", 0), 0u) << found[0];
    EXPECT_EQ(found[1].rfind("\"onCompareClicked \"对比\"\" opened a record shown empty (\"Lv.0\"", 0), 0u) << found[1];
    EXPECT_EQ(explorer->findings(), 2u) << reportText();
}

TEST(GameExplorerWalk, AFileThatIsNoFindingsWalkIsRefused)
{
    client::ExplorerOptions options;
    std::string error;
    for (const char* text : {"tap 1 1\n", "# explorer finding (dead-control): x\ntap 1 1\n",
                             "# explorer finding (dead-control): x\n#\n# The explorer's taps from the home.\n"}) {
        error.clear();
        EXPECT_FALSE(GameExplorer::readFindingWalk(text, "f.txt", options, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// A skip list is read up to its bound and no further: a file (or a device)
// that holds more is refused with the reason, never read whole.
TEST(GameExplorerSkipList, AListIsReadUpToItsBoundAndALargerFileIsRefused)
{
    testsupport::TempDir folder;
    const std::string list = folder.path() + "skip.txt";
    std::ofstream(list) << "home | btn_a\n\nbag | btn_b\n";
    std::set<std::string> skip;
    std::string error;
    ASSERT_TRUE(GameExplorer::readSkipList(list, skip, error)) << error;
    EXPECT_EQ(skip, (std::set<std::string>{"home | btn_a", "bag | btn_b"}));

    const std::string large = folder.path() + "large.txt";
    std::ofstream(large) << std::string(GameExplorer::kMaxSkipListBytes + 1, 'x');
    for (const std::string& path : {large, std::string("/dev/zero"), folder.path() + "missing.txt"}) {
        error.clear();
        skip.clear();
        EXPECT_FALSE(GameExplorer::readSkipList(path, skip, error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_TRUE(skip.empty()) << path;
    }
}

}  // namespace
