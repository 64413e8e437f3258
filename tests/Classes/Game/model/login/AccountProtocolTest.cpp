/*
 * Checks the account server protocol as text, then once over a real connection. Most tests fix the
 * shared client settings, let AccountProtocol build a url or form, and parse it back into pairs to
 * compare names, order and decoded values. Others feed reply bodies through parseObject and the
 * readers, or compare the texts for failure codes. The last test sends two requests to a loopback
 * server and looks at what arrived.
 */
#include "model/login/AccountProtocol.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/Game/StartupFixture.h"
#include "ClientSettings.h"
#include "OCandCppHelper.h"
#include "model/base/NSGameHelper.h"
#include "net/HttpServer.h"
#include "support/LoopbackHttpServer.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The settings are one shared object, so they are reset before and after each test. Every address,
// salt and version expected below comes from the values set here.
class AccountProtocolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        client::ClientSettings::resetShared();
        client::ClientSettings& settings = client::ClientSettings::shared();
        settings.accountServer = "http://acc.test/";
        settings.pushServer = "http://push.test/";
        settings.versionServer = "http://ver.test/";
        // The salts have 15 and 12 characters, the same lengths the default settings are checked
        // for further down. The expected digests hold for exactly these two strings.
        settings.passwordSalt = "0123456789abcde";
        settings.loginSalt = "fedcba987654";
        settings.bundleShortVersion = "1.0.5";
        settings.channelType = 0;
        // The space in the token is there to show up as an escape in the address that records a
        // device.
        OCandCppHelper::setDeviceTocken("tok en");
    }
    void TearDown() override
    {
        OCandCppHelper::setDeviceTocken("");
        client::ClientSettings::resetShared();
    }

    /// The decoded query pairs of url under base; fails the test when the
    /// url has another base or a bad escape.
    static Pairs query(const std::string& url, const std::string& base)
    {
        // The comparison checks the beginning of the url, up to and including the question mark.
        // What follows is then decoded as a form.
        EXPECT_EQ(url.compare(0, base.size(), base), 0) << url;
        Pairs pairs;
        EXPECT_TRUE(peernet::parseForm(url.substr(base.size()), pairs)) << url;
        return pairs;
    }
    // The names keep their order and their duplicates, so comparing them with a list also catches
    // a parameter that is moved, added or sent twice.
    static std::vector<std::string> keys(const Pairs& pairs)
    {
        std::vector<std::string> out;
        for (const auto& pair : pairs) out.push_back(pair.first);
        return out;
    }
};

TEST_F(AccountProtocolTest, DigestsUseTheSaltsOverTheRawValues)
{
    // This is the well-known MD5 test value for "abc", which shows that the digest itself is right
    // before salts come in.
    EXPECT_EQ(AccountProtocol::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Worked out independently for these salts.
    EXPECT_EQ(AccountProtocol::passwordKey("pw", false), "ee9f3d34fc53ca67f4e382df739f4f45");
    // With the flag set the password goes through unchanged, as it is already in the form to be
    // used as a key.
    EXPECT_EQ(AccountProtocol::passwordKey("guestpw", true), "guestpw");
    const std::string account = "a&b=c #\xC3\xA9";
    const std::string key = AccountProtocol::passwordKey("pw", false);
    EXPECT_EQ(AccountProtocol::loginKey(account, key, 1700000000L), "cdf6a7011c5da98b1b32e88b9f4f7275");
    // One second more must give another key, so the time is part of the digest. The server can
    // only repeat the calculation because curtime travels in the same url.
    EXPECT_NE(AccountProtocol::loginKey(account, key, 1700000001L),
              AccountProtocol::loginKey(account, key, 1700000000L));

    const Pairs pairs = query(AccountProtocol::accountLoginUrl(account, key, 1700000000L, true),
                              "http://acc.test/baseinfo/?");
    // The account comes back decoded with its ampersand, equals sign, hash and two-byte letter,
    // while the key is the digest of the raw account, not of the escaped one.
    ASSERT_EQ(keys(pairs), (std::vector<std::string>{"account", "loginkey", "curtime", "version"}));
    EXPECT_EQ(pairs[0].second, account);
    EXPECT_EQ(pairs[1].second, "cdf6a7011c5da98b1b32e88b9f4f7275");
    EXPECT_EQ(pairs[2].second, "1700000000");
    EXPECT_EQ(pairs[3].second, "1.0.5");
    EXPECT_EQ(keys(query(AccountProtocol::accountLoginUrl(account, key, 5, false), "http://acc.test/baseinfo/?")),
              (std::vector<std::string>{"account", "loginkey", "curtime"}));
}

// Names go through each url and the create form and must come back byte for byte, with the list of
// parameters unchanged.
TEST_F(AccountProtocolTest, HostileNamesNeverChangeAQuery)
{
    std::string longName(1500, 'x');
    longName += "&version=9";
    // The long name ends in "&version=9", which would add a parameter if it were not escaped. The
    // strings with a length hold bytes that are not UTF-8 and a zero byte in the middle, which a
    // plain C string would cut off.
    const std::string names[] = {
        "a&b=c #\xC3\xA9", "100%+?/", longName, std::string("\xFF\xFE\xC3", 3), std::string("t\r\n\t\0x", 6), "",
    };
    for (const std::string& name : names) {
        const Pairs login = query(AccountProtocol::accountLoginUrl(name, "k", 7, true), "http://acc.test/baseinfo/?");
        ASSERT_EQ(login.size(), 4u) << name;
        EXPECT_EQ(login[0].second, name);
        const Pairs session = query(AccountProtocol::sessionLoginUrl(name), "http://acc.test/login_wrmp_ios?");
        ASSERT_EQ(keys(session), (std::vector<std::string>{"sessionID", "devid", "version"}));
        EXPECT_EQ(session[0].second, name);
        // With the SDK login's token the session carries its proof: the
        // login key of the name with the token in the place of a password key.
        const Pairs proven =
            query(AccountProtocol::sessionLoginUrl(name, "a1b2c3"), "http://acc.test/login_wrmp_ios?");
        ASSERT_EQ(keys(proven), (std::vector<std::string>{"sessionID", "loginkey", "curtime", "devid", "version"}));
        EXPECT_EQ(proven[0].second, name);
        // sessionLoginUrl takes the time itself, so the test reads it back from the url and
        // repeats the digest with it. Using the test's own clock could fail when a second passes
        // in between.
        EXPECT_EQ(proven[1].second, AccountProtocol::loginKey(name, "a1b2c3", std::stol(proven[2].second)));
        // std::stol would accept a sign or stop before trailing letters, so the digits are checked
        // separately.
        EXPECT_EQ(proven[2].second.find_first_not_of("0123456789"), std::string::npos);
        const Pairs bind = query(AccountProtocol::bindUrl("old", "k", 7, name, "np", name), "http://acc.test/bind?");
        ASSERT_EQ(keys(bind), (std::vector<std::string>{"account", "loginkey", "curtime", "newaccount",
                                                        "newpassword", "phoneNum"}));
        EXPECT_EQ(bind[3].second, name);
        // The new password leaves as a digest, in the binding url as well as in the create form
        // below, which expects the value already worked out for "pw".
        EXPECT_EQ(bind[4].second, AccountProtocol::passwordDigest("np"));
        EXPECT_EQ(bind[5].second, name);
        Pairs form;
        ASSERT_TRUE(peernet::parseForm(AccountProtocol::createBody(name, "pw", name), form));
        ASSERT_EQ(keys(form), (std::vector<std::string>{"account", "password", "phoneNum", "devid"}));
        EXPECT_EQ(form[0].second, name);
        EXPECT_EQ(form[1].second, "ee9f3d34fc53ca67f4e382df739f4f45");
        EXPECT_EQ(form[2].second, name);
    }
}

TEST_F(AccountProtocolTest, EveryCallHasItsAddress)
{
    EXPECT_EQ(AccountProtocol::serverListUrl(), "http://acc.test/server_list?srctype=0&version=1.0.5");
    EXPECT_EQ(AccountProtocol::noticeUrl(), "http://ver.test/notice?type=1");
    EXPECT_EQ(AccountProtocol::createUrl(), "http://acc.test/create/");
    EXPECT_EQ(AccountProtocol::selectUrl("42", 7), "http://acc.test/select?accid=42&serverID=7");
    // The token's space is written as %20 and not as a plus sign.
    EXPECT_EQ(AccountProtocol::recordDeviceUrl("42"), "http://push.test/record_dev?accid=42&devid=tok%20en");
    const std::string device = OCandCppHelper::getUniString();
    const Pairs guest = query(AccountProtocol::guestUrl(), "http://acc.test/guest?");
    ASSERT_EQ(keys(guest), (std::vector<std::string>{"macaddr", "devid", "version"}));
    // For a guest, both macaddr and devid hold the device string, not the push token used in the
    // address above.
    EXPECT_EQ(guest[0].second, device);
    EXPECT_EQ(guest[1].second, device);

    // The reset drops the fixture's values in the middle of the test, so the lines after it see
    // the default settings.
    client::ClientSettings::resetShared();
    EXPECT_EQ(NSGameHelper::getSrcType(), 43);
    EXPECT_EQ(client::ClientSettings::shared().passwordSalt.size(), 15u);
    EXPECT_EQ(client::ClientSettings::shared().loginSalt.size(), 12u);
}

TEST_F(AccountProtocolTest, RepliesAreReadOnlyWhenWellFormed)
{
    // Five thousand nested arrays are balanced and complete, yet must be refused by the parser.
    // Following them to the end would cost one level of stack after another.
    const std::string deep = "{\"a\":" + std::string(5000, '[') + std::string(5000, ']') + "}";
    struct Case {
        std::string body;
        bool login;  // readLoginReply accepts
        int result;
        bool guest;  // readGuestReply accepts
    };
    // The two readers ask for different things. A bad accid, valid_time or login_ticket fails the
    // login reply and leaves the guest reply valid, while a numeric account fails the guest reply
    // alone. The login reader wants accid as a number that is not negative and valid_time as a
    // string. A result of 1e30 does not fit an int and is read as -1 instead of being converted.
    const Case cases[] = {
        {"{\"result\":0,\"accid\":42,\"valid_time\":\"99\",\"login_ticket\":\"t\"}", true, 0, true},
        {"{\"result\":2}", true, 2, true},
        {"{\"result\":1,\"account\":\"g\",\"password\":\"p\"}", true, 1, true},
        {"{\"result\":1,\"account\":5,\"password\":\"p\"}", true, 1, false},
        {"{\"result\":0}", true, 0, true},
        {"{\"result\":\"0\"}", false, 0, false},
        {"{\"result\":1e30}", true, -1, true},
        {"{\"result\":0,\"accid\":\"42\"}", false, 0, true},
        {"{\"result\":0,\"accid\":-1}", false, 0, true},
        {"{\"result\":0,\"valid_time\":99}", false, 0, true},
        {"{\"result\":0,\"login_ticket\":[]}", false, 0, true},
        {"{}", false, 0, false},
        {"[0]", false, 0, false},
        {"0", false, 0, false},
        {"", false, 0, false},
        {"{\"result\":0", false, 0, false},
        {deep, false, 0, false},
    };
    for (const Case& c : cases) {
        Json::Value reply;
        const bool parsed = AccountProtocol::parseObject(c.body.data(), c.body.size(), reply);
        AccountProtocol::LoginReply login;
        // The readers run after a successful parse and not otherwise, as && stops at the first
        // false. The message is cut to 80 characters because one of the bodies is over ten
        // thousand long.
        EXPECT_EQ(parsed && AccountProtocol::readLoginReply(reply, login), c.login) << c.body.substr(0, 80);
        // The result is compared for accepted replies; a refused one promises nothing about its
        // fields.
        if (c.login) {
            EXPECT_EQ(login.result, c.result) << c.body;
        }
        int result = 0;
        std::string account;
        std::string password;
        EXPECT_EQ(parsed && AccountProtocol::readGuestReply(reply, result, account, password), c.guest)
            << c.body.substr(0, 80);
    }

    Json::Value ok;
    // The accid is the largest unsigned 32-bit number and would be lost in a signed int. It comes
    // out as text, while valid_time goes the other way, from text to the number 3600.
    const std::string body = "{\"result\":0,\"accid\":4294967295,\"valid_time\":\"3600\",\"login_ticket\":\"t\"}";
    ASSERT_TRUE(AccountProtocol::parseObject(body.data(), body.size(), ok));
    AccountProtocol::LoginReply login;
    ASSERT_TRUE(AccountProtocol::readLoginReply(ok, login));
    EXPECT_EQ(login.accountId, "4294967295");
    EXPECT_EQ(login.validTime, 3600u);

    std::string notice;
    Json::Value noticeReply;
    // The parser is given a length, here the 12 characters of the body. The body is valid, so it
    // is the reader that refuses a notice that is a number.
    ASSERT_TRUE(AccountProtocol::parseObject("{\"notice\":7}", 12, noticeReply));
    EXPECT_FALSE(AccountProtocol::readNotice(noticeReply, notice));
}

TEST_F(AccountProtocolTest, FailureTexts)
{
    // The same code means different things in the two tables: 1 is an unknown account at login and
    // an existing one at registration. Codes outside the tables, 9 and -1 here, get a general text
    // and not null.
    const std::pair<int, const char*> login[] = {
        {1, "帐号不存在"}, {2, "账号或密码不正确"}, {3, "格式错误"}, {9, "连接服务器失败,请确认网络连接"}};
    for (const auto& c : login) EXPECT_STREQ(AccountProtocol::loginFailureText(c.first), c.second);
    const std::pair<int, const char*> registration[] = {
        {1, "帐号已存在"}, {2, "格式错误"}, {3, "帐号名称有非法字符"}, {4, "验证失败"}, {-1, "未知错误"}};
    for (const auto& c : registration) EXPECT_STREQ(AccountProtocol::registrationFailureText(c.first), c.second);
}

class AccountProtocolSend : public gametest::StartupFixture {};

TEST_F(AccountProtocolSend, APostCarriesItsFormAndAGetNoBody)
{
    testsupport::LoopbackHttpServer http;
    ASSERT_TRUE(http.ok());
    // The body decides the method: with a form the request is a POST, and with the empty string
    // further down it is a GET.
    AccountProtocol::send(http.url("/create/"), AccountProtocol::kTagCreate, "account=a&password=b", nullptr,
                          nullptr);
    // Waiting for the first request before sending the second fixes their order in the list, which
    // the checks by index rely on.
    ASSERT_TRUE(http.waitForRequests(1));
    AccountProtocol::send(http.url("/select?accid=1&serverID=2"), AccountProtocol::kTagServerChoice, "", nullptr,
                          nullptr);
    ASSERT_TRUE(http.waitForRequests(2));
    const auto requests = http.requests();
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/create/");
    EXPECT_EQ(requests[0].body, "account=a&password=b");
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].target, "/select?accid=1&serverID=2");
}

}  // namespace
