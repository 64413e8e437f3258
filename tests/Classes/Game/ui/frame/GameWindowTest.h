#pragma once

// Fixture for window-frame tests: the real director on the shared headless
// surface, the compiled sample resources as the bundle root (a fresh writable
// folder beside them), a running scene, and the game's singletons released
// before the fixture's leak check.

#include <gtest/gtest.h>

#include <typeinfo>

#include "CCBReader/CCNodeLoaderLibrary.h"
#include "Utility/PelkDispatch.h"
#include "Common/SocketClient.h"
#include "Common/QD_DescriptionCommonTable.h"
#include "cocoa/CCArray.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "ui/frame/QD_LayerWindow.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCFileUtils.h"
#include "model/player/QD_RoleData.h"
#include "model/campaign/QD_ChapterManager.h"
#include "model/campaign/QD_ExplorerManager.h"
#include "model/arena/QD_KingDataManager.h"
#include "model/arena/QD_EmperorDataManager.h"
#include "model/championship/QD_OnesData.h"
#include "model/arena/QD_TreasureScrambleManager.h"
#include "model/raid/QD_EventManager.h"
#include "model/login/QD_ServerList.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/base/JN_RoleSoundSystem.h"
#include "model/base/QD_Audio.h"
#include "model/main/QD_NotificationManager.h"
#include "model/player/ItemManager.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "model/player/QD_DataShowPic.h"
#include "model/player/QD_DestinyManager.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_SkillManager.h"
#include "model/shop/QD_CallGeneralData.h"
#include "model/shop/QD_ShopManager.h"
#include "model/activities/QD_MoneyEevntManager.h"
#include "model/player/QD_TitleManager.h"
#include "model/player/QD_TeamData.h"
#include "model/social/QD_ChatDataManager.h"
#include "model/social/QD_FriendManager.h"
#include "model/player/JN_SuitEquipmentMgr.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "support/DirectorStage.h"
#include "support/HangBound.h"
#include "support/TempDirs.h"

namespace gametest {

class GameWindowTest : public testsupport::DirectorStageTest {
protected:
    void SetUp() override
    {
        if (engine::CCDirector::hasSharedDirector()) {
            director()->end();
            director()->mainLoop();
        }
        // The shared loader library lives for the whole process.
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        // Singletons another fixture left alive go before the leak count starts.
        releaseGameSingletons();
        DirectorStageTest::SetUp();
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, writable.path());
        engine::CCFileUtils::purgeFileUtils();
        scene = engine::CCScene::create();
        director()->runWithScene(scene);
        frame();
    }
    void TearDown() override
    {
        // A peer request the test set off (the store asks the phone's store
        // for unfinished transactions once the role arrives) holds the HTTP
        // client's request and response on a worker until it ends: let it
        // end and hand its answer over before anything is released or counted.
        EXPECT_TRUE(PelkBackgroundQueue::shared().waitUntilIdle(testsupport::kHangBound)) << "a peer request hangs";
        PelkMainQueue::shared().drain();
        // Windows the test made go while the director still runs: a texture
        // atlas freed after the director's purge would bring back the
        // notification centre.
        if (engine::CCDirector::hasSharedDirector()) {
            if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
            frame();
        }
        QD_Message::purgeSharedQD_Message();
        releaseGameSingletons();
        QD_DescriptionCommonTable::destroyInstance();
        DirectorStageTest::TearDown();
        engine::CCFileUtils::purgeFileUtils();
        engine::CCFileUtilsLinux::setResourceRoots("", "");
    }

    /// The tutorial, the socket client its messages make and the role record
    /// it reads; the main scene's registry, stores and records; the title
    /// table the role header reads.
    static void releaseGameSingletons()
    {
        QD_TutorialManager::destroyInstance();
        SocketClient::destroyInstance();
        QD_RoleData::destroyInstance();
        releaseMainSceneSingletons();
    }
    /// What the main scene's home, headers and timer make.
    static void releaseMainSceneSingletons()
    {
        if (JN_FunctionManager::hasInstance()) {
            JN_FunctionManager::destroyInstance();
            JN_FunctionConfigure::destroyInstance();
            QD_NotificationManager::purgeData();
        }
        ItemManager::destroyInstance();
        QD_TeamData::destroyInstance();
        QD_TitleManager::destroyInstance();
        QD_GerManager::destroyInstance();
        QD_SkillManager::destroyInstance();
        QD_DestinyManager::destroyInstance();
        JN_RoleSoundSystem::destroyInstance();
        QD_Audio::destroyInstance();
        QD_MoneyEevntManager::destroyInstance();
        QD_CallGeneralData::destroyInstance();
        QD_ChapterManager::destroyInstance();
        QD_ServerList::destroyInstance();
        // The exploration store and the shops' goods table.
        QD_ExplorerManager::destroyInstance();
        QD_ShopManager::destroyInstance();
        // The boss events' store.
        QD_EventManager::destroyInstance();
        // The treasure-rob store (the mail's strike back fights through it).
        QD_TreasureScrambleManager::destroyInstance();
        // The king tournament's store (the loading barrier makes it).
        QD_KingDataManager::destroyInstance();
        // The emperor tournament's store (the loading barrier makes it).
        QD_EmperorDataManager::destoryInstance();
        // The championship's store (the loading barrier makes it).
        QD_OnesData::destroyInstance();
        // The card-star table and the handbook store the general and item
        // icons read (dungeon rows, reward boxes).
        JN_CardPropertyMgr::destroyInstance();
        QD_DataShowPic::destroyInstance();
        // The chat and friends stores the chat button and windows use.
        QD_ChatDataManager::destroyInstance();
        QD_FriendManager::destroyInstance();
        // The suit table the item detail and the line-up's suit marks read.
        JN_SuitEquipmentMgr::destroyInstance();
    }

    /// The feature window open in `main`'s content slot, or null while the
    /// slot holds only its empty stand-in (a plain window).
    static QD_LayerWindow* openedWindow(QD_LayerWindow* main)
    {
        QD_LayerWindow* window = main ? main->getSubLayer() : nullptr;
        return window && typeid(*window) != typeid(QD_LayerWindow) ? window : nullptr;
    }

    /// The running scene's children with `tag`.
    int childrenTagged(int tag) const
    {
        int count = 0;
        engine::CCArray* children = scene->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (static_cast<engine::CCNode*>(children->objectAtIndex(i))->getTag() == tag) ++count;
        return count;
    }

    testsupport::TempDir writable;
    engine::CCScene* scene = nullptr;  // owned by the director
};

}  // namespace gametest
