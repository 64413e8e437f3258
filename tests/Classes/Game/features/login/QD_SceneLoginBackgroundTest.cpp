/*
 * Checks the version gate that stands before the update window. A test scripts the server's reply,
 * adds the layer, and runs frames until the "ischeckedupdate" flag says the reply was handled;
 * then it looks for a box, a toast or the update window. That flag also stops a second request in
 * the same run, so a test that goes through several replies clears it before each one. Boxes and
 * toasts are found on the scene by tag, while the update window is a child of the layer. The
 * version comparison is also tested directly, without the network.
 */
#include "features/login/QD_SceneLoginBackground.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/Game/StartupFixture.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "OCandCppHelper.h"
#include "cocoa/CCString.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/QD_MessageBox3.h"
#include "ui/frame/QD_MessageBox4.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/login/QD_LayerVersionCheck.h"
#include "support/LoopbackHttpServer.h"

namespace {

using engine::extension::CCControlButton;
using testsupport::ScriptedReply;

constexpr const char* kUpdateText =
    "训练师，当前游戏需要更新后才能进入游戏。请点击更新切换到应用商店进行更新。如果更新中后登录存在问题，请卸载游戏后，"
    "再重新下载并安装。";

ScriptedReply reply(int status, const std::string& body)
{
    ScriptedReply scripted;
    scripted.status = status;
    scripted.body = body;
    return scripted;
}

// Writes type and version as quoted strings, which the gate insists on: the failure test below
// sends them as bare numbers and expects a refusal. The values are pasted in without escaping, so
// they must not contain quotes or backslashes.
std::string gate(const char* type, const char* version, const char* url = "https://store.example/app")
{
    return std::string("{\"type\": \"") + type + "\", \"version\": \"" + version + "\", \"url\": \"" + url + "\"}";
}

// A button without a title gives an empty string, so the comparison fails in the test instead of
// crashing on null.
std::string titleOf(CCControlButton* button)
{
    engine::CCString* title = button->getTitleForState(engine::extension::CCControlStateNormal);
    return title ? title->getCString() : "";
}

class VersionGate : public gametest::StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(http.ok());
        client::ClientSettings& settings = client::ClientSettings::shared();
        // These settings must be in place before a test calls enter(). The identifier comes back
        // as the request's name parameter, and the short version is both displayed and compared
        // with the server's.
        settings.versionServer = http.url("/");
        settings.bundleIdentifier = "com.pelk.monster";
        settings.bundleShortVersion = "1.0.5";
        // The helper remembers the last opened link statically. It is reset before and after each
        // test, or a link opened by one test would be read by the next.
        OCandCppHelper::resetForTests();
    }
    void TearDown() override
    {
        OCandCppHelper::resetForTests();
        StartupFixture::TearDown();
    }

    // Adds a layer to the scene without running a frame, so no request has gone out when it
    // returns. Calling it twice leaves both layers in the scene.
    QD_SceneLoginBackground* enter()
    {
        QD_SceneLoginBackground* layer = QD_SceneLoginBackground::create();
        EXPECT_NE(layer, nullptr);
        scene->addChild(layer);
        return layer;
    }
    /// Frames until the gate's reply has been handled.
    bool answered()
    {
        // The flag is set for failed replies as well as good ones. It stays set, so a second wait
        // in the same test returns at once unless the flag is cleared first.
        return pumpUntil([] { return engine::CCUserDefault::sharedUserDefault()->getBoolForKey("ischeckedupdate"); });
    }
    // The waiting indicator uses the same tag but is a QD_MessageBox3, so the cast gives null
    // while it is showing.
    QD_MessageBox2* box() { return dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(popup::kBoxTag)); }
    QD_LayerVersionCheck* updateWindow(QD_SceneLoginBackground* layer)
    {
        // Only direct children are searched, and the array may be null for a layer without any.
        engine::CCArray* children = layer->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* window = dynamic_cast<QD_LayerVersionCheck*>(static_cast<engine::CCNode*>(children->objectAtIndex(i))))
                return window;
        return nullptr;
    }
    std::string toastText()
    {
        auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
        return toast ? toast->getTextLabel()->getString() : "";
    }

    testsupport::LoopbackHttpServer http;
};

TEST_F(VersionGate, OneRequestPerRunUnderAWaitingIndicatorShowsTheVersionAndTheOptionalBox)
{
    // Type "2" is the optional update. Local 1.0.5 is compared as 105, so 106 is newer.
    http.route("/update_info", reply(200, gate("2", "106")));
    QD_SceneLoginBackground* layer = enter();
    ASSERT_NE(layer->getVersionLabel(), nullptr);
    EXPECT_STREQ(layer->getVersionLabel()->getString(), "1.0.5");
    EXPECT_TRUE(http.requests().empty()) << "the check starts on the first frame, not in init";
    // A single frame is enough to start the check and put up the indicator.
    frame();
    EXPECT_NE(dynamic_cast<QD_MessageBox3*>(scene->getChildByTag(popup::kBoxTag)), nullptr);
    ASSERT_TRUE(answered());
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_EQ(http.requests()[0].method, "GET");
    EXPECT_EQ(http.requests()[0].target, "/update_info?name=com.pelk.monster&projectID=0");

    ASSERT_NE(box(), nullptr);
    EXPECT_STREQ(box()->getTitleLabel()->getString(), "更新");
    EXPECT_STREQ(box()->getTextLabel()->getString(), kUpdateText);
    EXPECT_TRUE(box()->getOkButton()->isVisible());
    EXPECT_TRUE(box()->getCancelButton()->isVisible());
    EXPECT_EQ(titleOf(box()->getOkButton()), "更新");
    EXPECT_EQ(titleOf(box()->getCancelButton()), "取消");
    EXPECT_EQ(updateWindow(layer), nullptr);

    // "更新" opens the store link and shows the same box again.
    box()->onConfirmClicked(nullptr, 0);
    EXPECT_EQ(OCandCppHelper::lastUpdateUrl(), "https://store.example/app");
    // The box that was clicked may be gone, so box() looks it up afresh each time instead of
    // keeping a pointer.
    ASSERT_NE(box(), nullptr);
    EXPECT_STREQ(box()->getTextLabel()->getString(), kUpdateText);
    // "取消" goes on to the update window.
    box()->onBackClicked(nullptr, 0);
    EXPECT_NE(updateWindow(layer), nullptr);

    // Entering again in the same run sends nothing.
    QD_SceneLoginBackground* again = enter();
    // Leaves time for a second request to arrive, so the unchanged count below means something.
    frames(0.3);
    EXPECT_EQ(http.requests().size(), 1u);
    EXPECT_NE(updateWindow(again), nullptr);
}

TEST_F(VersionGate, AForcedUpdateShowsTheOneButtonBox)
{
    // Type "1" forces the update: the box has its single button in getOk2Button and offers no way
    // to cancel.
    http.route("/update_info", reply(200, gate("1", "106")));
    QD_SceneLoginBackground* layer = enter();
    ASSERT_TRUE(answered());
    ASSERT_NE(box(), nullptr);
    EXPECT_STREQ(box()->getTitleLabel()->getString(), "更新");
    EXPECT_TRUE(box()->getOk2Button()->isVisible());
    EXPECT_FALSE(box()->getCancelButton()->isVisible());
    EXPECT_EQ(titleOf(box()->getOk2Button()), "更新");
    box()->onConfirmClicked2(nullptr, 0);
    EXPECT_NE(box(), nullptr) << "a dead end: only the store leads on";
    EXPECT_EQ(updateWindow(layer), nullptr);
}

TEST_F(VersionGate, RepliesThatNeedNoStoreUpdateGoStraightToTheUpdateWindow)
{
    struct Case {
        const char* body;
    };
    // Types "0" and "3" pass even with version 999. The other two are optional updates that are
    // not newer: 105 equals the local 1.0.5, and in "1.0.6" the second byte is a dot, which sorts
    // below the local 0.
    const Case cases[] = {{"{\"type\": \"0\", \"version\": \"999\", \"url\": \"\"}"},
                          {"{\"type\": \"3\", \"version\": \"999\", \"url\": \"\"}"},
                          {"{\"type\": \"2\", \"version\": \"105\", \"url\": \"http://x\"}"},
                          {"{\"type\": \"2\", \"version\": \"1.0.6\", \"url\": \"http://x\"}"}};
    for (const Case& c : cases) {
        // With the flag still set from the row before, no request would be sent and answered()
        // would return at once.
        engine::CCUserDefault::sharedUserDefault()->setBoolForKey("ischeckedupdate", false);
        http.route("/update_info", reply(200, c.body));
        QD_SceneLoginBackground* layer = enter();
        ASSERT_TRUE(answered()) << c.body;
        EXPECT_NE(updateWindow(layer), nullptr) << c.body;
        EXPECT_EQ(box(), nullptr) << c.body;
        EXPECT_EQ(toastText(), "") << c.body;
        // Removed so that the next row starts without this row's layer and update window.
        layer->removeFromParentAndCleanup(true);
    }
}

TEST_F(VersionGate, FailedOrUnreadableRepliesToastAndGoOnWithoutASecondTry)
{
    const char* kFailed = "版本检测连接超时，检查网路";
    struct Case {
        int status;
        std::string body;
    };
    // The first row has a good body, so the status alone makes it fail. The others are not a JSON
    // object, have a number where a string is required, lack the url, or break off early.
    const Case cases[] = {{500, gate("2", "106")}, {404, ""},   {200, "not json"}, {200, "[1, 2]"},
                          {200, "{\"type\": 2, \"version\": \"106\", \"url\": \"u\"}"},
                          {200, "{\"type\": \"2\", \"version\": 106, \"url\": \"u\"}"},
                          {200, "{\"type\": \"2\", \"version\": \"106\"}"},
                          {200, "{\"type\": \"2\""}};
    for (const Case& c : cases) {
        engine::CCUserDefault::sharedUserDefault()->setBoolForKey("ischeckedupdate", false);
        http.route("/update_info", reply(c.status, c.body));
        // The server keeps its record across the rows, so each row counts from where the last one
        // ended.
        const size_t before = http.requests().size();
        QD_SceneLoginBackground* layer = enter();
        ASSERT_TRUE(answered()) << c.body;
        EXPECT_EQ(http.requests().size(), before + 1);
        EXPECT_EQ(toastText(), kFailed) << c.status << " " << c.body;
        EXPECT_EQ(box(), nullptr);
        EXPECT_NE(updateWindow(layer), nullptr);
        layer->removeFromParentAndCleanup(true);
        // The flag is set: a return to the scene asks nothing.
        QD_SceneLoginBackground* again = enter();
        frames(0.1);
        EXPECT_EQ(http.requests().size(), before + 1);
        again->removeFromParentAndCleanup(true);
    }
}

TEST_F(VersionGate, OnlyWebLinksAreOpened)
{
    // A well-formed reply whose link has a file scheme: the optional box still appears, but its
    // update button must not open the link.
    http.route("/update_info", reply(200, gate("2", "106", "file:///etc/passwd")));
    enter();
    ASSERT_TRUE(answered());
    ASSERT_NE(box(), nullptr);
    box()->onConfirmClicked(nullptr, 0);
    EXPECT_EQ(OCandCppHelper::lastUpdateUrl(), "");
    EXPECT_NE(box(), nullptr) << "the box shows again";
}

TEST_F(VersionGate, VersionsCompareByteByByteSkippingOnlyLocalDots)
{
    struct Case {
        const char* server;
        const char* local;
        bool update;
    };
    // Bytes are compared from the left and the first difference decides: 106 against 1.0.5 differs
    // at 6 and 5, so it is newer, while 10 against 9 is not, as 1 sorts below 9. If either side
    // runs out first there is no update, as with 1069 against 1.0.6 or 107 against 1.0.
    const Case cases[] = {{"106", "1.0.5", true},   {"105", "1.0.5", false}, {"1.0.6", "1.0.5", false},
                          {"106", "", false},       {"2", "1.9.9", true},    {"10", "9", false},
                          {"1069", "1.0.6", false}, {"", "1.0.5", false},    {"107", "1.0", false}};
    for (const Case& c : cases)
        EXPECT_EQ(QD_SceneLoginBackground::needsUpdate(c.server, c.local), c.update) << c.server << " vs " << c.local;
}

}  // namespace
