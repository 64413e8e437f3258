/*
 * Drives the update window through the states of its version manager and reads back the labels,
 * the retry button and the popup. The base fixture points the client at a loopback server that
 * leaves the window's own check unanswered, so a test can set the manager's status and counts by
 * hand and call updateStatus for one step. The derived fixture answers that check instead and
 * follows it through to the first login panel. The route and server address have to be set before
 * the window is created, because its check uses them.
 */
#include "features/login/QD_LayerVersionCheck.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/Game/StartupFixture.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox2.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/login/QD_LayerFirstLogin.h"
#include "model/login/VersionManager.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "support/LoopbackHttpServer.h"

namespace {

using engine::VersionManager;

// Bytes in one megabyte. The manager's sizes are set in bytes and the window prints them divided
// by this, so 3145728 shows as 3.0MB.
constexpr unsigned int kMegabyte = 1048576;

class UpdateWindow : public gametest::StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(http.ok());
        // firstListReply is virtual and is called from SetUp, not from a constructor, so a derived
        // fixture's reply is the one that gets routed.
        http.route("/jn/chn/MiniVer.xml", firstListReply());
        client::ClientSettings::shared().resourceServer = http.url("");
        window = QD_LayerVersionCheck::create();
        ASSERT_NE(window, nullptr);
        scene->addChild(window);
    }

    /// What the server answers the window's own check with. By default it
    /// never hears back, so each test sets the state itself. (The HTTP client
    /// works its requests one after another, so a check the window starts
    /// later would wait behind this one until the read time-out.)
    virtual testsupport::ScriptedReply firstListReply()
    {
        testsupport::ScriptedReply silent;
        silent.silent = true;
        return silent;
    }

    std::string description() { return window->getDescriptionLabel()->getString(); }
    std::string percent() { return window->getPercentLabel()->getString(); }
    int boxes() { return childrenTagged(popup::kBoxTag); }

    testsupport::LoopbackHttpServer http;
    QD_LayerVersionCheck* window = nullptr;  // owned by the scene
};

TEST_F(UpdateWindow, StartsCheckingWithTheRetryButtonOff)
{
    ASSERT_NE(window->getInitButton(), nullptr);
    EXPECT_EQ(description(), "检查文件中,请稍后...");
    // The starting text has no decimal; once a status step has run, zero reads "0.0%" instead.
    EXPECT_EQ(percent(), "0%");
    EXPECT_FALSE(window->getInitButton()->isEnabled());
    ASSERT_NE(window->getManager(), nullptr);
    // The request arriving shows that the check began by itself, although no reply comes back.
    EXPECT_TRUE(http.waitForRequests(1));
}

TEST_F(UpdateWindow, ComparingShowsTheCheckedShare)
{
    struct Case {
        int checked, total;
        const char* text;
    };
    // One of three files gives 33.3%. The row with a total of 0 covers the moment before the count
    // is known, where a plain division would have no result.
    const Case cases[] = {{1, 3, "33.3%"}, {3, 3, "100.0%"}, {0, 0, "0.0%"}};
    for (const Case& c : cases) {
        VersionManager* manager = window->getManager();
        manager->setStatus(VersionManager::kComparing);
        manager->setCheckedCount(c.checked);
        manager->setTotalCount(c.total);
        window->updateStatus(0);
        EXPECT_EQ(percent(), c.text);
        EXPECT_EQ(description(), "检查文件中,请稍后...");
    }
}

TEST_F(UpdateWindow, OffWifiTheSizeQuestionShowsOncePerCheck)
{
    // The on-wifi test below leaves this setting alone and relies on the value the fixture starts
    // with.
    client::ClientSettings::shared().wifi = false;
    VersionManager* manager = window->getManager();
    manager->setStatus(VersionManager::kListReady);
    manager->setTotalSize(3 * kMegabyte);
    window->updateStatus(0);
    auto* box = dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(popup::kBoxTag));
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->getTitleLabel()->getString(), "");
    EXPECT_STREQ(box->getTextLabel()->getString(),
                 "您当前未使用wifi连接，2G网络更新较慢，此次更新的大小为3.0MB，请问您是否需要继续更新？");
    // With the first box cleared away, a box found after the next steps could only come from a
    // repeated question.
    QD_Message::sharedQD_Message()->removeALLMessage();
    for (int i = 0; i < 5; ++i) window->updateStatus(0);
    frames(0.2);
    EXPECT_EQ(boxes(), 0) << "asked once, although the step runs every frame";
    EXPECT_EQ(description(), "检查文件中,请稍后...") << "nothing moves while the player decides";

    // "稍后更新": the refusal text and the retry button.
    window->onCancel(nullptr);
    EXPECT_EQ(description(), "更新暂未进行，点击屏幕任意位置，重新检查更新。");
    EXPECT_TRUE(window->getInitButton()->isEnabled());
    // One more status step must not write over the refusal text.
    window->updateStatus(0);
    EXPECT_EQ(description(), "更新暂未进行，点击屏幕任意位置，重新检查更新。");

    // The retry is a new check with a new manager, which asks again.
    window->onInitClicked(nullptr);
    frame();
    // The old pointer is compared but not dereferenced, because the manager behind it may be gone
    // after the retry.
    EXPECT_NE(window->getManager(), manager);
    EXPECT_FALSE(window->getInitButton()->isEnabled());
    EXPECT_EQ(description(), "检查文件中,请稍后...");
    window->getManager()->setStatus(VersionManager::kListReady);
    window->updateStatus(0);
    EXPECT_EQ(boxes(), 1);
}

TEST_F(UpdateWindow, OnWifiTheDownloadStartsWithoutAQuestionAndShowsItsProgress)
{
    VersionManager* manager = window->getManager();
    manager->setStatus(VersionManager::kListReady);
    manager->setTotalSize(3 * kMegabyte);
    // Evaluated from the left: 3145728 / 2 = 1572864 bytes, which is 1.5MB and half of the total.
    manager->setCompleteSize(3 * kMegabyte / 2);
    window->updateStatus(0);
    EXPECT_EQ(boxes(), 0);
    EXPECT_EQ(percent(), "50.0%");
    EXPECT_EQ(description(), "下载中，进度：1.5MB/3.0MB。");
    // A total of 0 must give 0.0% and not a division by zero.
    manager->setTotalSize(0);
    manager->setCompleteSize(0);
    window->updateStatus(0);
    EXPECT_EQ(percent(), "0.0%");
}

TEST_F(UpdateWindow, AFailedDownloadOffersTheRetry)
{
    window->getManager()->setStatus(VersionManager::kFailed);
    window->updateStatus(0);
    EXPECT_EQ(description(), "请检查您的网络,点击屏幕任意位置可尝试重新连接");
    EXPECT_TRUE(window->getInitButton()->isEnabled());
}

/// The server answers the window's own check: the bundle is current.
class UpdateWindowAnswered : public UpdateWindow {
protected:
    testsupport::ScriptedReply firstListReply() override
    {
        testsupport::ScriptedReply current;
        // The list holds a signature and no file entries, so there is nothing to download.
        current.body = "<List><Signature Version=\"1\"/></List>";
        return current;
    }
};

TEST_F(UpdateWindowAnswered, AFinishedCheckHandsOverToTheFirstLoginPanel)
{
    // The panel appears some frames after the reply, so the scene's children are searched again on
    // each pass. The array may be null while a node has no children, hence the check in the loop.
    ASSERT_TRUE(pumpUntil([&] {
        engine::CCArray* children = scene->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (dynamic_cast<QD_LayerFirstLogin*>(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return true;
        return false;
    }));
    window = nullptr;  // replaced and gone
    // The scene is searched by type, since the old window pointer can no longer be used to ask.
    engine::CCArray* children = scene->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        EXPECT_EQ(dynamic_cast<QD_LayerVersionCheck*>(static_cast<engine::CCNode*>(children->objectAtIndex(i))), nullptr);
}

}  // namespace
