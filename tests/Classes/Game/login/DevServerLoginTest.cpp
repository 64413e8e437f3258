// The whole login road of the first-login panel against the dev server: the
// server list, the account login with its digest, the socket version and
// account login, and the reply that leads to role creation. Both sides use the
// same salts, so a digest the server accepts is the one the client must build.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "../StartupFixture.h"
#include "DevServer.h"
#include "OCandCppHelper.h"
#include "WorldData.h"
#include "login/QD_LayerFirstLogin.h"
#include "login/QD_LocalAccountFile.h"
#include "login/QD_SceneRoleCreate.h"
#include "login/QD_ServerList.h"

namespace {

// A real DevServer runs on a local port with the world below, and the client's settings are
// pointed at it. The test saves an account, opens the login panel and pumps frames until each
// answer has arrived. The values below are tied to the checks: server id 1, accid 12 and invite 2
// are asserted, and the null role is what leads to role creation.
const char* const kWorld = R"({
  "version_gate": { "type": "0", "version": "1.2", "url": "" },
  "resources": { "version": "1", "files": [] },
  "notice": "n",
  "lowest_client_version": "1.2",
  "servers": [ { "name": "one", "id": 1, "state": 2 } ],
  "accounts": [ { "account": "misty", "password": "togepi", "accid": 12, "invite": 2, "role": null } ],
  "login_notices": { "top": 1, "content": 1, "notices": [ { "id": 1, "title": "t", "text": "x" } ] },
  "broadcasts": { "interval_seconds": 60, "messages": [] }
})";

devserver::World world()
{
    devserver::World out;
    std::vector<std::string> errors;
    // A parse error is reported with its first message, but the world is still returned, so the
    // test goes on with whatever was filled in.
    EXPECT_TRUE(devserver::parseWorld(kWorld, "world.json", out, errors)) << (errors.empty() ? "" : errors.front());
    return out;
}

class DevServerLogin : public gametest::StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        std::string error;
        ASSERT_TRUE(server.start(error)) << error;
        client::ClientSettings& settings = client::ClientSettings::shared();
        // The address can be built only after start(), when the port is known.
        const std::string base = "http://127.0.0.1:" + std::to_string(server.httpPort()) + "/";
        settings.accountServer = base;
        settings.versionServer = base;
        settings.pushServer = base;
        // These two must equal the Salts given to the server below, or the digests will not match.
        settings.passwordSalt = "0123456789abcde";
        settings.loginSalt = "fedcba987654";
        settings.bundleShortVersion = "1.2";
        settings.channelType = 0;
        // Reset here and in TearDown(), as a leftover 1 would end the test's first wait before the
        // server list arrives.
        QD_ServerList::m_nSelectServerid = 0;
        OCandCppHelper::resetForTests();
    }
    void TearDown() override
    {
        // The layers are removed before the server list they work with is destroyed.
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        QD_ServerList::destroyInstance();
        StartupFixture::TearDown();
        QD_ServerList::m_nSelectServerid = 0;
    }
    bool inRoleCreation()
    {
        engine::CCArray* children = running()->getChildren();
        // Looks at direct children of the running scene and no deeper.
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (dynamic_cast<QD_SceneRoleCreate*>(static_cast<engine::CCNode*>(children->objectAtIndex(i))))
                return true;
        return false;
    }

    // Declared before the server, so the mutex and the lines are built first and outlive it; its
    // log callback uses both.
    std::mutex logMutex;
    std::vector<std::string> lines;
    devserver::DevServer server{world(), devserver::Salts{"0123456789abcde", "fedcba987654"},
                                [this](const std::string& line) {
                                    std::lock_guard<std::mutex> lock(logMutex);
                                    lines.push_back(line);
                                }};
};

TEST_F(DevServerLogin, ARememberedAccountReachesRoleCreation)
{
    // Saved before the panel is created, so that the panel can pick it up. Name and password must
    // match the account in kWorld.
    ASSERT_TRUE(QD_LocalAccountFile::save("misty", "togepi", false));
    QD_LayerFirstLogin* panel = QD_LayerFirstLogin::create();
    ASSERT_NE(panel, nullptr);
    scene->addChild(panel);
    // The login is clicked only once the list has selected server 1.
    ASSERT_TRUE(pumpUntil([&] { return QD_ServerList::m_nSelectServerid == 1; }));
    panel->onLoginClicked(nullptr, 0);
    ASSERT_TRUE(pumpUntil([&] { return inRoleCreation(); }));
    EXPECT_EQ(QD_ServerList::getInstance()->getAccountId(), "12");
    EXPECT_TRUE(QD_ServerList::getInstance()->getIsShowCode()) << "invite flag 2";
    EXPECT_EQ(SocketClient::getInstance()->getCanAutoConnect(), 1);
}

}  // namespace
