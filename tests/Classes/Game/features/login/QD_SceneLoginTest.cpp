/*
 * Drives the older login window from the saved account file, through the login request, to the
 * server list or a refusal. Tests script the reply on the fixture's server, open the window on the
 * running scene, and use logIn to press the button and get back the query that was sent. An
 * accepted login fills QD_ServerList, writes the account file unless its contents were loaded and
 * left unedited, and replaces the window, so the window pointer must not be used after that. A
 * refused login leaves the window in place and stores nothing.
 */
#include "features/login/QD_SceneLogin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AccountWindowsFixture.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "model/login/QD_LocalAccountFile.h"
#include "features/login/QD_SceneRegist.h"
#include "features/login/QD_SceneServerList.h"
#include "support/CCUserDefault.h"

namespace qd_scenelogintest {

using gametest::httpReply;

// An accepted reply with one server in its list. The account id is a bare number and the valid
// time a quoted one; the tests read them back as the text "77" and the number 600.
std::string loginBody()
{
    return "{\"result\":0,\"accid\":77,\"valid_time\":\"600\",\"login_ticket\":\"tk\",\"server_list\":"
           "\"2,North,3,127.0.0.1,9000\"}";
}

// Opened in binary so the bytes compare exactly. A file that cannot be opened gives an empty
// string.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Finds the first direct child of the given type, or null; it does not look deeper into the tree.
template <typename T>
T* childOf(engine::CCNode* parent)
{
    engine::CCArray* children = parent->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (auto* found = dynamic_cast<T*>(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return found;
    return nullptr;
}

class OlderLogin : public gametest::AccountWindowsTest {
protected:
    // The running scene owns the window. Windows opened earlier are not removed, so a test may
    // have several at once.
    QD_SceneLogin* open()
    {
        QD_SceneLogin* login = QD_SceneLogin::create();
        EXPECT_NE(login, nullptr);
        running()->addChild(login);
        return login;
    }
    /// Presses login and waits for the reply to be handled; the request's query.
    gametest::FormPairs logIn(QD_SceneLogin* login)
    {
        // The server keeps earlier requests, so the new one is awaited as one more than were there
        // before.
        const size_t before = http.requests().size();
        login->onLoginClicked(nullptr, 0);
        // The waiting indicator must be up right after the click, before the reply is handled.
        EXPECT_TRUE(waiting());
        EXPECT_TRUE(requestsReach(before + 1));
        EXPECT_TRUE(handled());
        // Copied, so it does not depend on the server's own record. By now the reply has been
        // handled, and callers can check its effects straight away.
        const testsupport::RecordedRequest request = http.requests().back();
        EXPECT_EQ(request.path(), "/baseinfo/");
        return gametest::queryOf(request.target);
    }
};

TEST_F(OlderLogin, TheAccountFileFillsTheBoxes)
{
    // No account file exists yet; the window reports this as -1.
    QD_SceneLogin* empty = open();
    EXPECT_STREQ(empty->getAccountBox()->getText(), "");
    EXPECT_FALSE(empty->isFileLoaded());
    EXPECT_EQ(empty->getLocalAccountInfo(), -1);

    // Saved before the next window is opened, because a window fills its boxes from the file when
    // it is made.
    ASSERT_TRUE(QD_LocalAccountFile::save("alice", "pw", true));
    QD_SceneLogin* login = open();
    EXPECT_STREQ(login->getAccountBox()->getText(), "alice");
    EXPECT_STREQ(login->getPasswordBox()->getText(), "pw");
    EXPECT_TRUE(login->isGuest());
    EXPECT_TRUE(login->isFileLoaded());

    // A file that does not decipher counts as none.
    std::ofstream(QD_LocalAccountFile::filePath(), std::ios::binary | std::ios::trunc) << "AES\x02garbage";
    QD_SceneLogin* damaged = open();
    EXPECT_STREQ(damaged->getAccountBox()->getText(), "");
    EXPECT_FALSE(damaged->isFileLoaded());
}

/// The edit boxes in `node`'s subtree that show (the node and its ancestors
/// within the subtree visible).
int visibleEditBoxes(engine::CCNode* node)
{
    // A hidden node ends the walk for everything below it, so a box that is itself visible but
    // sits on a hidden page is not counted.
    if (!node->isVisible()) return 0;
    int count = dynamic_cast<engine::extension::CCEditBox*>(node) ? 1 : 0;
    engine::CCArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        count += visibleEditBoxes(static_cast<engine::CCNode*>(children->objectAtIndex(i)));
    return count;
}

TEST_F(OlderLogin, ShowsOnlyItsOwnRowsOfTheLayoutItSharesWithTheAccountManager)
{
    QD_SceneLogin* login = open();
    ASSERT_NE(login, nullptr);
    // Its account and password boxes; the manager's ten are hidden with their pages.
    EXPECT_EQ(visibleEditBoxes(login), 2);
    EXPECT_TRUE(login->getAccountBox()->isVisible());
}

TEST_F(OlderLogin, EmptyFieldsAreRefusedWithABox)
{
    // Both boxes are empty here, and the account is the one complained about: it is checked before
    // the password.
    QD_SceneLogin* login = open();
    login->onLoginClicked(nullptr, 0);
    EXPECT_EQ(boxText(), "|账号不能为空.|确定");
    // The first message is closed so that the next text read belongs to the second click.
    closePopups();
    login->getAccountBox()->setText("a");
    login->onLoginClicked(nullptr, 0);
    EXPECT_EQ(boxText(), "|密码不能为空.|确定");
    // Time for a request to arrive, had either refused click sent one.
    frames(0.2);
    EXPECT_TRUE(http.requests().empty());
}

TEST_F(OlderLogin, AnAcceptedLoginIsStoredAndOpensTheServerListWithoutTheSocketLogin)
{
    // The ampersand would split the query if it were sent unescaped; reading the account back
    // whole shows that it was encoded.
    ASSERT_TRUE(QD_LocalAccountFile::save("a&b", "pw", false));
    // Taken before the login, to compare with the file afterwards.
    const std::string stored = fileBytes(QD_LocalAccountFile::filePath());
    http.route("/baseinfo/", httpReply(loginBody()));
    QD_SceneLogin* login = open();
    const gametest::FormPairs query = logIn(login);
    EXPECT_EQ(gametest::keysOf(query), (std::vector<std::string>{"account", "loginkey", "curtime"}))
        << "no version pair";
    EXPECT_EQ(gametest::valueOf(query, "account"), "a&b");
    // The key depends on the time sent with it, so the expected one is computed from the request's
    // own curtime. An ordinary account uses the digest of its password.
    EXPECT_EQ(gametest::valueOf(query, "loginkey"),
              loginKey("a&b", digest("pw"), gametest::valueOf(query, "curtime")));

    QD_ServerList* list = QD_ServerList::getInstance();
    EXPECT_EQ(list->getAccount(), "a&b");
    EXPECT_EQ(list->getPassword(), "pw");
    EXPECT_EQ(list->getAccountId(), "77");
    EXPECT_EQ(list->getValidTime(), 600u);
    EXPECT_EQ(list->getLoginTicket(), "tk");
    EXPECT_EQ(list->getServerCount(), 1);
    EXPECT_FALSE(list->getIsGuest());
    EXPECT_EQ(engine::CCUserDefault::sharedUserDefault()->getStringForKey("LastLogin"), "a&b");
    EXPECT_EQ(fileBytes(QD_LocalAccountFile::filePath()), stored) << "a loaded, unedited file is kept";

    // The window is swapped for the server list by the time one more frame has run.
    frame();
    EXPECT_EQ(childOf<QD_SceneLogin>(running()), nullptr);
    EXPECT_NE(childOf<QD_SceneServerList>(running()), nullptr);
    frames(0.3);
    EXPECT_EQ(http.requests().size(), 1u) << "no server choice: the socket login has not started";
}

TEST_F(OlderLogin, TheFileIsRewrittenWhenNoneWasLoadedOrABoxWasEdited)
{
    http.route("/baseinfo/", httpReply(loginBody()));
    struct Case {
        bool fileFirst;
        const char* account;
        const char* password;
    };
    // The first row has no file to load; the second loads one and then types over both boxes.
    const Case cases[] = {{false, "first", "Pw1"}, {true, "edited", "Pw2"}};
    for (const Case& c : cases) {
        if (c.fileFirst) {
            // Replaces the file that the first row's login wrote.
            ASSERT_TRUE(QD_LocalAccountFile::save("old", "oldpw", false));
        }
        QD_SceneLogin* login = open();
        EXPECT_EQ(login->isFileLoaded(), c.fileFirst);
        // Typing is what clears the loaded mark. If the mark stayed set, the login would keep the
        // old file and the record below would still hold the old account.
        typeInto(login->getAccountBox(), c.account);
        typeInto(login->getPasswordBox(), c.password);
        EXPECT_FALSE(login->isFileLoaded()) << "typing clears the mark";
        logIn(login);
        LocalAccountRecord record;
        ASSERT_TRUE(QD_LocalAccountFile::load(record));
        EXPECT_EQ(record.account, c.account);
        EXPECT_EQ(record.password, c.password);
        EXPECT_EQ(record.isGuest, 0);
        // Lets the accepted login's window change finish before the next row opens a window.
        frame();
    }
}

TEST_F(OlderLogin, ARememberedGuestUsesItsStoredPasswordUntilAnotherAccountIsTyped)
{
    ASSERT_TRUE(QD_LocalAccountFile::save("g1", "guestpw", true));
    http.route("/baseinfo/", httpReply(loginBody()));
    QD_SceneLogin* login = open();
    // The text in the password box is ignored for the remembered guest: the key is made from the
    // stored "guestpw", and without a digest.
    login->getPasswordBox()->setText("typed");
    gametest::FormPairs query = logIn(login);
    EXPECT_EQ(gametest::valueOf(query, "loginkey"), loginKey("g1", "guestpw", gametest::valueOf(query, "curtime")));
    EXPECT_TRUE(QD_ServerList::getInstance()->getIsGuest());
    EXPECT_EQ(QD_ServerList::getInstance()->getPassword(), "guestpw");

    QD_SceneLogin* other = open();
    // Another account name ends the guest treatment, so the password from the box is used,
    // digested as for an ordinary account.
    other->getAccountBox()->setText("bob");
    other->getPasswordBox()->setText("bobpw");
    // The accepted login replaces the layer: only what it stored is left to look at.
    query = logIn(other);
    EXPECT_EQ(gametest::valueOf(query, "loginkey"),
              loginKey("bob", digest("bobpw"), gametest::valueOf(query, "curtime")));
    EXPECT_FALSE(QD_ServerList::getInstance()->getIsGuest());
}

TEST_F(OlderLogin, RefusedLoginsShowTheirTextAndStay)
{
    // Results 1, 2 and 3 have texts of their own. Result 6, an HTTP error, an empty body and an
    // accepted result with its other fields missing share the connection text.
    const std::pair<testsupport::ScriptedReply, const char*> cases[] = {
        {httpReply("{\"result\":1}"), "帐号不存在"},
        {httpReply("{\"result\":2}"), "账号或密码不正确"},
        {httpReply("{\"result\":3}"), "格式错误"},
        {httpReply("{\"result\":6}"), "连接服务器失败,请确认网络连接"},
        {httpReply("", 404), "连接服务器失败,请确认网络连接"},
        {httpReply(""), "连接服务器失败,请确认网络连接"},
        {httpReply("{\"result\":0,\"valid_time\":5}"), "连接服务器失败,请确认网络连接"},
    };
    // One window serves the whole table, because a refused login leaves it and its boxes in place.
    QD_SceneLogin* login = open();
    login->getAccountBox()->setText("a");
    login->getPasswordBox()->setText("b");
    for (const auto& c : cases) {
        // Messages from the row before are closed, so the toast read below belongs to this reply.
        closePopups();
        http.route("/baseinfo/", c.first);
        logIn(login);
        EXPECT_EQ(toastText(), c.second) << c.first.body;
        EXPECT_EQ(login->getParent(), running());
    }
    // Checked after the last row, whose result was 0: an incomplete acceptance must not write the
    // file or fill the server list either.
    EXPECT_FALSE(QD_LocalAccountFile::exists());
    EXPECT_EQ(QD_ServerList::getInstance()->getAccount(), "");
}

TEST_F(OlderLogin, TheRegisterButtonSwapsInTheRegistrationWindow)
{
    QD_SceneLogin* login = open();
    login->onRegistClicked(nullptr, 0);
    // Looked up without running a frame: the button swaps the windows at once. The new one must be
    // in its registering mode, not the binding one.
    QD_SceneRegist* regist = childOf<QD_SceneRegist>(running());
    ASSERT_NE(regist, nullptr);
    EXPECT_FALSE(regist->isBinding());
    EXPECT_EQ(childOf<QD_SceneLogin>(running()), nullptr);
}

}  // namespace qd_scenelogintest
