/*
 * Runs the registration window in both of its modes against scripted HTTP replies: plain
 * registration posts to /create/, while the bind tag turns the current guest account into the
 * typed one through /bind. The tests fill the four boxes, call the click handlers directly and
 * pump frames until the request has been recorded and the reply handled. They then check three
 * things: what went over the wire, what the local account file holds, and which window is left in
 * the scene. Guest data comes from the shared QD_ServerList, so binding tests set it before they
 * commit.
 */
#include "features/login/QD_SceneRegist.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AccountWindowsFixture.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "OCandCppHelper.h"
#include "model/login/QD_LocalAccountFile.h"
#include "features/login/QD_SceneLogin.h"
#include "support/LogCapture.h"

namespace {

using gametest::httpReply;

/// A window that records its refreshes (the opener of the binding window).
class Opener : public QD_LayerWindow {
public:
    // Follows the engine's create convention: the returned window belongs to the autorelease pool,
    // so it has to be added to a parent before the pool drains.
    static Opener* create()
    {
        auto* window = new Opener();
        window->init();
        window->autorelease();
        return window;
    }
    // Counting, rather than setting a flag, lets the binding test tell one refresh from two.
    void onResetWnd() override { ++refreshes; }
    int refreshes = 0;
};

/// True when some label below `node` shows `text`.
bool showsText(engine::CCNode* node, const std::string& text)
{
    // A node that is not a label gives a null cast and goes straight on to its children. The match
    // is on the whole string, so a label that merely contains the text does not count.
    if (auto* label = dynamic_cast<engine::CCLabelTTF*>(node))
        if (text == label->getString()) return true;
    // The child array can be null for a node that never had children, hence the test inside the
    // loop condition.
    engine::CCArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (showsText(static_cast<engine::CCNode*>(children->objectAtIndex(i)), text)) return true;
    return false;
}

// Looks at direct children only and returns the first match, or null when there is none. The
// parent itself must not be null.
template <typename T>
T* childOf(engine::CCNode* parent)
{
    engine::CCArray* children = parent->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (auto* found = dynamic_cast<T*>(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return found;
    return nullptr;
}

class Registration : public gametest::AccountWindowsTest {
protected:
    // The base fixture is set up first, then the helper's process-wide state is reset, so a value
    // left by an earlier test cannot reach the device id checked in the registration body.
    void SetUp() override
    {
        AccountWindowsTest::SetUp();
        OCandCppHelper::resetForTests();
    }
    // Only sets the texts and submits nothing. Each box is overwritten, so calling it again on one
    // window leaves nothing from the previous row.
    static void fill(QD_SceneRegist* window, const char* account, const char* password, const char* confirmation,
                     const char* phone)
    {
        window->getAccountBox()->setText(account);
        window->getPasswordBox()->setText(password);
        window->getPassword2Box()->setText(confirmation);
        window->getPhoneBox()->setText(phone);
    }
    // Null means that the name is not registered at this moment, which is how the lifetime test
    // observes registration and removal.
    static engine::extension::CCNodeLoader* registeredLoader()
    {
        return engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary()->getCCNodeLoader(
            QD_SceneRegist::kLoaderName);
    }
};

TEST_F(Registration, BindingTurnsTheGuestIntoTheTypedAccountAndGoesBack)
{
    // The old account, its password and the guest flag all feed the bind request, so they are in
    // place before the commit.
    QD_ServerList* list = QD_ServerList::getInstance();
    list->setAccount("g1");
    list->setPassword("gp");
    list->setIsGuest(true);
    http.route("/bind", httpReply("{\"result\":0}"));

    Opener* opener = Opener::create();
    running()->addChild(opener);
    QD_SceneRegist* window = QD_SceneRegist::create(QD_SceneRegist::kBindTag);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isBinding());
    EXPECT_TRUE(showsText(window, "绑定帐号")) << "the in-game layout";
    // The window goes under the opener instead of straight into the scene, because the return path
    // at the end is checked on that parent.
    opener->pushLayer(window, false);

    // The ampersand is deliberate: unescaped, it would split the query into an extra pair, and
    // both the key list and the newaccount value below would differ.
    fill(window, "new&name", "Abc123", "Abc123", "13800");
    window->onCommitClicked(nullptr, 0);
    EXPECT_TRUE(waiting());
    // Asserted, not just expected, because the next step indexes the first recorded request.
    ASSERT_TRUE(requestsReach(1));
    ASSERT_TRUE(handled());

    const testsupport::RecordedRequest request = http.requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path(), "/bind");
    const gametest::FormPairs query = gametest::queryOf(request.target);
    EXPECT_EQ(gametest::keysOf(query), (std::vector<std::string>{"account", "loginkey", "curtime", "newaccount",
                                                                  "newpassword", "phoneNum"}));
    EXPECT_EQ(gametest::valueOf(query, "account"), "g1");
    // The time is chosen when the request is built, so the expected key is recomputed from the
    // value that was actually sent.
    const std::string curtime = gametest::valueOf(query, "curtime");
    EXPECT_EQ(gametest::valueOf(query, "loginkey"), loginKey("g1", "gp", curtime)) << "a guest's own password";
    EXPECT_EQ(gametest::valueOf(query, "newaccount"), "new&name");
    EXPECT_EQ(gametest::valueOf(query, "newpassword"), digest("Abc123"));
    EXPECT_EQ(gametest::valueOf(query, "phoneNum"), "13800");

    EXPECT_FALSE(list->getIsGuest());
    // Success is also visible on disk: the record names the new account and is no longer marked as
    // a guest.
    LocalAccountRecord record;
    ASSERT_TRUE(QD_LocalAccountFile::load(record));
    EXPECT_EQ(record.account, "new&name");
    EXPECT_EQ(record.password, "Abc123");
    EXPECT_EQ(record.isGuest, 0);
    frame();
    EXPECT_EQ(childOf<QD_SceneRegist>(opener), nullptr) << "the window went back to its opener";
    EXPECT_EQ(opener->refreshes, 1);
}

TEST_F(Registration, RegistrationPostsCreateAndGivesItsPlaceToTheOlderLogin)
{
    // The trailing slash is part of the route, and the recorded target is compared with it in
    // full.
    http.route("/create/", httpReply("{\"result\":0}"));
    QD_SceneRegist* window = QD_SceneRegist::create();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isBinding());
    EXPECT_TRUE(showsText(window, "注册帐号")) << "the login-road layout";
    running()->addChild(window);

    fill(window, "alice", "Pw9", "Pw9", "");
    window->onCommitClicked(nullptr, 0);
    ASSERT_TRUE(requestsReach(1));
    ASSERT_TRUE(handled());
    const testsupport::RecordedRequest request = http.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/create/");
    // Comparing the whole body fixes the order of the fields as well, and shows that an empty
    // phone number is still sent as an empty field.
    EXPECT_EQ(request.body, "account=alice&password=" + digest("Pw9") + "&phoneNum=&devid=" +
                                AccountProtocol::urlEncode(OCandCppHelper::getUniString()));

    LocalAccountRecord record;
    ASSERT_TRUE(QD_LocalAccountFile::load(record));
    EXPECT_EQ(record.account, "alice");
    EXPECT_EQ(record.password, "Pw9");
    EXPECT_EQ(record.isGuest, 0);
    frame();
    EXPECT_EQ(childOf<QD_SceneRegist>(running()), nullptr);
    QD_SceneLogin* login = childOf<QD_SceneLogin>(running());
    ASSERT_NE(login, nullptr) << "the older login scene took its place";
    EXPECT_STREQ(login->getAccountBox()->getText(), "alice") << "it reads the new account file";
}

TEST_F(Registration, ChecksAndRefusalsLeaveTheWindowWithItsTexts)
{
    QD_SceneRegist* window = QD_SceneRegist::create();
    running()->addChild(window);
    // Each row holds account, password and confirmation, then the expected title and text joined
    // by a bar. The order of the checks shows too: with both password fields empty, the password
    // message wins over the confirmation one. "A B" is confirmed correctly, so only the character
    // rule can refuse it.
    const std::pair<std::vector<const char*>, const char*> checks[] = {
        {{"", "a", "a"}, "|账号不能为空."},
        {{"GM007", "a", "a"}, "错误|含有非法字符，请修改您的名字"},
        {{"b", "", ""}, "|密码不能为空."},
        {{"b", "A B", "A B"}, "错误|密码只能用数字和字母"},
        {{"b", "AB12", ""}, "|密码确认不能为空."},
        {{"b", "AB12", "AB13"}, "|密码不匹配."},
    };
    for (const auto& c : checks) {
        fill(window, c.first[0], c.first[1], c.first[2], "");
        window->onCommitClicked(nullptr, 0);
        // The button caption is appended here, so the first row expects an empty title:
        // "|账号不能为空.|确定".
        EXPECT_EQ(boxText(), std::string(c.second) + "|确定") << c.first[0] << " / " << c.first[1];
        closePopups();
    }
    // None of the six local checks may have reached the server.
    EXPECT_TRUE(http.requests().empty());

    // Each reply is paired with the condition that shows its outcome. The failed connection raises
    // a box, the two result codes a toast, and both appear some frames after the commit.
    const std::pair<testsupport::ScriptedReply, std::function<bool()>> refusals[] = {
        {httpReply("", 502), [this] { return boxText() == "错误|服务器连接失败,请检查网络.|确定"; }},
        {httpReply("{\"result\":1}"), [this] { return toastText() == "帐号已存在"; }},
        {httpReply("{\"result\":-3}"), [this] { return toastText() == "未知错误"; }},
    };
    fill(window, "b", "AB12", "AB12", "");
    for (const auto& r : refusals) {
        http.route("/create/", r.first);
        // Recorded requests accumulate over the rows, so each row waits for one more than it
        // found: 1, then 2, then 3.
        const size_t before = http.requests().size();
        window->onCommitClicked(nullptr, 0);
        ASSERT_TRUE(requestsReach(before + 1));
        EXPECT_TRUE(pumpUntil(r.second)) << r.first.body;
        closePopups();
        EXPECT_EQ(window->getParent(), running());
        EXPECT_STREQ(window->getAccountBox()->getText(), "b");
    }
    // No refusal may leave an account record behind.
    EXPECT_FALSE(QD_LocalAccountFile::exists());
}

TEST_F(Registration, TheLoaderNameIsRegisteredOnlyWhileAWindowLives)
{
    EXPECT_EQ(registeredLoader(), nullptr);
    QD_SceneRegist* first = QD_SceneRegist::create();
    // The extra reference keeps the window alive past the pool's drain, so the test decides when
    // it dies.
    first->retain();
    EXPECT_NE(registeredLoader(), nullptr);
    QD_SceneRegist* second = QD_SceneRegist::create(QD_SceneRegist::kBindTag);
    second->retain();
    // A layout node of the class is built as a registration-mode window.
    auto* made = dynamic_cast<QD_SceneRegist*>(registeredLoader()->loadCCNode(nullptr, nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->isBinding());
    // This drops the test's own reference. The pool still holds one until the next frame, which
    // also frees the window the loader made.
    first->release();
    frame();  // the frame's pool drains the autoreleased windows
    EXPECT_NE(registeredLoader(), nullptr) << "another window still lives";
    second->release();
    frame();
    EXPECT_EQ(registeredLoader(), nullptr);
}

TEST_F(Registration, TheCloseButtonLeavesAsTheModeSays)
{
    Opener* opener = Opener::create();
    running()->addChild(opener);
    QD_SceneRegist* binding = QD_SceneRegist::create(QD_SceneRegist::kBindTag);
    opener->pushLayer(binding, false);
    // The window must be gone at once, without a frame in between. Binding returns to its opener,
    // so no login scene may appear there, whereas registration below is replaced by one.
    binding->onBackClicked(nullptr);
    EXPECT_EQ(childOf<QD_SceneRegist>(opener), nullptr);
    EXPECT_EQ(childOf<QD_SceneLogin>(opener), nullptr);

    QD_SceneRegist* registration = QD_SceneRegist::create();
    running()->addChild(registration);
    registration->onBackClicked(nullptr);
    EXPECT_EQ(childOf<QD_SceneRegist>(running()), nullptr);
    EXPECT_NE(childOf<QD_SceneLogin>(running()), nullptr);
    // Leaves time for a stray request to arrive before the list is checked for being empty.
    frames(0.2);
    EXPECT_TRUE(http.requests().empty());
}

TEST_F(Registration, NoPasswordKeyOrAccountAddressReachesTheLog)
{
    // Capture starts before any window exists, so the log of all three flows is covered.
    testsupport::LogCapture log;
    QD_ServerList* list = QD_ServerList::getInstance();
    list->setAccount("g1");
    list->setPassword("guestSecret");
    list->setIsGuest(true);
    http.route("/bind", httpReply("{\"result\":0}"));
    // A successful status with a body that is not the expected reply forces an error line into the
    // log. Finding that line later proves that the capture works, since an empty log would pass
    // the search for secrets.
    http.route("/create/", httpReply("<html>", 200));
    http.route("/baseinfo/", httpReply("{\"result\":0,\"accid\":5,\"valid_time\":\"1\",\"login_ticket\":\"tk\"}"));

    QD_SceneRegist* registration = QD_SceneRegist::create();
    running()->addChild(registration);
    fill(registration, "alice", "Secret1", "Secret1", "");
    registration->onCommitClicked(nullptr, 0);
    ASSERT_TRUE(requestsReach(1));
    ASSERT_TRUE(pumpUntil([this] { return !boxText().empty() && !waiting(); }));
    closePopups();

    QD_SceneRegist* binding = QD_SceneRegist::create(QD_SceneRegist::kBindTag);
    running()->addChild(binding);
    fill(binding, "bob", "Secret2", "Secret2", "");
    binding->onCommitClicked(nullptr, 0);
    ASSERT_TRUE(requestsReach(2));
    // The registration above failed, so the file can only come from the successful binding.
    ASSERT_TRUE(pumpUntil([] { return QD_LocalAccountFile::exists(); }));

    QD_SceneLogin* login = QD_SceneLogin::create();
    running()->addChild(login);
    login->onLoginClicked(nullptr, 0);
    ASSERT_TRUE(requestsReach(3));
    ASSERT_TRUE(handled());
    frame();

    // Besides the typed passwords and their digests, the list holds fragments of the request
    // addresses.
    std::vector<std::string> secrets = {"Secret1", "Secret2", "guestSecret", digest("Secret1"), digest("Secret2"),
                                        "bind?", "baseinfo", "create/", "loginkey"};
    for (const auto& request : http.requests()) {
        // The keys depend on the time of sending, so they are collected from the recorded
        // requests: from the body of a POST, otherwise from the query.
        const gametest::FormPairs pairs =
            request.method == "POST" ? gametest::formOf(request.body) : gametest::queryOf(request.target);
        for (const auto& pair : pairs)
            if (pair.first == "loginkey" || pair.first == "password") secrets.push_back(pair.second);
    }
    EXPECT_TRUE(log.contains("account server: the reply is not understood")) << "the log was captured";
    for (const std::string& line : log.lines())
        for (const std::string& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

}  // namespace
