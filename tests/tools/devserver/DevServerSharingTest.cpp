#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <json/json.h>

namespace {

using devtest::Reply;

const char* const kStoreWorld = R"("store": {
    "products": [ { "id": "7", "diamonds": 60 }, { "id": "8", "diamonds": 300 } ],
    "unfinished": [ { "id": "old-1", "product": "7", "receipt": "receipt-old-1" } ]
})";

class DevServerSharing : public devtest::LoggedInGame {
protected:
    DevServerSharing() : LoggedInGame(devtest::worldWith(kStoreWorld)) {}

    devtest::HttpResult store(const std::string& path, const std::string& body)
    {
        return devtest::post(server.httpPort(), "/store/" + path, body);
    }
    Reply report(const std::string& receipt)
    {
        return call(10190, 10191, [&](SerBuffer& b) {
            devtest::writeString(b, receipt);
            b.WriteUINT32(1001);
            devtest::writeString(b, "unkown");
            devtest::writeString(b, "0a1b2c3d4e5f");
            b.WriteUINT8(0);
        });
    }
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
