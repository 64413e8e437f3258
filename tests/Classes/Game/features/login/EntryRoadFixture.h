#pragma once

// Fixture for the road from the socket login into the game: the start-up
// stage, the scripted game and account servers, the server list data of one
// logged-in account, and every store the loading barrier re-creates released
// before the leak check.

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/Game/StartupFixture.h"
#include "OCandCppHelper.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/QD_MessageBox4.h"
#include "label_nodes/CCLabelTTF.h"
#include "shell/login/QD_SceneLoading.h"
#include "model/login/QD_ServerList.h"
#include "support/FakeGameServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/RoadScenario.h"

namespace gametest {

class EntryRoadFixture : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(http.ok());
        ASSERT_TRUE(game.listening());
        client::ClientSettings& settings = client::ClientSettings::shared();
        settings.accountServer = http.url("/");
        settings.pushServer = http.url("/");
        settings.bundleShortVersion = "1.0.5";
        settings.channelType = 43;
        OCandCppHelper::resetForTests();
        OCandCppHelper::setDeviceTocken("");

        listTheGameServer();
    }
    /// What the account server's answer gives a login: the player's server
    /// list with the fake game server chosen, and its address.
    void listTheGameServer()
    {
        QD_ServerList* list = QD_ServerList::getInstance();
        Json::Value reply;
        reply["server_list"] = "7,Open,7,127.0.0.1," + std::to_string(game.port());
        reply["login_ticket"] = "ticket-1";
        ASSERT_TRUE(list->initList(reply));
        list->setAccount("player");
        list->setAccountId("4242");
        list->setValidTime(3600);
        QD_ServerList::m_nSelectServerid = 7;
        SocketClient::getInstance()->setServerIP("127.0.0.1");
        SocketClient::getInstance()->setServerPort(game.port());
    }
    void TearDown() override
    {
        if (engine::CCScene* scene = running()) scene->removeAllChildrenWithCleanup(true);
        frame();
        QD_ServerList::destroyInstance();
        StartupFixture::TearDown();
        QD_ServerList::m_nSelectServerid = 0;
    }

    /// The first node of type T in the running scene's tree (depth first), or null.
    template <typename T>
    T* find(engine::CCNode* from = nullptr)
    {
        engine::CCNode* node = from ? from : running();
        if (!node) return nullptr;
        if (T* typed = dynamic_cast<T*>(node)) return typed;
        engine::CCArray* children = node->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (T* found = find<T>(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return found;
        return nullptr;
    }
    std::string toastText()
    {
        auto* toast = dynamic_cast<QD_MessageBox4*>(running()->getChildByTag(popup::kToastTag));
        return toast ? toast->getTextLabel()->getString() : "";
    }
    QD_MessageBox2* box() { return dynamic_cast<QD_MessageBox2*>(running()->getChildByTag(popup::kBoxTag)); }
    bool sent(uint16_t id, size_t count = 1)
    {
        return pumpUntil([&] { return scenario.framesWithId(id).size() >= count; });
    }
    /// Pushes frames from the server and lets them arrive, one frame each.
    void pushAll(const std::vector<uint16_t>& ids, const testsupport::ByteVector& body = {})
    {
        for (uint16_t id : ids) ASSERT_TRUE(game.push(id, body));
    }

    testsupport::LoopbackHttpServer http;
    testsupport::FakeGameServer game;
    testsupport::RoadScenario scenario{game, &http};
};

}  // namespace gametest
