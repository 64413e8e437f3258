/*
 * Tests the SDK server's account, session and payment endpoints, over HTTP against a running
 * DevServer or, where callbacks or a request's source matter, on an SdkService called directly. An
 * SDK login answers a token; the token goes into the login key of a session login, which answers
 * the accid and ticket for the game login. A web or bank-card order answers a number that a later
 * request pays, while a prepaid card pays at the order. The last tests follow a payment into
 * creditPayment and out to a game client as pushes.
 */
#include "DevServer.h"

#include "DevServerTestKit.h"
#include "GameService.h"
#include "RoleWallet.h"
#include "SdkService.h"

#include <gtest/gtest.h>

#include <json/json.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using devtest::get;
using devtest::post;

// Members that worldWith puts into the test world. The login tests rely on the name and password
// given here, and the channel and message tests on the order and texts of these lists.
const char* const kSdkWorld = R"("sdk": {
    "accounts": [ { "name": "keeper_1", "password": "old_pass1" } ],
    "pay_messages": [ { "url": "https://pay.example/a", "message": "gone" } ],
    "pay_channels": [ { "type": 0, "desc": "web" }, { "type": 4, "desc": "card" } ],
    "pay_help": "<b>help</b>",
    "pay_tel": "400-1"
})";

const std::string kLogin = "/iossrv/lgn.lg";
// The values go into the form as they stand, so a caller whose password has a reserved character
// must pass it percent-encoded already.
std::string loginForm(const std::string& name, const std::string& password) {
    return "loginName=" + name + "&password=" + password +
           "&projectId=p&productId=q&deviceId=d&serverId=s&market=IOS";
}

class DevServerSdk : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.start(error)) << error;
    }
    // Returns the single entry of codes, or -99, which no expectation here uses, when the answer
    // has another shape. The HTTP status is checked as well: a refusal by code still comes with
    // 200.
    int codeOf(const devtest::HttpResult& reply) {
        EXPECT_EQ(200, reply.status) << reply.body;
        return reply.json["codes"].isArray() && reply.json["codes"].size() == 1 ? reply.json["codes"][0].asInt() : -99;
    }
    // Copies the lines under the lock, so that a test can walk through them without holding up the
    // server's logging.
    std::vector<std::string> logLines() {
        std::lock_guard<std::mutex> lock(logMutex);
        return lines;
    }

    // The mutex and the lines are declared before the server and so destroyed after it. The
    // server's log callback uses both, and in the other order it could write to members already
    // gone.
    std::mutex logMutex;
    std::vector<std::string> lines;
    devserver::DevServer server{devtest::world(devtest::worldWith(kSdkWorld)), devtest::testSalts(),
                                [this](const std::string& line) {
                                    std::lock_guard<std::mutex> lock(logMutex);
                                    lines.push_back(line);
                                }};
};

TEST_F(DevServerSdk, LoginChecksTheAccountsAndRegistrationAddsOne) {
    const int port = server.httpPort();
    // Code 0 is a successful login, 2 a known name with the wrong password and 1 a name that does
    // not exist.
    EXPECT_EQ(0, codeOf(post(port, kLogin, loginForm("keeper_1", "old_pass1"))));
    EXPECT_EQ(2, codeOf(post(port, kLogin, loginForm("keeper_1", "wrong_pw"))));
    EXPECT_EQ(1, codeOf(post(port, kLogin, loginForm("nobody_1", "old_pass1"))));
    // Decoded, the password is a&b=c+, with characters that would otherwise split the form or read
    // as a space. The login below sends the same escapes and has to match.
    const std::string registration = "loginName=new_user1&password=a%26b%3Dc%2B&projectId=p&productId=q&serverId=s"
                                     "&deviceId=d&imsi=&market=IOS";
    EXPECT_EQ(0, codeOf(post(port, "/iossrv/reg.lg", registration)));
    EXPECT_EQ(2, codeOf(post(port, "/iossrv/reg.lg", registration))) << "the name exists now";
    EXPECT_EQ(0, codeOf(post(port, kLogin, loginForm("new_user1", "a%26b%3Dc%2B")))) << "the password kept decoded";
}

TEST_F(DevServerSdk, GuestsPasswordChangesRecordsAndPayMessages) {
    const int port = server.httpPort();
    const auto guest = post(port, "/iossrv/alg.lg", "projectId=p&productId=q&serverId=s&deviceId=d&imsi=&market=IOS");
    ASSERT_EQ(0, codeOf(guest));
    const std::string name = guest.json["username"].asString();
    const std::string password = guest.json["password"].asString();
    ASSERT_EQ(name.size(), 8u);
    EXPECT_EQ(name[0], 'g');
    EXPECT_EQ(0, codeOf(post(port, kLogin, loginForm(name, password))));
    EXPECT_NE(name, post(port, "/iossrv/alg.lg", "projectId=p&productId=q&serverId=s&deviceId=d&imsi=&market=IOS")
                        .json["username"]
                        .asString());

    // The change needs the old password: a wrong one answers 2 and alters nothing, as the next
    // change with old_pass1 shows. Afterwards the old password is refused and the new one opens
    // the account.
    EXPECT_EQ(2, codeOf(post(port, "/iossrv/cpd.do", "loginName=keeper_1&password=nope&newPassword=new_pass1")));
    EXPECT_EQ(0, codeOf(post(port, "/iossrv/cpd.do", "loginName=keeper_1&password=old_pass1&newPassword=new_pass1")));
    EXPECT_EQ(2, codeOf(post(port, kLogin, loginForm("keeper_1", "old_pass1"))));
    EXPECT_EQ(0, codeOf(post(port, kLogin, loginForm("keeper_1", "new_pass1"))));

    EXPECT_EQ(0, codeOf(post(port, "/iossrv/dsyn.do",
                             "projectId=p&loginName=keeper_1&systemVersion=7.0&deviceType=Simulator&imei=&imsi="
                             "&latitude=&longtitude=&netType=3&sdkVersion=V1.0.0")));

    const auto messages = post(port, "/iossrv/gpm.do", "");
    ASSERT_EQ(0, codeOf(messages));
    ASSERT_EQ(messages.json["payMessages"].size(), 1u);
    EXPECT_EQ(messages.json["payMessages"][0]["url"].asString(), "https://pay.example/a");
    EXPECT_EQ(messages.json["payMessages"][0]["message"].asString(), "gone");

    // Runs last so that it covers the lines of all requests above, among them the password change,
    // whose form carries both passwords.
    for (const std::string& line : logLines()) {
        EXPECT_EQ(line.find("old_pass1"), std::string::npos) << line;
        EXPECT_EQ(line.find("new_pass1"), std::string::npos) << line;
        EXPECT_EQ(line.find(password), std::string::npos) << line;
    }
}

// A guest's password is its only secret: knowing how guests are named tells
// nothing of it, and no two guests share one.
TEST_F(DevServerSdk, AGuestsPasswordIsRandomAndNotTheNamesDigits) {
    const int port = server.httpPort();
    std::vector<std::string> passwords;
    for (int i = 0; i < 3; ++i) {
        const auto guest = post(port, "/iossrv/alg.lg", "projectId=p&productId=q&serverId=s&deviceId=d&imsi=&market=IOS");
        ASSERT_EQ(0, codeOf(guest));
        const std::string name = guest.json["username"].asString();
        const std::string password = guest.json["password"].asString();
        const std::string digits = name.substr(1);
        EXPECT_EQ(password.find(digits), std::string::npos) << "the password tells the name: " << name;
        // A code of 2 means the account exists and just the password is wrong, so this check
        // cannot pass merely for want of an account.
        EXPECT_EQ(2, codeOf(post(port, kLogin, loginForm(name, "p" + digits)))) << "the name's rule opens nothing";
        ASSERT_EQ(32u, password.size()) << "128 random bits";
        // The length alone would not show 128 bits; it takes 32 characters from the sixteen hex
        // digits, 4 bits each.
        EXPECT_EQ(password.find_first_not_of("0123456789abcdef"), std::string::npos) << password;
        for (const std::string& earlier : passwords) EXPECT_NE(earlier, password);
        passwords.push_back(password);
        EXPECT_EQ(0, codeOf(post(port, kLogin, loginForm(name, password)))) << "the password handed out opens it";
    }
}

TEST_F(DevServerSdk, ThePaymentChannelsComeWithTheHelpAndTheHotLine) {
    const int port = server.httpPort();
    const auto channels = post(port, "/iossrv/gpl.do", "serverId=s1");
    ASSERT_EQ(0, codeOf(channels));
    ASSERT_EQ(channels.json["paies"].size(), 2u);
    EXPECT_EQ(channels.json["paies"][0]["type"].asInt(), 0);
    EXPECT_EQ(channels.json["paies"][0]["desc"].asString(), "web");
    EXPECT_EQ(channels.json["paies"][1]["type"].asInt(), 4);
    EXPECT_EQ(channels.json["payServerDesc"].asString(), "<b>help</b>");
    EXPECT_EQ(channels.json["tel"].asString(), "400-1");

    // A missing field is refused with an HTTP status and a body without codes, unlike a wrong
    // value, which answers 200 with a code.
    const auto noServer = post(port, "/iossrv/gpl.do", "");
    EXPECT_EQ(400, noServer.status) << "the server id is required";
    EXPECT_FALSE(noServer.json.isMember("codes"));
}

TEST(DevServerSdkWorld, APayChannelOfAnUnknownTypeOrWithoutOneIsAWorldFault) {
    // Types 6 and -1 lie outside the accepted range on either side, the next two cases leave out
    // type or desc, and the last gives the telephone as a number where a string is wanted. Each
    // case gets a fresh world and error list, so nothing carries over from the one before.
    for (const char* members : {R"("sdk": { "pay_channels": [ { "type": 6, "desc": "x" } ] })",
                                R"("sdk": { "pay_channels": [ { "type": -1, "desc": "x" } ] })",
                                R"("sdk": { "pay_channels": [ { "desc": "x" } ] })",
                                R"("sdk": { "pay_channels": [ { "type": 0 } ] })",
                                R"("sdk": { "pay_tel": 4000 })"}) {
        devserver::World world;
        std::vector<std::string> errors;
        EXPECT_FALSE(devserver::parseWorld(devtest::worldWith(members), "world.json", world, errors)) << members;
    }
}

TEST_F(DevServerSdk, MalformedRequestsAreRefusedWithoutCodes) {
    const int port = server.httpPort();
    struct Case {
        const char* name;
        std::string target;
        std::string form;
        long status;
    };
    // Each case is faulty in one way: a login without its other fields, a byte that is not valid
    // UTF-8, an escape that is not hex, an endpoint that does not exist, and a card order with
    // nothing but the card.
    const Case cases[] = {
        {"missing key", kLogin, "loginName=keeper_1&password=old_pass1", 400},
        {"not UTF-8", kLogin, loginForm("keeper%FF", "old_pass1"), 400},
        {"bad escape", kLogin, loginForm("keeper_1", "old%zz"), 400},
        {"unknown endpoint", "/iossrv/nope.do", "", 404},
        {"a card number is masked too", "/iossrv/pyee.lg", "cardNo=4111&cardPwd=9999", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = post(port, c.target, c.form);
        EXPECT_EQ(c.status, reply.status);
        EXPECT_TRUE(reply.json.isObject());
        EXPECT_FALSE(reply.json.isMember("codes"));
    }
    // The fields are complete and correct here, so the method alone is the reason for the refusal.
    // The password now stands in the request's address, which makes the log check below cover that
    // too.
    EXPECT_EQ(400, get(port, kLogin + "?" + loginForm("keeper_1", "old_pass1")).status) << "SDK requests are POSTs";
    for (const std::string& line : logLines()) {
        EXPECT_EQ(line.find("old_pass1"), std::string::npos) << line;
        EXPECT_EQ(line.find("4111"), std::string::npos) << line;
        EXPECT_EQ(line.find("9999"), std::string::npos) << line;
    }
    // The game's own HTTP routes are untouched.
    EXPECT_EQ(0, get(port, "/server_list?srctype=0&version=1.2").json["result"].asInt());
}

}  // namespace

namespace {

/// The session login of an SDK account: its name, and the login key made of
/// the token its SDK login answered ("" sends the name alone).
devtest::HttpResult sessionLogin(int port, const std::string& name, const std::string& token) {
    std::string query = "sessionID=" + name;
    if (!token.empty()) {
        // The time that is sent has to be the one that was hashed, so it is taken once and used
        // twice. The key matches only if name, token, time and login salt are joined in this
        // order.
        const std::string curtime = devtest::curtimeNow();
        query += "&loginkey=" + devtest::md5(name + token + curtime + devtest::testSalts().login) +
                 "&curtime=" + curtime;
    }
    return get(port, "/login_wrmp_ios?" + query + "&devid=d&version=1.2");
}

TEST_F(DevServerSdk, ASessionLogsInOnlyWithTheTokenOfItsLatestSdkLogin) {
    const int port = server.httpPort();
    const auto guest = post(port, "/iossrv/alg.lg", "projectId=p&productId=q&serverId=s&deviceId=d&imsi=&market=IOS");
    ASSERT_EQ(0, codeOf(guest));
    const std::string name = guest.json["username"].asString();
    const std::string password = guest.json["password"].asString();
    // Result 3 answers a session login without a login key, whether the name is unknown, has never
    // logged in with the SDK or already has a token. Result 2 is a key that does not match, and 0
    // is success.
    EXPECT_EQ(3, sessionLogin(port, name, "").json["result"].asInt()) << "the name alone opens nothing";

    const auto first = post(port, kLogin, loginForm(name, password));
    ASSERT_EQ(0, codeOf(first));
    const std::string token = first.json["token"].asString();
    ASSERT_EQ(32u, token.size()) << first.body;
    EXPECT_EQ(3, sessionLogin(port, name, "").json["result"].asInt());
    EXPECT_EQ(2, sessionLogin(port, name, std::string(32, '0')).json["result"].asInt()) << "a guessed token";
    const auto session = sessionLogin(port, name, token);
    ASSERT_EQ(0, session.json["result"].asInt()) << session.body;
    EXPECT_EQ(32u, session.json["login_ticket"].asString().size());

    // A new SDK login makes a new token; the old one no longer opens the session.
    const std::string second = post(port, kLogin, loginForm(name, password)).json["token"].asString();
    ASSERT_EQ(32u, second.size());
    EXPECT_NE(token, second);
    EXPECT_EQ(2, sessionLogin(port, name, token).json["result"].asInt());
    EXPECT_EQ(0, sessionLogin(port, name, second).json["result"].asInt());
    EXPECT_EQ(session.json["accid"], sessionLogin(port, name, second).json["accid"]) << "one account per SDK name";

    // A failed SDK login answers no token.
    EXPECT_FALSE(post(port, kLogin, loginForm(name, "wrong")).json.isMember("token"));

    // A registered account and one of the world's SDK accounts alike.
    ASSERT_EQ(0, codeOf(post(port, "/iossrv/reg.lg", "loginName=named_1&password=named_pw&projectId=p&productId=q"
                                                      "&serverId=s&deviceId=d&imsi=&market=IOS")));
    EXPECT_EQ(3, sessionLogin(port, "named_1", "").json["result"].asInt());
    // Registration gives no session by itself: the account still has to log in with the SDK to get
    // a token.
    const std::string named = post(port, kLogin, loginForm("named_1", "named_pw")).json["token"].asString();
    EXPECT_EQ(0, sessionLogin(port, "named_1", named).json["result"].asInt());
    const std::string keeper = post(port, kLogin, loginForm("keeper_1", "old_pass1")).json["token"].asString();
    EXPECT_EQ(0, sessionLogin(port, "keeper_1", keeper).json["result"].asInt());
    // The token is in force at this moment, but for named_1, and the key is checked against
    // keeper_1's own token.
    EXPECT_EQ(2, sessionLogin(port, "keeper_1", named).json["result"].asInt()) << "another account's token";
    EXPECT_EQ(3, sessionLogin(port, "nobody_9", "").json["result"].asInt());
    for (const std::string& line : logLines()) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find(named), std::string::npos) << line;
    }
}

// The game's accounts and the SDK's are two name spaces: a game account
// renamed or created with an SDK account's name takes nothing from it.
TEST_F(DevServerSdk, AGameAccountWithAnSdkNameLocksNoSdkPlayerOut) {
    const int port = server.httpPort();
    // A free guest renamed to the name the SDK gives its next guest.
    const auto guest = get(port, "/guest?macaddr=m&devid=d&version=1.2");
    const std::string guestName = guest.json["account"].asString();
    const std::string curtime = devtest::curtimeNow();
    // The bind request is signed like a game login, with the guest's present password. The new
    // password is sent as a salted hash, and that hash is what later login keys are made of, as
    // boundKey is below.
    const std::string key = devtest::md5(guestName + guest.json["password"].asString() + curtime +
                                         devtest::testSalts().login);
    const std::string newPassword = devtest::md5("bound_pw" + devtest::testSalts().password);
    // g1000001 is the name a freshly started server gives its first SDK guest. The game account
    // takes it first, so the SDK guest below meets a name already in use on the other side. With
    // any other name there would be no clash to test, hence the assertion on it.
    ASSERT_EQ(0, get(port, "/bind?account=" + guestName + "&loginkey=" + key + "&curtime=" + curtime +
                               "&newaccount=g1000001&newpassword=" + newPassword + "&phoneNum=")
                     .json["result"]
                     .asInt());
    const auto sdkGuest = post(port, "/iossrv/alg.lg", "projectId=p&productId=q&serverId=s&deviceId=d&imsi=&market=IOS");
    ASSERT_EQ("g1000001", sdkGuest.json["username"].asString());
    const std::string token =
        post(port, kLogin, loginForm("g1000001", sdkGuest.json["password"].asString())).json["token"].asString();
    const auto session = sessionLogin(port, "g1000001", token);
    ASSERT_EQ(0, session.json["result"].asInt()) << session.body;

    // The bound guest is still its own account, under its new name.
    const std::string boundKey = devtest::md5("g1000001" + newPassword + curtime + devtest::testSalts().login);
    const auto bound = get(port, "/baseinfo/?account=g1000001&loginkey=" + boundKey + "&curtime=" + curtime);
    ASSERT_EQ(0, bound.json["result"].asInt()) << bound.body;
    EXPECT_NE(bound.json["accid"], session.json["accid"]);

    // A game account's name registered with the SDK: both log in, each to its own.
    ASSERT_EQ(0, codeOf(post(port, "/iossrv/reg.lg", "loginName=ivo&password=other_pw&projectId=p&productId=q"
                                                      "&serverId=s&deviceId=d&imsi=&market=IOS")));
    // ivo is also an account of the game's test world, with the password spark. The SDK
    // registration gives the name another password, and afterwards both must work: the session
    // login with the SDK's token and the game login with spark.
    const std::string ivoToken = post(port, kLogin, loginForm("ivo", "other_pw")).json["token"].asString();
    const auto sdkIvo = sessionLogin(port, "ivo", ivoToken);
    ASSERT_EQ(0, sdkIvo.json["result"].asInt()) << sdkIvo.body;
    devtest::GameClient game(server.gamePort());
    devtest::Reply reply = devtest::login(server, game, "ivo", "spark");
    EXPECT_EQ(1, devtest::take<uint16_t>(reply));
}

}  // namespace

namespace {

// Ends in an open amount= so that a test can append the amount and, for cards, the card fields
// after it.
const std::string kOrder = "projectId=p&serverId=s&loginName=keeper_1&gameRole=r&requestId=0&amount=";

TEST_F(DevServerSdk, WebOrdersPointAtPaymentPagesThatRedirectToTheReturnAddresses) {
    const int port = server.httpPort();
    const auto alipay = post(port, "/iossrv/pali.lg", kOrder + "30.000000");
    ASSERT_EQ(0, codeOf(alipay));
    const std::string number = alipay.json["tarnOrderNum"].asString();
    const std::string url = alipay.json["url"].asString();
    // The payment pages are on this same server, so cutting the origin off an order's url leaves
    // the target to request. substr throws if a url is shorter than the origin.
    const std::string origin = "http://127.0.0.1:" + std::to_string(port);
    EXPECT_EQ(url, origin + "/pay/ali/" + number);
    const auto page = get(port, url.substr(origin.size()));
    // The redirect is read from the reply itself and not followed. It leads to the SDK's return
    // address with the order number as o.
    EXPECT_EQ(302, page.status);
    EXPECT_EQ(page.location, origin + "/iossrv/palicb.lg?o=" + number);

    const auto tenpay = post(port, "/iossrv/pten.lg", kOrder + "50.000000");
    ASSERT_EQ(0, codeOf(tenpay));
    EXPECT_NE(tenpay.json["tarnOrderNum"].asString(), number) << "every order its own number";
    EXPECT_EQ(get(port, tenpay.json["url"].asString().substr(origin.size())).location,
              origin + "/iossrv/ptencb.lg?o=" + tenpay.json["tarnOrderNum"].asString());

    const auto stay = get(port, "/pay/stay/T1");
    EXPECT_EQ(200, stay.status);
    EXPECT_EQ(stay.location, "");
    EXPECT_NE(stay.body.find("T1"), std::string::npos);
    EXPECT_EQ(404, get(port, "/pay/ali/../x").status);
    EXPECT_EQ(404, get(port, "/pay/other/T1").status);
}

TEST_F(DevServerSdk, OrdersOutsideTheAmountsOrWithWrongCardsAreRefused) {
    const int port = server.httpPort();
    // Seventeen digits for the number and eighteen for the password, which is what type 4 takes.
    const std::string cards = "&type=4&cardNo=12345678901234567&cardPwd=123456789012345678";
    // The amounts try both ends: 0 and 100000 are refused, 1 and 99999 are taken. For type 4 a
    // number of 16 digits or a password of 19 is refused. The pair of 15 and 19 digits passes for
    // type 3 and is refused for type 5, so the lengths depend on the type.
    const std::pair<std::string, int> cases[] = {
        {kOrder + "0.000000" + cards, 1},
        {kOrder + "100000.000000" + cards, 1},
        {kOrder + "abc" + cards, 1},
        {kOrder + "1.000000" + cards, 0},
        {kOrder + "99999.000000" + cards, 0},
        {kOrder + "30.000000&type=4&cardNo=1234567890123456&cardPwd=123456789012345678", 1},
        {kOrder + "30.000000&type=4&cardNo=12345678901234567&cardPwd=1234567890123456789", 1},
        {kOrder + "30.000000&type=3&cardNo=123456789012345&cardPwd=1234567890123456789", 0},
        {kOrder + "30.000000&type=5&cardNo=123456789012345&cardPwd=1234567890123456789", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.second, codeOf(post(port, "/iossrv/pyee.lg", c.first))) << c.first;
    // The trailing & makes the search match the card number as it stands in the form, and not the
    // password, which begins with the same seventeen digits.
    for (const auto& line : logLines()) {
        EXPECT_EQ(line.find("12345678901234567&"), std::string::npos) << "card numbers are masked: " << line;
    }
    EXPECT_EQ(400, post(port, "/iossrv/pyee.lg", kOrder + "30.000000&type=4").status) << "no card";
}

TEST_F(DevServerSdk, TheBankCardPeerKnowsOnlyTheTransactionNumbersItIssued) {
    const int port = server.httpPort();
    const auto order = post(port, "/iossrv/pupmp.lg", kOrder + "30.000000");
    ASSERT_EQ(0, codeOf(order));
    const std::string tn = order.json["tn"].asString();
    ASSERT_FALSE(tn.empty());
    // Mode 00 with the number from the order succeeds, while a number the order did not give, or
    // mode 01, answers fail. These refusals are plain text with status 200; a GET is turned away
    // with 400.
    EXPECT_EQ("success", post(port, "/unionpay/pay", "tn=" + tn + "&mode=00").body);
    EXPECT_EQ("fail", post(port, "/unionpay/pay", "tn=999&mode=00").body);
    EXPECT_EQ("fail", post(port, "/unionpay/pay", "tn=" + tn + "&mode=01").body);
    EXPECT_EQ(400, get(port, "/unionpay/pay").status);
}

TEST_F(DevServerSdk, TextChannelsLeaveLogsAndPayCancelMessagesAreAnsweredAndRecorded) {
    const int port = server.httpPort();
    const auto list =
        post(port, "/iossrv/pkkfun.lg", "projectId=p&serverId=s&loginName=keeper_1&gameRole=r&requestId=0&imsi=");
    ASSERT_EQ(0, codeOf(list));
    ASSERT_TRUE(list.json["channels"].isArray());
    EXPECT_GE(list.json["channels"].size(), 1u);
    EXPECT_TRUE(list.json["channels"][0]["price"].isInt());
    EXPECT_EQ(0, codeOf(post(port, "/iossrv/log.lg", "projectId=p&serverId=s&loginName=keeper_1&memo=&actionType=CALI")));
    EXPECT_EQ(0, codeOf(post(port, "/iossrv/npm.do", "tarnOrderNum=T1&payMsg=gone&submitAmount=")));
    // The records keep the order of arrival and a short form of each message: the endpoint, then
    // the action type, or the order number with its message. The channel list asked for first
    // leaves no record.
    EXPECT_EQ(server.sdkPayRecords(), (std::vector<std::string>{"log.lg CALI", "npm.do T1 gone"}));
    EXPECT_EQ(400, post(port, "/iossrv/log.lg", "projectId=p").status);
}

std::string registrationForm(const std::string& name, const std::string& password) {
    return "loginName=" + name + "&password=" + password +
           "&projectId=p&productId=q&serverId=s&deviceId=d&imsi=&market=IOS";
}

// Names and passwords past their bound are refused with 3 and never kept,
// however long; the longest ones allowed register.
TEST_F(DevServerSdk, RegistrationKeepsNamesAndPasswordsWithinTheirBound) {
    const int port = server.httpPort();
    struct Case {
        std::string name;
        std::string password;
        int code;
    };
    // A name or password may have 64 characters, and 65 answers code 3. The 413 in the last column
    // is an HTTP status and not an entry of codes: 4 << 20 is 4,194,304 characters, and such a
    // form is turned away before codes come into it.
    const std::vector<Case> cases = {
        {std::string(64, 'n'), std::string(64, 'p'), 0},
        {std::string(65, 'm'), "pw_1", 3},
        {std::string(4 << 20, 'l'), "pw_1", 413},
        {"short_1", std::string(65, 'p'), 3},
        {"short_2", std::string(4 << 20, 'q'), 413},
    };
    for (const Case& c : cases) {
        const auto reply = post(port, "/iossrv/reg.lg", registrationForm(c.name, c.password));
        // A form larger than any the client sends is refused whole, unread.
        if (c.code == 413) EXPECT_EQ(413, reply.status) << c.name.size() << " " << c.password.size();
        else EXPECT_EQ(c.code, codeOf(reply)) << c.name.size() << " " << c.password.size();
    }
    // The longest allowed pair logs in. The refused names answer 1, unknown, and not 2, so no
    // account was left behind for them.
    EXPECT_EQ(0, codeOf(post(port, kLogin, loginForm(std::string(64, 'n'), std::string(64, 'p')))));
    EXPECT_EQ(1, codeOf(post(port, kLogin, loginForm(std::string(65, 'm'), "pw_1"))));
    EXPECT_EQ(1, codeOf(post(port, kLogin, loginForm("short_1", std::string(65, 'p')))));
    // The bound also holds for a changed password. The old one must still work afterwards, so a
    // refusal may not replace anything.
    EXPECT_EQ(3, codeOf(post(port, "/iossrv/cpd.do",
                             "loginName=keeper_1&password=old_pass1&newPassword=" + std::string(65, 'p'))));
    EXPECT_EQ(0, codeOf(post(port, kLogin, loginForm("keeper_1", "old_pass1")))) << "the password stands";
}

// Registrations are held to their source's budget: past it registration
// answers 1, while another source registers on. The game hears of an account
// at its login, never at its registration.
TEST(DevServerSdkBounds, RegistrationsStopAtTheirSourcesBudget) {
    size_t made = 0;
    devserver::CreationBudget budget;
    // Built without a server so that the test can set a request's source itself. The third
    // argument is called with an account the game should hear of and just counts here. made and
    // budget are declared first because they must outlive the service, which reaches them by
    // reference and by pointer.
    devserver::SdkService sdk(devserver::SdkData(), [](const std::string&) {},
                              [&made](const std::string&, const std::string&) { ++made; }, nullptr, nullptr,
                              &budget);
    // Registers the name bounded_i for a source and returns the code, or -99 if the body is not
    // JSON. Callers pass a new i each time, so a refusal cannot come from a name already taken.
    auto registration = [&sdk](int i, const std::string& source) {
        peernet::HttpRequest request;
        request.method = "POST";
        request.target = "/iossrv/reg.lg";
        request.source = source;
        request.body = registrationForm("bounded_" + std::to_string(i), "pw_1");
        const std::string body = sdk.handle(request).body;
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value answer;
        std::string errors;
        if (!reader->parse(body.data(), body.data() + body.size(), &answer, &errors)) return -99;
        return answer["codes"][0].asInt();
    };
    const int burst = static_cast<int>(devserver::CreationBudget::kBurst);
    for (int i = 0; i < burst; ++i) ASSERT_EQ(0, registration(i, "uid:1001")) << i;
    EXPECT_EQ(1, registration(burst, "uid:1001"));
    EXPECT_EQ(0, registration(burst + 1, "uid:1002")) << "another source is not refused";
    EXPECT_EQ(0u, made);
    peernet::HttpRequest login;
    login.method = "POST";
    login.target = "/iossrv/lgn.lg";
    // bounded_7 was registered in the loop above, which needs kBurst to be at least 8. Its first
    // login is when the callback is due, so made goes from 0 to 1.
    login.body = loginForm("bounded_7", "pw_1");
    EXPECT_NE(std::string::npos, sdk.handle(login).body.find("\"token\""));
    EXPECT_EQ(1u, made);
}

}  // namespace

namespace {

/// The role and yuan of every payment an SDK service reports.
class DevServerSdkPayments : public ::testing::Test {
protected:
    peernet::HttpReply request(const std::string& method, const std::string& target, const std::string& body = "") {
        peernet::HttpRequest r;
        r.method = method;
        r.target = target;
        r.body = body;
        // Takes the place of the server's routing: targets under kBase go to handle, the payment
        // pages and the bank-card peer to handlePayment. rfind with position 0 is a starts-with
        // test.
        return target.rfind(devserver::SdkService::kBase, 0) == 0 ? sdk.handle(r) : sdk.handlePayment(r);
    }
    Json::Value order(const std::string& endpoint, const std::string& role, const std::string& amount,
                      const std::string& more = "", const std::string& login = "keeper_1") {
        // role goes into the form as it stands and must already be percent-encoded. more follows
        // the amount and has to bring its own leading &.
        const std::string body = request("POST", "/iossrv/" + endpoint,
                                         "projectId=p&serverId=1&loginName=" + login + "&gameRole=" + role +
                                                 "&requestId=0&amount=" + amount + more)
                                         .body;
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value answer;
        std::string errors;
        reader->parse(body.data(), body.data() + body.size(), &answer, &errors);
        return answer;
    }

    // Filled by a callback given to sdk, and therefore declared before it, so that it is
    // constructed first and destroyed last. There is one pair for each payment reported, the role
    // and then the yuan.
    std::vector<std::pair<uint32_t, uint32_t>> payments;
    // The last callback finds the role of a login, with 0 for none, and an order's role is held
    // against it. The account callback is null because these tests make no login.
    devserver::SdkService sdk{devserver::SdkData(), [](const std::string&) {}, nullptr,
                              [this](uint32_t role, uint32_t yuan) { payments.emplace_back(role, yuan); },
                              // keeper_1 plays role 11, other_2 has no role yet.
                              [](const std::string& login) -> uint32_t { return login == "keeper_1" ? 11 : 0; }};
};

TEST_F(DevServerSdkPayments, EachChannelReportsItsPaymentOnceForTheRoleItNames) {
    using Paid = std::vector<std::pair<uint32_t, uint32_t>>;
    const std::string role = "%7B1%7D%2C%7B11%7D";  // {1},{11}
    const std::string card = "&type=4&cardNo=12345678901234567&cardPwd=123456789012345678";

    const std::string ali = order("pali.lg", role, "30.000000")["tarnOrderNum"].asString();
    const std::string ten = order("pten.lg", role, "68.000000")["tarnOrderNum"].asString();
    EXPECT_EQ(payments, Paid{}) << "an order alone is not paid";
    request("GET", "/pay/stay/" + ali);
    EXPECT_EQ(payments, Paid{}) << "a page that stays takes nothing";
    request("GET", "/pay/ali/" + ali);
    request("GET", "/pay/ali/" + ali);
    request("GET", "/pay/ten/" + ten);
    // Four page requests give two payments: the stay page pays nothing, and opening the same ali
    // page again does not pay twice. The role is the 11 from the second pair of braces, and
    // 30.000000 is reported as 30.
    EXPECT_EQ(payments, (Paid{{11, 30}, {11, 68}})) << "each web order once, when its page is opened";

    payments.clear();
    const std::string tn = order("pupmp.lg", role, "6.000000")["tn"].asString();
    // A failed answer leaves the order open, so the same number can still be paid with mode 00
    // below. Once paid it is closed and answers fail.
    request("POST", "/unionpay/pay", "tn=" + tn + "&mode=01");
    request("POST", "/unionpay/pay", "tn=999&mode=00");
    EXPECT_EQ(payments, Paid{}) << "the bank-card peer's failures take nothing";
    EXPECT_EQ("success", request("POST", "/unionpay/pay", "tn=" + tn + "&mode=00").body);
    EXPECT_EQ("fail", request("POST", "/unionpay/pay", "tn=" + tn + "&mode=00").body) << "paid once";
    EXPECT_EQ(payments, (Paid{{11, 6}}));

    payments.clear();
    // A card order is paid by being accepted, with no second request. With wrong card figures it
    // answers 1 and nothing is reported.
    EXPECT_EQ(0, order("pyee.lg", role, "30.000000", card)["codes"][0].asInt());
    EXPECT_EQ(1, order("pyee.lg", role, "30.000000", "&type=4&cardNo=1&cardPwd=2")["codes"][0].asInt());
    // A gameRole without a role number, such as r here or {1},{x} below, does not stop the order;
    // it goes through and no payment is reported. That is why three card orders and a web order
    // leave a single pair.
    EXPECT_EQ(0, order("pyee.lg", "r", "30.000000", card)["codes"][0].asInt()) << "no role: paid, credited to none";
    const std::string noRole = order("pali.lg", "%7B1%7D%2C%7Bx%7D", "30.000000")["tarnOrderNum"].asString();
    request("GET", "/pay/ali/" + noRole);
    EXPECT_EQ(payments, (Paid{{11, 30}})) << "a prepaid card at its accepted order, for a role it names";
}

// An order names the role of its own login, or none: one naming another
// login's role is refused on every channel, and nothing is paid or credited.
TEST_F(DevServerSdkPayments, AnOrderForARoleThatIsNotTheLoginsOwnIsRefused) {
    const std::string role = "%7B1%7D%2C%7B11%7D";  // {1},{11}: keeper_1's
    const std::string card = "&type=4&cardNo=12345678901234567&cardPwd=123456789012345678";
    for (const char* endpoint : {"pali.lg", "pten.lg", "pupmp.lg"}) {
        // other_2 has no role, so its lookup answers 0 and 11 cannot be its own. The refusal comes
        // at the order, and the answer has no tarnOrderNum that could be paid later.
        const Json::Value answer = order(endpoint, role, "30.000000", "", "other_2");
        EXPECT_EQ(1, answer["codes"][0].asInt()) << endpoint;
        EXPECT_FALSE(answer.isMember("tarnOrderNum")) << endpoint;
    }
    EXPECT_EQ(1, order("pyee.lg", role, "30.000000", card, "other_2")["codes"][0].asInt());
    EXPECT_EQ(1, order("pyee.lg", "%7B1%7D%2C%7B12%7D", "30.000000", card)["codes"][0].asInt()) << "not keeper_1's";
    EXPECT_TRUE(payments.empty());
    EXPECT_EQ(0, order("pyee.lg", role, "30.000000", card)["codes"][0].asInt()) << "its own";
    EXPECT_EQ(payments, (std::vector<std::pair<uint32_t, uint32_t>>{{11, 30}}));
}

// A form is bounded before it is split into pairs: one far larger than any
// the client sends is refused whole, whatever it would have said.
TEST_F(DevServerSdkPayments, AFormLargerThanAnyTheClientSendsIsRefusedBeforeItIsSplit) {
    // This number belongs to an open order, so the refused bank-card forms below have something
    // they could have paid.
    const std::string tn = order("pupmp.lg", "%7B1%7D%2C%7B11%7D", "6.000000")["tn"].asString();
    ASSERT_FALSE(tn.empty());
    std::string manyPairs;
    // Forty short pairs add just 80 characters, so those cases are refused for the number of
    // pairs. The value of 9000 characters adds a single pair and is refused for its length.
    for (int i = 0; i < 40; ++i) manyPairs += "&a";
    const std::string login = "loginName=keeper_1&password=pw&projectId=p&productId=p&deviceId=d&serverId=1&market=m";
    struct Case {
        const char* name;
        std::string target;
        std::string body;
    };
    const Case cases[] = {
        {"ManyPairs", "/iossrv/lgn.lg", login + manyPairs},
        {"OneLongValue", "/iossrv/lgn.lg", login + "&memo=" + std::string(9000, 'x')},
        {"ManyPairsToTheBankCardPeer", "/unionpay/pay", "tn=" + tn + "&mode=00" + manyPairs},
        {"OneLongValueToTheBankCardPeer", "/unionpay/pay", "tn=" + tn + "&mode=00&x=" + std::string(9000, 'x')},
    };
    for (const Case& c : cases) {
        const peernet::HttpReply reply = request("POST", c.target, c.body);
        EXPECT_EQ(413, reply.status) << c.name << ": " << reply.body;
        EXPECT_EQ(std::string::npos, reply.body.find("codes")) << c.name;
    }
    EXPECT_TRUE(payments.empty()) << "the refused bank-card answer paid nothing";
    // A form of the client's own size is still read.
    EXPECT_EQ("success", request("POST", "/unionpay/pay", "tn=" + tn + "&mode=00").body);
}

/// The top-up tables a payment is credited by, as the client's tables hold them.
devserver::SdkData payTables() {
    devserver::SdkData sdk;
    // A package is its id, its diamonds, its bonus diamonds and its price: 68 yuan buys 680
    // diamonds and 80 bonus ones.
    sdk.payItems = {{1, 60, 6, 6}, {2, 300, 30, 30}, {3, 680, 80, 68}};
    // The gift of a role's first payment, as kind, id and amount. The entries of kind 1 become 100
    // bonus diamonds, 50000 coins and an item; the one of kind 2 becomes a general.
    sdk.firstPay = {{1, 20008, 100}, {1, 20007, 50000}, {1, 20001, 5}, {2, 10, 1}};
    // The total of diamonds bought that a VIP level needs, with the level as the index: 300
    // reaches level 1, 670 level 2 and 1280 level 3.
    sdk.vipPay = {0, 100, 400, 900, 1600};
    return sdk;
}

TEST(DevServerPaymentCredit, APaymentCreditsItsPackageTheFirstOneTheGiftAndRaisesTheVipLevel) {
    struct Case {
        // goldPay is the running total of diamonds bought, without the bonus ones. A total of 0
        // marks the first payment, and the new total is measured against vipPay.
        uint32_t goldPay;
        uint8_t vip;
        uint32_t yuan;
        std::vector<uint16_t> pushes;
        uint32_t gold, bonus, coin, newGoldPay;
        uint8_t newVip;
        uint32_t mask;
        uint8_t first;
        size_t generals, items;
    };
    // First row: bonus 20 + 30 + 100 = 150 and coins 1000 + 50000. Second: diamonds 1000 + 680,
    // bonus 20 + 80, and a total of 600 + 680 = 1280, which passes 900 but not 1600, so level 3.
    // Third: 7 x 10 = 70 diamonds and a total of 670, still level 2; bonus and level stay as they
    // were, and 10112 and 10113 are not pushed.
    const Case cases[] = {
        // First payment: the package, the gift (100 diamonds as bonus ones, coins, an item, a general), VIP 1.
        {0, 0, 30, {10109, 10111, 10112, 10113, 10613, 10406, 10131}, 1300, 150, 51000, 300, 1, 0b10, 1, 1, 1},
        // Later payment across two VIP steps.
        {600, 2, 68, {10111, 10112, 10113, 10131}, 1680, 100, 1000, 1280, 3, 0b100, 0, 0, 0},
        // A price no package has: ten diamonds a yuan, no extra, no package bit.
        {600, 2, 7, {10111, 10131}, 1070, 20, 1000, 670, 2, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        devserver::Role role;
        role.gold = 1000;
        role.goldBonus = 20;
        role.coin = 1000;
        role.goldPay = c.goldPay;
        role.vip = c.vip;
        uint64_t uid = 900;
        const std::vector<devserver::Broadcast> pushes =
                devserver::creditPayment(role, c.yuan, payTables(), {}, [&uid] { return ++uid; });
        std::vector<uint16_t> ids;
        for (const auto& push : pushes) ids.push_back(push.id);
        EXPECT_EQ(ids, c.pushes) << c.yuan;
        EXPECT_EQ(role.gold, c.gold) << c.yuan;
        EXPECT_EQ(role.goldBonus, c.bonus) << c.yuan;
        EXPECT_EQ(role.coin, c.coin) << c.yuan;
        EXPECT_EQ(role.goldPay, c.newGoldPay) << c.yuan;
        EXPECT_EQ(role.vip, c.newVip) << c.yuan;
        EXPECT_EQ(role.generals.size(), c.generals) << c.yuan;
        EXPECT_EQ(role.items.size(), c.items) << c.yuan;
        // 10131: the package mask, then the top-up result 1, the total bought and the first-pay flag.
        const devserver::Bytes expected =
                devserver::BodyWriter().u32(c.mask).u8(1).u32(c.newGoldPay).u8(c.first).bytes();
        // Calling back on an empty vector is undefined, so this comes first. The top-up result has
        // to be the last push: the game test at the end stops reading at it.
        ASSERT_FALSE(pushes.empty());
        EXPECT_EQ(pushes.back().body, expected) << c.yuan;
    }
}

TEST(DevServerPaymentCredit, APackagesFirstPurchaseGivesItsFirstExtraInsteadOfItsBonus) {
    devserver::SdkData sdk = payTables();
    sdk.payItems[1].firstExtra = 300;  // the 30-yuan package, bit 2 of the mask
    struct Case {
        uint32_t mask;
        uint32_t yuan;
        uint32_t bonus, newMask;
    };
    // The first row gives 300 and not 300 + 30, and the mask becomes 0b1 | 0b10 = 0b11. The
    // expected bonus is the whole of goldBonus, as the role starts with none.
    const Case cases[] = {
        {0b1, 30, 300, 0b11},  // not bought yet: its first extra, once
        {0b10, 30, 30, 0b10},  // bought before: its bonus
        {0b10, 6, 6, 0b11},    // no first extra: its bonus, even the first time
    };
    for (const Case& c : cases) {
        devserver::Role role;
        role.goldPay = 600;  // not the role's first payment: no gift
        role.vip = 2;
        role.payMask = c.mask;
        uint64_t uid = 900;
        devserver::creditPayment(role, c.yuan, sdk, {}, [&uid] { return ++uid; });
        EXPECT_EQ(role.goldBonus, c.bonus) << c.mask << " " << c.yuan;
        EXPECT_EQ(role.payMask, c.newMask) << c.mask << " " << c.yuan;
    }
}

/// The sample world's SDK server crediting from the client's own tables.
std::string paymentWorld() {
    const std::string world = DEVSERVER_WORLD;
    // The tables are named by a path built from DEVSERVER_WORLD: its directory, then the
    // neighbouring xml one.
    return devtest::worldWith(R"("sdk": { "tables": ")" + world.substr(0, world.rfind('/')) + R"(/../xml" })");
}

/// A build on the game's own accounts sends its top-up packages' ids to the
/// platform store: a world whose store leaves one out, or prices it other
/// than the package shows, would take the player's tap and sell nothing.
TEST(DevServerStoreProducts, TheStoreMustSellEveryTopUpPackageOfTheGamesOwnBuildForItsDiamonds) {
    const std::string world = DEVSERVER_WORLD;
    const std::string tables = R"("sdk": { "tables": ")" + world.substr(0, world.rfind('/')) + R"(/../xml" })";
    // Holds five of the six packages, so that a case can add 1006, leave it out or give it other
    // diamonds.
    const std::string all = R"({ "id": "1001", "diamonds": 60 }, { "id": "1002", "diamonds": 300 },
        { "id": "1003", "diamonds": 680 }, { "id": "1004", "diamonds": 1280 }, { "id": "1005", "diamonds": 3280 })";
    struct Case {
        const char* name;
        std::string products;
        const char* fault;  // nullptr: the world is taken
    };
    const Case cases[] = {
            {"every package", all + R"(, { "id": "1006", "diamonds": 6480 })", nullptr},
            {"one left out", all, "does not sell the top-up package 1006"},
            {"the publisher's ids", R"({ "id": "1", "diamonds": 60 })", "does not sell the top-up package 1001"},
            {"another price", all + R"(, { "id": "1006", "diamonds": 648 })", "gives 648 diamonds where its package shows 6480"},
    };
    for (const Case& c : cases) {
        devserver::World parsed;
        std::vector<std::string> errors;
        const bool taken = devserver::parseWorld(
                devtest::worldWith(tables + R"(, "store": { "products": [)" + c.products + "] }"), "world.json", parsed,
                errors);
        // The errors are joined into one text, so the fault is found wherever it stands in the
        // list. The lone product with id 1, for example, leaves several packages unsold.
        std::string all_errors;
        for (const std::string& e : errors) all_errors += e + "\n";
        if (c.fault == nullptr) {
            EXPECT_TRUE(taken) << c.name << ": " << all_errors;
        } else {
            EXPECT_FALSE(taken) << c.name;
            EXPECT_NE(std::string::npos, all_errors.find(c.fault)) << c.name << ": " << all_errors;
        }
    }
}

// The SDK's player logs in to the game with its session, makes its role and
// pays for it: the payment reaches the role in the game as pushes.
TEST(DevServerSdkCredit, APrepaidCardReachesTheLoginsOwnRoleInTheGameAsPushes) {
    std::string world = paymentWorld();
    const std::string sdkTables = R"("sdk": { )";
    // Adds an account inside the sdk member paymentWorld wrote, which keeps its tables. The search
    // text must match the opening of that member exactly, or replace throws out_of_range.
    world.replace(world.find(sdkTables), sdkTables.size(),
                  R"("sdk": { "accounts": [ { "name": "keeper_1", "password": "old_pass1" } ], )");
    devserver::DevServer server{devtest::world(world), devtest::testSalts(), [](const std::string&) {}};
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    const int port = server.httpPort();
    // From here on the steps depend on one another: the SDK token makes the session, and the
    // session gives the accid, valid time and ticket that open the game connection.
    const std::string token = post(port, kLogin, loginForm("keeper_1", "old_pass1")).json["token"].asString();
    const auto session = sessionLogin(port, "keeper_1", token);
    ASSERT_EQ(0, session.json["result"].asInt()) << session.body;
    const uint32_t accid = session.json["accid"].asUInt();
    devtest::GameClient client(server.gamePort());
    devtest::Reply in = client.call(10001, 10002, [&](SerBuffer& b) {
        b.WriteUINT32(accid);
        // valid_time is a string in the JSON and is sent as a 32-bit number. The fields have to be
        // written in the order the login request has them.
        b.WriteUINT32(static_cast<uint32_t>(std::atoll(session.json["valid_time"].asCString())));
        devtest::writeString(b, "keeper_1");
        devtest::writeString(b, session.json["login_ticket"].asString());
        devtest::writeString(b, "0a1b2c3d4e5f");
        b.WriteUINT16(1);
        devtest::writeString(b, "device");
        b.WriteUINT16(0);
    });
    ASSERT_EQ(1, devtest::take<uint16_t>(in));
    const std::string card = "&requestId=0&amount=30.000000&type=4&cardNo=12345678901234567&cardPwd=123456789012345678";
    // The role number in the order is the accid, so it can be named before the role exists. The
    // first order is refused all the same, because the login has no role yet; the identical form
    // is accepted after the role is made.
    const std::string ownRole = "&gameRole=%7B1%7D%2C%7B" + std::to_string(accid) + "%7D";
    EXPECT_EQ(1, post(port, "/iossrv/pyee.lg", "projectId=p&serverId=1&loginName=keeper_1" + ownRole + card)
                         .json["codes"][0]
                         .asInt())
            << "no role yet";
    client.call(10003, 10004, [](SerBuffer& b) {
        devtest::writeString(b, "Kee");
        b.WriteUINT8(1);
    });
    client.call(10101, 10102);  // in the game: pushes reach the client
    EXPECT_EQ(1, post(port, "/iossrv/pyee.lg", "projectId=p&serverId=1&loginName=keeper_1&gameRole=%7B1%7D%2C%7B11%7D" + card)
                         .json["codes"][0]
                         .asInt())
            << "Ivo's role is not keeper_1's";
    const auto paid = post(port, "/iossrv/pyee.lg", "projectId=p&serverId=1&loginName=keeper_1" + ownRole + card);
    ASSERT_EQ(0, paid.json["codes"][0].asInt()) << paid.body;
    // The new role (50 diamonds) buys the 30-yuan package, its first payment:
    // 300 diamonds more.
    devtest::Reply reply;
    uint32_t gold = 0;
    // Other pushes are skipped, and the last 10111 seen gives the diamonds, 50 + 300 = 350. The
    // loop also ends when receive fails, and the assertion after it then reports that 10131 did
    // not come.
    while (client.receive(reply) && reply.id != 10131) {
        if (reply.id == 10111) gold = devtest::take<uint32_t>(reply);
    }
    ASSERT_EQ(10131, reply.id) << "the top-up result comes last";
    EXPECT_EQ(350u, gold);
    EXPECT_EQ(0b10u, devtest::take<uint32_t>(reply)) << "the package mask";
    EXPECT_EQ(1, devtest::take<uint8_t>(reply));
    EXPECT_EQ(300u, devtest::take<uint32_t>(reply)) << "bought in all";
    EXPECT_EQ(1, devtest::take<uint8_t>(reply)) << "the first payment";
}

}  // namespace
