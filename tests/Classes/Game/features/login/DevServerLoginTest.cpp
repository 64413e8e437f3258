// The whole login road of the first-login panel against the dev server: the
// server list, the account login with its digest, the socket version and
// account login, and the reply that leads to role creation. Both sides use the
// same salts, so a digest the server accepts is the one the client must build.

#include <gtest/gtest.h>

#include "DevServerClientFixture.h"
#include "features/login/QD_LayerFirstLogin.h"
#include "model/login/QD_LocalAccountFile.h"
#include "model/login/QD_ServerList.h"

namespace {

const char* const kWorld = R"({
  "version_gate": { "type": "0", "version": "1.2", "url": "" },
  "resources": { "version": "1", "files": [] },
  "notice": "n",
  "lowest_client_version": "1.2",
  "servers": [ { "name": "one", "id": 1, "state": 2 } ],
  "accounts": [ { "account": "liora", "password": "pebble", "accid": 12, "invite": 2, "role": null } ],
  "login_notices": { "top": 1, "content": 1, "notices": [ { "id": 1, "title": "t", "text": "x" } ] },
  "broadcasts": { "interval_seconds": 60, "messages": [] }
})";

class DevServerLogin : public gametest::DevServerClientFixture {
protected:
    const char* worldText() const override { return kWorld; }
};

TEST_F(DevServerLogin, ARememberedAccountReachesRoleCreation)
{
    ASSERT_TRUE(QD_LocalAccountFile::save("liora", "pebble", false));
    QD_LayerFirstLogin* panel = QD_LayerFirstLogin::create();
    ASSERT_NE(panel, nullptr);
    scene->addChild(panel);
    ASSERT_TRUE(pumpUntil([&] { return QD_ServerList::m_nSelectServerid == 1; }));
    panel->onLoginClicked(nullptr, 0);
    ASSERT_TRUE(pumpUntil([&] { return inRoleCreation(); }));
    EXPECT_EQ(QD_ServerList::getInstance()->getAccountId(), "12");
    EXPECT_TRUE(QD_ServerList::getInstance()->getIsShowCode()) << "invite flag 2";
    EXPECT_EQ(SocketClient::getInstance()->getCanAutoConnect(), 1);
}

}  // namespace
