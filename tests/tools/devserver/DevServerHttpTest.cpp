/*
 * Checks the HTTP side of the development server: version gate, server list, accounts, patch files
 * and activation port. The fixture starts a real server for each test and collects its log lines;
 * requests go through the kit's get() and post(), and only the malformed ones are written to a
 * socket by hand. Most of the account tests build a login key from the account, its password key
 * and the time sent, and compare the result code in the JSON reply. Accounts made within a test
 * stay on its server, so later requests build on earlier ones.
 */
#include "DevServer.h"

#include "AccountService.h"
#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <ostream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <mutex>

namespace {

using devtest::get;
using devtest::md5;
using devtest::post;

class DevServerHttp : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A failure here is fatal and keeps the test body from running against a server that did
        // not start.
        ASSERT_TRUE(server.start(error)) << error;
    }
    // The digest covers the four parts in this order, and the curtime inside must be the one sent
    // along, or the server arrives at another digest.
    std::string loginKey(const std::string& account, const std::string& passwordKey, const std::string& curtime) {
        return md5(account + passwordKey + curtime + devtest::testSalts().login);
    }
    std::vector<std::string> logLines() {
        // Returns a copy made under the lock, because the server may still be adding lines.
        std::lock_guard<std::mutex> lock(logMutex);
        return lines;
    }

    // Declared before the server on purpose: members are destroyed in reverse order, so the lock
    // and the list outlive the server whose log callback uses them.
    std::mutex logMutex;
    std::vector<std::string> lines;
    devserver::DevServer server{devtest::world(), devtest::testSalts(), [this](const std::string& line) {
                                    std::lock_guard<std::mutex> lock(logMutex);
                                    lines.push_back(line);
                                }};
};

TEST_F(DevServerHttp, VersionGateAnswersTheDataWithStringMembers) {
    const auto reply = get(server.httpPort(), "/update_info?name=com.example&projectID=0");
    EXPECT_EQ(200, reply.status);
    // Checked on its own, since asString() would also turn a JSON number into text.
    EXPECT_TRUE(reply.json["type"].isString());
    EXPECT_EQ("2", reply.json["type"].asString());
    EXPECT_EQ("1.0.5", reply.json["version"].asString());
    EXPECT_EQ("https://example.invalid/store", reply.json["url"].asString());
}

TEST_F(DevServerHttp, ServerListPointsEveryServerAtTheGamePort) {
    const auto reply = get(server.httpPort(), "/server_list?srctype=0&version=1.2");
    EXPECT_EQ(0, reply.json["result"].asInt());
    const std::string port = std::to_string(server.gamePort());
    // One line for each server, in the order of the data and not by id, both with the same address
    // and port.
    EXPECT_EQ("2,one,1,127.0.0.1," + port + "\n1,two,7,127.0.0.1," + port, reply.json["server_list"].asString());
}

struct LoginCase {
    const char* name;
    std::string account;
    /// The password key the client digests (registered: MD5(password + salt)).
    std::string passwordKey;
    // Leaves the loginkey parameter out of the request altogether.
    bool dropKey;
    int result;
    /// The key's time as sent ("" for the time `age` seconds before now).
    std::string curtime = "";
    // Counted back from now, so a negative age makes a time in the future. It has no effect when
    // `curtime` is given.
    int64_t age = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the struct's raw bytes. It has to stay in the namespace of LoginCase.
void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.name; }

class DevServerLogin : public DevServerHttp, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(DevServerLogin, VerifiesTheLoginKey) {
    const LoginCase& c = GetParam();
    const std::string curtime = c.curtime.empty() ? std::to_string(std::time(nullptr) - c.age) : c.curtime;
    std::string target = "/baseinfo/?account=" + c.account + "&curtime=" + curtime + "&version=1.2";
    // The key is always digested with the time the request carries, so an expired case fails for
    // its age and not for a wrong digest.
    if (!c.dropKey) target += "&loginkey=" + loginKey(c.account, c.passwordKey, curtime);
    const auto reply = get(server.httpPort(), target);
    // A refused login is still HTTP 200; the outcome is in "result" alone.
    EXPECT_EQ(200, reply.status);
    // Fatal, because a reply without a number here has nothing further to compare; the body is
    // printed instead.
    ASSERT_TRUE(reply.json["result"].isInt()) << reply.body;
    EXPECT_EQ(c.result, reply.json["result"].asInt());
    if (c.result == 0) {
        EXPECT_EQ(11u, reply.json["accid"].asUInt());
        EXPECT_TRUE(reply.json["valid_time"].isString());
        EXPECT_EQ(32u, reply.json["login_ticket"].asString().size());
        EXPECT_NE(std::string::npos, reply.json["server_list"].asString().find(",one,1,127.0.0.1,"));
    }
}

// Results: 0 for a login, 1 for an unknown account, 2 for a key that does not match or is out of
// its time, 3 for a missing key. The window cases lie 60 seconds outside kLoginKeySeconds on
// either side, so a slow run does not carry them over the edge. The last function names each case,
// which is why the names are plain letters and unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, DevServerLogin,
    ::testing::Values(LoginCase{"RightPassword", "ivo", md5("spark0123456789abcde"), false, 0},
                      LoginCase{"WrongPassword", "ivo", md5("sparkle0123456789abcde"), false, 2},
                      LoginCase{"UnsaltedPassword", "ivo", md5("spark"), false, 2},
                      LoginCase{"UnknownAccount", "dunro", md5("x0123456789abcde"), false, 1},
                      LoginCase{"NoKey", "ivo", "", true, 3},
                      // A key is good for its time only: one made long ago or
                      // far ahead (a leaked one, replayed) opens nothing.
                      LoginCase{"KeyOfLongAgo", "ivo", md5("spark0123456789abcde"), false, 2, "1700000001"},
                      LoginCase{"KeyBeyondTheWindow", "ivo", md5("spark0123456789abcde"), false, 2, "",
                                devserver::AccountService::kLoginKeySeconds + 60},
                      LoginCase{"KeyAheadOfTheWindow", "ivo", md5("spark0123456789abcde"), false, 2, "",
                                -devserver::AccountService::kLoginKeySeconds - 60},
                      LoginCase{"KeyWithinTheWindow", "ivo", md5("spark0123456789abcde"), false, 0, "", 60},
                      LoginCase{"TimeNotANumber", "ivo", md5("spark0123456789abcde"), false, 2, "17e8"}),
    [](const ::testing::TestParamInfo<LoginCase>& info) { return std::string(info.param.name); });

TEST_F(DevServerHttp, GuestGetsANewAccountThatLogsInWithItsPasswordAsKey) {
    const auto guest = get(server.httpPort(), "/guest?macaddr=0&devid=0&version=1.2");
    // For a guest the result 1 is success, unlike the 0 of the other requests.
    EXPECT_EQ(1, guest.json["result"].asInt());
    const std::string account = guest.json["account"].asString();
    const std::string password = guest.json["password"].asString();
    ASSERT_FALSE(account.empty());
    ASSERT_FALSE(password.empty());
    // The same query with id 0 gives another account: no guest is remembered for it, in contrast
    // to the device in the next test.
    const auto second = get(server.httpPort(), "/guest?macaddr=0&devid=0&version=1.2");
    EXPECT_NE(account, second.json["account"].asString());
    const std::string now = devtest::curtimeNow();
    // A guest's password goes into the key as it is, where a registered account uses a digest of
    // its password.
    const auto login = get(server.httpPort(), "/baseinfo/?account=" + account + "&loginkey=" +
                                                  loginKey(account, password, now) + "&curtime=" + now + "&version=1.2");
    EXPECT_EQ(0, login.json["result"].asInt()) << login.body;
}

TEST_F(DevServerHttp, ADeviceGetsItsGuestAgainUntilItIsBound) {
    // A device id of its own, which the server remembers together with the guest it gave out.
    const std::string device = "/guest?macaddr=7f1c5d2e-0a4b&devid=7f1c5d2e-0a4b";
    const auto first = get(server.httpPort(), device + "&version=1.2");
    const std::string account = first.json["account"].asString();
    const std::string password = first.json["password"].asString();
    ASSERT_FALSE(account.empty());
    // Logged out and in again: the same guest, with the same password.
    const auto again = get(server.httpPort(), device + "&version=1.2");
    EXPECT_EQ(1, again.json["result"].asInt());
    EXPECT_EQ(account, again.json["account"].asString());
    EXPECT_EQ(password, again.json["password"].asString());
    const auto other = get(server.httpPort(), "/guest?macaddr=c0ffee&devid=c0ffee&version=1.2");
    EXPECT_NE(account, other.json["account"].asString()) << "another device";
    // Bound to a name of its own, the account is no guest: the device gets a new one.
    const std::string digest = md5("bound0123456789abcde");
    const std::string now = std::to_string(std::time(nullptr));
    // Binding is proved by the guest's old password, while `newpassword` already is the digest
    // later logins will use.
    ASSERT_EQ(0, get(server.httpPort(), "/bind?account=" + account + "&loginkey=" + loginKey(account, password, now) +
                                            "&curtime=" + now + "&newaccount=kept&newpassword=" + digest + "&phoneNum=")
                         .json["result"].asInt());
    // Neither the old guest name nor the new name may come back for this device.
    const auto afterBinding = get(server.httpPort(), device);
    EXPECT_NE(account, afterBinding.json["account"].asString());
    EXPECT_NE("kept", afterBinding.json["account"].asString());
}

TEST_F(DevServerHttp, RegistrationAndBindingFollowTheirResultCodes) {
    const std::string digest = md5("secret0123456789abcde");
    // The first registration takes the name, and the same one again gets 1. Then a missing
    // password gets 2, and a name with a space in it (%20) gets 3.
    EXPECT_EQ(0, post(server.httpPort(), "/create/", "account=gary&password=" + digest + "&phoneNum=&devid=d")
                     .json["result"].asInt());
    EXPECT_EQ(1, post(server.httpPort(), "/create/", "account=gary&password=" + digest + "&phoneNum=&devid=d")
                     .json["result"].asInt());
    EXPECT_EQ(2, post(server.httpPort(), "/create/", "account=gary2&phoneNum=").json["result"].asInt());
    EXPECT_EQ(3, post(server.httpPort(), "/create/", "account=ga%20ry&password=" + digest).json["result"].asInt());
    // The new account logs in with the digest it registered.
    const std::string now = devtest::curtimeNow();
    EXPECT_EQ(0, get(server.httpPort(), "/baseinfo/?account=gary&loginkey=" + loginKey("gary", digest, now) +
                                            "&curtime=" + now)
                     .json["result"].asInt());

    const auto guest = get(server.httpPort(), "/guest?macaddr=0&devid=0");
    const std::string account = guest.json["account"].asString();
    const std::string password = guest.json["password"].asString();
    const std::string newDigest = md5("bound0123456789abcde");
    // The new name is left open, so one query with one key serves twice: refused for the taken
    // name "ivo", then accepted for "bound". The refusal must leave the guest as it was.
    const std::string bindQuery = "/bind?account=" + account + "&loginkey=" + loginKey(account, password, now) +
                                  "&curtime=" + now + "&newpassword=" + newDigest + "&phoneNum=";
    EXPECT_EQ(1, get(server.httpPort(), bindQuery + "&newaccount=ivo").json["result"].asInt());
    EXPECT_EQ(4, get(server.httpPort(), "/bind?account=" + account + "&loginkey=" + std::string(32, '0') +
                                            "&curtime=" + now + "&newaccount=x&newpassword=" + newDigest)
                     .json["result"].asInt());
    // The digest itself is right for this time; only its age, a minute past the window, makes it
    // fail.
    const std::string stale = std::to_string(std::time(nullptr) - devserver::AccountService::kLoginKeySeconds - 60);
    EXPECT_EQ(4, get(server.httpPort(), "/bind?account=" + account + "&loginkey=" + loginKey(account, password, stale) +
                                            "&curtime=" + stale + "&newaccount=x&newpassword=" + newDigest)
                     .json["result"].asInt())
            << "a key of long ago binds nothing";
    EXPECT_EQ(0, get(server.httpPort(), bindQuery + "&newaccount=bound").json["result"].asInt());
    // Logs in under the new name with the new digest, which shows that the binding replaced both.
    EXPECT_EQ(0, get(server.httpPort(), "/baseinfo/?account=bound&loginkey=" + loginKey("bound", newDigest, now) +
                                            "&curtime=" + now)
                     .json["result"].asInt());
}

TEST_F(DevServerHttp, QueryValuesArePercentDecoded) {
    const std::string now = devtest::curtimeNow();
    // "i%76o" is "ivo".
    const auto reply = get(server.httpPort(), "/baseinfo/?account=i%76o&loginkey=" +
                                                  loginKey("ivo", md5("spark0123456789abcde"), now) + "&curtime=" + now);
    EXPECT_EQ(0, reply.json["result"].asInt()) << reply.body;
}

TEST_F(DevServerHttp, SelectRecordAndPingAreRecorded) {
    EXPECT_EQ(0, get(server.httpPort(), "/select?accid=11&serverID=1").json["result"].asInt());
    EXPECT_EQ(0, get(server.httpPort(), "/record_dev?accid=11&devid=").json["result"].asInt());
    // Activation has a port of its own, and other paths there get a 404.
    EXPECT_EQ(200, get(server.activationPort(), "/active?mac=0&idfa=ABC").status);
    EXPECT_EQ(404, get(server.activationPort(), "/other").status);
    const auto recorded = server.recorded();
    // Three entries for four requests: the one answered with 404 is not recorded. Each entry is
    // the request's name and its query as sent, in the order of arrival.
    ASSERT_EQ(3u, recorded.size());
    EXPECT_EQ(std::make_pair(std::string("select"), std::string("accid=11&serverID=1")), recorded[0]);
    EXPECT_EQ("record_dev", recorded[1].first);
    EXPECT_EQ(std::make_pair(std::string("active"), std::string("mac=0&idfa=ABC")), recorded[2]);
}

TEST_F(DevServerHttp, ServesTheVersionListsAndTheListedFiles) {
    const auto mini = get(server.httpPort(), "/jn/chn/MiniVer.xml");
    EXPECT_EQ(200, mini.status);
    EXPECT_NE(std::string::npos, mini.body.find("<Signature Version=\"3\"/>"));
    const auto full = get(server.httpPort(), "/jn/chn/NewVer.xml");
    // Size and checksum belong to the content: "<a/>" is four bytes long, and the file fetched
    // below must be that very text.
    EXPECT_NE(std::string::npos,
              full.body.find("<File Name=\"Res/a.xml\" Size=\"4\" Version=\"2\" CheckSum=\"" + md5("<a/>") + "\"/>"));
    const auto file = get(server.httpPort(), "/jn/chn/Res/a.xml");
    EXPECT_EQ(200, file.status);
    EXPECT_EQ("<a/>", file.body);
    // A file the list does not name is not found.
    EXPECT_EQ(404, get(server.httpPort(), "/jn/chn/Res/b.xml").status);
}

struct MalformedCase {
    const char* name;
    std::string request;
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class DevServerMalformed : public DevServerHttp, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(DevServerMalformed, GetsA400WithAJsonBody) {
    // The requests go out byte for byte over a plain socket, because they break the rules an HTTP
    // client would keep.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server.httpPort()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    const std::string& request = GetParam().request;
    // MSG_NOSIGNAL turns a write to a closed connection into an error the assertion reports;
    // otherwise SIGPIPE would end the whole test program.
    ASSERT_EQ(static_cast<ssize_t>(request.size()), ::send(fd, request.data(), request.size(), MSG_NOSIGNAL));
    // Limits each wait for data, so a server that neither answers nor closes fails the test
    // instead of hanging it.
    timeval timeout{std::chrono::seconds(testsupport::kHangBound).count(), 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    std::string answer;
    char buffer[4096];
    // The answer is read until the server closes the connection (0) or the wait runs out (-1).
    ssize_t got = 0;
    while ((got = ::recv(fd, buffer, sizeof(buffer), 0)) > 0) answer.append(buffer, static_cast<size_t>(got));
    ::close(fd);
    EXPECT_EQ(0u, answer.find("HTTP/1.1 400 ")) << answer;
    const size_t body = answer.find("\r\n\r\n");
    ASSERT_NE(std::string::npos, body);
    // The body begins four characters on, behind the blank line that ends the headers.
    EXPECT_EQ('{', answer[body + 4]) << answer;
    EXPECT_NE(std::string::npos, answer.find("\"error\""));
}

// Each request has one fault: no HTTP version, an escape that is not hexadecimal or is cut off, a
// length that is not a number, a header without a colon, a target without its leading slash. The
// chunked body is well formed and gets a 400 all the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, DevServerMalformed,
    ::testing::Values(MalformedCase{"NoVersion", "GET /update_info\r\n\r\n"},
                      MalformedCase{"BadEscape", "GET /baseinfo/?account=%zz HTTP/1.1\r\nHost: x\r\n\r\n"},
                      MalformedCase{"CutEscape", "GET /guest?devid=%4 HTTP/1.1\r\n\r\n"},
                      MalformedCase{"BadLength", "POST /create/ HTTP/1.1\r\nContent-Length: ten\r\n\r\n"},
                      MalformedCase{"HeaderWithoutColon", "GET /notice HTTP/1.1\r\nbroken header\r\n\r\n"},
                      MalformedCase{"RelativeTarget", "GET notice HTTP/1.1\r\n\r\n"},
                      MalformedCase{"ChunkedBody",
                                    "POST /create/ HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\na=b\r\n0\r\n\r\n"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

TEST_F(DevServerHttp, LogsEveryRequestWithSecretsMasked) {
    get(server.httpPort(), "/baseinfo/?account=ivo&loginkey=abcdef&curtime=1&version=1.2");
    // For a POST the form body is logged behind the path, so the masking has to cover bodies as
    // well as queries.
    post(server.httpPort(), "/create/", "account=z&password=" + md5("q") + "&phoneNum=");
    get(server.httpPort(), "/bind?account=z&loginkey=k&curtime=1&newaccount=y&newpassword=" + md5("r"));
    // Read right after the last reply, so a line has to be written by the time its request is
    // answered.
    const auto lines = logLines();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("http GET /baseinfo/?account=ivo&loginkey=***&curtime=1&version=1.2", lines[0]);
    EXPECT_EQ("http POST /create/ account=z&password=***&phoneNum=", lines[1]);
    // Both secrets of a binding are masked, and the other parameters keep their order and values.
    EXPECT_EQ("http GET /bind?account=z&loginkey=***&curtime=1&newaccount=y&newpassword=***", lines[2]);
}

}  // namespace
