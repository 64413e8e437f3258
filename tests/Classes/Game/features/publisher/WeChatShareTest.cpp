// The messaging-app glue against a scripted messaging peer on loopback and
// the fake game server: text and picture shares, the invite card's picture
// and thumbnail, and the answers that thank the player and report timeline
// shares (10130), judged by the share they answer.

#include <gtest/gtest.h>

#include <json/json.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/Game/ui/frame/RoleDataFixture.h"
#include "ClientSettings.h"
#include "MessagingAppClient.h"
#include "Classes/Game/features/social/MainQueueWait.h"
#include "model/login/QD_ServerList.h"
#include "platform/CCImage.h"
#include "features/publisher/QD_LayerWebChatInvite.h"
#include "features/publisher/QD_WeChatManager.h"
#include "model/publisher/ShareImage.h"
#include "support/LoopbackHttpServer.h"

namespace {

using playertest::Bytes;

// Collects six bits per character and emits a byte whenever eight are ready. "UE5H" has the values
// 20, 4, 57 and 7: after two characters the bits hold 20 * 64 + 4 = 1284 with count 12, and 1284
// >> 4 gives 80, the letter P. N and G follow.
std::vector<uint8_t> unbase64(const std::string& text)
{
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        int v = c >= 'A' && c <= 'Z'   ? c - 'A'
                : c >= 'a' && c <= 'z' ? c - 'a' + 26
                : c >= '0' && c <= '9' ? c - '0' + 52
                : c == '+'             ? 62
                : c == '/'             ? 63
                                       : -1;
        // The padding sign '=' lands here too. Bits left over at the end never make up a byte and
        // are dropped, so padding needs no handling of its own.
        if (v < 0) continue;
        bits = bits << 6 | uint32_t(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            // Bits already emitted stay above the new byte. The cast cuts them off, and they later
            // shift out of the 32-bit word.
            out.push_back(uint8_t(bits >> count));
        }
    }
    return out;
}

/// Width and height of encoded image bytes; {0, 0} when they do not decode.
std::pair<int, int> sizeOf(std::vector<uint8_t> bytes)
{
    // A new image starts with one reference, owned here. The size is copied out before release()
    // gives that reference up, on the failing path as well.
    engine::CCImage* image = new engine::CCImage();
    std::pair<int, int> size{0, 0};
    if (!bytes.empty() && image->initWithImageData(bytes.data(), int(bytes.size())))
        size = {image->getWidth(), image->getHeight()};
    image->release();
    return size;
}

/// Tells the glue what the app answered, as the application controller does.
class Controller : public MessagingAppDelegate {
public:
    void onReq(const MessagingAppMessage&) override {}
    void onResp(const MessagingAppMessage& response) override
    {
        // A refused or failed share stops here: the glue gets no call for it, so it neither toasts
        // nor clears anything on a failure.
        if (response.kind == MessagingAppMessage::Kind::SendMessageResponse && response.errorCode == 0)
            QD_WeChatManager::getInstance()->onSendSuccess();
    }
};

// Joins three parties: the glue under test, the scripted app that receives the shares over HTTP,
// and the fake game server that receives the 10130 reports. A share goes out to the app, its reply
// carries a URL, and the opener feeds that URL back to the client with Controller as delegate.
class WeChatShare : public roletest::RoleTest {
protected:
    void SetUp() override
    {
        RoleTest::SetUp();
        ASSERT_TRUE(app.ok());
        client::ClientSettings& settings = client::ClientSettings::shared();
        settings.messagingServer = app.url("/app/");
        settings.messagingAppInstalled = true;
        settings.messagingAppSupported = true;
        MessagingAppClient::resetForTests();
        MessagingAppClient::registerApp("wxtest", "test");
        MessagingAppClient::setUrlOpener(
            [this](const std::string& url) { MessagingAppClient::handleOpenURL(url, &controller); });
        answer(0);
        Json::Value reply;
        // The invite text takes its area number 12 and its name X from this entry; "[12区X ]" is
        // expected further down.
        reply["server_list"] = "1,X,12,127.0.0.1,9000";
        reply["login_ticket"] = "ticket";
        QD_ServerList::getInstance()->initList(reply);
        connect();
    }
    void TearDown() override
    {
        // Every share the app heard of is answered and handled here, so no
        // late answer thanks, reports or changes the remembered scene of a
        // later test.
        EXPECT_TRUE(runUntil([this] { return MessagingAppClient::handledUrls().size() >= app.requests().size(); }))
            << "a share the app heard of was never answered";
        // The opener set in SetUp captures this fixture, so the client is reset while the fixture
        // still exists.
        MessagingAppClient::resetForTests();
        client::ClientSettings::resetShared();
        QD_ServerList::destroyInstance();
        // This is a static member that outlives the destroyed instance, so it has to be put back
        // by hand.
        QD_ServerList::m_nSelectServerid = 0;
        RoleTest::TearDown();
    }
    /// The app answers the next shares with this error code (0 success).
    void answer(int errorCode)
    {
        // Routing the same path again replaces the earlier answer, so a test can switch from
        // failure to success between two shares.
        testsupport::ScriptedReply reply;
        reply.body = "{\"url\":\"wxtest://platformId=wechat&command=sendmessage&errCode=" +
                     std::to_string(errorCode) + "\"}";
        app.route("/app/send", reply);
    }
    /// Runs the main queue and frames until `done` holds; false after 5 s.
    bool runUntil(const std::function<bool()>& done)
    {
        return sharetest::runUntil(done, [this] { frame(); });
    }
    /// Waits until the app answered `count` shares in all and the answer was handled.
    bool answered(size_t count, size_t urls = 0)
    {
        // The first wait covers the request reaching the app, the second the answer coming back
        // through the main queue. Pass `urls` when an answer was also delivered by hand, since
        // handledUrls() counts that one too and `count` alone would be reached too early.
        return app.waitForRequests(count) &&
               runUntil([&] { return MessagingAppClient::handledUrls().size() >= std::max(count, urls); });
    }
    // An index past the end yields a null value, whose fields read as "", false or 0. The caller's
    // expectation then fails instead of the test crashing.
    Json::Value request(size_t index) const
    {
        Json::Value body;
        const auto requests = app.requests();
        if (index < requests.size()) std::istringstream(requests[index].body) >> body;
        return body;
    }
    size_t shareReports() const
    {
        size_t n = 0;
        for (const auto& frame : server.received()) n += frame.id == 10130;
        return n;
    }
    /// Waits for frames to settle: a 10101 sent after the shares marks the end.
    size_t shareReportsSettled()
    {
        role()->cs_role_info();
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
        while (std::chrono::steady_clock::now() < deadline) {
            for (const auto& frame : server.received())
                if (frame.id == 10101) return shareReports();
            // Frames keep running during the wait, so the game goes on working while the server's
            // list is polled.
            frame();
        }
        ADD_FAILURE() << "10101 never arrived";
        return shareReports();
    }

    testsupport::LoopbackHttpServer app;
    Controller controller;
};

// Installation and version are looked at on each call, as changing the settings between calls
// shows. A missing app and an outdated one have different texts.
TEST_F(WeChatShare, MissingOrOldAppIsToldToThePlayer)
{
    QD_WeChatManager* wechat = QD_WeChatManager::getInstance();
    client::ClientSettings::shared().messagingAppInstalled = false;
    wechat->sendText("t", 0);
    EXPECT_EQ("还未安装微信或还未登录微信", toastText());
    // Without this the next check could be met by the toast of the call before it.
    clearPopups();
    wechat->sendTextAndImage("t", "CODE", 1);
    EXPECT_EQ("还未安装微信或还未登录微信", toastText());
    clearPopups();
    client::ClientSettings::shared().messagingAppInstalled = true;
    client::ClientSettings::shared().messagingAppSupported = false;
    wechat->sendTextAndImage("t", "CODE", 1);
    EXPECT_EQ("微信版本过低", toastText());
    EXPECT_TRUE(app.requests().empty());
}

TEST_F(WeChatShare, ThePictureShareSendsTheRenderedCardAndItsThumbnail)
{
    EXPECT_EQ("我在[12区X ]等你！", QD_WeChatManager::inviteDetail());
    QD_WeChatManager::getInstance()->sendTextAndImage("来一起玩", "CODE42", 0);
    // The card is written under this fixed name before sendTextAndImage returns, which is why it
    // can be loaded right away without waiting.
    const std::string saved = engine::CCFileUtils::sharedFileUtils()->getWritablePath() + "webchat.png";
    shareimage::Picture card;
    ASSERT_TRUE(shareimage::loadFile(saved, &card));
    EXPECT_EQ(640u, card.width);
    EXPECT_EQ(960u, card.height);

    // Waits for the request alone. The app's answer may still be on its way, and TearDown handles
    // it.
    ASSERT_TRUE(app.waitForRequests(1));
    const Json::Value body = request(0);
    EXPECT_EQ("wxtest", body["appId"].asString());
    EXPECT_FALSE(body["textOnly"].asBool());
    EXPECT_EQ("来一起玩", body["title"].asString());
    EXPECT_EQ("来一起玩", body["description"].asString());
    EXPECT_EQ(0, body["scene"].asInt());
    const std::vector<uint8_t> image = unbase64(body["image"].asString());
    // A PNG file opens with an eight-byte signature whose first byte is 0x89, so a usable picture
    // has to be longer than that.
    ASSERT_GT(image.size(), 8u);
    EXPECT_EQ(0x89, image[0]) << "the picture goes as PNG";
    EXPECT_EQ(std::make_pair(640, 960), sizeOf(image));
    // The card is 640 x 960 but the thumbnail is square: it is cut from the middle first and then
    // scaled down, not squeezed.
    EXPECT_EQ(std::make_pair(64, 64), sizeOf(unbase64(body["thumbnail"].asString())));
}

TEST_F(WeChatShare, TheThumbnailIsTheCentredSquareBoxFiltered)
{
    struct Case {
        unsigned width, height, x, y, side;
    };
    // The longer side loses the same amount at both ends: for 640 x 960 that is (960 - 640) / 2 =
    // 160 rows at the top. An odd remainder rounds down, so 5 x 2 starts at x = (5 - 2) / 2 = 1.
    const Case cases[] = {{640, 960, 0, 160, 640}, {960, 640, 160, 0, 640}, {64, 64, 0, 0, 64}, {5, 2, 1, 0, 2}};
    for (const Case& c : cases) {
        const shareimage::Square square = shareimage::centredSquare(c.width, c.height);
        EXPECT_EQ(c.x, square.x) << c.width << "x" << c.height;
        EXPECT_EQ(c.y, square.y) << c.width << "x" << c.height;
        EXPECT_EQ(c.side, square.side) << c.width << "x" << c.height;
    }
    // 640 x 960: red above and below the square, its top half white, its bottom half black.
    shareimage::Picture picture;
    picture.width = 640;
    picture.height = 960;
    // Filling with 255 makes the picture opaque as well, so the loop sets just the three colour
    // channels.
    picture.rgba.assign(size_t(640) * 960 * 4, 255);
    for (unsigned y = 0; y < 960; ++y) {
        for (unsigned x = 0; x < 640; ++x) {
            uint8_t* p = &picture.rgba[(size_t(y) * 640 + x) * 4];
            const bool outside = y < 160 || y >= 800;
            // Row 480 is the middle of the square, which spans rows 160 to 799.
            const uint8_t grey = y < 480 ? 255 : 0;
            p[0] = outside ? 255 : grey;
            p[1] = outside ? 0 : grey;
            p[2] = outside ? 0 : grey;
        }
    }
    const shareimage::Picture thumb = shareimage::thumbnail(picture, 64);
    ASSERT_EQ(64u, thumb.width);
    ASSERT_EQ(64u, thumb.height);
    auto at = [&](unsigned x, unsigned y) { return &thumb.rgba[(size_t(y) * 64 + x) * 4]; };
    // Green is the telling channel here: white has 255 in it and red has 0, so even one red row
    // mixed in would lower the value.
    EXPECT_EQ(255, at(10, 0)[1]) << "no red from above the square";
    // Each thumbnail pixel averages 10 x 10 source pixels. Row 31 covers source rows 470 to 479,
    // all white, and row 32 covers 480 to 489, all black, so the edge stays sharp.
    EXPECT_EQ(255, at(10, 31)[2]);
    EXPECT_EQ(0, at(10, 32)[0]);
    // The last row covers source rows 790 to 799. Red starts at 800 and would raise this channel
    // above 0.
    EXPECT_EQ(0, at(63, 63)[0]) << "no red from below the square";
}

TEST_F(WeChatShare, ATimelineSuccessIsReportedOnceAndThanked)
{
    QD_WeChatManager* wechat = QD_WeChatManager::getInstance();
    // An old value that differs from the server's time, so the update after the share can be seen.
    role()->setLastWeiXinShareSec(7);
    wechat->sendTextAndImage("来", "CODE", 1);
    ASSERT_TRUE(answered(1));
    EXPECT_EQ("分享成功", toastText());
    EXPECT_EQ(SocketClient::getInstance()->getServerTime(), role()->getLastWeiXinShareSec());
    // The scene goes back to -1 once the success is handled. That is what keeps a repeated answer
    // from being reported again.
    EXPECT_EQ(-1, wechat->rememberedScene());
    ASSERT_TRUE(server.waitForFrames(1));
    // The app answers again without a new share: nothing more.
    MessagingAppClient::handleOpenURL("wxtest://platformId=wechat&command=sendmessage&errCode=0", &controller);
    EXPECT_EQ(1u, shareReportsSettled());

    // To a chat: thanked, not reported.
    clearPopups();
    wechat->sendTextAndImage("来", "CODE", 0);
    // Two requests but three handled URLs: the answer delivered by hand above counts as well.
    // Waiting for two would end before this share's own answer came in.
    ASSERT_TRUE(answered(2, 3));
    EXPECT_EQ("分享成功", toastText());
    EXPECT_EQ(1u, shareReportsSettled());
}

TEST_F(WeChatShare, AFailedTimelineShareLeavesNoReportForALaterChatShare)
{
    QD_WeChatManager* wechat = QD_WeChatManager::getInstance();
    // Any code other than 0 is a failure to Controller, so onSendSuccess() is not called for the
    // timeline share. Nothing on that path clears the remembered scene, and the next share has to
    // replace it.
    answer(-2);
    wechat->sendTextAndImage("来", "CODE", 1);
    ASSERT_TRUE(answered(1));
    EXPECT_EQ("", toastText());
    answer(0);
    wechat->sendText("来", 0);
    ASSERT_TRUE(answered(2));
    EXPECT_TRUE(request(1)["textOnly"].asBool());
    EXPECT_EQ("来", request(1)["text"].asString());
    EXPECT_EQ("分享成功", toastText());
    // A scene left over from the failed timeline share would turn the chat share's success into a
    // report.
    EXPECT_EQ(0u, shareReportsSettled());
}

TEST_F(WeChatShare, ACardThatCannotBeSavedEndsTheShareSilently)
{
    // A folder where the picture would go.
    const std::string saved = engine::CCFileUtils::sharedFileUtils()->getWritablePath() + "webchat.png";
    // With a folder of that name in place, and something inside it, the picture cannot be written
    // there as a file.
    std::filesystem::create_directories(saved + "/inside");
    QD_WeChatManager::getInstance()->sendTextAndImage("来", "CODE", 1);
    EXPECT_EQ("", toastText());
    // The share is given up without leaving the timeline scene behind, which the text share below
    // could otherwise be reported under.
    EXPECT_EQ(-1, QD_WeChatManager::getInstance()->rememberedScene());
    // The next share is the first the app hears of.
    QD_WeChatManager::getInstance()->sendText("next", 0);
    ASSERT_TRUE(answered(1));
    // Request 0 is the text share, so the failed picture share sent nothing.
    EXPECT_TRUE(request(0)["textOnly"].asBool());
    EXPECT_EQ("分享成功", toastText());
}

}  // namespace
