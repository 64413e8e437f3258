/*
 * Drives the account service through login, registration, password change and logout against
 * scripted server answers, then checks what is left in memory, in the stores on disk and on the
 * wire. A login's answer comes back through a completion that runs while the test pumps, so the
 * tests set a route first, call, wait, and then look. Saved names and saved passwords sit in two
 * separate stores and belong together by index alone, which is why many checks compare both lists.
 * The last test brings two clients to one folder at the same moment to show that this pairing
 * holds.
 */
#include "Model/PelkUserService.h"

#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "Common/ClientStateFiles.h"
#include "DataModel/PelkFolderLock.h"
#include "DataModel/PelkJsonFileStore.h"
#include "DataModel/PelkUserDefaults.h"
#include "PelkFixture.h"
#include "Utility/PelkFormData.h"
#include "cocoa/CCObject.h"
#include "support/CCNotificationCenter.h"

namespace {

using pelktest::decodeForm;
using pelktest::jsonReply;
using Names = std::vector<std::string>;

/// Counts the login notification.
class LoginCounter : public engine::CCObject {
public:
    LoginCounter()
    {
        // The observer is registered by address and lives on the test's stack, so the destructor
        // has to take it off again before that address goes stale.
        engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, static_cast<engine::CallFuncOSelector>(&LoginCounter::heard),
            PelkUserService::kNotificationUserLoginSuccess, nullptr);
    }
    ~LoginCounter() override
    {
        engine::CCNotificationCenter::sharedNotificationCenter()->removeObserver(
            this, PelkUserService::kNotificationUserLoginSuccess);
    }
    void heard(engine::CCObject* object)
    {
        ++count;
        lastObject = object;
    }
    int count = 0;
    // Starts at an address that is no real object, so a null seen later proves that the
    // notification came with null and not that it never came. The pointer is compared, not
    // followed.
    engine::CCObject* lastObject = reinterpret_cast<engine::CCObject*>(1);
};

// Starts with a server that accepts both logins and device records; a test that wants a refusal
// replaces the route before its call. The account service is a shared instance, reached here
// through a plain pointer.
class PelkUserServiceTest : public pelktest::PelkTest {
protected:
    void SetUp() override
    {
        pelktest::PelkTest::SetUp();
        route("lgn.lg", jsonReply(R"({"codes":[0]})"));
        route("dsyn.do", jsonReply(R"({"codes":[0]})"));
        acceptProject();
    }

    /// Logs in and waits for the completion; the value it got.
    Json::Value logIn(const std::string& name, const std::string& password)
    {
        int calls = 0;
        Json::Value got;
        // The 0 says that the request was taken up; the outcome arrives in the completion, as null
        // for success or as the server's reply for a failure. The lambda writes to locals of this
        // function, so the wait below has to see it run before they go.
        EXPECT_EQ(service->login(name, password, [&](const Json::Value& v) {
            ++calls;
            got = v;
        }),
                  0);
        EXPECT_TRUE(pumpUntil([&] { return calls > 0; }));
        // Guards against a completion that is called twice, which waiting for calls > 0 would let
        // through.
        EXPECT_EQ(calls, 1);
        return got;
    }

    PelkUserService* service = PelkUserService::sharedInstance();
};

TEST_F(PelkUserServiceTest, SuccessfulLoginsKeepTheSavedListsIndexForIndex)
{
    LoginCounter counter;
    EXPECT_TRUE(logIn("alpha_1", "pass_a").isNull());
    EXPECT_EQ(PelkUserService::savedUserNames(), Names{"alpha_1"});
    EXPECT_EQ(PelkUserService::savedPasswords(), Names{"pass_a"});
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(counter.lastObject, nullptr);
    EXPECT_TRUE(service->isLogin());
    EXPECT_EQ(PelkPlatform::defaultPlatform()->getUserName(), "alpha_1");

    logIn("beta_22", "pass_b");
    logIn("gamma_3", "pass_c");
    // New accounts go to the front of both lists, so index 0 is the latest one and equal indexes
    // belong together.
    EXPECT_EQ(PelkUserService::savedUserNames(), (Names{"gamma_3", "beta_22", "alpha_1"}));
    EXPECT_EQ(PelkUserService::savedPasswords(), (Names{"pass_c", "pass_b", "pass_a"}));
    // The name is already in the list, so neither its place nor its password changes: "pass_b"
    // stays although the login used "changed".
    logIn("beta_22", "changed");
    EXPECT_EQ(PelkUserService::savedPasswords(), (Names{"pass_c", "pass_b", "pass_a"}))
        << "a saved name with a new password stores nothing";

    // The passwords live only in the user-only store, never in the defaults.
    const std::string defaults = testsupport::readFile(roots.writable.path() + "pelk_defaults.json");
    // Finding the name first shows that this is the file in use; without that, the missing
    // password below would prove little.
    EXPECT_NE(defaults.find("gamma_3"), std::string::npos);
    EXPECT_EQ(defaults.find("pass_"), std::string::npos);
    // ... and there enciphered: no password shows in the file's bytes.
    const std::string secure = testsupport::readFile(roots.writable.path() + "pelk_secure/keychain.json");
    // The stored bytes begin with this mark, and neither the values nor the key name
    // "passwordList" can be read in them.
    EXPECT_EQ(secure.compare(0, 3, "AES"), 0);
    EXPECT_EQ(secure.find("pass_"), std::string::npos);
    EXPECT_EQ(secure.find("passwordList"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat((roots.writable.path() + "pelk_secure/keychain.json").c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type. The file is open to its owner
    // alone, and so is the folder around it.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((roots.writable.path() + "pelk_secure").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A second run reads the same lists.
    PelkUserDefaults::resetForTests();
    EXPECT_EQ(PelkUserService::savedUserNames(), (Names{"gamma_3", "beta_22", "alpha_1"}));
    EXPECT_EQ(PelkUserService::savedPasswords(), (Names{"pass_c", "pass_b", "pass_a"}));
}

// The token a login answers is what the game's account server checks the
// session by: kept in memory for the latest login only, and nowhere on disk.
TEST_F(PelkUserServiceTest, TheSessionTokenOfTheLatestLoginIsKeptInMemoryOnly)
{
    route("lgn.lg", jsonReply(R"({"codes":[0],"token":"5e55104a7c3d2b1f0e9d8c7b6a594837"})"));
    logIn("alpha_1", "pass_a");
    EXPECT_EQ(service->sessionToken(), "5e55104a7c3d2b1f0e9d8c7b6a594837");
    EXPECT_EQ(PelkPlatform::defaultPlatform()->getSessionToken(), "5e55104a7c3d2b1f0e9d8c7b6a594837");
    // The first eight characters are enough for the search and would also catch a shortened copy
    // of the token.
    for (const char* file : {"pelk_defaults.json", "pelk_secure/keychain.json"})
        EXPECT_EQ(testsupport::readFile(roots.writable.path() + file).find("5e55104a"), std::string::npos) << file;

    route("lgn.lg", jsonReply(R"({"codes":[0],"token":"0f1e2d3c4b5a69788796a5b4c3d2e1f0"})"));
    // The same account again: the saved lists have nothing to add, yet the token has to be
    // replaced.
    logIn("alpha_1", "pass_a");
    EXPECT_EQ(PelkPlatform::defaultPlatform()->getSessionToken(), "0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    // A number in place of the text must not be turned into "7", nor may the token of the login
    // before stay behind.
    route("lgn.lg", jsonReply(R"({"codes":[0],"token":7})"));
    logIn("alpha_1", "pass_a");
    EXPECT_EQ(service->sessionToken(), "") << "a token that is not a text is none";

    // Puts a token in place first, so that the empty one after the refused login shows that it was
    // cleared and not merely unset.
    route("lgn.lg", jsonReply(R"({"codes":[0],"token":"aa"})"));
    logIn("alpha_1", "pass_a");
    route("lgn.lg", jsonReply(R"({"codes":[2]})"));
    logIn("alpha_1", "wrong");
    EXPECT_EQ(PelkPlatform::defaultPlatform()->getSessionToken(), "") << "no session after a failed login";
    // Again a token first, this time to show that logout clears it in the service and in the
    // platform's view of it.
    route("lgn.lg", jsonReply(R"({"codes":[0],"token":"bb"})"));
    logIn("alpha_1", "pass_a");
    service->logout();
    EXPECT_EQ(service->sessionToken(), "");
    EXPECT_EQ(PelkPlatform::defaultPlatform()->getSessionToken(), "");
}

TEST_F(PelkUserServiceTest, ASuccessfulLoginSlidesTheWindowOut)
{
    // The window builds its screens by registered name, so a bare controller under the login
    // screen's name is enough to have something on show.
    PelkKeyWindow::registerScreen("PelkLoginViewController", [] {
        struct Screen : PelkViewController {
            std::string className() const override { return "PelkLoginViewController"; }
        };
        return std::make_unique<Screen>();
    });
    PelkKeyWindow::sharedInstance()->showWindow("PelkLoginViewController", false);
    PelkKeyWindow::sharedInstance()->advance(0.3f);
    logIn("alpha_1", "pass_a");
    // True while the window is on its way out; no time is advanced after the login, so the slide
    // has begun but need not have ended.
    EXPECT_TRUE(PelkKeyWindow::sharedInstance()->isHiding());
}

TEST_F(PelkUserServiceTest, AFailedLoginHandsTheReplyBackAndKeepsTheName)
{
    logIn("alpha_1", "pass_a");
    // Created after the first login, so its count covers the refused one alone.
    LoginCounter counter;
    route("lgn.lg", jsonReply(R"({"codes":[2]})"));
    const Json::Value reply = logIn("beta_22", "wrong");
    EXPECT_EQ(pelk::firstResultCode(reply), 2);
    // The earlier login no longer counts as a session, although its name is kept for the next try.
    EXPECT_FALSE(service->isLogin());
    EXPECT_EQ(service->userName(), "alpha_1");
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(PelkUserService::savedUserNames(), Names{"alpha_1"});
}

TEST_F(PelkUserServiceTest, RegistrationLogsInWithTheKeptAccountOnce)
{
    LoginCounter counter;
    // Only the registration route is new; the login that follows it uses the accepting answer from
    // SetUp.
    route("reg.lg", jsonReply(R"({"codes":[0]})"));
    int calls = 0;
    // The completion belongs to the whole chain: it gets null once the login after the
    // registration has succeeded, or the registration's reply when that is refused.
    ASSERT_EQ(service->regist("new_user1", "new_pass1", [&](const Json::Value& v) {
        ++calls;
        EXPECT_TRUE(v.isNull());
    }),
              0);
    ASSERT_TRUE(pumpUntil([&] { return calls > 0; }));
    // The device record goes out as a result of the login, so waiting for it gives a second
    // completion or notification time to turn up before the counts are checked.
    ASSERT_TRUE(pumpUntil([&] { return requestsTo("dsyn.do").size() == 1; }));
    PelkMainQueue::shared().drain();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(counter.count, 1);
    const auto login = requestsTo("lgn.lg");
    ASSERT_EQ(login.size(), 1u);
    // The login must use the name and password just registered; they are the first two fields of
    // its form.
    EXPECT_EQ(decodeForm(login[0].body)[0].second, "new_user1");
    EXPECT_EQ(decodeForm(login[0].body)[1].second, "new_pass1");

    route("reg.lg", jsonReply(R"({"codes":[2]})"));
    Json::Value failed;
    calls = 0;
    service->regist("taken_name", "pass_x", [&](const Json::Value& v) {
        ++calls;
        failed = v;
    });
    ASSERT_TRUE(pumpUntil([&] { return calls > 0; }));
    EXPECT_EQ(pelk::firstResultCode(failed), 2);
    // Still the one login from the first registration: a refused registration must not try to log
    // in.
    EXPECT_EQ(requestsTo("lgn.lg").size(), 1u);
}

TEST_F(PelkUserServiceTest, GuestRegistrationPassesTheReplyOnlyOnSuccess)
{
    struct Case {
        std::string answer;
        bool passed;
    };
    // The completion runs in all three cases, but the other way round from login: the reply on
    // success, because it holds the new name and password, and null for a refusal or an answer
    // without codes.
    const Case cases[] = {{R"({"codes":[0],"username":"g1234567","password":"p1234567"})", true},
                          {R"({"codes":[1]})", false},
                          {R"({"nothing":1})", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        route("alg.lg", jsonReply(c.answer));
        bool called = false;
        Json::Value got;
        service->autoRegist([&](const Json::Value& v) {
            called = true;
            got = v;
        });
        ASSERT_TRUE(pumpUntil([&] { return called; }));
        EXPECT_EQ(got.isNull(), !c.passed);
        if (c.passed) {
            EXPECT_EQ(got["username"].asString(), "g1234567");
        }
    }
    // The service hands the generated account over and leaves it to the caller to log in with it.
    EXPECT_TRUE(PelkUserService::savedUserNames().empty()) << "nothing stored";
    EXPECT_FALSE(service->isLogin());
}

TEST_F(PelkUserServiceTest, PasswordChangeAndLogout)
{
    logIn("alpha_1", "pass_a");
    route("cpd.do", jsonReply(R"({"codes":[0]})"));
    bool called = false;
    // Starts as a number, so the null checked below has to come from the completion.
    Json::Value got(7);
    service->changePasswordWithUserName("alpha_1", "pass_a", "pass_new", [&](const Json::Value& v) {
        called = true;
        got = v;
    });
    ASSERT_TRUE(pumpUntil([&] { return called; }));
    EXPECT_TRUE(got.isNull());
    EXPECT_EQ(PelkUserService::savedPasswords(), Names{"pass_a"}) << "the lists are the login flow's to change";

    service->logout();
    EXPECT_EQ(service->userName(), "");
    EXPECT_EQ(service->password(), "");
    EXPECT_FALSE(service->isLogin());
    EXPECT_EQ(PelkPlatform::defaultPlatform()->getUserName(), "");
    // Logout empties the current account but leaves the saved list, so the name can still be
    // offered at the next login.
    EXPECT_EQ(PelkUserService::savedUserNames(), Names{"alpha_1"});
}

TEST_F(PelkUserServiceTest, TheDeviceRecordGoesUntilTheServerAcceptsIt)
{
    route("dsyn.do", jsonReply(R"({"codes":[3]})"));
    // The same name set twice in a row makes one device record, as the wait below for a count of
    // exactly 1 expects.
    service->setUserName("alpha_1");
    service->setUserName("alpha_1");
    ASSERT_TRUE(pumpUntil([&] { return requestsTo("dsyn.do").size() == 1; }));
    const auto pairs = decodeForm(requestsTo("dsyn.do")[0].body);
    // The fields are read by position, so moving one in the form breaks these checks even if its
    // value is right.
    EXPECT_EQ(pairs[1].second, "alpha_1");
    EXPECT_EQ(pairs[2].second, "7.0");
    EXPECT_EQ(pairs[8].second, "3");
    EXPECT_EQ(pairs[9].second, "V1.0.0");
    // The refusal's answer is handled (its transfer has ended and posted it)
    // before the name is set again.
    ASSERT_TRUE(PelkBackgroundQueue::shared().waitUntilIdle(testsupport::kHangBound));
    PelkMainQueue::shared().drain();

    // Refused: sent again the next time the name is set.
    route("dsyn.do", jsonReply(R"({"codes":[0]})"));
    // The empty name in between makes the next call a change of name; the repeat further up has
    // shown that setting the same name again sends nothing new.
    service->setUserName("");
    service->setUserName("alpha_1");
    ASSERT_TRUE(pumpUntil([&] { return requestsTo("dsyn.do").size() == 2; }));
    // The accepted mark is written when the answer is handled, which is later than the request's
    // arrival. Going on before that could send the record once more.
    ASSERT_TRUE(pumpUntil([] {
        return PelkUserDefaults::standardUserDefaults().objectForKey("pelk_devrec/alpha_1").asString() == "yes";
    }));
    service->setUserName("");
    service->setUserName("alpha_1");
    PelkMainQueue::shared().drain();
    EXPECT_EQ(requestsTo("dsyn.do").size(), 2u) << "accepted once: never again";
}

TEST_F(PelkUserServiceTest, AccountsNamedLikeStoreKeysOverwriteNothing)
{
    // Every one of these names is also used as a key in a store. The device mark is kept under a
    // prefix, so for the account "userNameList" it goes to "pelk_devrec/userNameList" and not over
    // the list itself.
    for (const char* name : {"userNameList", "passwordList", "userName", "password", "pelk_first_run_time"}) {
        SCOPED_TRACE(name);
        logIn(name, std::string("pw_") + name);
        ASSERT_TRUE(pumpUntil([&] {
            return PelkUserDefaults::standardUserDefaults().objectForKey(std::string("pelk_devrec/") + name) == "yes";
        }));
    }
    EXPECT_EQ(PelkUserService::savedUserNames().size(), 5u);
    EXPECT_EQ(PelkUserService::savedPasswords().size(), 5u);
    // The list would be the text "yes" here if the mark had been stored under the bare account
    // name.
    EXPECT_TRUE(PelkUserDefaults::standardUserDefaults().objectForKey("userNameList").isArray());
}

TEST_F(PelkUserServiceTest, ListsOfOtherValuesOrUnequalLengthsAreReadSafely)
{
    // Written straight into the two stores, past the service: three names of which two are not
    // texts, and a single password.
    Json::Value names(Json::arrayValue);
    names.append("alpha_1");
    names.append(5);
    names.append(Json::Value(Json::objectValue));
    PelkUserDefaults::standardUserDefaults().setObject("userNameList", names);
    Json::Value passwords(Json::arrayValue);
    passwords.append("pass_a");
    PelkUserDefaults::secureStore().setObject("passwordList", passwords);
    // Entries of other kinds read as empty texts and are not dropped, because dropping one would
    // move the later names away from their passwords.
    EXPECT_EQ(PelkUserService::savedUserNames(), (Names{"alpha_1", "", ""}));
    logIn("beta_22", "pass_b");
    // The new pair goes to the front of both lists, so "alpha_1" and "pass_a" move together to
    // index 1. The names without a password stay at the end, and no password is made up for them.
    EXPECT_EQ(PelkUserService::savedUserNames(), (Names{"beta_22", "alpha_1", "", ""}));
    EXPECT_EQ(PelkUserService::savedPasswords(), (Names{"pass_b", "pass_a"}));
}

}  // namespace

namespace {

// Two clients on one data folder save their accounts at once: the second
// comes between the first one's two writes (the passwords written, the names
// not yet). Each keeps its own store objects, as two processes do; the second
// runs on a thread of its own and the first waits until the second has saved
// or waits on the lock. Both accounts stay, each name with its password.
TEST_F(PelkUserServiceTest, TwoClientsSavingAtOnceOnOneFolderKeepBothAccountsPaired)
{
    // Cuts the folder out of the path and keeps its slash: "/tmp/x/pelk_defaults.json" gives
    // "/tmp/x/".
    const std::string defaultsPath = PelkUserDefaults::standardUserDefaults().path();
    const std::string folder = defaultsPath.substr(0, defaultsPath.rfind('/') + 1);
    // Makes new store objects at each call, the defaults first and the secure store second, so no
    // two users of the folder share what is held in memory.
    auto storesOfTheFolder = [&] {
        return std::make_pair(
            std::make_unique<PelkJsonFileStore>(folder, ClientStateFiles::kSdkDefaults, false),
            std::make_unique<PelkJsonFileStore>(folder + ClientStateFiles::kSdkSecureFolder + "/",
                                                ClientStateFiles::kSdkSecureStore, true));
    };
    // The inner lambda copies both texts, since it is run later, after the references given here
    // may have ended. It puts name and password at the front together, as a login does.
    auto add = [](const std::string& name, const std::string& password) {
        return [=](Names& names, Names& passwords) {
            names.insert(names.begin(), name);
            passwords.insert(passwords.begin(), password);
        };
    };

    std::mutex mutex;
    std::condition_variable changed;
    // Both flags are written by the second client's thread and read by the first, under the mutex.
    // The atomic is apart from them because it is tested without the mutex, by whichever client
    // gets between its writes.
    bool secondDone = false;
    bool secondWaits = false;
    std::atomic<bool> cameBetween{false};
    std::thread second;
    // Runs when a client finds the folder lock taken. It tells the first client that the second is
    // held up, so the first can stop waiting and finish.
    PelkFolderLock::setWaitHookForTests([&] {
        std::lock_guard<std::mutex> lock(mutex);
        secondWaits = true;
        changed.notify_all();
    });
    PelkUserService::setBetweenWritesHookForTests([&] {
        // exchange() returns the value from before: false for the first client, which goes on to
        // start the second, and true for the second, which leaves at once and starts no third.
        if (cameBetween.exchange(true)) return;  // the second client's own writes
        second = std::thread([&] {
            auto stores = storesOfTheFolder();
            PelkUserService::updateSavedAccounts(*stores.first, *stores.second, add("guest_b", "pw_b"));
            std::lock_guard<std::mutex> lock(mutex);
            secondDone = true;
            changed.notify_all();
        });
        std::unique_lock<std::mutex> lock(mutex);
        // Either flag ends the wait. Waiting for secondDone alone would hang when the lock works,
        // because the second client needs the lock that the first still holds here. The condition
        // is tested before sleeping, so a signal that came early is not lost.
        changed.wait(lock, [&] { return secondDone || secondWaits; });
    });

    auto first = storesOfTheFolder();
    // Returns when the first client's writes are through; by then the hook has started the second
    // client, which may still be waiting for its turn.
    PelkUserService::updateSavedAccounts(*first.first, *first.second, add("guest_a", "pw_a"));
    // The second thread uses the locals above and may still run through both hooks, so it has to
    // end before the hooks are taken away.
    second.join();
    PelkUserService::setBetweenWritesHookForTests(nullptr);
    PelkFolderLock::setWaitHookForTests(nullptr);
    EXPECT_TRUE(cameBetween);

    // Opened anew, so the lists come from the files and not from what either client held in
    // memory.
    auto after = storesOfTheFolder();
    auto texts = [](const Json::Value& list) {
        Names out;
        for (const Json::Value& item : list) out.push_back(item.asString());
        return out;
    };
    const Names names = texts(after.first->objectForKey(PelkUserDefaults::kUserNameList));
    const Names passwords = texts(after.second->objectForKey(PelkUserDefaults::kPasswordList));
    ASSERT_EQ(names.size(), 2u) << "both guests kept";
    ASSERT_EQ(passwords.size(), 2u);
    // Which guest comes first is left open; what counts is that each name has its own password at
    // the same index. An unknown name is compared with "?" and fails.
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(passwords[i], names[i] == "guest_a" ? "pw_a" : names[i] == "guest_b" ? "pw_b" : "?") << names[i];
    // Two entries could also be one guest saved twice, which the size and pairing checks would
    // accept.
    EXPECT_NE(names[0], names[1]);
}

}  // namespace
