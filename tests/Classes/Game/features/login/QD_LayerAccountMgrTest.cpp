/*
 * Drives the account manager window that the login panel opens: its tabs, its password boxes, and
 * its existing-account, registration and guest buttons. A test calls openManager() first, which
 * builds the panel, opens the manager through it and keeps the panel in a member; it then types
 * into named edit boxes and calls the click handlers directly. Outcomes are read back from the
 * panel, the local account file, the popups and the requests recorded by the base fixture's HTTP
 * server. Routes must be set before the click that sends a request, and replies are handled while
 * frames are pumped.
 */
#include "features/login/QD_LayerAccountMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AccountWindowsFixture.h"
#include "OCandCppHelper.h"
#include "features/login/QD_LayerFirstLogin.h"
#include "model/login/QD_LocalAccountFile.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "features/login/QD_VKManager.h"

namespace {

using engine::extension::CCEditBox;
using gametest::httpReply;

// The SDK manager is a singleton and the OCandCppHelper state is static, so both outlive a test;
// they are reset here to keep one test's login state out of the next.
class AccountManager : public gametest::AccountWindowsTest {
protected:
    void SetUp() override
    {
        AccountWindowsTest::SetUp();
        QD_VKManager::getInstance()->clearForTests();
        OCandCppHelper::resetForTests();
    }
    void TearDown() override
    {
        AccountWindowsTest::TearDown();
        // Cleared after the base teardown, so login state left by the windows that closed there
        // goes too.
        QD_VKManager::getInstance()->clearForTests();
    }

    /// A panel of channel 2 (it starts nothing by itself) with its account
    /// manager open on the existing-account page.
    QD_LayerAccountMgr* openManager()
    {
        client::ClientSettings::shared().channelType = 2;
        panel = QD_LayerFirstLogin::create();
        EXPECT_NE(panel, nullptr);
        running()->addChild(panel);
        panel->onClickInputAccount(nullptr);
        QD_LayerAccountMgr* manager = panel->getSceneAccountMgr();
        EXPECT_NE(manager, nullptr);
        EXPECT_TRUE(manager->isVisible());
        // Panel and manager take turns on screen: opening the manager hides the panel's layout,
        // and a successful confirmation shows it again.
        EXPECT_FALSE(panel->getLayoutRoot()->isVisible());
        return manager;
    }
    static CCEditBox* box(QD_LayerAccountMgr* manager, const char* name)
    {
        CCEditBox* found = manager->getEditBox(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Types into the boxes by their layout names. An empty string clears what an earlier case
    // left, so a loop over cases can reuse one window.
    static void fillRegistration(QD_LayerAccountMgr* manager, const std::string& account, const std::string& password,
                                 const std::string& confirmation, const std::string& phone)
    {
        box(manager, "NewAccount")->setText(account.c_str());
        box(manager, "NewPassword1")->setText(password.c_str());
        box(manager, "NewPassword2")->setText(confirmation.c_str());
        box(manager, "MobilephoneNumber")->setText(phone.c_str());
    }

    // Set by openManager() and null before it. The running scene holds the panel as a child, so
    // this pointer is for access and not for ownership.
    QD_LayerFirstLogin* panel = nullptr;
};

TEST_F(AccountManager, EachTabShowsItsPageAndDisablesOnlyItsOwnTab)
{
    QD_LayerAccountMgr* manager = openManager();
    using Page = QD_LayerAccountMgr::Page;
    // Pairs a tab's click handler, as a member pointer, with the page it must lead to.
    struct Case {
        void (QD_LayerAccountMgr::*tab)(engine::CCObject*);
        Page page;
    };
    // Registration comes twice, entered first from the opening page's state and then from the
    // existing-account page after a full round of the tabs.
    const Case cases[] = {
        {&QD_LayerAccountMgr::onNewAccountRegist, QD_LayerAccountMgr::kRegistration},
        {&QD_LayerAccountMgr::onChangePassword, QD_LayerAccountMgr::kChangePassword},
        {&QD_LayerAccountMgr::onExistAccountLogin, QD_LayerAccountMgr::kExistingAccount},
        {&QD_LayerAccountMgr::onNewAccountRegist, QD_LayerAccountMgr::kRegistration},
    };
    const Page pages[] = {QD_LayerAccountMgr::kExistingAccount, QD_LayerAccountMgr::kRegistration,
                          QD_LayerAccountMgr::kChangePassword};
    // After one click the three pages are checked together: for registration, its page is visible
    // and its tab disabled, while the other two pages are hidden and their tabs enabled.
    for (const Case& c : cases) {
        (manager->*c.tab)(nullptr);
        EXPECT_EQ(manager->getPage(), c.page);
        for (Page page : pages) {
            ASSERT_NE(manager->getPageNode(page), nullptr);
            ASSERT_NE(manager->getTab(page), nullptr);
            EXPECT_EQ(manager->getPageNode(page)->isVisible(), page == c.page) << page << " after " << c.page;
            EXPECT_EQ(manager->getTab(page)->isEnabled(), page != c.page) << page << " after " << c.page;
        }
    }
    // The panel always opens the manager on the existing-account page.
    manager->onReturnBackClicked(nullptr, 0);
    // The last case left the manager on registration, so finding the existing-account page now
    // proves that opening resets it.
    panel->onClickInputAccount(nullptr);
    EXPECT_EQ(manager->getPage(), QD_LayerAccountMgr::kExistingAccount);
}

TEST_F(AccountManager, PasswordBoxesHideTheirCharacters)
{
    QD_LayerAccountMgr* manager = openManager();
    // The flag says whether the box must hide its text; account names and the phone number stay
    // readable.
    const std::pair<const char*, bool> boxes[] = {
        {"ExistAccount", false},     {"ExistPassword", true},      {"NewAccount", false},
        {"NewPassword1", true},      {"NewPassword2", true},       {"MobilephoneNumber", false},
        {"ChangeOfAccount", false},  {"ChangeOfPassword1", true},  {"ChangeOfPassword2", true},
        {"ChangeOfPasswordAffirm", true},
    };
    for (const auto& b : boxes) {
        auto* impl = static_cast<engine::extension::CCEditBoxImplLinux*>(box(manager, b.first)->getImpl());
        EXPECT_EQ(impl->getPlatformObject()->getTextField()->isSecureTextEntry(), b.second) << b.first;
    }
}

TEST_F(AccountManager, ConfirmingAnExistingAccountRemembersItWithoutARequest)
{
    QD_LayerAccountMgr* manager = openManager();
    // Refused while a box is empty.
    box(manager, "ExistAccount")->setText("alice");
    // The account is typed but the password box is still empty, which must stop the handler before
    // it writes the account file.
    manager->onFilledAccountClicked(nullptr, 0);
    EXPECT_EQ(toastText(), "账号和密码不能为空");
    EXPECT_TRUE(manager->isVisible());
    EXPECT_FALSE(QD_LocalAccountFile::exists());

    // Starts from a guest so that the checks below can see the confirmation clear the flag in both
    // the panel and the saved record.
    panel->setGuest(true);
    // The space is accepted here, while registration refuses "ab c": the letters-and-digits rule
    // belongs to the registration form.
    box(manager, "ExistPassword")->setText("pw 1");
    manager->onFilledAccountClicked(nullptr, 0);
    LocalAccountRecord record;
    ASSERT_TRUE(QD_LocalAccountFile::load(record));
    EXPECT_EQ(record.account, "alice");
    EXPECT_EQ(record.password, "pw 1");
    EXPECT_EQ(record.isGuest, 0);
    EXPECT_EQ(panel->getAccount(), "alice");
    EXPECT_EQ(panel->getPassword(), "pw 1");
    EXPECT_FALSE(panel->isGuest());
    EXPECT_FALSE(manager->isVisible());
    EXPECT_TRUE(panel->getLayoutRoot()->isVisible());
    EXPECT_STREQ(panel->getAccountLabel()->getString(), "alice");
    // Gives a request started by mistake time to reach the server before the log is checked.
    frames(0.3);
    EXPECT_TRUE(http.requests().empty());

    // A refresh fills the existing-account page from the panel.
    panel->setAccount("bob");
    panel->setPassword("secret");
    // The boxes still hold "alice" and "pw 1"; the new values are read after a frame has run on
    // the dirty window.
    manager->dirty();
    frame();
    EXPECT_STREQ(box(manager, "ExistAccount")->getText(), "bob");
    EXPECT_STREQ(box(manager, "ExistPassword")->getText(), "secret");
}

TEST_F(AccountManager, RegistrationChecksRunInTheirOrder)
{
    struct Case {
        const char* account;
        const char* password;
        const char* confirmation;
        const char* shown;
    };
    // A row can break several rules, and the first one checked decides the text. "myadmin" with an
    // empty password reports the name, and "ab.c" with an empty confirmation reports the
    // characters. The last row shows that the comparison of the two passwords respects case.
    const Case cases[] = {
        {"", "", "", "|账号不能为空.|确定"},
        {"myadmin", "", "", "错误|含有非法字符，请修改您的名字|确定"},
        {"客服1号", "abc", "abc", "错误|含有非法字符，请修改您的名字|确定"},
        {"al", "", "", "|密码不能为空.|确定"},
        {"al", "ab c", "ab c", "错误|密码只能用数字和字母|确定"},
        {"al", "ab.c", "", "错误|密码只能用数字和字母|确定"},
        {"al", "p\xC3\xA9", "p\xC3\xA9", "错误|密码只能用数字和字母|确定"},
        {"al", "Ab12", "", "|密码确认不能为空.|确定"},
        {"al", "Ab12", "ab12", "|密码不匹配.|确定"},
    };
    QD_LayerAccountMgr* manager = openManager();
    manager->onNewAccountRegist(nullptr);
    for (const Case& c : cases) {
        fillRegistration(manager, c.account, c.password, c.confirmation, "");
        manager->onCommitClicked(nullptr, 0);
        EXPECT_EQ(boxText(), c.shown) << c.account << " / " << c.password;
        EXPECT_STREQ(box(manager, "NewAccount")->getText(), c.account) << "typed texts stay";
        // Closes this row's box so that the next row reads its own text.
        closePopups();
    }
    frames(0.3);
    EXPECT_TRUE(http.requests().empty());
}

TEST_F(AccountManager, RegistrationPostsTheFormAndRemembersTheNewAccount)
{
    http.route("/create/", httpReply("{\"result\":0}"));
    QD_LayerAccountMgr* manager = openManager();
    // Set beforehand so that the check after the reply shows registration ending the guest state.
    QD_ServerList::getInstance()->setIsGuest(true);
    manager->onNewAccountRegist(nullptr);
    // The space, "&" and "=" need escaping in a form body. Sent raw, "&x=1" would split off as a
    // fifth pair and the key list below would not match.
    const std::string account = "new one&x=1";
    fillRegistration(manager, account, "Abc123", "Abc123", "");
    manager->onCommitClicked(nullptr, 0);
    EXPECT_TRUE(waiting());
    ASSERT_TRUE(requestsReach(1));
    ASSERT_TRUE(handled());

    const testsupport::RecordedRequest request = http.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/create/");
    const gametest::FormPairs form = gametest::formOf(request.body);
    EXPECT_EQ(gametest::keysOf(form), (std::vector<std::string>{"account", "password", "phoneNum", "devid"}));
    EXPECT_EQ(gametest::valueOf(form, "account"), account);
    // The request carries the password's digest, while the panel and the account file keep the
    // typed "Abc123" for later logins.
    EXPECT_EQ(gametest::valueOf(form, "password"), digest("Abc123"));
    EXPECT_EQ(gametest::valueOf(form, "phoneNum"), "");
    EXPECT_EQ(gametest::valueOf(form, "devid"), OCandCppHelper::getUniString());

    EXPECT_FALSE(QD_ServerList::getInstance()->getIsGuest());
    EXPECT_EQ(panel->getAccount(), account);
    EXPECT_EQ(panel->getPassword(), "Abc123");
    EXPECT_FALSE(manager->isVisible());
    EXPECT_TRUE(panel->getLayoutRoot()->isVisible());
    LocalAccountRecord record;
    ASSERT_TRUE(QD_LocalAccountFile::load(record));
    EXPECT_EQ(record.account, account);
    EXPECT_EQ(record.password, "Abc123");
    EXPECT_EQ(record.isGuest, 0);
}

TEST_F(AccountManager, RefusedRegistrationsShowTheirTextAndKeepTheWindow)
{
    // Texts starting with "box:" are expected in a message box, the others in a toast. The string
    // "0" does not count as the number 0, so that reply is treated as a connection failure.
    const std::pair<testsupport::ScriptedReply, std::string> cases[] = {
        {httpReply("", 500), "box:错误|服务器连接失败,请检查网络.|确定"},
        {httpReply(""), "box:错误|服务器连接失败,请检查网络.|确定"},
        {httpReply("{\"result\":\"0\"}"), "box:错误|服务器连接失败,请检查网络.|确定"},
        {httpReply("{\"result\":1}"), "帐号已存在"},
        {httpReply("{\"result\":2}"), "格式错误"},
        {httpReply("{\"result\":3}"), "帐号名称有非法字符"},
        {httpReply("{\"result\":4}"), "验证失败"},
        {httpReply("{\"result\":9}"), "未知错误"},
    };
    QD_LayerAccountMgr* manager = openManager();
    manager->onNewAccountRegist(nullptr);
    fillRegistration(manager, "someone", "Abc123", "Abc123", "555");
    for (const auto& c : cases) {
        http.route("/create/", c.first);
        // The request log grows over the cases, so the wait is for one more than it held before
        // this click.
        const size_t before = http.requests().size();
        manager->onCommitClicked(nullptr, 0);
        ASSERT_TRUE(requestsReach(before + 1));
        // The end of the waiting indicator alone is not enough; the wait also needs the text that
        // the handled reply puts up.
        ASSERT_TRUE(pumpUntil([&] { return !waiting() && (boxText() != "" || toastText() != ""); }));
        // rfind with position 0 matches at the start of the text alone, and substr(4) drops the
        // four characters of "box:".
        if (c.second.rfind("box:", 0) == 0)
            EXPECT_EQ(boxText(), c.second.substr(4)) << c.first.body;
        else
            EXPECT_EQ(toastText(), c.second) << c.first.body;
        closePopups();
        EXPECT_TRUE(manager->isVisible());
        EXPECT_STREQ(box(manager, "NewAccount")->getText(), "someone");
    }
    EXPECT_FALSE(QD_LocalAccountFile::exists());
}

TEST_F(AccountManager, TheGuestButtonStartsAGuestAccountThroughThePanel)
{
    http.route("/guest", httpReply("{\"result\":0}"));
    QD_LayerAccountMgr* manager = openManager();
    // The guest login is the game's own accounts' (channels 0 and 1); the
    // panel was made on channel 2 only so that it asks for no server list.
    client::ClientSettings::shared().channelType = 0;
    // The manager passes the click on to the panel, which takes the guest state and sends the
    // request.
    manager->onGuestLoginClicked(nullptr, 0);
    EXPECT_TRUE(panel->isGuest());
    ASSERT_TRUE(requestsReach(1));
    EXPECT_EQ(http.requests()[0].path(), "/guest");
    EXPECT_TRUE(manager->isVisible()) << "the manager stays open";
    // The password-change page's button does nothing.
    manager->onChangePassword(nullptr);
    manager->onChangeAffirmClicked(nullptr, 0);
    EXPECT_EQ(http.requests().size(), 1u);
}

}  // namespace
