// The thin feature interfaces and their entrances: the binding check that
// keeps an entrance to its own interface, the entrance built from the
// feature's row, and which window each function opens and how.

#include <gtest/gtest.h>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox4.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionManager.h"
#include "support/JN_FunctionPlaceholderWnd.h"
#include "features/main/JN_LayerHome.h"
#include "model/main/QD_NotificationManager.h"
#include "shell/main/QD_SceneMain.h"
#include "features/campaign/JN_LayerWorld.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "features/growth/QD_NodeGerList.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/LogCapture.h"
#include "features/bag/QD_LayerListEquip.h"
#include "features/main/JN_CommandHome.h"
#include "features/bag/JN_EquipInterface.h"
#include "features/campaign/JN_FunctionBigWorldInterface.h"
#include "features/bag/JN_NodeEquipEntry.h"
#include "features/main/JN_NodeHomeEntry.h"
#include "features/activities/JN_NodeSpriteRoomEntry.h"
#include "features/bag/JN_PackageInterface.h"
#include "features/activities/JN_SpriteRoomInterface.h"

namespace {

// Checks that an entrance accepts only the interface of its own feature, and that a tap or
// goFunction leads to the right window, main layer or toast. The fixture builds a main scene in
// the test scene and sets the role to level 1; a test then fetches an interface from the registry
// by its function number and has it create the entrance. Outcomes are read from the window opened
// in the main scene, from its main layer and from the toast on the test scene. Entrance pictures
// are compared by frame name, which fails for a frame that the cache does not hold.
bool shows(engine::CCNode* node, const char* name)
{
    auto* sprite = dynamic_cast<engine::CCSprite*>(node);
    engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    return sprite && frame && sprite->isFrameDisplayed(frame);
}

class ThinInterfaces : public gametest::GameWindowTest {
protected:
    // The base goes first because the main scene is added to its scene. Level 1 is below the level
    // 5 that functions 105 and 106 ask for, so their tests start out locked, while the home
    // function is already open.
    void SetUp() override
    {
        GameWindowTest::SetUp();
        main = QD_SceneMain::create();
        scene->addChild(main, 0, QD_SceneMain::kTag);
        registry = JN_FunctionManager::getInstance();
        QD_RoleData::getInstance()->setLevel(1);
    }
    // The nodes are removed before the registry, the configuration and the role data, so that no
    // window or entrance outlives the singletons it may still use while being destroyed.
    void TearDown() override
    {
        if (scene) scene->removeAllChildrenWithCleanup(true);
        JN_FunctionManager::destroyInstance();
        JN_FunctionConfigure::destroyInstance();
        QD_NotificationManager::purgeData();
        QD_RoleData::destroyInstance();
        GameWindowTest::TearDown();
    }
    // Gives an empty text when there is no toast, so comparing with "" checks that none was
    // raised.
    std::string toastText()
    {
        auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
        return toast ? toast->getTextLabel()->getString() : "";
    }
    // Needed between two checks in one test, or the second could read the toast left by the first.
    void clearToast()
    {
        if (engine::CCNode* toast = scene->getChildByTag(popup::kToastTag)) toast->removeFromParentAndCleanup(true);
    }
    template <typename T>
    T* interfaceOf(int type)
    {
        return registry->queryFunctionByType<T>(type);
    }
    // Not owned here: the scene holds the reference, and the pointer is good until TearDown
    // removes the children.
    QD_SceneMain* main = nullptr;
    JN_FunctionManager* registry = nullptr;
};

TEST_F(ThinInterfaces, TheEquipmentEntranceBindsOnlyToItsInterfaceAndOpensThroughTheRegistry)
{
    auto* equip = interfaceOf<JN_EquipInterface>(106);
    ASSERT_NE(equip, nullptr);
    auto* entry = dynamic_cast<JN_NodeEquipEntry*>(equip->createEntryDialog());
    ASSERT_NE(entry, nullptr);
    scene->addChild(entry);
    EXPECT_EQ(entry->getType(), 106);
    EXPECT_TRUE(shows(entry->getNameLabel(), "fn_106_name_on.png"));
    EXPECT_TRUE(shows(entry->getMenuItemImage()->getNormalImage(), "fn_106_on.png"));

    // A hover entrance is not gated itself: the tap reaches the interface's opening.
    entry->onEntranceClicked(nullptr);
    EXPECT_EQ(toastText(), "训练师，此功能5级开放");
    EXPECT_EQ(openedWindow(main), nullptr);
    clearToast();
    // Exactly 5 is enough, so the required level is inclusive.
    QD_RoleData::getInstance()->setLevel(5);
    entry->onEntranceClicked(entry);
    auto* window = dynamic_cast<QD_LayerListEquip*>(openedWindow(main));
    ASSERT_NE(window, nullptr) << "the bag's equipment page";
    EXPECT_EQ(window->getSubType(), 0);

    // Bound to another feature's interface the entrance is not made.
    auto* bag = interfaceOf<JN_PackageInterface>(108);
    ASSERT_NE(bag, nullptr);
    // Made with new to call setDataSource directly. The bag's interface is refused and the right
    // one accepted afterwards, so a refused binding leaves the entrance usable. No parent ever
    // takes it, so the test has to release it itself.
    auto* stray = new JN_NodeEquipEntry();
    EXPECT_FALSE(stray->setDataSource(bag));
    EXPECT_TRUE(stray->setDataSource(equip));
    stray->release();
    // The binding helpers report a mismatch by returning null instead of an entrance tied to the
    // wrong feature, so their callers must check the result.
    EXPECT_EQ(jn_entry::bindWithType<JN_NodeEquipEntry>(bag), nullptr);
    EXPECT_EQ(jn_entry::bindWithType<JN_NodeSpriteRoomEntry>(equip), nullptr);
    EXPECT_EQ(jn_entry::bind<JN_NodeHomeEntry>(equip), nullptr);
}

TEST_F(ThinInterfaces, TheGeneralRoomOpensTheGeneralListBehindTheDefaultOpening)
{
    auto* room = interfaceOf<JN_SpriteRoomInterface>(105);
    ASSERT_NE(room, nullptr);
    auto* entry = dynamic_cast<JN_NodeSpriteRoomEntry*>(room->createEntryDialog());
    ASSERT_NE(entry, nullptr);
    scene->addChild(entry);
    EXPECT_TRUE(shows(entry->getNameLabel(), "fn_105_name_on.png"));
    // goFunction returns true even though the level gate turns the role away. The result does not
    // tell whether a window opened, which is why the toast and the window are checked separately.
    EXPECT_TRUE(registry->goFunction(105, entry));
    EXPECT_EQ(toastText(), "训练师，此功能5级开放");
    QD_RoleData::getInstance()->setLevel(5);
    EXPECT_TRUE(registry->goFunction(105, entry));
    EXPECT_NE(dynamic_cast<QD_NodeGerList*>(openedWindow(main)), nullptr);
}

TEST_F(ThinInterfaces, TheHomeEntranceReturnsHomeAndTheWorldMapBecomesTheMainLayerUngated)
{
    auto* home = interfaceOf<JN_CommandHome>(301);
    ASSERT_NE(home, nullptr);
    auto* entry = dynamic_cast<JN_NodeHomeEntry*>(home->createEntryDialog());
    ASSERT_NE(entry, nullptr);
    scene->addChild(entry);
    // The home function asks for level 1, which the role has; the locked test below uses level 0
    // for the opposite case.
    EXPECT_TRUE(entry->isEnabled());

    // The world map at level 1: no gate, the main layer.
    EXPECT_TRUE(registry->goFunction(402, nullptr));
    EXPECT_NE(dynamic_cast<JN_LayerWorld*>(main->getMainLayer()), nullptr);
    // Called on the interface directly while the map is already the main layer: the map must stay,
    // without an error or a toast.
    interfaceOf<JN_FunctionBigWorldInterface>(402)->onEntryClicked(nullptr);
    EXPECT_NE(dynamic_cast<JN_LayerWorld*>(main->getMainLayer()), nullptr);
    // Covers both openings above: had either met a level gate, its toast would still be here.
    EXPECT_EQ(toastText(), "");

    // The home button: back home, and again while the home is shown.
    entry->onEntranceClicked(entry);
    EXPECT_NE(dynamic_cast<JN_LayerHome*>(main->getMainLayer()), nullptr);
    // A second tap with the home already shown must leave a home layer in place.
    entry->onEntranceClicked(entry);
    EXPECT_NE(dynamic_cast<JN_LayerHome*>(main->getMainLayer()), nullptr);
}

TEST_F(ThinInterfaces, ALockedCommandEntranceSaysWhenItOpensAndLeavesTheInterfaceAlone)
{
    // A home row of a higher level than the role: the entrance shows locked.
    QD_RoleData::getInstance()->setLevel(0);
    // The level is lowered before the entrance is created, so it is built in its locked state.
    auto* entry = dynamic_cast<JN_NodeHomeEntry*>(interfaceOf<JN_CommandHome>(301)->createEntryDialog());
    ASSERT_NE(entry, nullptr);
    scene->addChild(entry);
    EXPECT_FALSE(entry->isEnabled());
    // Kept to compare the pointer itself: a type check could not tell an untouched layer from a
    // newly built one of the same class.
    QD_LayerWindow* before = main->getMainLayer();
    testsupport::LogCapture log;
    // Unlike the equipment entrance, this one stops the tap itself, and its toast names the
    // function and its level instead of using the trainer's line.
    entry->onEntranceClicked(entry);
    EXPECT_EQ(toastText(), "主页将在1级开放");
    EXPECT_TRUE(log.contains("function is not opened"));
    EXPECT_EQ(main->getMainLayer(), before);
}

}  // namespace
