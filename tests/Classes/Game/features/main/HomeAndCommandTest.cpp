// The command bar and the home page: entrances bound into their slots, the
// command bar as tutorial host, fight power, the package badge and window,
// the level-up refresh; and the swipe of the paged function window.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MainSceneKit.h"
#include "features/campaign/JN_LayerFlipFunctionWnd.h"
#include "ui/tutorial/QD_LayerTutorial.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "ui/nav/CCFunctionInterface.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionEntranceWnd.h"
#include "ui/nav/JN_NodeHoverEntry.h"
#include "ui/nav/JN_FunctionManager.h"
#include "features/main/JN_LayerCommand.h"
#include "features/main/JN_LayerHome.h"
#include "platform/CCFileUtils.h"
#include "model/player/GerData.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "features/bag/JN_LayerPackage.h"
#include "support/TempDirs.h"
#include "model/player/QD_TeamData.h"
#include "touch_dispatcher/CCTouch.h"

namespace mainscenetest {
namespace {

using engine::CCNode;

/// A layout member and the function type whose entrance it holds (0: none).
struct Slot {
    const char* member;
    int type;
};

/// The function type of the entrance in `slot`, 0 when the slot is empty.
int entranceType(CCNode* slot)
{
    // Exactly one child counts as bound, so a slot holding two entrances reads as 0 too. A null
    // slot also gives 0, which is why the tests assert the slot exists before comparing types.
    if (!slot || slot->getChildrenCount() != 1) return 0;
    auto* child = static_cast<CCNode*>(slot->getChildren()->objectAtIndex(0));
    // A hover entry carries the type itself, while a plain entrance gets it from its function. A
    // child that is neither, or an entrance without a function, gives -1, which matches no
    // expected type and not the empty slot's 0 either.
    if (auto* hover = dynamic_cast<JN_NodeHoverEntry*>(child)) return hover->getType();
    auto* entrance = dynamic_cast<JN_FunctionEntranceWnd*>(child);
    return entrance && entrance->getFunction() ? entrance->getFunction()->getFunctionType() : -1;
}

class HomeAndCommand : public MainSceneTest {
protected:
    // Null when the main layer is some window other than the home.
    JN_LayerHome* home(QD_SceneMain* main) { return dynamic_cast<JN_LayerHome*>(main->getMainLayer()); }
    /// Puts `n` bag items of item type `type` into the store.
    static void addItems(int n, int type, uint64_t firstUid)
    {
        ItemManager* items = ItemManager::getInstance();
        for (int i = 0; i < n; ++i) {
            auto* item = new ItemData();
            // Ids count up from firstUid, so repeated calls need ranges that do not overlap; the
            // badge test uses 100, 200 and 300 as starting points.
            item->setItemUID(firstUid + i);
            item->setItemID(30000);
            item->setItemType(static_cast<uint8_t>(type));
            item->setItemNumber(1);
            items->m_pItemArray->addObject(item);
            // The array retains the item, so the reference from new is given back here and the
            // store is left as the owner.
            item->release();
        }
        // Writing straight into the item array leaves the lists derived from it stale until they
        // are rebuilt here.
        items->updateSubArray();
    }
};

TEST_F(HomeAndCommand, TheCommandBarBindsItsSixFunctionsWhereTheyMayShow)
{
    // Without an interface the slot stays empty.
    JN_FunctionManager::getInstance()->safeRelease(302);
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    auto* command = dynamic_cast<JN_LayerCommand*>(scene->getChildByTag(JN_LayerCommand::kTag));
    ASSERT_NE(command, nullptr);
    const Slot slots[] = {
        {"node_home", 301},     {"node_friend", 302},    {"node_formation", 306},
        {"node_activaty", 402}, {"node_adventure", 304}, {"node_absolved", 303},
    };
    for (const Slot& slot : slots) {
        ASSERT_NE(command->getSlot(slot.member), nullptr) << slot.member;
        EXPECT_EQ(entranceType(command->getSlot(slot.member)), slot.type == 302 ? 0 : slot.type) << slot.member;
    }
}

TEST_F(HomeAndCommand, ATutorialStepOnACommandButtonPointsInsideTheBarAndGoesWhenCompleted)
{
    // The directory must outlive the code that reads the step file from it, so it is held for the
    // whole test.
    testsupport::TempDir steps;
    std::filesystem::create_directories(steps.path() + "/xml/tutorial");
    std::ofstream(steps.path() + "/xml/tutorial/tutorial.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n"
           "<tutorial id=\"1\" part=\"1\" tagid=\"1101\" rolelevel=\"0\"/>\n</root>\n";
    std::vector<std::string> paths = engine::CCFileUtils::sharedFileUtils()->getSearchPaths();
    // Search paths are tried in order, so putting the temporary directory first makes this
    // one-step file win over the game's own.
    paths.insert(paths.begin(), steps.path() + "/");
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
    // A manager that already exists would keep the steps it has loaded; a new one picks up the
    // file written above.
    QD_TutorialManager::destroyInstance();
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    deliver(tutorial, QD_TutorialManager::kGuideStateReply, Body().u16(0).bytes);

    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    frame();
    frame();
    CCNode* command = scene->getChildByTag(JN_LayerCommand::kTag);
    ASSERT_NE(command, nullptr);
    // The pointer carries the step's tagid as its node tag, so looking up 1101 among the bar's
    // direct children also proves that the bar, and not the scene, hosts it.
    CCNode* pointer = command->getChildByTag(1101);
    ASSERT_NE(pointer, nullptr) << "the bar's anchor is pointed at inside the bar";
    EXPECT_NE(dynamic_cast<QD_LayerTutorial*>(pointer), nullptr);
    EXPECT_EQ(pointer->getZOrder(), 4);
    tutorial->triggerComplete(false);
    EXPECT_EQ(command->getChildByTag(1101), nullptr) << "the pointer goes with the step";
    // Drops the manager holding the test's single step, so later tests do not inherit it.
    QD_TutorialManager::destroyInstance();
}

TEST_F(HomeAndCommand, TheHomeBindsItsEntrancesAndShowsTheFightPower)
{
    auto* ger = new GerData();
    // The value is 2^32 + 7. Kept in 32 bits it would shrink to 7, so the label proves that the
    // power stays 64 bits wide all the way to the text.
    ger->setGerFightPower(4294967296ull + 7);
    // The team is filled before the main scene runs, so the home finds the power when it first
    // draws its label.
    QD_TeamData::getInstance()->setPositionGer(0, ger);
    ger->release();
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    JN_LayerHome* page = home(main);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->getShowRoleInfoPanel());
    // The slots kept without an entrance stay empty.
    const Slot slots[] = {
        {"node_toy", 104},       {"node_shop", 109},        {"node_homeland", 401},   {"node_task", 101},
        {"node_compose", 103},   {"node_email", 107},       {"node_kingstatue", 102}, {"nodeVipPack", 111},
        {"nodeCharge", 112},     {"node_Achievement", 114}, {"node_daily", 113},      {"node_activety", 305},
        {"node_spriteroom", 0},  {"node_equip", 0},         {"node_package", 0},
    };
    for (const Slot& slot : slots) {
        ASSERT_NE(page->getSlot(slot.member), nullptr) << slot.member;
        EXPECT_EQ(entranceType(page->getSlot(slot.member)), slot.type) << slot.member;
    }
    ASSERT_NE(page->getFightPowerLabel(), nullptr);
    EXPECT_STREQ(page->getFightPowerLabel()->getString(), "4294967303");
}

TEST_F(HomeAndCommand, ThePackageBadgeCountsTheItemsOfTypeTwentyFourAndALevelUpRefreshesIt)
{
    // Two items of another type make sure that the badge filters by type: a plain count of the bag
    // would show 2 here.
    addItems(2, 19, 100);
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    JN_LayerHome* page = home(main);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getPackageText(), nullptr);
    ASSERT_NE(page->getPackageFlag(), nullptr);
    EXPECT_FALSE(page->getPackageText()->isVisible()) << "none of type 24";
    EXPECT_FALSE(page->getPackageFlag()->isVisible()) << "no empty badge on the package button";

    addItems(3, 24, 200);
    // Adding to the store does not touch the page; the badge follows only when the page is
    // refreshed. The three new items give 3, with the two of type 19 left out.
    page->onResetWnd();
    EXPECT_TRUE(page->getPackageText()->isVisible());
    EXPECT_TRUE(page->getPackageFlag()->isVisible());
    EXPECT_STREQ(page->getPackageText()->getString(), "3");

    addItems(1, 24, 300);
    deliver(page, JN_LayerHome::kLevelChangedPush, {});
    EXPECT_STREQ(page->getPackageText()->getString(), "4") << "the level-up push refreshes the home";
    // Nothing was added since the last refresh, so this message must leave the count at 4.
    deliver(page, 10108, {});
    EXPECT_STREQ(page->getPackageText()->getString(), "4");
}

TEST_F(HomeAndCommand, ThePackageButtonTogglesThePackageAndATouchOnTheHomeClosesIt)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    JN_LayerHome* page = home(main);
    ASSERT_NE(page, nullptr);
    // The layout file names its handler as text, and the button works only if the page resolves
    // that exact name to a selector.
    EXPECT_NE(page->onResolveCCBCCMenuItemSelector(page, "onOpenPackageClicked"), nullptr);
    engine::CCTouch touch;
    touch.setTouchInfo(0, 320, 480);
    EXPECT_TRUE(page->ccTouchBegan(&touch, nullptr)) << "without a package the touch is claimed";

    page->onOpenPackageClicked(nullptr);
    JN_LayerPackage* package = page->getPackage();
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->getParent(), page);
    EXPECT_EQ(page->getSubLayer(), package) << "the home's child window";
    // The second tap has to clear both the page's own pointer and its child window slot; one left
    // set would make the next tap act on a package that is gone.
    page->onOpenPackageClicked(nullptr);
    EXPECT_EQ(page->getPackage(), nullptr);
    EXPECT_EQ(page->getSubLayer(), nullptr);

    page->onOpenPackageClicked(nullptr);
    ASSERT_NE(page->getPackage(), nullptr);
    // The touch closes the package and returns false, so the page does not go on to receive the
    // rest of that touch.
    EXPECT_FALSE(page->ccTouchBegan(&touch, nullptr)) << "the closing touch is not claimed";
    EXPECT_EQ(page->getPackage(), nullptr);
    EXPECT_EQ(page->getSubLayer(), nullptr);
}

TEST_F(HomeAndCommand, APackageThatClosedItselfIsForgottenAndTheButtonOpensANewOne)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    JN_LayerHome* page = home(main);
    ASSERT_NE(page, nullptr);
    engine::CCTouch touch;
    touch.setTouchInfo(0, 320, 480);

    page->onOpenPackageClicked(nullptr);
    ASSERT_NE(page->getPackage(), nullptr);
    // The package's own close button.
    page->getPackage()->popLayer(false);
    frame();
    EXPECT_EQ(page->getPackage(), nullptr);
    EXPECT_TRUE(page->ccTouchBegan(&touch, nullptr)) << "no package to close: the touch is claimed";
    page->onOpenPackageClicked(nullptr);
    ASSERT_NE(page->getPackage(), nullptr) << "the button opens a new package";
    EXPECT_EQ(page->getPackage()->getParent(), page);

    // A second way out: the node is pulled from its parent without any closing call. The page has
    // to let go of it here too, so that the next tap opens a package instead of closing one.
    page->getPackage()->removeFromParentAndCleanup(true);
    frame();
    page->onOpenPackageClicked(nullptr);
    ASSERT_NE(page->getPackage(), nullptr);
    EXPECT_EQ(page->getSubLayer(), page->getPackage());
}

/// A paged window that counts its flips.
class CountingFlip : public JN_LayerFlipFunctionWnd {
public:
    // Follows the usual create pattern: the window is autoreleased, so the caller owns no
    // reference and must not release it.
    static CountingFlip* create()
    {
        auto* window = new CountingFlip();
        window->init();
        window->setContentSize(engine::CCSize(200, 200));
        window->autorelease();
        return window;
    }
    void onFlipLeft() override { ++left; }
    void onFlipRight() override { ++right; }
    int left = 0, right = 0;
};

TEST_F(HomeAndCommand, APagedWindowFlipsOnASwipeLongerThanItsDeltaWhereverItEnds)
{
    struct Case {
        float from, to;
        int left, right;
    } cases[] = {{100, 200, 0, 0}, {100, 201, 1, 0}, {300, 199, 0, 1}, {100, 620, 1, 0}, {150, 160, 0, 0}};
    for (const Case& c : cases) {
        // A new window for each case starts both counters at zero.
        CountingFlip* window = CountingFlip::create();
        engine::CCTouch begin, end;
        begin.setTouchInfo(0, c.from, 100);
        end.setTouchInfo(0, c.to, 100);
        EXPECT_TRUE(window->ccTouchBegan(&begin, nullptr));
        window->ccTouchEnded(&end, nullptr);
        EXPECT_EQ(window->left, c.left) << c.from << " -> " << c.to;
        EXPECT_EQ(window->right, c.right) << c.from << " -> " << c.to;
        // An end without a new begin must not flip again, so the start position may serve one
        // swipe only.
        window->ccTouchEnded(&end, nullptr);
        EXPECT_EQ(window->left + window->right, c.left + c.right) << "a swipe flips once";
    }
}

}  // namespace
}  // namespace mainscenetest
