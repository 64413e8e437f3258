#pragma once

// The recharge centre's screens on a headless director with the view
// layer's overlay, against a scripted SDK server on loopback: a logged-in
// SDK account on the project p1:q1:s1, alerts recorded, and the chooser
// opened as the game's payment opens it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "support/HangBound.h"
#include "AlertService.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "PelkFixture.h"
#include "PelkRechargeParameters.h"
#include "UIKitOverlay.h"
#include "UIScreen.h"
#include "ViewControllers/RechargeCenter/PelkChooseRechargeTypeViewController.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "support/DirectorGLTest.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"

namespace pelktest {

using testsupport::Frame;

class RechargeScreenTest : public testsupport::DirectorGLTest {
protected:
    void SetUp() override
    {
        testsupport::DirectorGLTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(server.ok());
        client::ClientSettings::resetShared();
        client::ClientSettings::shared().sdkServerBase = server.url("/iossrv/");
        uikit::UIScreen::resetForTests();
        pelktest::resetSdkForTests();
        client::AlertService::shared().setMode(client::AlertService::Mode::Recording);
        client::AlertService::shared().clear();
        engine::CCScene* scene = engine::CCScene::create();
        scene->addChild(engine::CCLayerColor::create(engine::ccColor4B{0, 160, 0, 255}));
        director()->runWithScene(scene);
        director()->setProjection(engine::kCCDirectorProjection2D);
        overlay = uikit::UIKitOverlay::create();
        director()->setNotificationNode(overlay);
        server.route("/iossrv/gpm.do", jsonReply(R"({"codes":[0],"payMessages":[]})"));
        server.route("/iossrv/dsyn.do", jsonReply(R"({"codes":[0]})"));
        ASSERT_TRUE(PelkPlatform::defaultPlatform()->setaProject(pelktest::testProject()));
        PelkUserService::sharedInstance()->setUserName("payer_01");
        PelkUserService::sharedInstance()->setIsLogin(true);
    }

    void TearDown() override
    {
        director()->setNotificationNode(nullptr);
        pelktest::resetSdkForTests();
        for (int i = 0; i < 12; ++i) director()->getScheduler()->update(0.5f);
        client::AlertService::shared().clear();
        client::ClientSettings::resetShared();
        uikit::UIScreen::resetForTests();
        testsupport::DirectorGLTest::TearDown();
    }

    /// Opens the chooser as the game's payment does, with the channel list
    /// answered by `reply`, and waits for the answer to arrive.
    PelkChooseRechargeTypeViewController& open(const std::string& reply, const std::string& amount = "")
    {
        server.route("/iossrv/gpl.do", jsonReply(reply));
        auto parameters = std::make_shared<PelkRechargeParameters>();
        parameters->roleName = "{12},{100345}";
        if (!amount.empty()) parameters->setRechargeAmount(amount);
        EXPECT_EQ(PelkPlatform::defaultPlatform()->enterRechargeCenterView(parameters), 0);
        PelkKeyWindow::sharedInstance()->advance(0.3f);
        auto* screen = dynamic_cast<PelkChooseRechargeTypeViewController*>(
            PelkKeyWindow::sharedInstance()->rootViewController());
        EXPECT_NE(screen, nullptr);
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
        while (screen->isWaiting() && std::chrono::steady_clock::now() < deadline)
            PelkMainQueue::shared().waitAndDrain(std::chrono::milliseconds(50));
        return *screen;
    }

    std::vector<int> buttonTags(PelkChooseRechargeTypeViewController& screen) const
    {
        std::vector<int> tags;
        for (const auto& button : screen.rechargeTypeBtns()) tags.push_back(button->tag());
        return tags;
    }

    Frame drawn()
    {
        frame();
        Frame read;
        EXPECT_TRUE(testsupport::readFrame(surface(), read));
        return read;
    }

    /// Drains the main queue until `done` holds; false after 10 s.
    bool pumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            PelkMainQueue::shared().waitAndDrain(std::chrono::milliseconds(50));
        }
        return true;
    }

    /// The requests to one SDK endpoint so far.
    std::vector<testsupport::RecordedRequest> requestsTo(const std::string& endpoint) const
    {
        std::vector<testsupport::RecordedRequest> out;
        for (const auto& request : server.requests())
            if (request.path() == "/iossrv/" + endpoint) out.push_back(request);
        return out;
    }

    /// Waits for the `n`th request to an endpoint and gives its form.
    std::vector<std::pair<std::string, std::string>> formOf(const std::string& endpoint, size_t n = 1)
    {
        EXPECT_TRUE(pumpUntil([&] { return requestsTo(endpoint).size() >= n; })) << endpoint;
        const auto requests = requestsTo(endpoint);
        return requests.size() >= n ? decodeForm(requests[n - 1].body) : std::vector<std::pair<std::string, std::string>>{};
    }

    /// Runs the SDK's frame clock past a slide, then one more frame.
    static void settle()
    {
        PelkKeyWindow::sharedInstance()->advance(0.3f);
        PelkKeyWindow::sharedInstance()->advance(0);
    }

    testsupport::FileUtilsRoots roots;
    testsupport::LoopbackHttpServer server;
    uikit::UIKitOverlay* overlay = nullptr;
};

}  // namespace pelktest
