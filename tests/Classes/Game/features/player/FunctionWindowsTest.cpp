/*
 * Checks how windows around a game function behave: the unlock pop-up, the entrance locked by
 * level, the rule window and the switch of the role header. The fixture keeps a main scene in the
 * running scene and gives the pop-up one recording function, so its counter tells whether a click
 * opened the feature. Most state passes through singletons, above all the tutorial manager's
 * blocking table and the role's level. A test therefore sets these before it makes a window or
 * clicks, and the fixture clears several of them afterwards.
 */
#include "ui/nav/JN_FunctionActivatedTip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "ui/tutorial/QD_TutorialTemplete.h"
#include "cocoa/CCArray.h"
#include "ui/nav/CCFunctionInterface.h"
#include "ui/frame/RichBox.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionManager.h"
#include "support/JN_FunctionPlaceholderWnd.h"
#include "model/main/QD_NotificationManager.h"
#include "features/main/JN_LayerHome.h"
#include "shell/main/QD_SceneMain.h"
#include "ui/frame/JN_FunctionMainWnd.h"
#include "ui/widgets/JN_LayerFunctionRule.h"
#include "features/player/QD_LayerRoleInfoHeader.h"
#include "ui/nav/JN_NodeCommandEntrance.h"
#include "model/player/QD_RoleData.h"

namespace functionwindowstest {

using engine::CCNode;
using NSGameFunction::CCFunctionInterface;

/// A feature that records being opened.
class OpenedFunction : public CCFunctionInterface {
public:
    // Both factories return null: the tests watch the counter, so this function needs no window of
    // its own.
    QD_LayerWindow* createEntryDialog() override { return nullptr; }
    QD_LayerWindow* createFunctionDialog() override { return nullptr; }
    int getFunctionType() override { return 109; }
    void onEnterThisFunction(engine::CCObject*) override { ++opened; }
    int opened = 0;
};

// A free function cannot capture the fixture, so its count lives at namespace scope and SetUp puts
// it back to 0.
int prompts = 0;
void countPrompt() { ++prompts; }

class FunctionWindows : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        main = QD_SceneMain::create();
        // The role header switch finds the main scene by this tag among the running scene's
        // children.
        scene->addChild(main, 0, QD_SceneMain::kTag);
        JN_FunctionManager::getInstance();
        tutorial = QD_TutorialManager::getInstance();
        // The fixture owns the reference that `new` gives and releases it in TearDown.
        function = new OpenedFunction();
        prompts = 0;
    }
    void TearDown() override
    {
        // The prompt is static and would outlive the test, so it is unset before the next one.
        JN_FunctionActivatedTip::setEncounterListPrompt(nullptr);
        function->release();
        JN_FunctionManager::destroyInstance();
        JN_FunctionConfigure::destroyInstance();
        QD_NotificationManager::purgeData();
        GameWindowTest::TearDown();
    }
    // Makes the pop-up, hands it the recording function and shows it. The scene owns the tip; on a
    // missing layout the result is null, so callers assert before using it.
    JN_FunctionActivatedTip* shownTip()
    {
        JN_FunctionActivatedTip* tip = JN_FunctionActivatedTip::create("ccbfiles/obj_function_activate.ccbi");
        EXPECT_NE(tip, nullptr);
        if (!tip) return nullptr;
        tip->setFunctionInterface(function);
        scene->addChild(tip, 4);
        return tip;
    }
    // Asks the manager held in `tutorial`; a test that destroys the manager must fetch it again
    // first.
    bool blocked(const char* name) { return tutorial->getBlockingTable()[name]; }

    QD_SceneMain* main = nullptr;
    QD_TutorialManager* tutorial = nullptr;
    OpenedFunction* function = nullptr;
};

TEST_F(FunctionWindows, TheUnlockPopUpBlocksTheTutorialWhileItShows)
{
    JN_FunctionActivatedTip* tip = shownTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(blocked("JN_FunctionActivatedTip"));
    tip->removeFromParentAndCleanup(true);
    EXPECT_FALSE(blocked("JN_FunctionActivatedTip"));
    // A layout that cannot be loaded gives no tip at all.
    EXPECT_EQ(JN_FunctionActivatedTip::create("ccbfiles/missing.ccbi"), nullptr);
}

TEST_F(FunctionWindows, GoOpensTheFeatureOrHomeWhenAStepStartsAtThisLevel)
{
    // The step below has role level 5. Level 5 with the tutorial skipped, and level 6, both open
    // the feature; level 5 with the tutorial running goes home instead.
    struct Case {
        int level;
        bool skipped;
        bool home;
    } cases[] = {{5, true, false}, {6, false, false}, {5, false, true}};  // home last: it stays
    for (const Case& c : cases) {
        // Each round destroys the manager at its end, so the pointer is fetched anew and no step,
        // skip flag or block carries over.
        tutorial = QD_TutorialManager::getInstance();
        QD_TutorialTemplete* step = QD_TutorialTemplete::create(3, 1200);
        step->setRoleLevel(5);
        tutorial->addTemplete(step);
        tutorial->setSkipTutorial(c.skipped);
        tutorial->setCurTypeID(3);
        tutorial->setIsOpen(true);
        tutorial->getBlockingTable()["JN_LayerChapterWnd"] = true;
        QD_RoleData::getInstance()->setLevel(c.level);
        // One function serves the three rounds, so its counter is compared with the value before
        // the click.
        const int before = function->opened;
        // Home is recognised by a changed pointer as well as by its type, since the layer shown
        // before could already be a home layer.
        QD_LayerWindow* homeBefore = main->getMainLayer();
        JN_FunctionActivatedTip* tip = shownTip();
        ASSERT_NE(tip, nullptr);
        tip->onGoIndexClick(nullptr);
        // The scene has let go of the tip by now and the autorelease pool still holds it, so no
        // frame may run before this check.
        EXPECT_EQ(tip->getParent() == nullptr, true);
        EXPECT_FALSE(blocked("JN_LayerChapterWnd"));
        EXPECT_FALSE(blocked("JN_FunctionActivatedTip"));
        EXPECT_TRUE(tutorial->isPassed(3)) << "the open step is completed";
        EXPECT_EQ(function->opened, before + (c.home ? 0 : 1)) << c.level << " " << c.skipped;
        QD_LayerWindow* shownHome = main->getMainLayer();
        EXPECT_EQ(shownHome != homeBefore && dynamic_cast<JN_LayerHome*>(shownHome) != nullptr, c.home)
            << c.level << " " << c.skipped;
        QD_TutorialManager::destroyInstance();
    }
}

TEST_F(FunctionWindows, CloseClearsTheChapterBlockAndAsksTheEncounterListForItsPrompt)
{
    JN_FunctionActivatedTip::setEncounterListPrompt(&countPrompt);
    tutorial->getBlockingTable()["JN_LayerChapterWnd"] = true;
    JN_FunctionActivatedTip* tip = shownTip();
    ASSERT_NE(tip, nullptr);
    tip->onCloseClick(nullptr);
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(blocked("JN_LayerChapterWnd"));
    EXPECT_EQ(function->opened, 0);
    JN_FunctionActivatedTip::setEncounterListPrompt(nullptr);
    // The first tip has closed, so a second one is needed to press close with no prompt set.
    tip = shownTip();
    tip->onCloseClick(nullptr) ;
    EXPECT_EQ(prompts, 1) << "no list: nothing asked";
}

TEST_F(FunctionWindows, ACommandEntranceIsLockedBelowItsFunctionsLevel)
{
    CCFunctionInterface* arena = nullptr;
    ASSERT_TRUE(JN_FunctionManager::getInstance()->queryFunctionByType(205, &arena));
    // The two levels lie on either side of the function's limit: 19 is locked, 20 is already open.
    for (int level : {19, 20}) {
        QD_RoleData::getInstance()->setLevel(level);
        // The level is set before the entrance is made, so each round checks the state given at
        // creation.
        JN_NodeCommandEntrance* entrance = JN_NodeCommandEntrance::create(arena);
        ASSERT_NE(entrance, nullptr);
        EXPECT_EQ(entrance->isEnabled(), level >= 20) << level;
    }
    EXPECT_EQ(JN_NodeCommandEntrance::create(nullptr), nullptr);
}

TEST_F(FunctionWindows, TheRuleWindowShowsTheRuleTablesNodeAndKeepsItsAreaForAnUnknownType)
{
    struct Case {
        int type;
        const char* kind;  // what the rule table gives: "rich", "label" or "none"
    };
    for (const Case& c : {Case{203, "rich"}, Case{202, "label"}, Case{999, "none"}}) {
        JN_LayerFunctionRule* window = JN_LayerFunctionRule::create(c.type);
        ASSERT_NE(window, nullptr) << c.type;
        EXPECT_STREQ(window->getTitle()->getString(), "规则说明") << "the layout's title stays";
        CCNode* area = window->getRuleNode();
        // An unknown type still gets a window; with no child in the area there is nothing to
        // measure.
        if (std::string(c.kind) == "none") {
            EXPECT_EQ(area->getChildrenCount(), 0u) << c.type;
            continue;
        }
        ASSERT_EQ(area->getChildrenCount(), 1u) << c.type;
        auto* rule = static_cast<CCNode*>(area->getChildren()->objectAtIndex(0));
        // Whatever is not a RichBox counts as a label here; the cast after the loop proves it for
        // type 202.
        EXPECT_EQ(std::string(dynamic_cast<RichBox*>(rule) ? "rich" : "label"), c.kind) << c.type;
        EXPECT_FLOAT_EQ(rule->getContentSize().width, area->getContentSize().width) << c.type;
    }
    auto* label = dynamic_cast<engine::CCLabelTTF*>(
        static_cast<CCNode*>(JN_LayerFunctionRule::create(202)->getRuleNode()->getChildren()->objectAtIndex(0)));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getString(), "玲珑塔每天12:25开启，15级以上可以挑战塔主。");
}

TEST_F(FunctionWindows, TheRoleHeaderSwitchHidesAndShowsTheMainScenesHeader)
{
    ASSERT_NE(main->getLayerRoleInfoHeader(), nullptr);
    JN_FunctionMainWnd::setRoleInfoPanelVisable(false);
    EXPECT_FALSE(main->getLayerRoleInfoHeader()->isVisible());
    JN_FunctionMainWnd::setRoleInfoPanelVisable(true);
    EXPECT_TRUE(main->getLayerRoleInfoHeader()->isVisible());

    // A main scene that is not the running scene's child tagged 101 is not touched.
    main->retain();
    // The extra reference keeps the main scene alive without a parent, and passing false leaves
    // its actions and schedules in place for its return.
    main->removeFromParentAndCleanup(false);
    JN_FunctionMainWnd::setRoleInfoPanelVisable(false);
    EXPECT_TRUE(main->getLayerRoleInfoHeader()->isVisible());
    // The scene takes the main scene back before the extra reference is given up, so it has an
    // owner throughout.
    scene->addChild(main, 0, QD_SceneMain::kTag);
    main->release();
}

}  // namespace functionwindowstest
