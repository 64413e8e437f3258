#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <json/json.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using devtest::Reply;

const char* const kStoreWorld = R"("store": {
    "products": [ { "id": "7", "diamonds": 60 }, { "id": "8", "diamonds": 300 } ],
    "unfinished": [ { "account": "ivo", "id": "old-1", "product": "7", "receipt": "receipt-old-1" } ]
})";

/// `body` (a JSON object's text) naming the game session `session` first.
std::string inSession(const std::string& session, const std::string& body)
{
    if (body.empty() || body[0] != '{') return body;
    return "{\"session\":\"" + session + "\"" + (body == "{}" ? "" : ",") + body.substr(1);
}

/// Writes a purchase report (10190) of `receipt`.
std::function<void(SerBuffer&)> payReport(const std::string& receipt)
{
    return [=](SerBuffer& b) {
        devtest::writeString(b, receipt);
        b.WriteUINT32(1001);
        devtest::writeString(b, "unkown");
        devtest::writeString(b, "0a1b2c3d4e5f");
        b.WriteUINT8(0);
    };
}

/// kStoreWorld with Liora holding a role too.
std::string twoRoleWorld()
{
    std::string text = devtest::worldWith(kStoreWorld);
    const std::string roleless = R"("invite": 2, "role": null })";
    const size_t at = text.find(roleless);
    EXPECT_NE(at, std::string::npos);
    text.replace(at, roleless.size(),
                 R"("invite": 0, "role": { "name": "Lio", "sex": 2, "entry": 1, "guide": 3, "level": 9 } })");
    return text;
}

class DevServerSharing : public devtest::LoggedInGame {
protected:
    DevServerSharing() : LoggedInGame(twoRoleWorld()) {}

    /// A store request in Ivo's game session.
    devtest::HttpResult store(const std::string& path, const std::string& body)
    {
        return devtest::post(server.httpPort(), "/store/" + path, inSession(ticket, body));
    }
    Reply report(const std::string& receipt) { return call(10190, 10191, payReport(receipt)); }
};

TEST_F(DevServerSharing, TheStoreSellsItsProductsAndKeepsPurchasesUntilFinished)
{
    devtest::HttpResult products = store("products", R"({"products":["7","9","8",7]})");
    ASSERT_EQ(200, products.status);
    ASSERT_EQ(2u, products.json["products"].size());
    EXPECT_EQ("7", products.json["products"][0].asString());
    EXPECT_EQ("8", products.json["products"][1].asString());

    devtest::HttpResult bought = store("payments", R"({"product":"8"})");
    const Json::Value& t = bought.json["transaction"];
    EXPECT_EQ(1, t["state"].asInt());
    EXPECT_FALSE(t["receipt"].asString().empty());
    devtest::HttpResult refused = store("payments", R"({"product":"99"})");
    EXPECT_EQ(2, refused.json["transaction"]["state"].asInt());

    devtest::HttpResult open = store("transactions", "{}");
    ASSERT_EQ(2u, open.json["transactions"].size()) << "the data's unfinished one and the new one";
    EXPECT_EQ("old-1", open.json["transactions"][0]["id"].asString());
    store("finish", R"({"id":"old-1"})");
    open = store("transactions", "{}");
    ASSERT_EQ(1u, open.json["transactions"].size());
    EXPECT_EQ(t["id"].asString(), open.json["transactions"][0]["id"].asString());

    for (const char* bad : {"not json", "[]", R"({"product":7})"})
        EXPECT_EQ(400, store("payments", bad).status) << bad;
    EXPECT_EQ(400, store("nowhere", "{}").status);
    EXPECT_EQ(400, devtest::get(server.httpPort(), "/store/transactions").status) << "POST only";
}

TEST_F(DevServerSharing, APurchaseReportIsCreditedOnceAndOnlyForAnIssuedReceipt)
{
    Reply first = report("receipt-old-1");
    EXPECT_EQ(1, u8(first));
    EXPECT_EQ("receipt-old-1", devtest::readString(first.buffer));
    const uint32_t paid = u32(first);
    EXPECT_GE(paid, 60u);
    u8(first);

    Reply again = report("receipt-old-1");
    EXPECT_EQ(3, u8(again));
    EXPECT_EQ("receipt-old-1", devtest::readString(again.buffer));
    Reply forged = report("receipt-never");
    EXPECT_EQ(2, u8(forged));
    EXPECT_EQ("receipt-never", devtest::readString(forged.buffer));
}

/// Ivo, who has never paid (300 diamonds, 20 bonus ones, 5000 coins), with
/// the store selling the client's store packages, credited from its tables.
class DevServerStoreCredit : public devtest::LoggedInGame {
protected:
    DevServerStoreCredit() : LoggedInGame(storeWorld()) {}
    static std::string storeWorld()
    {
        const std::string world = DEVSERVER_WORLD;
        std::string text = devtest::worldWith(
                R"("sdk": { "tables": ")" + world.substr(0, world.rfind('/')) + R"(/../xml" },
  "store": { "products": [ { "id": "1001", "diamonds": 60 }, { "id": "1002", "diamonds": 300 },
    { "id": "1003", "diamonds": 680 }, { "id": "1004", "diamonds": 1280 }, { "id": "1005", "diamonds": 3280 },
    { "id": "1006", "diamonds": 6480 } ] })");
        const std::string paid = R"("gold_pay": 600)";
        const size_t at = text.find(paid);
        EXPECT_NE(at, std::string::npos);
        text.replace(at, paid.size(), R"("gold_pay": 0)");
        return text;
    }
    /// Buys `product` in the store and reports its receipt: every frame up to 10191.
    std::vector<Reply> buy(const std::string& product)
    {
        devtest::HttpResult bought = devtest::post(server.httpPort(), "/store/payments",
                                                   R"({"session":")" + ticket + R"(","product":")" + product + R"("})");
        const std::string receipt = bought.json["transaction"]["receipt"].asString();
        EXPECT_FALSE(receipt.empty()) << product;
        return exchange(10190, 10191, [&](SerBuffer& b) {
            devtest::writeString(b, receipt);
            b.WriteUINT32(1);
            devtest::writeString(b, "order");
            devtest::writeString(b, "0a1b2c3d4e5f");
            b.WriteUINT8(0);
        });
    }
};

TEST_F(DevServerStoreCredit, AStorePurchaseGivesItsPackagesExtraAndTheFirstTopUpsGift)
{
    struct Case {
        const char* product;
        std::vector<uint16_t> frames;
        uint32_t gold, bonus, paid;
        uint8_t first;
        uint32_t mask;
    } const cases[] = {
            // First top-up: 300 diamonds, the package's first extra 300 and the
            // gift's 100 as bonus ones, its coins, items and general, VIP up.
            {"1002", {10109, 10111, 10112, 10113, 10613, 10406, 10131, 10191}, 600, 420, 300, 1, 0b10},
            // The same package again: its bonus of 30.
            {"1002", {10111, 10112, 10131, 10191}, 900, 450, 600, 0, 0b10},
            // A package without a first extra: its bonus of 180 the first time too.
            {"1004", {10111, 10112, 10113, 10131, 10191}, 2180, 630, 1880, 0, 0b1010},
    };
    for (const Case& c : cases) {
        std::vector<Reply> frames = buy(c.product);
        std::vector<uint16_t> ids;
        for (const Reply& f : frames) ids.push_back(f.id);
        // The VIP push depends on the levels the tables name; compare without it.
        std::vector<uint16_t> expected = c.frames;
        for (auto* list : {&ids, &expected}) list->erase(std::remove(list->begin(), list->end(), 10113), list->end());
        ASSERT_EQ(ids, expected) << c.product;
        for (Reply& f : frames) {
            if (f.id == 10111) {
                EXPECT_EQ(u32(f), c.gold) << c.product;
            } else if (f.id == 10112) {
                EXPECT_EQ(u32(f), c.bonus) << c.product;
            } else if (f.id == 10109) {
                EXPECT_EQ(u32(f), 55000u) << "the gift's coins";
            } else if (f.id == 10131) {
                // The mask with the result: the top-up page the client redraws
                // for the mask knows the new total paid (no first top-up panel).
                EXPECT_EQ(u32(f), c.mask) << c.product;
                EXPECT_EQ(1, u8(f)) << c.product;
                EXPECT_EQ(c.paid, u32(f)) << c.product;
                EXPECT_EQ(c.first, u8(f)) << c.product;
                EXPECT_EQ(0u, f.buffer.remaining()) << c.product;
            }
        }
        Reply& reply = frames.back();
        EXPECT_EQ(1, u8(reply));
        devtest::readString(reply.buffer);
        EXPECT_EQ(c.paid, u32(reply)) << c.product;
        EXPECT_EQ(c.first, u8(reply)) << c.product;
    }
}

TEST_F(DevServerStoreCredit, TheStoreNamesWhatItsPurchaseAlertAsksThePlayerToConfirm)
{
    // Each product asked for that the store sells: its diamonds and, from the
    // client's package table, its price.
    devtest::HttpResult answer =
            devtest::post(server.httpPort(), "/store/products", R"({"products":["1002","99","1001"]})");
    ASSERT_EQ(200, answer.status);
    const Json::Value& offers = answer.json["offers"];
    ASSERT_EQ(2u, offers.size());
    EXPECT_EQ("1002", offers[0]["id"].asString());
    EXPECT_EQ("300钻石", offers[0]["title"].asString());
    EXPECT_EQ("￥30.00", offers[0]["price"].asString());
    EXPECT_EQ("60钻石", offers[1]["title"].asString());
    EXPECT_EQ("￥6.00", offers[1]["price"].asString());
}

// A purchase is its buyer's: nobody else lists, finishes or redeems it, and
// its receipt tells nothing that would let anyone guess another.
TEST_F(DevServerSharing, OnlyTheRoleWhoseSessionBoughtAPurchaseSeesFinishesOrRedeemsIt)
{
    const Json::Value bought = store("payments", R"({"product":"8"})").json["transaction"];
    ASSERT_EQ(1, bought["state"].asInt());
    const std::string receipt = bought["receipt"].asString();
    ASSERT_EQ(40u, receipt.size());
    EXPECT_EQ(receipt.find_first_not_of("0123456789abcdef"), std::string::npos) << receipt;
    EXPECT_NE(receipt, store("payments", R"({"product":"8"})").json["transaction"]["receipt"].asString());

    // Without a session, or with one nobody holds: refused, nothing listed.
    const int port = server.httpPort();
    for (const std::string& body : {std::string("{}"), inSession(std::string(32, '0'), "{}"),
                                    inSession("", "{}"), std::string(R"({"session":7})")}) {
        const devtest::HttpResult open = devtest::post(port, "/store/transactions", body);
        EXPECT_EQ(403, open.status) << body;
        EXPECT_EQ(open.body.find(receipt), std::string::npos) << body;
    }
    EXPECT_EQ(403, devtest::post(port, "/store/payments", R"({"product":"8"})").status);

    // Another role, in a session of its own: none of Ivo's purchases.
    devtest::GameClient lio(server.gamePort());
    ASSERT_TRUE(lio.connected());
    std::string lioSession;
    devtest::login(server, lio, "liora", "pebble", false, &lioSession);
    const devtest::HttpResult theirs = devtest::post(port, "/store/transactions", inSession(lioSession, "{}"));
    ASSERT_EQ(200, theirs.status);
    EXPECT_EQ(0u, theirs.json["transactions"].size()) << theirs.body;
    devtest::post(port, "/store/finish", inSession(lioSession, R"({"id":")" + bought["id"].asString() + R"("})"));
    Reply taken = lio.call(10190, 10191, payReport(receipt));
    EXPECT_EQ(2, u8(taken)) << "never issued to this role";

    // The buyer still holds it, and it pays him.
    const Json::Value mine = store("transactions", "{}").json["transactions"];
    ASSERT_EQ(3u, mine.size()) << "the data's unfinished one and both purchases";
    EXPECT_EQ(bought["id"], mine[1]["id"]);
    Reply credited = report(receipt);
    EXPECT_EQ(1, u8(credited));
    EXPECT_EQ(receipt, devtest::readString(credited.buffer));
    EXPECT_EQ(900u, u32(credited)) << "600 paid before and the 300 bought";
}

TEST_F(DevServerSharing, SharesAreRewardedOncePerTypeAndTheBindingRewardIsMailed)
{
    Reply bound = call(11810, 11811);
    EXPECT_EQ(1, u8(bound));
    auto claim = [&](uint16_t type) {
        Reply r = call(11812, 11813, [&](SerBuffer& b) { b.WriteUINT16(type); });
        return u8(r);
    };
    EXPECT_EQ(1, claim(30));
    EXPECT_EQ(2, claim(30));
    EXPECT_EQ(1, claim(10005));
    // 10130 takes no reply: the next request is answered as usual.
    client->send(10130);
    EXPECT_EQ(2, claim(10005));
}

/// Ivo (level 12, 5000 coins) with one paying microblog share left today.
class DevServerPaidShares : public devtest::LoggedInGame {
protected:
    DevServerPaidShares() : LoggedInGame(withShares()) {}
    static std::string withShares()
    {
        std::string text = devtest::worldWith(kStoreWorld);
        const std::string plunder = R"("plunder": 13,)";
        const size_t at = text.find(plunder);
        EXPECT_NE(at, std::string::npos);
        text.replace(at, plunder.size(), R"("plunder": 13, "shares": 1,)");
        return text;
    }
};

TEST_F(DevServerPaidShares, ANewShareTypePaysItsCoinsWhileSharesLast)
{
    struct Case {
        uint16_t type;
        std::vector<uint16_t> frames;
        uint8_t result;
    } const cases[] = {
        {30, {10109, 10123, 11813}, 1},  // paid: 5000 + 12 x 10 + 1000 coins, no share left
        {31, {11813}, 1},                // a new type, but no paying share left
        {30, {11813}, 2},                // shared already
    };
    for (const Case& c : cases) {
        std::vector<Reply> frames = exchange(11812, 11813, [&](SerBuffer& b) { b.WriteUINT16(c.type); });
        std::vector<uint16_t> ids;
        for (const Reply& f : frames) ids.push_back(f.id);
        ASSERT_EQ(ids, c.frames) << c.type;
        EXPECT_EQ(u8(frames.back()), c.result) << c.type;
        if (frames.size() < 3) continue;
        EXPECT_EQ(u32(frames[0]), 6120u) << "the coins";
        EXPECT_EQ(u8(frames[1]), 0) << "the shares left";
    }
}

/// A world whose first microblog binding brings a letter with five pieces.
class DevServerBindingReward : public devtest::LoggedInGame {
protected:
    DevServerBindingReward()
        : LoggedInGame(devtest::worldWith(
                  R"("sharing": { "bind_letter": { "content": "绑定奖励", "items": [ [ 2010, 5 ] ] } })"))
    {
    }
};

TEST_F(DevServerBindingReward, TheFirstBindingFilesTheRewardLetterBeforeItsReplyAndOnlyOnce)
{
    std::vector<Reply> frames = exchange(11810, 11811);
    ASSERT_EQ(frames.size(), 2u);
    ASSERT_EQ(frames[0].id, 11531) << "the system table's unread count first";
    EXPECT_EQ(u8(frames[0]), 1) << "the system table";
    EXPECT_EQ(u16(frames[0]), 1) << "one unread letter";
    EXPECT_EQ(u8(frames[1]), 1);
    // The letter heads the system table with its attachment.
    Reply list = call(11401, 11402, [](SerBuffer& b) {
        b.WriteUINT8(1);
        b.WriteUINT64(0);
    });
    EXPECT_EQ(u8(list), 1);
    EXPECT_EQ(u8(list), 1) << "the table";
    u8(list);
    ASSERT_EQ(u16(list), 1);
    u64(list);
    EXPECT_EQ(u8(list), 2) << "a letter with attachments";
    u32(list);
    EXPECT_EQ(devtest::readString(list.buffer), "");
    EXPECT_EQ(devtest::readString(list.buffer), "绑定奖励");
    u32(list);
    u16(list);
    EXPECT_EQ(u16(list), 0) << "no parameters";
    EXPECT_EQ(u16(list), 1) << "attached";
    ASSERT_EQ(u16(list), 1);
    EXPECT_EQ(u16(list), 2010);
    EXPECT_EQ(u32(list), 5u);
    // A second binding mails nothing more.
    std::vector<Reply> again = exchange(11810, 11811);
    ASSERT_EQ(again.size(), 1u);
}

TEST_F(DevServerSharing, TheMessagingAppAnswersAShareWithItsReturnUrl)
{
    devtest::HttpResult sent = devtest::post(server.httpPort(), "/messaging/send",
                                             R"({"appId":"wxabc","scene":1,"textOnly":true,"text":"hi"})");
    ASSERT_EQ(200, sent.status);
    EXPECT_EQ("wxabc://platformId=wechat&command=sendmessage&errCode=0", sent.json["url"].asString());
    for (const char* bad : {"{}", R"({"appId":"w","scene":0,"textOnly":false})", "nope"})
        EXPECT_EQ(400, devtest::post(server.httpPort(), "/messaging/send", bad).status) << bad;
}

}  // namespace
