// A level-2 reconnect while a window of the played road is open: the loading
// barrier drops the stores, the feature registry and its interfaces first,
// then the old main scene goes with every window in it. No window may reach
// what the barrier dropped: the frame the barrier comes in is a long one, so
// every one-second timer of the windows still standing comes due in it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/Game/features/campaign/CampaignWindowKit.h"
#include "features/endless/JN_AbssyInterface.h"
#include "features/raid/JN_LLTowerInterface.h"
#include "features/raid/JN_ResearchInstituteInterface.h"
#include "features/endless/QD_LayerHuaRong.h"
#include "features/raid/QD_NodeHuLao.h"
#include "features/endless/QD_NodeHuaRong.h"
#include "features/raid/QD_NodeNanMan.h"
#include "features/campaign/JN_AdventureEntry.h"
#include "features/campaign/JN_AdventureWnd.h"
#include "features/campaign/JN_LayerAbsolvedPage.h"
#include "model/campaign/QD_ExplorerData.h"
#include "model/campaign/QD_ExplorerManager.h"
#include "features/campaign/QD_LayerMainCampaign.h"
#include "features/campaign/QD_NodeAdventureDetail.h"
#include "features/campaign/QD_NodeDowninfo.h"
#include "model/raid/QD_EventManager.h"
#include "shell/login/QD_SceneLoading.h"
#include "features/login/QD_SceneReconnect.h"
#include "features/social/JN_ChangeHead.h"
#include "features/social/QD_LayerRoleDetail.h"
#include "features/player/QD_LayerShowPic.h"
#include "features/growth/QD_NodeGerList.h"
#include "features/team/QD_LayerGerCommand.h"
#include "features/team/QD_LayerListEquipChange.h"

namespace {

using namespace campaignwindowtest;

/// The windows the played road opens in the main scene.
enum class Window {
    ChapterPage,
    Chapter,
    RoleDetailAndHead,
    LineUp,
    GeneralList,
    Handbook,
    WeaponList,
    Exploration,
    EncounterDetail,
    EncounterList,
    LevyCollect,
    ExploreShop,
    TreasureDetail,
    TowerRaid,
    LabRaid,
    EndlessDungeonLobby,
    EndlessDungeonStage,
};

const char* name(Window window)
{
    switch (window) {
    case Window::ChapterPage: return "ChapterPage";
    case Window::Chapter: return "Chapter";
    case Window::RoleDetailAndHead: return "RoleDetailAndHead";
    case Window::LineUp: return "LineUp";
    case Window::GeneralList: return "GeneralList";
    case Window::Handbook: return "Handbook";
    case Window::WeaponList: return "WeaponList";
    case Window::Exploration: return "Exploration";
    case Window::EncounterDetail: return "EncounterDetail";
    case Window::EncounterList: return "EncounterList";
    case Window::LevyCollect: return "LevyCollect";
    case Window::ExploreShop: return "ExploreShop";
    case Window::TreasureDetail: return "TreasureDetail";
    case Window::TowerRaid: return "TowerRaid";
    case Window::LabRaid: return "LabRaid";
    case Window::EndlessDungeonLobby: return "EndlessDungeonLobby";
    case Window::EndlessDungeonStage: return "EndlessDungeonStage";
    }
    return "";
}

class ReconnectOverWindows : public CampaignWindowTest, public ::testing::WithParamInterface<Window> {
protected:
    /// Opens `window` in the running main scene as the road does; false when it did not open.
    bool open(Window window)
    {
        switch (window) {
        case Window::ChapterPage:
            progress({{1, 3, 2}});
            campaign()->onEntryClicked(nullptr);
            frame();
            return dynamic_cast<JN_LayerAbsolvedPage*>(openedWindow(main)) != nullptr;
        case Window::Chapter: return openChapter(1, {{1, 3, 0}}, 0) != nullptr;
        case Window::RoleDetailAndHead: {
            QD_LayerRoleDetail* detail = QD_LayerRoleDetail::create();
            if (!onScene(detail)) return false;
            JN_ChangeHead* head = JN_ChangeHead::create();
            if (!head) return false;
            detail->addChild(head);
            frame();
            return true;
        }
        case Window::LineUp: return inSlot(QD_LayerGerCommand::create(QD_LayerGerCommand::kEquipPage));
        case Window::GeneralList: return onScene(QD_NodeGerList::create(7, 0, 0));
        case Window::Handbook: return onScene(QD_LayerShowPic::create(kShowPicGer));
        case Window::WeaponList: return onScene(QD_LayerListEquipChange::create(4, 1, 0, 0));
        case Window::Exploration: return openExploration() != nullptr;
        case Window::EncounterDetail:
        case Window::TreasureDetail:
            if (!openExploration() || !activeEncounter(window == Window::EncounterDetail ? 1001 : 5001)) return false;
            return onScene(QD_NodeAdventureDetail::create());
        case Window::EncounterList: {
            QD_LayerMainCampaign* container = openExploration();
            QD_ExplorerData* record = activeEncounter(1001);
            QD_NodeDowninfo* list = record ? QD_NodeDowninfo::create(record, QD_NodeDowninfo::kModeEncounter) : nullptr;
            if (!container || !list) return false;
            container->pushLayer(list, false);
            frame();
            return true;
        }
        case Window::LevyCollect: return openFromDetail(4001) != nullptr;
        case Window::ExploreShop: return openFromDetail(6666) != nullptr;
        // The raid's opening ahead: its window counts down each second.
        case Window::TowerRaid:
            openingAhead(11251);
            return dynamic_cast<QD_NodeHuLao*>(fromEntry(JN_LLTowerInterface::kType)) != nullptr;
        case Window::LabRaid:
            QD_RoleData::getInstance()->setLevel(40);  // the lab opens at level 35
            openingAhead(12451);
            return dynamic_cast<QD_NodeNanMan*>(fromEntry(JN_ResearchInstituteInterface::kType)) != nullptr;
        case Window::EndlessDungeonLobby: {
            // The dungeon's opening ahead: the lobby counts down each second.
            openingAhead(11303);
            auto* abyss = JN_FunctionManager::getInstance()->queryFunctionByType<JN_AbssyInterface>(
                    JN_AbssyInterface::kType);
            return abyss && inSlot(abyss->createFunctionDialog());
        }
        case Window::EndlessDungeonStage: {
            QD_NodeHuaRong* stage = QD_NodeHuaRong::create();
            if (!onScene(stage)) return false;
            // A push of the frame the connection comes back in asks for a refresh.
            stage->dirty();
            return true;
        }
        }
        return false;
    }

    void SetUp() override
    {
        CampaignWindowTest::SetUp();
        QD_RoleData::getInstance()->setLevel(30);
    }

    /// What the heartbeat does once a lost connection is back at level 2:
    /// back to the root scene, then the reconnect scene with a loading
    /// barrier in place of it. True once the old main scene has gone.
    bool reconnectAtLevelTwo()
    {
        SocketClient::getInstance()->canAutoConnect(2);
        director()->popToRootScene();
        engine::CCScene* reconnect = QD_SceneReconnect::scene();
        if (!reconnect) return false;
        if (QD_SceneLoading* loading = QD_SceneLoading::create()) reconnect->addChild(loading);
        director()->replaceScene(reconnect);
        frame(1.0);
        for (int i = 0; i < 10 && director()->getRunningScene() != reconnect; ++i) frame();
        if (director()->getRunningScene() != reconnect) return false;
        scene = reconnect;
        frame();
        return reconnect->getChildByTag(QD_SceneMain::kTag) == nullptr;
    }

    /// The newest active encounter of `id` with its dungeons loaded.
    static QD_ExplorerData* activeEncounter(uint16_t id)
    {
        Body active;
        active.u16(1).u16(id).u32(2000000000u).u32(0).u8(0);
        mainscenetest::deliver(QD_ExplorerManager::getInstance(), 10513, active.bytes);
        QD_ExplorerManager::getInstance()->initDungeonsByChapterID(id);
        return QD_ExplorerManager::getInstance()->getExplorerDataByID(id);
    }
    /// The exploration window opened through its entry; its container.
    QD_LayerMainCampaign* openExploration()
    {
        auto* entry = JN_FunctionManager::getInstance()->queryFunctionByType<JN_AdventureEntry>(JN_AdventureEntry::kType);
        if (!entry) return nullptr;
        entry->onEntryClicked(nullptr);
        frame();
        return JN_AdventureWnd::currentContainer();
    }
    /// The panel the detail of encounter `id` opens on the exploration
    /// container with its button, as on the road; null when none opened.
    QD_LayerWindow* openFromDetail(uint16_t id)
    {
        QD_LayerMainCampaign* container = openExploration();
        if (!container || !activeEncounter(id)) return nullptr;
        QD_NodeAdventureDetail* detail = QD_NodeAdventureDetail::create();
        if (!onScene(detail)) return nullptr;
        const unsigned int before = container->getChildrenCount();
        detail->onChapterClick(nullptr, 0);
        frame();
        if (container->getChildrenCount() <= before) return nullptr;
        return dynamic_cast<QD_LayerWindow*>(container->getChildren()->lastObject());
    }
    /// The boss-event store hears, in push `id`, an opening far ahead.
    static void openingAhead(uint16_t id)
    {
        Body opening;
        opening.u32(2000000000u);
        mainscenetest::deliver(QD_EventManager::getInstence(), id, opening.bytes);
    }
    /// The window the entry of function `type` put in the main scene's
    /// content slot; null when none opened.
    QD_LayerWindow* fromEntry(int type)
    {
        NSGameFunction::CCFunctionInterface* entry = nullptr;
        if (!JN_FunctionManager::getInstance()->queryFunctionByType(type, &entry) || !entry) return nullptr;
        entry->onEntryClicked(nullptr);
        frame();
        return openedWindow(main);
    }
    /// `window` on the running scene, as the road's pop-up windows stand.
    bool onScene(engine::CCNode* window)
    {
        if (!window) return false;
        scene->addChild(window, 4);
        frame();
        return true;
    }
    /// `window` in the main scene's content slot.
    bool inSlot(QD_LayerWindow* window)
    {
        if (!window) return false;
        NSGameFunction::CCFunctionInterface::replaceMainSceneSubLayer(window);
        frame();
        return openedWindow(main) == window;
    }
};

TEST_P(ReconnectOverWindows, TheOldSceneGoesWithTheWindowOpen)
{
    ASSERT_TRUE(open(GetParam())) << "the window did not open";
    clearPopups();
    EXPECT_TRUE(reconnectAtLevelTwo());
}

INSTANTIATE_TEST_SUITE_P(PlayedRoad, ReconnectOverWindows,
                         ::testing::Values(Window::ChapterPage, Window::Chapter, Window::RoleDetailAndHead,
                                           Window::LineUp, Window::GeneralList, Window::Handbook, Window::WeaponList,
                                           Window::Exploration, Window::EncounterDetail, Window::EncounterList,
                                           Window::LevyCollect, Window::ExploreShop, Window::TreasureDetail),
                         [](const ::testing::TestParamInfo<Window>& info) { return std::string(name(info.param)); });

INSTANTIATE_TEST_SUITE_P(BossEvents, ReconnectOverWindows,
                         ::testing::Values(Window::TowerRaid, Window::LabRaid, Window::EndlessDungeonLobby,
                                           Window::EndlessDungeonStage),
                         [](const ::testing::TestParamInfo<Window>& info) { return std::string(name(info.param)); });

}  // namespace
