/*
 * Checks which entrances the PVE and PVP menus put into their numbered slots, how touches on and
 * around the strip are handled, and how the menu closes. The fixture puts a CountingMain into the
 * scene, so a request to close the command pop-out shows as a rise in its counter. Menus are
 * either read straight after creation or added to the scene and stepped by frames, since touches
 * and timelines need a running node. The results are read back through slots, child tags and the
 * children left on the scene.
 */
#include "features/campaign/JN_FunctionPveMain.h"

#include <gtest/gtest.h>

#include <functional>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "ui/nav/CCFunctionInterface.h"
#include "model/base/LayoutReading.h"
#include "model/base/PopupTags.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionEntranceWnd.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/main/QD_NotificationManager.h"
#include "shell/main/QD_SceneMain.h"
#include "features/arena/JN_FunctionPvpMain.h"
#include "features/arena/JN_PvpModeEntrance.h"
#include "ui/nav/JN_NodeBannerEntry.h"
#include "model/player/QD_RoleData.h"
#include "touch_dispatcher/CCTouch.h"
#include "cocoa/CCArray.h"
#include "menu_nodes/CCMenuItem.h"

namespace {

using engine::CCNode;

/// A main scene that counts requests to close its command pop-out.
class CountingMain : public QD_SceneMain {
public:
    void onCloseCommander() override { ++closes; }
    int closes = 0;
};

// Sets up the scene and the managers these menus rely on, and takes them down in the reverse
// dependency order: nodes first, then the singletons.
class PveMenu : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        main = createWithInit<CountingMain>();
        scene->addChild(main, 0, QD_SceneMain::kTag);
        JN_FunctionManager::getInstance();
    }
    void TearDown() override
    {
        // The nodes go while the managers still exist, so nothing they do on leaving meets a
        // destroyed singleton. The check covers a set-up that ended before there was a scene.
        if (scene) scene->removeAllChildrenWithCleanup(true);
        JN_FunctionManager::destroyInstance();
        JN_FunctionConfigure::destroyInstance();
        QD_NotificationManager::purgeData();
        GameWindowTest::TearDown();
    }
    /// The function type of the entrance in slot `index`, 0 for none.
    static int entranceIn(JN_FunctionPveMain* menu, int index)
    {
        // An entrance carries its slot's index as its tag, so the index is used twice. An empty
        // slot yields a null child, which the cast passes on and the next line turns into 0; the
        // slot itself must exist.
        auto* entrance = dynamic_cast<JN_FunctionEntranceWnd*>(menu->getSlot(index)->getChildByTag(index));
        return entrance && entrance->getFunction() ? entrance->getFunction()->getFunctionType() : 0;
    }
    CountingMain* main = nullptr;
};

TEST_F(PveMenu, SlotsOneAndTwoGetCampaignAndExplorationWhateverTheLevel)
{
    // Level 0 and level 50 must give the same two entrances, so neither is held back by a level.
    for (int level : {0, 50}) {
        QD_RoleData::getInstance()->setLevel(level);
        JN_FunctionPveMain* menu = JN_FunctionPveMain::create();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(entranceIn(menu, 0), 303) << level;
        EXPECT_EQ(entranceIn(menu, 1), 304) << level;
        for (int i = 2; i < JN_FunctionPveMain::kSlotCount; ++i) {
            ASSERT_NE(menu->getSlot(i), nullptr);
            EXPECT_EQ(menu->getSlot(i)->getChildrenCount(), 0u) << i;
        }
    }
    JN_FunctionPvpMain* pvp = JN_FunctionPvpMain::create();
    ASSERT_NE(pvp, nullptr);
    // Slot 1 holds the ladder arena's banner.
    auto* arena = dynamic_cast<JN_NodeBannerEntry*>(pvp->getSlot(0)->getChildByTag(0));
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(arena->getType(), 204);
    // Slots 2 to 5 the entrances of the PVP hub's other modes; the rest stay empty.
    const int modes[] = {17, 18, 19, 20};
    for (int i = 1; i <= 4; ++i) {
        // Slot index i pairs with modes[i - 1]: index 1 must hold 17 and index 4 must hold 20.
        auto* mode = dynamic_cast<JN_PvpModeEntrance*>(pvp->getSlot(i)->getChildByTag(i));
        ASSERT_NE(mode, nullptr) << i;
        EXPECT_EQ(mode->getType(), modes[i - 1]);
    }
    for (int i = 5; i < JN_FunctionPveMain::kSlotCount; ++i) EXPECT_EQ(pvp->getSlot(i)->getChildrenCount(), 0u) << i;
}

TEST_F(PveMenu, AFingerOnAnEntranceOfTheStripReachesItsButton)
{
    // The strip's scroll view takes touches ahead of the entrances' menus:
    // it lets them through, so a finger on an entrance presses its button.
    JN_FunctionPvpMain* pvp = JN_FunctionPvpMain::create();
    ASSERT_NE(pvp, nullptr);
    scene->addChild(pvp, 5);
    frame();
    auto* mode = dynamic_cast<JN_PvpModeEntrance*>(pvp->getSlot(1)->getChildByTag(1));
    ASSERT_NE(mode, nullptr);
    // The lambda calls itself, which needs a named std::function captured by reference. It goes
    // depth first and returns the first menu item; a node without children may have a null array,
    // hence the test in the loop.
    std::function<engine::CCMenuItem*(CCNode*)> itemIn = [&](CCNode* node) -> engine::CCMenuItem* {
        if (auto* item = dynamic_cast<engine::CCMenuItem*>(node)) return item;
        engine::CCArray* children = node->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (engine::CCMenuItem* found = itemIn(static_cast<CCNode*>(children->objectAtIndex(i)))) return found;
        return nullptr;
    };
    engine::CCMenuItem* button = itemIn(mode);
    ASSERT_NE(button, nullptr);
    // The button's centre is taken in its own space and converted, because the touch is given in
    // world coordinates.
    const engine::CCPoint at = button->convertToWorldSpace(
            engine::CCPoint(button->getContentSize().width / 2, button->getContentSize().height / 2));
    touchBegin(0, at.x, at.y);
    EXPECT_TRUE(button->isSelected()) << "the entrance's button is pressed";
    // The finger slides off before it lifts: nothing opens.
    touchMove(0, at.x, 900);
    touchEnd(0, at.x, 900);
    EXPECT_FALSE(button->isSelected());
}

TEST_F(PveMenu, ATouchLeftRightOrAboveTheStripClosesTheMenuAndNoTouchIsClaimed)
{
    JN_FunctionPveMain* menu = JN_FunctionPveMain::create();
    ASSERT_NE(menu, nullptr);
    scene->addChild(menu, 5);
    frame();
    // The strip is 640 x 270 at (0, 120); the menu's own space is the scene's.
    struct Case {
        float x, y;
        bool closes;
    } cases[] = {{-5, 200, true}, {645, 200, true}, {320, 400, true}, {320, 200, false}, {320, 60, false}};
    // The strip ends at x 640 and y 120 + 270 = 390, so 645 and 400 are just outside it. The last
    // point, at y 60, is below the strip and must not close anything.
    for (const Case& c : cases) {
        // The counter keeps growing over the cases, so each one is judged by the difference.
        const int before = main->closes;
        engine::CCTouch touch;
        // Touch positions count y downwards from the top of the window while the cases count it
        // upwards, so y is flipped here.
        touch.setTouchInfo(0, c.x, director()->getWinSize().height - c.y);
        EXPECT_FALSE(menu->ccTouchBegan(&touch, nullptr)) << c.x << "," << c.y;
        EXPECT_EQ(main->closes - before, c.closes ? 1 : 0) << c.x << "," << c.y;
    }
}

TEST_F(PveMenu, CloseWaitsBehindTheIndicatorAndRemovesTheMenuWhenItsTimelineEnds)
{
    JN_FunctionPveMain* menu = JN_FunctionPveMain::create();
    ASSERT_NE(menu, nullptr);
    scene->addChild(menu, 5);
    frame();
    menu->onOpen();
    frames(0.5);
    EXPECT_EQ(menu->getParent(), scene) << "open leaves it";
    menu->onClose();
    // Read with no frame in between: the indicator must be up as soon as onClose returns.
    EXPECT_EQ(childrenTagged(popup::kBoxTag), 1) << "the waiting indicator";
    frames(0.5);
    EXPECT_EQ(childrenTagged(popup::kBoxTag), 0);
    // The menu pointer is not used from here on, since the scene held the reference that kept it
    // alive.
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "only the main scene is left";
}

}  // namespace
