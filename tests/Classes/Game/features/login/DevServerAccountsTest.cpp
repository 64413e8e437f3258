// The account windows against the dev server: a new account registered in the
// account manager logs in and reaches role creation, and a guest account bound
// to a typed account in the registration window logs in through the older
// login scene. Both sides use the same salts, so what the server accepts is
// what the client must send.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DevServerClientFixture.h"
#include "features/login/QD_LayerAccountMgr.h"
#include "features/login/QD_LayerFirstLogin.h"
#include "model/login/QD_LocalAccountFile.h"
#include "features/login/QD_SceneLogin.h"
#include "features/login/QD_SceneRegist.h"
#include "features/login/QD_SceneRoleCreate.h"
#include "features/login/QD_SceneServerList.h"
#include "model/login/QD_ServerList.h"

namespace devserveraccountstest {

// The account list is empty, so an account that logs in here must have been created or bound
// during the test itself. Server 1 is the only one listed, which is why the tests wait for that
// id, and version 1.2 equals the client version the fixture sets.
const char* const kWorld = R"({
  "version_gate": { "type": "0", "version": "1.2", "url": "" },
  "resources": { "version": "1", "files": [] },
  "notice": "n",
  "lowest_client_version": "1.2",
  "servers": [ { "name": "one", "id": 1, "state": 2 } ],
  "accounts": [],
  "login_notices": { "top": 1, "content": 1, "notices": [ { "id": 1, "title": "t", "text": "x" } ] },
  "broadcasts": { "interval_seconds": 60, "messages": [] }
})";

// Looks at direct children only and returns the first that is a T or derives from it. A null
// parent, or a node whose child array is null, gives nullptr.
template <typename T>
T* childOf(engine::CCNode* parent)
{
    engine::CCArray* children = parent ? parent->getChildren() : nullptr;
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (auto* found = dynamic_cast<T*>(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return found;
    return nullptr;
}

class DevServerAccounts : public gametest::DevServerClientFixture {
protected:
    // Read by the base SetUp, which parses it and starts the server before a test body runs.
    const char* worldText() const override { return kWorld; }
};

TEST_F(DevServerAccounts, ANewAccountRegisteredInTheAccountManagerLogsIn)
{
    QD_LayerFirstLogin* panel = QD_LayerFirstLogin::create();
    ASSERT_NE(panel, nullptr);
    scene->addChild(panel);
    // SetUp resets the selected id to 0, so seeing 1 shows that the server list has arrived and
    // login has a target.
    ASSERT_TRUE(pumpUntil([&] { return QD_ServerList::m_nSelectServerid == 1; }));

    panel->onClickInputAccount(nullptr);
    QD_LayerAccountMgr* manager = panel->getSceneAccountMgr();
    // Opens the new-account page first, since the commit below is meant for its three boxes rather
    // than for those of the existing account.
    manager->onNewAccountRegist(nullptr);
    manager->getEditBox("NewAccount")->setText("ivo");
    manager->getEditBox("NewPassword1")->setText("Sparkle1");
    manager->getEditBox("NewPassword2")->setText("Sparkle1");
    manager->onCommitClicked(nullptr, 0);
    // The commit is answered over the network, so frames are pumped until the manager hides
    // itself; only then is the panel expected to hold the new name.
    ASSERT_TRUE(pumpUntil([&] { return !manager->isVisible(); })) << "the server created the account";
    EXPECT_EQ(panel->getAccount(), "ivo");

    // Nothing is typed into the panel: it logs in with what the manager handed over.
    panel->onLoginClicked(nullptr, 0);
    ASSERT_TRUE(pumpUntil([&] { return inRoleCreation(); })) << "the new account logs in with its digest";
    EXPECT_EQ(QD_ServerList::getInstance()->getAccount(), "ivo");
}

TEST_F(DevServerAccounts, ABoundGuestLogsInThroughTheOlderLoginScene)
{
    QD_LayerFirstLogin* panel = QD_LayerFirstLogin::create();
    ASSERT_NE(panel, nullptr);
    scene->addChild(panel);
    ASSERT_TRUE(pumpUntil([&] { return QD_ServerList::m_nSelectServerid == 1; }));
    panel->onLoginClicked(nullptr, 0);  // no remembered account: a guest
    ASSERT_TRUE(pumpUntil([&] { return inRoleCreation(); }));
    ASSERT_TRUE(QD_ServerList::getInstance()->getIsGuest());
    // A guest login leaves no account file, which lets the file's appearance further down serve as
    // the sign that the binding succeeded.
    EXPECT_FALSE(QD_LocalAccountFile::exists());

    // The tag opens the registration window for binding the current guest, so the guest login
    // above has to be complete first.
    QD_SceneRegist* binding = QD_SceneRegist::create(QD_SceneRegist::kBindTag);
    ASSERT_NE(binding, nullptr);
    running()->addChild(binding);
    binding->getAccountBox()->setText("dunro");
    binding->getPasswordBox()->setText("Slab42");
    binding->getPassword2Box()->setText("Slab42");
    binding->onCommitClicked(nullptr, 0);
    ASSERT_TRUE(pumpUntil([&] { return QD_LocalAccountFile::exists(); })) << "the server bound the guest";
    EXPECT_FALSE(QD_ServerList::getInstance()->getIsGuest());

    QD_SceneLogin* login = QD_SceneLogin::create();
    ASSERT_NE(login, nullptr);
    running()->addChild(login);
    // The scene is created after the binding and gets no typed input, so both the name shown here
    // and the password used by the login must come from what the binding left behind.
    EXPECT_STREQ(login->getAccountBox()->getText(), "dunro");
    login->onLoginClicked(nullptr, 0);
    // This road ends at the server list, found as a direct child of the running scene, and not at
    // role creation as the panel's does.
    ASSERT_TRUE(pumpUntil([&] { return childOf<QD_SceneServerList>(running()) != nullptr; }))
        << "the bound account logs in";
    EXPECT_EQ(QD_ServerList::getInstance()->getAccount(), "dunro");
}

}  // namespace devserveraccountstest
