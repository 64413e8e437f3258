/*
 * Checks the plain text helpers under the SDK's requests: form encoding, strict UTF-8, result
 * codes read from a JSON answer, and the splitting of project file text. The tests call functions
 * on literal input with no fixture, server or queue, so they share no state and need no order.
 */
#include "Utility/PelkFormData.h"

#include <gtest/gtest.h>

#include "PelkProject.h"

namespace {

TEST(PelkFormData, KeysAndValuesArePercentEncodedInOrder)
{
    EXPECT_EQ(pelk::encodeForm({{"loginName", "ab_C-1.~"}, {"password", "a&b=c+é %"}, {"empty", ""}}),
              "loginName=ab_C-1.~&password=a%26b%3Dc%2B%C3%A9%20%25&empty=");
    EXPECT_EQ(pelk::encodeForm({}), "");
}

TEST(PelkFormData, Utf8IsCheckedStrictly)
{
    // The refused ones are a byte UTF-8 has no use for, an overlong "/", the surrogate U+D800, a
    // three-byte character cut after two, and U+110000, one past the last code point.
    const std::pair<std::string, bool> cases[] = {
        {"plain", true},          {"中文", true},           {"\xF0\x9F\x98\x80", true}, {"\xff", false},
        {"\xC0\xAF", false},      {"\xED\xA0\x80", false},  {"\xE4\xB8", false},         {"\xF4\x90\x80\x80", false},
    };
    for (const auto& c : cases) EXPECT_EQ(pelk::isUtf8(c.first), c.second) << c.first;
}

TEST(PelkFormData, ResultCodesAreReadSafely)
{
    EXPECT_EQ(pelk::firstResultCode(pelk::replyFromAnswer(R"({"codes":[2,0]})")), 2);
    EXPECT_EQ(pelk::firstResultCode(Json::Value()), -1);
    EXPECT_EQ(pelk::resultCodesText(pelk::replyFromAnswer(R"({"codes":[1,0]})")), "[1,0]");
    // The answer's "codes" are read back as "result", and of a repeated key the later value
    // counts.
    EXPECT_EQ(pelk::replyFromAnswer(R"({"codes":[0],"codes":[1]})")["result"][0].asInt(), 1);
    EXPECT_EQ(pelk::replyFromAnswer(std::string(100000, '[')), pelk::failureReply()) << "deep nesting";
    EXPECT_EQ(pelk::replyFromAnswer(R"({"codes":[99999999999]})"), pelk::failureReply());
}

TEST(PelkProjectFile, FieldsAreSplitAtColonsAfterOneLineBreakIsDropped)
{
    struct Case {
        std::string text;
        int fields;
        const char* projectId;
        const char* productId;
        const char* serverId;
    };
    const Case cases[] = {
        {"p:q:s", 3, "p", "q", "s"},      {"p:q:s\n", 3, "p", "q", "s"},   {"p:q:s\r\n", 3, "p", "q", "s"},
        {"p:q:s\n\n", 3, "p", "q", "s\n"}, {"p:q", 2, "p", "q", ""},        {"p:q:s:t", 4, "p", "q", "s"},
        {"", 0, "", "", ""},              {"::", 3, "", "", ""},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that a call which leaves the count unset fails even for the empty text,
        // whose count is 0.
        int fields = -1;
        const PelkProject project = PelkProject::fromProjectFileText(c.text, &fields);
        EXPECT_EQ(fields, c.fields) << c.text;
        EXPECT_EQ(project.projectId, c.projectId);
        EXPECT_EQ(project.productId, c.productId);
        EXPECT_EQ(project.serverId, c.serverId);
        EXPECT_TRUE(project.isOnlineGame);
    }
}

}  // namespace
