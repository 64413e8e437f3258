// The banner, hover and level-gated entrance nodes: their looks by the
// feature rows of the sample "xml/functions.xml", their taps and badges.

#include "main/JN_NodeBannerEntry.h"

#include <gtest/gtest.h>

#include <string>

#include "../frame/GameWindowTest.h"
#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBSequence.h"
#include "frame/PopupTags.h"
#include "frame/QD_MessageBox4.h"
#include "label_nodes/CCLabelTTF.h"
#include "main/JN_FunctionConfigure.h"
#include "main/JN_FunctionManager.h"
#include "main/JN_NodeEntryUint.h"
#include "main/JN_NodeHoverEntry.h"
#include "main/QD_NotificationManager.h"
#include "main/QD_SceneMain.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "player/QD_RoleData.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace {

/// Whether `node` (a sprite) shows the cached frame `name`.
bool shows(engine::CCNode* node, const char* name)
{
    // A null node, a node that is no sprite and a name missing from the frame cache all give
    // false, so a broken layout fails the check instead of crashing the test.
    auto* sprite = dynamic_cast<engine::CCSprite*>(node);
    engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    return sprite && frame && sprite->isFrameDisplayed(frame);
}

/// A level-gated entrance that counts the openings it is asked for.
class CountingEntry : public JN_NodeEntryUint {
public:
    static CountingEntry* create(int type)
    {
        auto* entry = new CountingEntry();
        // The type is set before init runs, so it is already there for whatever init looks up by
        // it.
        entry->setFunctionType(type);
        if (!entry->init()) {
            // A failed init gives back the one reference that new created; nothing else holds the
            // entry yet.
            entry->release();
            return nullptr;
        }
        // The caller gets an autoreleased entry and has to add it to a parent before the pool
        // drains if it is to live on.
        entry->autorelease();
        return entry;
    }
    bool setDataSource(NSGameFunction::CCFunctionDataSource*) override { return false; }
    // Counting instead of opening lets a test tell a refused tap from an accepted one without any
    // real feature behind it.
    void goFunction() override { ++openings; }
    int openings = 0;
};

class EntranceNodes : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        main = QD_SceneMain::create();
        scene->addChild(main, 0, QD_SceneMain::kTag);
        // Called only to have the manager exist before the test body; TearDown destroys it again.
        JN_FunctionManager::getInstance();
        QD_RoleData::getInstance()->setLevel(1);
    }
    void TearDown() override
    {
        // These singletons outlive the scene, so a role level or feature table left by one test
        // would otherwise decide the looks in the next.
        JN_FunctionManager::destroyInstance();
        JN_FunctionConfigure::destroyInstance();
        QD_NotificationManager::purgeData();
        QD_RoleData::destroyInstance();
        GameWindowTest::TearDown();
    }
    std::string toastText()
    {
        // Without a toast the text is empty, so a comparison with an expected message fails
        // normally.
        auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
        return toast ? toast->getTextLabel()->getString() : "";
    }
    QD_SceneMain* main = nullptr;
};

TEST_F(EntranceNodes, ABannerWithoutUnlockLevelShowsItsDisablePictureAndIgnoresTaps)
{
    JN_NodeBannerEntry* banner = JN_NodeBannerEntry::create(504);  // unlock level 0
    ASSERT_NE(banner, nullptr);
    scene->addChild(banner);
    EXPECT_FALSE(banner->isEnabled());
    EXPECT_TRUE(shows(banner->getMenuItemImage()->getNormalImage(), "fn_504_off.png"));
    EXPECT_STREQ(banner->getDesLabel()->getString(), "活动配置");
    banner->onChapterClicked(nullptr);
    // An enabled banner opens its feature within one frame of the tap, so two frames are enough to
    // show that nothing is pending here.
    frame();
    frame();
    EXPECT_EQ(main->getSubLayer(), nullptr);
}

TEST_F(EntranceNodes, AnEnabledBannersTapOpensTheFeatureOnTheNextActionStep)
{
    JN_NodeBannerEntry* banner = JN_NodeBannerEntry::create(501);
    ASSERT_NE(banner, nullptr);
    scene->addChild(banner);
    EXPECT_TRUE(banner->isEnabled());
    EXPECT_TRUE(shows(banner->getMenuItemImage()->getNormalImage(), "fn_501_on.png"));
    // The tap only queues the opening: the slot is still empty right after it and filled after one
    // frame.
    banner->onChapterClicked(nullptr);
    EXPECT_EQ(main->getSubLayer(), nullptr) << "not at once";
    frame();
    EXPECT_NE(main->getSubLayer(), nullptr) << "the feature opened on the next step";

    banner->showActivities(true);
    ASSERT_NE(banner->getAnimationManager()->getRunningSequence(), nullptr);
    EXPECT_STREQ(banner->getAnimationManager()->getRunningSequence()->getName(), "starequip");
    const engine::CCSize unit = JN_NodeBannerEntry::getUnitSize();
    EXPECT_FLOAT_EQ(unit.width, 600);
    EXPECT_FLOAT_EQ(unit.height, 120);
}

TEST_F(EntranceNodes, AHoverEntranceShowsOnlyOpenPicturesAndOpensAtOnce)
{
    // The role is four levels short, yet the open pictures are expected: this kind of entrance has
    // no closed look, and the refusal comes only with the tap.
    JN_NodeHoverEntry* hover = JN_NodeHoverEntry::create(108);  // need level 5, role level 1
    ASSERT_NE(hover, nullptr);
    scene->addChild(hover);
    EXPECT_TRUE(shows(hover->getMenuItemImage()->getNormalImage(), "fn_108_on.png"));
    EXPECT_TRUE(shows(hover->getNameLabel(), "fn_108_name_on.png"));
    EXPECT_FALSE(hover->getNodeEvent()->isVisible());
    hover->onEntranceClicked(nullptr);
    EXPECT_EQ(toastText(), "训练师，此功能5级开放") << "the interface's own gate";
    QD_RoleData::getInstance()->setLevel(5);
    hover->onEntranceClicked(nullptr);
    EXPECT_NE(main->getSubLayer(), nullptr) << "opened at once";

    // Feature 503 leaves the picture alone, so the one set in the layout stays, which belongs to
    // another feature number.
    JN_NodeHoverEntry* none = JN_NodeHoverEntry::create(503);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(shows(none->getMenuItemImage()->getNormalImage(), "fn_114_on.png")) << "the layout's own picture";
}

TEST_F(EntranceNodes, ALevelGatedEntranceSaysWhenItOpensAndOpensFromThatLevel)
{
    // Level 9 is the last one below the gate at 10, so this half and the next test both sides of
    // the limit.
    QD_RoleData::getInstance()->setLevel(9);
    CountingEntry* entry = CountingEntry::create(109);
    ASSERT_NE(entry, nullptr);
    scene->addChild(entry);
    EXPECT_FALSE(entry->isEnabled());
    EXPECT_TRUE(shows(entry->getMenuIcon()->getNormalImage(), "fn_109_off.png"));
    EXPECT_TRUE(shows(entry->getNamePlate(), "fn_109_name_off.png"));
    // The cast gives the braced list a single element type, without which the loop could not
    // deduce it from mixed pointer types.
    for (engine::CCNode* badge : {static_cast<engine::CCNode*>(entry->getOpenStatus()), entry->getFlagNode1(),
                                  entry->getFlagNode2(), entry->getEventNode()}) {
        ASSERT_NE(badge, nullptr);
        EXPECT_FALSE(badge->isVisible());
    }
    entry->onEntranceClicked(nullptr);
    EXPECT_EQ(toastText(), "商店将在10级开放");
    EXPECT_EQ(entry->openings, 0);

    QD_RoleData::getInstance()->setLevel(10);
    // Made visible by hand, so that finding it hidden below proves that the reset did it and not
    // the initial state.
    entry->getEventNode()->setVisible(true);
    // The entry was built at level 9; the reset makes it read the role level again and swap its
    // pictures.
    entry->onResetWnd();
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_TRUE(shows(entry->getMenuIcon()->getNormalImage(), "fn_109_on.png"));
    EXPECT_TRUE(shows(entry->getNamePlate(), "fn_109_name_on.png"));
    EXPECT_FALSE(entry->getEventNode()->isVisible()) << "hidden on every reset";
    entry->onEntranceClicked(nullptr);
    // The refused tap at level 9 added nothing, so the count is exactly one.
    EXPECT_EQ(entry->openings, 1);
}

}  // namespace
