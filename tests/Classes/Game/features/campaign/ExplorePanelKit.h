#pragma once

// What the exploration panel tests share: the main-scene kit's socket client
// and fake server, a server clock the test sets, the exploration container
// (tag 102) holding a stand-in exploration window (tag 108), encounter
// records the test makes and puts into the exploration store, dungeon files
// written for them, and reading the pop-ups.

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/Game/features/main/MainSceneKit.h"
#include "Common/SocketClientHeartbeat.h"
#include "model/campaign/QD_ExpDungeonData.h"
#include "model/campaign/QD_ExplorerData.h"
#include "model/campaign/QD_ExplorerManager.h"
#include "features/campaign/QD_LayerMainCampaign.h"
#include "cocoa/CCArray.h"
#include "model/base/PopupTags.h"
#include "model/base/QD_Message.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/QD_MessageBox3.h"
#include "ui/frame/QD_MessageBox4.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/main/QD_NotificationManager.h"
#include "model/player/ItemData.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_RoleData.h"
#include "model/shop/QD_ShopManager.h"

namespace explorepaneltest {

using mainscenetest::Body;
using mainscenetest::deliver;
using testsupport::ByteVector;

/// 2014-05-14 16:53:20 UTC: the tests' "now" on the server clock.
constexpr unsigned int kNow = 1400086400u;

inline unsigned int& serverNow()
{
    static unsigned int now = kNow;
    return now;
}

class TestClock : public SocketClientHeartbeat {
public:
    unsigned int getServerTime() const override { return serverNow(); }
};

/// A plain window standing for the exploration window (tag 108).
class StandInWindow : public QD_LayerWindow {
public:
    static StandInWindow* create()
    {
        auto* window = new StandInWindow();
        window->init();
        window->autorelease();
        return window;
    }
    void onResetWnd() override { ++refreshes; }
    int refreshes = 0;
};

class ExplorePanelTest : public mainscenetest::MainSceneTest {
protected:
    void SetUp() override
    {
        serverNow() = kNow;
        SocketClient::setHeartbeatFactory([]() -> SocketClientHeartbeat* { return new TestClock(); });
        MainSceneTest::SetUp();
        QD_Message::sharedQD_Message();
        QD_RoleData::getInstance();
        ItemManager::getInstance();
        QD_ExplorerManager::getInstance();
        main = QD_LayerWindow::create();
        scene->addChild(main, 0, 101);
        container = QD_LayerMainCampaign::create(14);
        ASSERT_NE(container, nullptr);
        main->addChild(container, 0, 102);
        exploration = StandInWindow::create();
        container->addChild(exploration, 0, 108);
        frame();
    }
    void TearDown() override
    {
        if (scene) scene->removeAllChildrenWithCleanup(true);
        frame();
        QD_ExplorerManager::destroyInstance();
        QD_ShopManager::destroyInstance();
        JN_CardPropertyMgr::destroyInstance();
        QD_NotificationManager::purgeData();
        MainSceneTest::TearDown();
        SocketClient::setHeartbeatFactory(nullptr);
    }

    static QD_ExplorerManager* manager() { return QD_ExplorerManager::getInstance(); }
    static QD_RoleData* role() { return QD_RoleData::getInstance(); }

    /// A template record of `type` put into the store's template list, and
    /// into the active list when `active`.
    QD_ExplorerData* encounter(uint16_t id, uint8_t type, bool active = true)
    {
        auto* record = new QD_ExplorerData();
        record->autorelease();
        record->setID(id);
        record->setType(type);
        record->name = "遗迹" + std::to_string(id);
        record->description = "一段描述";
        record->setPos(-1);
        manager()->getTempleteArray()->addObject(record);
        if (active) manager()->getExplorerArray()->addObject(record);
        return record;
    }
    /// Writes the dungeon file of chapter `id` with `count` dungeons (ids
    /// id*10+1...) and loads it into the store.
    engine::CCArray* dungeonsFor(uint16_t id, int count)
    {
        std::string rows;
        for (int i = 1; i <= count; ++i) {
            const std::string n = std::to_string(i);
            rows += "  <Dungeon ID=\"" + std::to_string(id * 10 + i) + "\" Number=\"" + n + "\" Name=\"关卡" + n +
                    "\" activeneedpass=\"0\" costenergy=\"0\" maxtimes=\"3\" general01=\"0\" general02=\"0\""
                    " general03=\"0\" general04=\"0\" general05=\"0\" general06=\"0\" coin=\"100\" exprole=\"10\""
                    " expgeneral=\"10\" dropitem1=\"0\" dropitem2=\"0\" boss_postion=\"000000\" addMorale=\"0\""
                    " dungeon_icon=\"0\" dungeon_level=\"" + n + "\"/>\n";
        }
        writable.write("Res/xml/chapter/chapter_" + std::to_string(id) + ".xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n" + rows + "</root>\n");
        engine::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        EXPECT_TRUE(manager()->initDungeonsByChapterID(id));
        return manager()->getDungeonArrayByChapterID(id);
    }
    static QD_DungeonData* dungeonAt(engine::CCArray* list, unsigned int i)
    {
        return static_cast<QD_DungeonData*>(list->objectAtIndex(i));
    }

    /// `n` bag items of template `itemId` in one stack.
    static void addItems(uint16_t itemId, uint16_t n, uint64_t uid)
    {
        ItemManager* items = ItemManager::getInstance();
        auto* item = new ItemData();
        item->setItemUID(uid);
        item->setItemID(itemId);
        item->setItemType(1);
        item->setItemNumber(n);
        items->m_pItemArray->addObject(item);
        item->release();
        items->updateSubArray();
    }

    /// Title and text of the box on the scene; empty strings when none.
    std::pair<std::string, std::string> boxTexts()
    {
        auto* box = dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(popup::kBoxTag));
        if (!box) return {};
        return {box->getTitleLabel()->getString(), box->getTextLabel()->getString()};
    }
    QD_MessageBox2* box() { return dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(popup::kBoxTag)); }
    /// Whether the waiting indicator is on the scene.
    bool waiting() { return dynamic_cast<QD_MessageBox3*>(scene->getChildByTag(popup::kBoxTag)) != nullptr; }
    std::string toastText()
    {
        auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
        return toast ? toast->getTextLabel()->getString() : "";
    }
    void clearPopups()
    {
        QD_Message::sharedQD_Message()->removeALLMessage();
        if (engine::CCNode* toast = scene->getChildByTag(popup::kToastTag)) toast->removeFromParentAndCleanup(true);
    }
    /// The frames of `id` among everything sent so far.
    std::vector<ByteVector> sentOf(uint16_t id)
    {
        (void)sentSoFar();
        std::vector<ByteVector> bodies;
        for (const auto& received : server.received())
            if (received.id == id) bodies.push_back(received.body);
        return bodies;
    }
    static ByteVector u16(uint16_t v) { return Body().u16(v).bytes; }

    QD_LayerWindow* main = nullptr;            // child of the scene
    QD_LayerMainCampaign* container = nullptr;  // child of main
    StandInWindow* exploration = nullptr;       // child of the container
};

}  // namespace explorepaneltest
