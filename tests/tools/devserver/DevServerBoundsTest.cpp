// What the dev server keeps of what any local process sends it: the accounts
// made while running and the store's transactions are
// bounded, a peer body is refused before it grows past its values, and a
// form name that does not decode has its value masked in the log.

#include "DevServer.h"

#include "CreationBudget.h"
#include "DevServerTestKit.h"
#include "Log.h"
#include "WorldState.h"

#include <gtest/gtest.h>

#include <json/json.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

TEST(DevServerAccountBound, TheOldestAccountMadeWhileRunningGoesUnlessItIsInPlayOrOwnsARole) {
    devserver::WorldState state(devtest::world(), devtest::testSalts());
    const devserver::AccountEntry& oldest = state.addGuest();
    const std::string oldestName = oldest.account.name;
    const uint32_t oldestId = oldest.account.accid;
    const devserver::AccountEntry* playing = &state.addGuest();
    const std::string playingName = playing->account.name;
    state.setAccountInUse([&](const devserver::AccountEntry& entry) { return &entry == playing; });
    // A player who made a role and left: his account is his role's.
    devserver::AccountEntry& owner = state.addGuest();
    owner.account.role.emplace();
    owner.account.role->name = "Wren";
    const std::string ownerName = owner.account.name;
    state.openSdkSession("g1000001", "token-1");
    for (size_t i = 0; i < devserver::WorldState::kMaxMadeAccounts; ++i) state.addAccount("made_" + std::to_string(i), "k", false);

    EXPECT_EQ(nullptr, state.findByName(oldestName)) << "the oldest went";
    EXPECT_EQ(nullptr, state.findById(oldestId));
    EXPECT_EQ(nullptr, state.findSdkAccount("g1000001")) << "the SDK's made ones go in turn too";
    EXPECT_EQ(playing, state.findByName(playingName)) << "one in play stays, where it was";
    EXPECT_EQ(&owner, state.findByName(ownerName)) << "one that owns a role stays, offline or not";
    EXPECT_EQ(&owner, state.findByRoleName("Wren"));
    EXPECT_NE(nullptr, state.findByName("ivo")) << "the world's accounts stay";
    EXPECT_NE(nullptr, state.findByName("liora"));
    EXPECT_NE(nullptr, state.findByName("made_" + std::to_string(devserver::WorldState::kMaxMadeAccounts - 1)));
    // A new account after the oldest went gets an id of its own.
    EXPECT_GT(state.addGuest().account.accid, oldestId);
}

// A flood of new accounts from one source is held to that source's budget:
// the burst goes through, then guests, created accounts and the SDK's guests
// and registrations alike are refused, and the players already there play on.
TEST(DevServerAccountBound, AFloodOfNewAccountsFromOneSourceIsHeldToItsBudget) {
    devserver::DevServer server{devtest::world(), devtest::testSalts(), [](const std::string&) {}};
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    const int port = server.httpPort();
    size_t made = 0;
    long refusal = 0;
    for (int i = 0; i < 300 && refusal == 0; ++i) {
        // Each a device of its own: a device asking again gets its guest back.
        const std::string device = "d" + std::to_string(i);
        const devtest::HttpResult guest =
                devtest::get(port, "/guest?macaddr=m&devid=" + device + "&version=1.2");
        if (guest.status == 200 && guest.json["result"].asInt() == 1) ++made;
        else refusal = guest.status;
    }
    EXPECT_EQ(429, refusal) << "the flood is refused once the budget is spent";
    EXPECT_GE(made, static_cast<size_t>(devserver::CreationBudget::kBurst));
    EXPECT_LE(made, static_cast<size_t>(devserver::CreationBudget::kBurst) + 10) << "not much beyond the burst";

    const std::string digest = devtest::md5("pw" + devtest::testSalts().password);
    EXPECT_EQ(429, devtest::get(port, "/create/?account=flood_1&password=" + digest).status);
    const std::string sdkForm = "projectId=p&productId=q&serverId=s&deviceId=d&imsi=&market=IOS";
    EXPECT_EQ(1, devtest::post(port, "/iossrv/alg.lg", sdkForm).json["codes"][0].asInt());
    EXPECT_EQ(1, devtest::post(port, "/iossrv/reg.lg", "loginName=flood_2&password=pw&" + sdkForm)
                         .json["codes"][0]
                         .asInt());
    // The world's players log in as before.
    devtest::GameClient client(server.gamePort());
    devtest::Reply accepted = devtest::login(server, client, "ivo", "spark");
    uint16_t result = 0;
    ASSERT_TRUE(accepted.buffer.ReadUINT16(&result));
    EXPECT_EQ(1, result);
}

class DevServerStoreBound : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.start(error)) << error;
    }
    /// A store request in Ivo's game session.
    devtest::HttpResult store(const std::string& path, const std::string& body) {
        if (session.empty()) session = devtest::httpLogin(server, "ivo", "spark").json["login_ticket"].asString();
        const std::string named = "{\"session\":\"" + session + "\"" + (body == "{}" ? "" : ",");
        return devtest::post(server.httpPort(), "/store/" + path, named + body.substr(1));
    }
    std::string session;

    devserver::DevServer server{
        devtest::world(devtest::worldWith(R"("store": { "products": [ { "id": "7", "diamonds": 60 } ] })")),
        devtest::testSalts(), [](const std::string&) {}};
};

// Finished transactions go oldest first; unfinished ones, purchases paid for,
// are never dropped: a purchase beyond them is refused instead.
TEST_F(DevServerStoreBound, FinishedTransactionsGoOldestFirstAndUnfinishedOnesAreKept) {
    std::vector<std::string> ids;
    for (int i = 0; i < 100; ++i) {
        const auto bought = store("payments", R"({"product":"7"})");
        ASSERT_EQ(1, bought.json["transaction"]["state"].asInt()) << i;
        ids.push_back(bought.json["transaction"]["id"].asString());
    }
    const auto refused = store("payments", R"({"product":"7"})");
    EXPECT_EQ(2, refused.json["transaction"]["state"].asInt()) << "every kept one is unfinished";
    EXPECT_EQ(100u, store("transactions", "{}").json["transactions"].size());

    for (int i = 0; i < 10; ++i) store("finish", R"({"id":")" + ids[static_cast<size_t>(i)] + R"("})");
    for (int i = 0; i < 150; ++i) {
        const auto bought = store("payments", R"({"product":"7"})");
        const int state = bought.json["transaction"]["state"].asInt();
        if (state != 1) break;
        store("finish", R"({"id":")" + bought.json["transaction"]["id"].asString() + R"("})");
    }
    const auto open = store("transactions", "{}");
    ASSERT_EQ(90u, open.json["transactions"].size()) << "the unfinished ones, every one of them";
    EXPECT_EQ(ids[10], open.json["transactions"][0]["id"].asString());
    EXPECT_EQ(ids.back(), open.json["transactions"][89]["id"].asString());
}

struct ValuesCase {
    const char* name;
    const char* path;
    std::string body;
    long status;
};

std::ostream& operator<<(std::ostream& out, const ValuesCase& c) { return out << c.name; }

/// `count` short list items: "[1,1,...]".
std::string shortItems(size_t count) {
    std::string list = "[";
    for (size_t i = 0; i < count; ++i) list += i == 0 ? "1" : ",1";
    return list + "]";
}

class DevServerPeerValues : public DevServerStoreBound, public ::testing::WithParamInterface<ValuesCase> {};

// A body is counted before it is read: what it would become stays within a
// bound of values whatever its size, and the answer says why.
TEST_P(DevServerPeerValues, ABodyOfTooManyValuesIsRefusedBeforeItIsRead) {
    const ValuesCase& c = GetParam();
    const auto reply = devtest::post(server.httpPort(), c.path, c.body);
    EXPECT_EQ(c.status, reply.status) << reply.body;
    if (c.status == 413) {
        EXPECT_NE(std::string::npos, reply.body.find("values")) << reply.body;
    }
    EXPECT_EQ(200, store("products", R"({"products":["7"]})").status) << "the server serves on";
}

const std::string kManyItems = shortItems(5000);

INSTANTIATE_TEST_SUITE_P(
    Cases, DevServerPeerValues,
    ::testing::Values(
        ValuesCase{"StoreList", "/store/products", R"({"products":)" + kManyItems + "}", 413},
        ValuesCase{"TextGatewayRecipients", "/sms/send", R"({"body":"hi","recipients":)" + kManyItems + "}", 413},
        ValuesCase{"SinaPost", "/sina/statuses/update.json", R"({"access_token":"t","x":)" + kManyItems + "}", 413},
        ValuesCase{"TencentPost", "/tencent/t/add", R"({"access_token":"t","x":)" + kManyItems + "}", 413},
        ValuesCase{"MessagingShare", "/messaging/send", R"({"appId":"a","scene":1,"x":)" + kManyItems + "}", 413},
        ValuesCase{"ObjectMembers", "/store/products",
                   [] {
                       std::string body = "{";
                       for (int i = 0; i < 3000; ++i) body += "\"k" + std::to_string(i) + "\":1,";
                       return body + "\"products\":[]}";
                   }(),
                   413},
        // A quote inside a comment would hide the separators after it from
        // the count: a comment is refused, whatever it holds.
        ValuesCase{"AQuoteInACommentHidesNoValues", "/store/products",
                   [] {
                       std::string body = R"({"products":[/*"*/"7")";
                       for (int i = 0; i < 5000; ++i) body += R"(,"7")";
                       return body + "]}";
                   }(),
                   400},
        ValuesCase{"AQuoteInACommentAfterAValueHidesNoValues", "/store/products",
                   [] {
                       std::string body = R"({"products":["7"/*"*/)";
                       for (int i = 0; i < 5000; ++i) body += R"(,"7")";
                       return body + "]}";
                   }(),
                   400},
        ValuesCase{"AFewValuesWithAComment", "/store/products", R"({"products":["7"] // note)" "\n}", 400},
        ValuesCase{"ASlashInAText", "/store/products", R"({"products":["7/*"]})", 200},
        // Separators inside a text are not values.
        ValuesCase{"CommasInAText", "/store/products", R"({"products":[")" + std::string(20000, ',') + R"("]})", 200},
        ValuesCase{"AFewHundredItems", "/store/products", R"({"products":)" + shortItems(300) + "}", 200}),
    [](const ::testing::TestParamInfo<ValuesCase>& info) { return std::string(info.param.name); });

struct MaskCase {
    const char* name;
    std::string form;
    std::string logged;
};

std::ostream& operator<<(std::ostream& out, const MaskCase& c) { return out << c.name; }

class DevServerLogMask : public ::testing::TestWithParam<MaskCase> {};

// A name that does not decode cannot be told from a secret's: its value is
// masked as a secret's is.
TEST_P(DevServerLogMask, AValueWhoseNameDoesNotDecodeIsMasked) {
    EXPECT_EQ(GetParam().logged, devserver::maskSecrets(GetParam().form));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DevServerLogMask,
    ::testing::Values(MaskCase{"BadEscapeInAPassword", "account=z&pass%zzword=hunter2", "account=z&pass%zzword=***"},
                      MaskCase{"CutEscape", "user=a&loginkey%4=abc", "user=a&loginkey%4=***"},
                      MaskCase{"EscapeAtTheEnd", "cardNo%=4111&x=1", "cardNo%=***&x=1"},
                      MaskCase{"AValueWithABadEscapeUnderAPlainName", "note=50%zz", "note=50%zz"},
                      MaskCase{"PlainSecretsStillMasked", "password=a&newPassword=b", "password=***&newPassword=***"}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

// What a client sends (a chat line, a role name) is written into the log
// line as it came: its control bytes are shown, so it neither starts a
// forged line of its own nor moves the terminal the log goes to.
TEST(DevServerLogLine, AClientsControlBytesAreShownNotActedOn) {
    EXPECT_EQ("chat Ivo: hi\\x0Atcp connection 9 sent off: forged\\x1B[31m",
              devserver::printableLine("chat Ivo: hi\ntcp connection 9 sent off: forged\x1B[31m"));
    EXPECT_EQ("a\\x00b\\x0D\\x09\\x7F", devserver::printableLine(std::string("a\0b\r\t\x7F", 6)));
    EXPECT_EQ("chat 林汐: 你好 ~", devserver::printableLine("chat 林汐: 你好 ~")) << "text, UTF-8 included, as it is";
}

// The account server logs the form it refuses for its bad escape, masked.
TEST(DevServerLogMaskOnTheWire, ARefusedFormIsLoggedWithoutItsPassword) {
    std::mutex mutex;
    std::vector<std::string> lines;
    devserver::DevServer server(devtest::world(), devtest::testSalts(), [&](const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(line);
    });
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    EXPECT_EQ(400, devtest::post(server.httpPort(), "/create/", "account=z&pass%zzword=hunter2").status);
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) EXPECT_EQ(std::string::npos, line.find("hunter2")) << line;
}

}  // namespace
