// The text-message gateway on the dev server's HTTP port: what it sends,
// what it answers as failed, and what it refuses to read.

#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

class DevServerTextGateway : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(server.start(error)) << error;
    }
    devtest::HttpResult send(const std::string& body) { return devtest::post(server.httpPort(), "/sms/send", body); }
    std::string log()
    {
        std::lock_guard<std::mutex> lock(logMutex);
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }

    std::mutex logMutex;
    std::vector<std::string> lines;
    devserver::DevServer server{devtest::world(), devtest::testSalts(), [this](const std::string& line) {
                                    std::lock_guard<std::mutex> lock(logMutex);
                                    lines.push_back(line);
                                }};
};

TEST_F(DevServerTextGateway, NumbersAndCodesGetTheMessageOthersFail)
{
    struct Case {
        const char* body;
        bool sent;
    };
    const Case cases[] = {
        {R"({"recipients":["10660001"],"body":"A5"})", true},
        {R"({"recipients":["+8613800000000","123"],"body":"来玩吧"})", true},
        {R"({"recipients":[],"body":"邀请码 s2zzzz"})", true},
        {R"({"recipients":["12"],"body":"A5"})", false},
        {R"({"recipients":["123456789012345678901"],"body":"A5"})", false},
        {R"({"recipients":["10a66"],"body":"A5"})", false},
        {R"({"recipients":["+"],"body":"A5"})", false},
        {R"({"recipients":["1066"],"body":""})", false},
    };
    for (const Case& c : cases) {
        const devtest::HttpResult answer = send(c.body);
        ASSERT_EQ(200, answer.status) << c.body;
        EXPECT_EQ(c.sent, answer.json["sent"].asBool()) << c.body;
    }
    const std::string longBody = "{\"recipients\":[],\"body\":\"" + std::string(1001, 'a') + "\"}";
    EXPECT_FALSE(send(longBody).json["sent"].asBool());
    // One character padded with continuation bytes is that many characters:
    // a megabyte body is not kept as a short one.
    const std::string paddedBody = "{\"recipients\":[],\"body\":\"\xE5\xAD\x97" + std::string(1 << 20, '\x80') + "\"}";
    EXPECT_FALSE(send(paddedBody).json["sent"].asBool());
    std::string thousandCharacters;
    for (int i = 0; i < 1000; ++i) thousandCharacters += "字";
    const std::string longestBody = "{\"recipients\":[],\"body\":\"" + thousandCharacters + "\"}";
    EXPECT_TRUE(send(longestBody).json["sent"].asBool()) << "1000 characters, counted as characters";

    const auto sent = server.textMessages();
    ASSERT_EQ(4u, sent.size());
    EXPECT_EQ(std::vector<std::string>{"10660001"}, sent[0].recipients);
    EXPECT_EQ("A5", sent[0].body);
    EXPECT_EQ((std::vector<std::string>{"+8613800000000", "123"}), sent[1].recipients);
    EXPECT_TRUE(sent[2].recipients.empty());
    // The log counts recipients; numbers and bodies stay out of it.
    const std::string all = log();
    EXPECT_NE(std::string::npos, all.find("sms send to 1 recipient(s): sent")) << all;
    EXPECT_NE(std::string::npos, all.find("sms send to 1 recipient(s): failed")) << all;
    EXPECT_EQ(std::string::npos, all.find("10660001")) << all;
    EXPECT_EQ(std::string::npos, all.find("A5")) << all;
}

TEST_F(DevServerTextGateway, WhatItCannotReadIsRefused)
{
    for (const char* bad : {"nope", "[]", "{}", R"({"recipients":"1066","body":"x"})",
                            R"({"recipients":[1066],"body":"x"})", R"({"recipients":[],"body":5})",
                            R"({"recipients":[]})"})
        EXPECT_EQ(400, send(bad).status) << bad;
    EXPECT_EQ(400, devtest::post(server.httpPort(), "/sms/other", R"({"recipients":[],"body":"x"})").status);
    EXPECT_EQ(400, devtest::get(server.httpPort(), "/sms/send").status);
    EXPECT_TRUE(server.textMessages().empty());
}

/// A message to `count` recipients, each a number the gateway takes.
std::string addressedTo(size_t count)
{
    std::string body = "{\"recipients\":[";
    for (size_t i = 0; i < count; ++i) body += (i == 0 ? "\"" : ",\"") + std::to_string(10660000 + i) + "\"";
    return body + "],\"body\":\"A5\"}";
}

// Messages to more recipients than one message takes are refused before any
// is kept, however many there are.
TEST_F(DevServerTextGateway, MoreThanAHundredRecipientsAreRefused)
{
    struct Case {
        size_t recipients;
        int status;
    };
    // 20,000 are more values than any peer body may hold: refused unread.
    for (const Case c : {Case{100, 200}, Case{101, 400}, Case{20000, 413}})
        EXPECT_EQ(c.status, send(addressedTo(c.recipients)).status) << c.recipients;
    const auto sent = server.textMessages();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(100u, sent[0].recipients.size());
}

TEST_F(DevServerTextGateway, KeepsTheLatestHundredMessages)
{
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE(send("{\"recipients\":[],\"body\":\"m" + std::to_string(i) + "\"}").json["sent"].asBool());
    const auto sent = server.textMessages();
    ASSERT_EQ(100u, sent.size());
    EXPECT_EQ("m20", sent.front().body);
    EXPECT_EQ("m119", sent.back().body);
}

}  // namespace
