/*
 * Plays a game client that shares posts through the dev server's Sina and Tencent endpoints over
 * HTTP. A test first trades the app's key and secret for an access token, then sends that token
 * with every follow or post, and finally compares the answers with the posts the server kept. The
 * two services share the list of kept posts, where a prefix names the service, but a token of one
 * is not accepted by the other. Kept posts and tokens are both bounded, which the last two tests
 * check by going past the bound.
 */
#include "DevServer.h"
#include "MicroblogService.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <json/json.h>

#include <string>

namespace {

// The waiting times differ on purpose. 0 s lets the Sina tests send 120 posts in a row, while 60 s
// makes a second Tencent post sent at once come too early.
const char* const kSharingWorld = R"("sharing": {
    "sina": { "app_key": "sk", "app_secret": "ss", "user_id": "u1", "expires_in": 3600,
              "official_account": "官方", "min_post_seconds": 0 },
    "tencent": { "app_key": "tk", "app_secret": "ts", "user_id": "o1", "expires_in": 3600,
                 "official_account": "official", "min_post_seconds": 60 }
})";

class DevServerMicroblog : public devtest::LoggedInGame {
protected:
    DevServerMicroblog() : LoggedInGame(devtest::worldWith(kSharingWorld)) {}

    devtest::HttpResult ask(const std::string& path, const Json::Value& body)
    {
        Json::StreamWriterBuilder writer;
        // An empty indentation makes JsonCpp write the body on one line.
        writer["indentation"] = "";
        return devtest::post(server.httpPort(), path, Json::writeString(writer, body));
    }
    /// A token for the app; "" when refused.
    std::string authorise(const std::string& service, const std::string& key, const std::string& secret)
    {
        Json::Value body;
        body["client_id"] = key;
        body["client_secret"] = secret;
        body["redirect_uri"] = "http://127.0.0.1/cb";
        body["grant_type"] = "authorization_code";
        // A refusal carries no access_token. JsonCpp gives a null value for the missing member,
        // and its asString() is the empty string.
        return ask("/" + service + "/oauth2/access_token", body).json["access_token"].asString();
    }
};

TEST_F(DevServerMicroblog, SinaAuthorisesTheConfiguredAppFollowsTheOfficialAccountAndTakesPosts)
{
    EXPECT_EQ("", authorise("sina", "sk", "wrong"));
    EXPECT_EQ("", authorise("sina", "tk", "ts")) << "the other service's app";
    // Only the id and the secret this time: the token is granted without the redirect_uri and
    // grant_type that authorise() sends along.
    Json::Value body;
    body["client_id"] = "sk";
    body["client_secret"] = "ss";
    devtest::HttpResult granted = ask("/sina/oauth2/access_token", body);
    const std::string token = granted.json["access_token"].asString();
    ASSERT_FALSE(token.empty());
    EXPECT_EQ("u1", granted.json["uid"].asString());
    EXPECT_EQ(3600, granted.json["expires_in"].asInt());
    EXPECT_FALSE(granted.json["refresh_token"].asString().empty());

    Json::Value follow;
    follow["access_token"] = token;
    follow["source"] = "sk";
    follow["screen_name"] = "官方";
    EXPECT_EQ("官方", ask("/sina/friendships/create.json", follow).json["screen_name"].asString());
    follow["screen_name"] = "someone";
    EXPECT_EQ("no such user", ask("/sina/friendships/create.json", follow).json["error"].asString());

    Json::Value post;
    post["access_token"] = token;
    post["status"] = "升级了";
    EXPECT_EQ("升级了", ask("/sina/statuses/update.json", post).json["text"].asString());
    // The status set above stays in the body, so this is a picture post with the same text.
    post["pic"] = "UE5H";
    EXPECT_TRUE(ask("/sina/statuses/upload.json", post).json["id"].isUInt());
    // A token that was never given out gets the same "expired" answer, and its post is not kept.
    post["access_token"] = "made-up";
    EXPECT_EQ("expired", ask("/sina/statuses/update.json", post).json["error"].asString());
    // One entry comes from the update and one from the upload. Only the text is recorded, so the
    // two look alike.
    EXPECT_EQ((std::vector<std::string>{"sina: 升级了", "sina: 升级了"}), server.microblogPosts());

    // Bodies it cannot read.
    for (const char* bad : {"not json", "[]", R"({"status":"x"})", R"({"access_token":1,"status":"x"})"})
        EXPECT_EQ(400, devtest::post(server.httpPort(), "/sina/statuses/update.json", bad).status) << bad;
    // The real token goes back in, so that each of the next posts has a single thing wrong with
    // it.
    post["access_token"] = token;
    post["status"] = "";
    EXPECT_EQ(400, ask("/sina/statuses/update.json", post).status) << "an empty post";
    post["status"] = "图";
    post.removeMember("pic");
    EXPECT_EQ(400, ask("/sina/statuses/upload.json", post).status) << "a picture post without its picture";
    EXPECT_EQ(400, ask("/sina/nowhere", post).status);
    EXPECT_EQ(400, devtest::get(server.httpPort(), "/sina/statuses/update.json").status) << "POST only";
    EXPECT_EQ(400, ask("/sina/oauth2/access_token", Json::Value(Json::objectValue)).status);
}

TEST_F(DevServerMicroblog, TencentAnswersResultDictionariesAndRefusesPostingTooOften)
{
    const std::string token = authorise("tencent", "tk", "ts");
    ASSERT_FALSE(token.empty());
    Json::Value follow;
    follow["access_token"] = token;
    follow["name"] = "official";
    follow["format"] = "json";
    EXPECT_EQ(0, ask("/tencent/friendships/add", follow).json["ret"].asInt());
    follow["name"] = "nobody";
    EXPECT_EQ(1, ask("/tencent/friendships/add", follow).json["ret"].asInt());

    Json::Value post;
    post["access_token"] = token;
    post["content"] = "广播";
    post["format"] = "json";
    devtest::HttpResult first = ask("/tencent/t/add", post);
    EXPECT_EQ(0, first.json["ret"].asInt());
    devtest::HttpResult again = ask("/tencent/t/add", post);
    EXPECT_EQ(1, again.json["ret"].asInt());
    // The second post follows at once, well inside the 60 s. It is refused with ret 1 and does not
    // appear among the kept posts below.
    EXPECT_EQ(10, again.json["errcode"].asInt()) << "within the data's 60 s";
    EXPECT_EQ((std::vector<std::string>{"tencent: 广播"}), server.microblogPosts());

    const std::string sinaToken = authorise("sina", "sk", "ss");
    post["access_token"] = sinaToken;
    EXPECT_EQ("expired", ask("/tencent/t/add", post).json["error"].asString()) << "a Sina token";
    // With Tencent's own token back and the content still set, the picture is all that this body
    // lacks.
    post["access_token"] = token;
    EXPECT_EQ(400, ask("/tencent/t/add_pic", post).status) << "no picture";
}

// A long run keeps the latest hundred posts, each cut to its bound at a
// character's start; the post numbers go on counting.
TEST_F(DevServerMicroblog, KeepsTheLatestHundredPostsEachCut)
{
    const std::string token = authorise("sina", "sk", "ss");
    ASSERT_FALSE(token.empty());
    Json::Value post;
    post["access_token"] = token;
    std::string longText;
    // The character takes three bytes in UTF-8, so the text is 9000 bytes long, more than twice
    // the bound of 4096.
    for (int i = 0; i < 3000; ++i) longText += "字";
    for (int i = 0; i < 120; ++i) {
        // Even posts are far too long and odd ones short, so the kept hundred hold both kinds. The
        // leading number tells which post is which.
        post["status"] = std::to_string(i) + (i % 2 == 0 ? longText : std::string("x"));
        const devtest::HttpResult answer = ask("/sina/statuses/update.json", post);
        ASSERT_EQ(200, answer.status) << i;
        // The first post gets number 1 and the last 120, although only a hundred are kept:
        // dropping old posts does not turn the numbers back.
        EXPECT_EQ(static_cast<unsigned>(i + 1), answer.json["id"].asUInt());
    }
    const std::vector<std::string> posts = server.microblogPosts();
    ASSERT_EQ(100u, posts.size());
    // Of posts 0 to 119 the first twenty are gone, so the oldest one kept is 20, a long one.
    EXPECT_EQ(0u, posts.front().find("sina: 20字"));
    EXPECT_EQ("sina: 119x", posts.back());
    for (const std::string& kept : posts) {
        EXPECT_LE(kept.size(), 4096u);
        // Whole characters only: the text ends where a character ends.
        const std::string last = kept.size() >= 3 ? kept.substr(kept.size() - 3) : kept;
        EXPECT_TRUE(last == "字" || kept.back() == 'x') << kept.size();
    }
}

// Tokens are bounded too: the latest ones work, the first given gives way.
TEST_F(DevServerMicroblog, KeepsTheLatestHundredTokens)
{
    std::vector<std::string> tokens;
    // Twenty more than are kept, so the first token has given way by the time it is tried, and it
    // is answered like an unknown one.
    for (int i = 0; i < 120; ++i) tokens.push_back(authorise("sina", "sk", "ss"));
    Json::Value post;
    post["status"] = "x";
    post["access_token"] = tokens.front();
    EXPECT_EQ("expired", ask("/sina/statuses/update.json", post).json["error"].asString());
    post["access_token"] = tokens.back();
    EXPECT_EQ(200, ask("/sina/statuses/update.json", post).status);
}

}  // namespace
