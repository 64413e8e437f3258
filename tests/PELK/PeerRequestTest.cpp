// The phone-service peers' answers as the client reads them: an answer that
// is not a JSON object, one nested past the reader's depth included, fails
// the exchange (the completion hears false with an empty object) and the game
// goes on. The peer is an HTTP server on loopback that answers every POST
// with the case's bytes.

#include <gtest/gtest.h>

#include <json/json.h>

#include <chrono>
#include <ostream>
#include <string>

#include "support/HangBound.h"
#include "PeerRequest.h"
#include "Utility/PelkDispatch.h"
#include "net/HttpServer.h"

namespace {

struct AnswerCase {
    const char* name;
    /// The peer path of the store, the microblogs, the text gateway or the messaging app.
    const char* path;
    std::string answer;
};

std::ostream& operator<<(std::ostream& out, const AnswerCase& c) { return out << c.name; }

class PeerRequestAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(PeerRequestAnswer, FailsTheExchange)
{
    const AnswerCase& c = GetParam();
    peernet::HttpServer peer([&c](const peernet::HttpRequest&) {
        peernet::HttpReply reply;
        reply.body = c.answer;
        return reply;
    });
    ASSERT_TRUE(peer.listening());
    PelkMainQueue::shared().drain();
    bool heard = false;
    bool ok = true;
    Json::Value answer(Json::arrayValue);
    peerservice::post("http://127.0.0.1:" + std::to_string(peer.port()) + "/", c.path, Json::Value(Json::objectValue),
                      [&](bool exchanged, const Json::Value& value) {
                          heard = true;
                          ok = exchanged;
                          answer = value;
                      });
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
    while (!heard && std::chrono::steady_clock::now() < deadline)
        PelkMainQueue::shared().waitAndDrain(std::chrono::seconds(1));
    ASSERT_TRUE(heard);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(answer.isObject());
    EXPECT_EQ(0u, answer.size());
}

TEST(PeerRequestTraffic, AnExchangeCountsAsAnsweredOnceItsCompletionHasRun)
{
    peernet::HttpServer peer([](const peernet::HttpRequest&) {
        peernet::HttpReply reply;
        reply.body = "{\"products\":[]}";
        return reply;
    });
    ASSERT_TRUE(peer.listening());
    PelkMainQueue::shared().drain();
    const peerservice::PeerTraffic before = peerservice::traffic();
    bool heard = false;
    peerservice::PeerTraffic during;
    peerservice::post("http://127.0.0.1:" + std::to_string(peer.port()) + "/", "store/products",
                      Json::Value(Json::objectValue), [&](bool, const Json::Value&) {
                          heard = true;
                          during = peerservice::traffic();
                      });
    EXPECT_EQ(before.requests + 1, peerservice::traffic().requests);
    EXPECT_EQ(before.answered, peerservice::traffic().answered) << "waiting for the peer";
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
    while (!heard && std::chrono::steady_clock::now() < deadline)
        PelkMainQueue::shared().waitAndDrain(std::chrono::seconds(1));
    ASSERT_TRUE(heard);
    EXPECT_EQ(before.answered, during.answered) << "what the completion starts is still waited for";
    EXPECT_EQ(before.answered + 1, peerservice::traffic().answered);
}

const std::string kDeep(1200, '[');

INSTANTIATE_TEST_SUITE_P(
    Cases, PeerRequestAnswer,
    ::testing::Values(AnswerCase{"StoreDeep", "store/products", kDeep},
                      AnswerCase{"MicroblogDeep", "sina/statuses/update.json", kDeep},
                      AnswerCase{"TextGatewayDeep", "sms/send", kDeep},
                      AnswerCase{"MessagingDeep", "messaging/send", kDeep},
                      AnswerCase{"DeepInAnObject", "store/payments", "{\"transaction\":" + kDeep},
                      AnswerCase{"AList", "store/transactions", "[1,2]"},
                      AnswerCase{"NotJson", "sms/send", "sent"}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

}  // namespace
