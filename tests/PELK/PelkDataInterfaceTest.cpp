/*
 * Drives the SDK's server operations over real sockets and checks both directions: the form body
 * each operation posts and the JSON value its completion receives. Tests script an answer per
 * endpoint with route, send through roundTrip, which pumps the main queue until the completion has
 * run, then inspect what the server recorded. Most tests call acceptProject first, because guarded
 * operations refuse to send without an accepted project. Traffic is redirected by rewriting
 * sdkServerBase in the shared client settings, so the base has to be set before the operation it
 * is meant for.
 */
#include "Model/PelkDataInterface.h"

#include <fstream>
#include <thread>

#include "PelkFixture.h"
#include "support/LogCapture.h"
#include "support/TempDirs.h"

namespace {

using pelktest::decodeForm;
using pelktest::jsonReply;
using pelktest::keysOf;
using Keys = std::vector<std::string>;

// Turns the callback style of the interface into plain return values, so that a test can compare a
// whole reply with one expression.
class PelkDataInterfaceTest : public pelktest::PelkTest {
protected:
    /// Sends one operation and waits for its single completion.
    Json::Value roundTrip(const std::function<void(PelkCompletion)>& send)
    {
        // Both locals are captured by reference, so the completion has to run before this method
        // returns. Waiting for it below is what keeps the references valid.
        int calls = 0;
        Json::Value reply;
        send([&](const Json::Value& r) {
            ++calls;
            reply = r;
        });
        // A non-fatal check, because the fatal ASSERT macros only compile in functions returning
        // void. On a timeout the null value is returned, and the caller's comparison then fails as
        // well.
        EXPECT_TRUE(pumpUntil([&] { return calls > 0; }));
        // One more turn of the queue gives a duplicate completion that is already waiting the
        // chance to run and be counted. Without it a second call would go unnoticed here and touch
        // dead locals later.
        PelkMainQueue::shared().drain();
        EXPECT_EQ(calls, 1);
        return reply;
    }

    PelkDataInterface* api = PelkDataInterface::sharedInstance();
};

// Compared as a whole value, so a reply with an extra or missing member does not pass for the
// failure reply.
Json::Value failure() { return pelk::failureReply(); }

TEST_F(PelkDataInterfaceTest, EveryOperationPostsItsKeysInOrderAsUtf8FormData)
{
    // Needed before the loop: the channel query is refused without an accepted project. Accepting
    // it also sends the one gpm.do request examined at the end.
    acceptProject();
    struct Case {
        const char* endpoint;
        std::function<void(PelkCompletion)> send;
        // Expected keys in body order. The comparison is between vectors, so a swapped, missing or
        // additional key fails.
        Keys keys;
    };
    // Order is a matter of each endpoint: lgn.lg has deviceId before serverId, reg.lg the reverse.
    // An empty argument still produces its key, as the empty imsi in reg.lg and alg.lg shows.
    const Case cases[] = {
        {"lgn.lg",
         [&](PelkCompletion c) { api->loginWithProjectId("p1", "q1", "s1", "dev", "name_1", "pw", "IOS", c); },
         {"loginName", "password", "projectId", "productId", "deviceId", "serverId", "market"}},
        {"reg.lg",
         [&](PelkCompletion c) { api->registerWithUserName("name_1", "pw", "p1", "q1", "s1", "dev", "", "IOS", c); },
         {"loginName", "password", "projectId", "productId", "serverId", "deviceId", "imsi", "market"}},
        {"cpd.do", [&](PelkCompletion c) { api->changePasswordWithUserName("name_1", "old", "new", c); },
         {"loginName", "password", "newPassword"}},
        {"alg.lg", [&](PelkCompletion c) { api->registerFastWithProjectId("p1", "q1", "s1", "dev", "", "IOS", c); },
         {"projectId", "productId", "serverId", "deviceId", "imsi", "market"}},
        {"pali.lg",
         [&](PelkCompletion c) { api->alipayRechargeWithRechargeProjectId("p1", "s1", "n", "role", "6", 7, c); },
         {"projectId", "serverId", "loginName", "gameRole", "amount", "requestId"}},
        {"pten.lg",
         [&](PelkCompletion c) { api->tenpayRechargeWithRechargeProjectId("p1", "s1", "n", "role", "6", 7, c); },
         {"projectId", "serverId", "loginName", "gameRole", "amount", "requestId"}},
        {"pupmp.lg",
         [&](PelkCompletion c) { api->uppayRechargeWithRechargeProjectId("p1", "s1", "n", "role", "6", 7, c); },
         {"projectId", "serverId", "loginName", "gameRole", "amount", "requestId"}},
        {"pyee.lg",
         [&](PelkCompletion c) {
             // The same six leading keys as the other recharge operations, followed by the three
             // card fields. The integer 2 becomes type.
             api->yeepayRechargeWithRechargeProjectId("p1", "s1", "n", "role", "6", 7, 2, "1234", "5678", c);
         },
         {"projectId", "serverId", "loginName", "gameRole", "amount", "requestId", "type", "cardNo", "cardPwd"}},
        {"pkkfun.lg", [&](PelkCompletion c) { api->getMessageListWithProjectId("p1", "s1", "n", "role", "", 7, c); },
         {"projectId", "serverId", "loginName", "gameRole", "requestId", "imsi"}},
        {"pkkfunnt.lg", [&](PelkCompletion c) { api->notifiedServerWithUserName("n", "o1", "t", 1, "6", "", c); },
         {"tarnOrderNum", "status", "loginName", "serviceType", "dueFee", "imsi"}},
        {"log.lg", [&](PelkCompletion c) { api->commitUserBehaviorWithProjectId("p1", "s1", "n", "3", "memo", c); },
         {"projectId", "serverId", "loginName", "memo", "actionType"}},
        {"gpl.do", [&](PelkCompletion c) { api->queryPaymentChannelWithServerId("s1", c); }, {"serverId"}},
        {"dsyn.do",
         [&](PelkCompletion c) {
             // Eleven arguments give ten keys: the seventh argument, "dev", has no key of its own
             // in the expected list.
             api->commitDeviceInfoWithProjectId("p1", "n", "7.0", "Simulator", "", "", "dev", "", "", "3", "V1.0.0", c);
         },
         {"projectId", "loginName", "systemVersion", "deviceType", "imei", "imsi", "latitude", "longtitude", "netType",
          "sdkVersion"}},
        {"qo.do", [&](PelkCompletion c) { api->queryRechargeStatusWithRechargeId("o1", c); }, {"tarnOrderNum"}},
        {"npm.do", [&](PelkCompletion c) { api->commitPayCancelUrlMessageWithOrderId("o1", "gone", "6", c); },
         {"tarnOrderNum", "payMsg", "submitAmount"}},
    };
    // The answer is the same for every row, so what differs is only the request. The trace names
    // the endpoint, since the failing line alone would not tell which row broke.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endpoint);
        route(c.endpoint, jsonReply(R"({"codes":[0]})"));
        const Json::Value reply = roundTrip(c.send);
        EXPECT_EQ(pelk::firstResultCode(reply), 0);
        // The count is a fatal check because the lines below index the first element. It also
        // shows that one call makes one request, without a repeat.
        const auto sent = requestsTo(c.endpoint);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].method, "POST");
        EXPECT_EQ(sent[0].header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
        // The length is that of the encoded body in bytes, after percent escapes have been added,
        // not that of the original arguments.
        EXPECT_EQ(sent[0].header("Content-Length"), std::to_string(sent[0].body.size()));
        EXPECT_EQ(keysOf(decodeForm(sent[0].body)), c.keys);
    }
    // Index 6 is market, the seventh login key. The loop has already matched the key list, so the
    // index is within range.
    const auto login = decodeForm(requestsTo("lgn.lg")[0].body);
    EXPECT_EQ(login[6].second, "IOS");
    EXPECT_EQ(decodeForm(requestsTo("pali.lg")[0].body)[5].second, "7") << "integers in decimal";

    // The pay-cancel request (sent by the project) carries no body and no length.
    const auto cancel = requestsTo("gpm.do");
    // Still a single request after the whole loop: it belongs to accepting the project and is not
    // repeated by each operation.
    ASSERT_EQ(cancel.size(), 1u);
    EXPECT_EQ(cancel[0].method, "POST");
    EXPECT_TRUE(cancel[0].body.empty());
    EXPECT_EQ(cancel[0].header("Content-Length"), "");
}

TEST_F(PelkDataInterfaceTest, APasswordWithFormCharactersArrivesIntact)
{
    acceptProject();
    route("lgn.lg", jsonReply(R"({"codes":[0]})"));
    // Each character would do harm if sent raw: & ends a pair, = ends a key, + decodes to a space,
    // % starts an escape, and é takes two bytes in UTF-8.
    const std::string password = "a&b=c+é %";
    roundTrip([&](PelkCompletion c) { api->loginWithProjectId("p1", "q1", "s1", "d", "név", password, "IOS", c); });
    const auto sent = requestsTo("lgn.lg");
    ASSERT_EQ(sent.size(), 1u);
    const auto pairs = decodeForm(sent[0].body);
    // An unescaped & would split the password into "a" and "b=c...", making eight pairs instead of
    // seven.
    ASSERT_EQ(pairs.size(), 7u);
    EXPECT_EQ(pairs[0].second, "név");
    EXPECT_EQ(pairs[1].second, password);
    // The password also holds a space, so this rules out the form shorthand that writes a space as
    // a plus sign too.
    EXPECT_EQ(sent[0].body.find('+'), std::string::npos) << "'+' travels as %2B";
}

TEST_F(PelkDataInterfaceTest, RepliesBecomeTheCallersDictionaryOrTheFailureReply)
{
    acceptProject();
    // The bytes 0xff and 0xfe occur nowhere in valid UTF-8, while the JSON around them is well
    // formed. Only the encoding can be the reason for refusing this reply.
    testsupport::ScriptedReply notUtf8 = jsonReply("{\"codes\":[0],\"x\":\"\xff\xfe\"}");
    testsupport::ScriptedReply cutOff = jsonReply(R"({"codes":[0],"username":"g1"})");
    // Five body bytes are {"cod, so the client sees a good start and then a closed connection.
    cutOff.closeAfterBodyBytes = 5;
    // Well-formed JSON with code 0, so size alone causes the failure. The padding is 2,097,152
    // bytes and the text around it 22, which puts the body just above 2 MiB.
    testsupport::ScriptedReply huge = jsonReply(std::string(R"({"codes":[0],"pad":")") +
                                                std::string(2 * 1024 * 1024, 'a') + "\"}");
    struct Case {
        const char* name;
        testsupport::ScriptedReply answer;
        Json::Value expected;
    };
    // The server's "codes" list reaches the caller under the name "result", while the other
    // members keep their names and values.
    Json::Value guest(Json::objectValue);
    guest["result"].append(0);
    guest["username"] = "g1234567";
    guest["password"] = "p1234567";
    Json::Value serverError(Json::objectValue);
    serverError["result"].append(1);
    Json::Value twoCodes(Json::objectValue);
    // The list is passed on complete and in order, not reduced to its first code.
    twoCodes["result"].append(1);
    twoCodes["result"].append(0);
    // To be accepted, a body has to be a UTF-8 JSON object whose "codes" is a non-empty list of
    // numbers, and the failing rows each break one part of that. The HTTP status does not decide:
    // a 500 with usable codes is delivered like any other answer.
    const Case cases[] = {
        {"guest", jsonReply(R"({"codes":[0],"username":"g1234567","password":"p1234567"})"), guest},
        {"no codes", jsonReply(R"({"username":"g1234567"})"), failure()},
        {"array", jsonReply(R"([{"codes":[0]}])"), failure()},
        {"empty body", jsonReply(""), failure()},
        {"not utf-8", notUtf8, failure()},
        {"codes not a list", jsonReply(R"({"codes":"x"})"), failure()},
        {"empty codes", jsonReply(R"({"codes":[]})"), failure()},
        {"codes of text", jsonReply(R"({"codes":["0"]})"), failure()},
        {"not json", jsonReply("<html>busy</html>"), failure()},
        {"status 500 with codes", jsonReply(R"({"codes":[1]})", 500), serverError},
        {"two codes", jsonReply(R"({"codes":[1,0]})"), twoCodes},
        {"cut off in the body", cutOff, failure()},
        {"2 MiB", huge, failure()},
    };
    // Spans all rows, so the message checked after the loop has to appear at least once but is not
    // tied to a particular row.
    testsupport::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        route("gpl.do", c.answer);
        // The return value is 0 even in the rows that end in the failure reply. It tells only that
        // the operation was taken on; the outcome comes through the completion.
        const Json::Value reply =
            roundTrip([&](PelkCompletion done) { EXPECT_EQ(api->queryPaymentChannelWithServerId("s1", done), 0); });
        EXPECT_EQ(reply, c.expected);
    }
    EXPECT_TRUE(log.contains("return jsonStr is nil"));
}

TEST_F(PelkDataInterfaceTest, NoAnswerWithinFourSecondsAndARefusedConnectionFail)
{
    acceptProject();
    testsupport::ScriptedReply silent;
    silent.silent = true;
    route("gpl.do", silent);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(roundTrip([&](PelkCompletion c) { api->queryPaymentChannelWithServerId("s1", c); }), failure());
    const auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound allows 100 ms of timer slack under the four seconds. The upper bound equals
    // two full timeouts, so a silent second attempt would be noticed.
    EXPECT_GE(waited, std::chrono::milliseconds(3900));
    EXPECT_LT(waited, std::chrono::seconds(8));

    // Declared outside the block because the number has to outlive the server. Once the server is
    // destroyed nothing listens on that port, and connecting to it is refused at once instead of
    // timing out.
    int port = 0;
    {
        testsupport::LoopbackHttpServer gone;
        port = gone.port();
    }
    // Leads the next operation to the abandoned port. The interface picks up the new base without
    // being created again.
    client::ClientSettings::shared().sdkServerBase = "http://127.0.0.1:" + std::to_string(port) + "/iossrv/";
    EXPECT_EQ(roundTrip([&](PelkCompletion c) { api->queryPaymentChannelWithServerId("s1", c); }), failure());
}

TEST_F(PelkDataInterfaceTest, CompletionsRunOnceOnTheMainThreadInAnswerOrder)
{
    acceptProject();
    testsupport::ScriptedReply slow = jsonReply(R"({"codes":[0],"which":"slow"})");
    // The delay gives the second answer ample time to overtake the first.
    slow.delaySeconds = 0.8;
    route("qo.do", slow);
    route("npm.do", jsonReply(R"({"codes":[0],"which":"fast"})"));
    std::vector<std::string> order;
    std::vector<std::thread::id> threads;
    // Shared by both operations, so the vectors record the order in which completions ran. Neither
    // vector has a lock; that relies on completions running on this thread, which is checked at
    // the end.
    auto record = [&](const Json::Value& reply) {
        order.push_back(reply["which"].asString());
        threads.push_back(std::this_thread::get_id());
    };
    api->queryRechargeStatusWithRechargeId("o1", record);
    ASSERT_TRUE(server.waitForRequests(1));
    api->commitPayCancelUrlMessageWithOrderId("o1", "m", "6", record);
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 2; }));
    // The operation sent second completes first: a slow answer does not hold back the ones behind
    // it.
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
    for (const auto& id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(PelkDataInterfaceTest, SecretsAreNotSentOverPlainHttpOffThisMachine)
{
    acceptProject();
    // A plain-http base off this machine; nothing listens there, so the one
    // operation still attempted fails at its transfer.
    client::ClientSettings::shared().sdkServerBase = "http://192.0.2.1:9/iossrv/";
    testsupport::LogCapture log;
    struct Case {
        const char* endpoint;
        // Unlike the tables above, the return code is kept here, since it is part of what is
        // checked.
        std::function<int(PelkCompletion)> send;
    };
    // Four of these post a password or card password. By its key list alg.lg posts none, yet it is
    // withheld in the same way.
    const Case withheld[] = {
        {"lgn.lg",
         [&](PelkCompletion c) { return api->loginWithProjectId("p1", "q1", "s1", "d", "n", "pw_9x", "IOS", c); }},
        {"reg.lg",
         [&](PelkCompletion c) {
             return api->registerWithUserName("n", "pw_9x", "p1", "q1", "s1", "d", "", "IOS", c);
         }},
        {"cpd.do", [&](PelkCompletion c) { return api->changePasswordWithUserName("n", "a", "b", c); }},
        {"alg.lg",
         [&](PelkCompletion c) { return api->registerFastWithProjectId("p1", "q1", "s1", "d", "", "IOS", c); }},
        {"pyee.lg",
         [&](PelkCompletion c) {
             return api->yeepayRechargeWithRechargeProjectId("p1", "s1", "n", "r", "6", 1, 2, "card", "s3cr3t", c);
         }},
    };
    for (const Case& c : withheld) {
        SCOPED_TRACE(c.endpoint);
        // Cleared for each row, so the endpoint name looked for below has to come from this
        // operation and not from an earlier one.
        log.clear();
        int calls = 0;
        Json::Value reply;
        // A withheld operation still returns 0. The caller learns of the refusal only through the
        // failure reply, as with a failed transfer.
        EXPECT_EQ(c.send([&](const Json::Value& r) {
            ++calls;
            reply = r;
        }),
                  0);
        // Even when nothing is sent, the completion must not run inside the call, so callers may
        // finish their own setup after sending.
        EXPECT_EQ(calls, 0) << "completions come through the main queue";
        ASSERT_TRUE(pumpUntil([&] { return calls > 0; }));
        PelkMainQueue::shared().drain();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(reply, failure());
        bool named = false;
        // One line has to name the endpoint, while each line is searched for the secrets. Only the
        // two distinctive values are looked for; the "a" and "b" of the password change would
        // match ordinary text.
        for (const std::string& line : log.lines()) {
            named = named || line.find(c.endpoint) != std::string::npos;
            EXPECT_EQ(line.find("s3cr3t"), std::string::npos);
            EXPECT_EQ(line.find("pw_9x"), std::string::npos);
        }
        EXPECT_TRUE(named);
    }
    // The pay-cancel request went out before the base was changed. Waiting for it first keeps the
    // exact count below from being read too early.
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.requests().size(), 1u) << "only the project's pay-cancel request reached the loopback server";

    // The channel list is still attempted (and fails at the transfer).
    log.clear();
    roundTrip([&](PelkCompletion c) { api->queryPaymentChannelWithServerId("s1", c); });
    EXPECT_TRUE(log.contains("gpl.do [-1]"));

    // The rule behind the withholding: https may go to any host, plain http only to this machine.
    // That covers the whole 127 range, localhost in any letter case and the IPv6 loopback in
    // brackets.
    EXPECT_TRUE(PelkDataInterface::secretsMayTravelTo("http://127.0.0.1:80/iossrv/"));
    EXPECT_TRUE(PelkDataInterface::secretsMayTravelTo("http://127.8.9.10/iossrv/"));
    EXPECT_TRUE(PelkDataInterface::secretsMayTravelTo("http://LOCALHOST:81/iossrv/"));
    EXPECT_TRUE(PelkDataInterface::secretsMayTravelTo("http://[::1]:81/iossrv/"));
    EXPECT_TRUE(PelkDataInterface::secretsMayTravelTo("https://sdk.example/iossrv/"));
    // Near misses that a prefix comparison would let through. The first is a longer host name that
    // merely begins like a loopback address; in the second, localhost is the user part before the
    // @ and the real host is sdk.example.
    EXPECT_FALSE(PelkDataInterface::secretsMayTravelTo("http://127.0.0.1.example/iossrv/"));
    EXPECT_FALSE(PelkDataInterface::secretsMayTravelTo("http://localhost@sdk.example/iossrv/"));
    // One past the 127 range, and then a loopback host with a scheme that is neither http nor
    // https.
    EXPECT_FALSE(PelkDataInterface::secretsMayTravelTo("http://128.0.0.1/iossrv/"));
    EXPECT_FALSE(PelkDataInterface::secretsMayTravelTo("ftp://127.0.0.1/iossrv/"));
}

TEST_F(PelkDataInterfaceTest, GuardedOperationsNeedAProjectWithAProductId)
{
    // Only the project id is filled in. The platform answers false, and the tests below run
    // without an accepted project.
    PelkProject noProduct;
    noProduct.projectId = "p1";
    EXPECT_FALSE(PelkPlatform::defaultPlatform()->setaProject(noProduct));
    // All four endpoints would answer, so a missing gpl.do request is due to the guard and not to
    // the server.
    route("gpl.do", jsonReply(R"({"codes":[0]})"));
    route("npm.do", jsonReply(R"({"codes":[0]})"));
    route("qo.do", jsonReply(R"({"codes":[0]})"));
    route("gpm.do", jsonReply(R"({"codes":[0]})"));
    bool called = false;
    // Here the refusal is the return value, -2, and the completion is not called at all. A caller
    // waiting for a completion has to check the code first.
    EXPECT_EQ(api->queryPaymentChannelWithServerId("s1", [&](const Json::Value&) { called = true; }), -2);
    roundTrip([&](PelkCompletion c) { api->commitPayCancelUrlMessageWithOrderId("o", "m", "1", c); });
    roundTrip([&](PelkCompletion c) { api->getPayCancelUrlMessageWithCompletion(c); });
    roundTrip([&](PelkCompletion c) { api->queryRechargeStatusWithRechargeId("o", c); });
    PelkMainQueue::shared().drain();
    EXPECT_FALSE(called);
    EXPECT_TRUE(requestsTo("gpl.do").empty());
    // Exactly the three round trips above. The refused project therefore sent no pay-cancel
    // request of its own.
    EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(PelkDataInterfaceTest, AnHttpsBaseIsTrustedOnlyThroughItsCertificateAuthority)
{
    acceptProject();
    // Two servers of the same kind, of which only the first has its certificate written to the
    // authority file. Any difference in outcome comes from that.
    testsupport::LoopbackHttpServer trusted(testsupport::LoopbackHttpServer::Transport::Tls);
    testsupport::LoopbackHttpServer stranger(testsupport::LoopbackHttpServer::Transport::Tls);
    ASSERT_TRUE(trusted.ok());
    ASSERT_TRUE(stranger.ok());
    trusted.route("/iossrv/lgn.lg", jsonReply(R"({"codes":[0]})"));
    stranger.route("/iossrv/lgn.lg", jsonReply(R"({"codes":[0]})"));
    testsupport::TempDir folder;
    const std::string caFile = folder.write("ca.pem", trusted.certificatePem());
    // The setting holds a path, not the certificate text, so the temporary folder has to exist for
    // as long as logins are made.
    client::ClientSettings::shared().sdkCertificateAuthorityFile = caFile;

    client::ClientSettings::shared().sdkServerBase = trusted.url("/iossrv/");
    // Reads the base when it is called, so the same login can be sent to both servers by changing
    // only the setting in between.
    auto login = [&](PelkCompletion c) { api->loginWithProjectId("p1", "q1", "s1", "d", "n", "pw", "IOS", c); };
    EXPECT_EQ(pelk::firstResultCode(roundTrip(login)), 0);
    ASSERT_EQ(trusted.requests().size(), 1u);
    // Index 1 is the password: over https it is sent, where plain http to another machine would
    // withhold it.
    EXPECT_EQ(decodeForm(trusted.requests()[0].body)[1].second, "pw");

    // The authority file stays as it was; only the server changes.
    client::ClientSettings::shared().sdkServerBase = stranger.url("/iossrv/");
    EXPECT_EQ(roundTrip(login), failure());
    EXPECT_TRUE(stranger.requests().empty()) << "nothing crosses a handshake that failed";
}

}  // namespace
