#pragma once

// The SDK over fresh writable and bundle folders, with a scripted SDK server
// on loopback as its base address. Completions arrive through the main
// queue, which the test drains while it waits for what it expects.

#include <gtest/gtest.h>
#include <json/value.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/HangBound.h"
#include "ClientSettings.h"
#include "DataModel/PelkUserDefaults.h"
#include "Model/PelkConfig.h"
#include "Model/PelkUserService.h"
#include "PelkPlatform.h"
#include "PelkProject.h"
#include "UILabel.h"
#include "UIWindow.h"
#include "UIWindow/PelkKeyWindow.h"
#include "Utility/PelkDevice.h"
#include "Utility/PelkDispatch.h"
#include "Utility/PelkLocalImageCache.h"
#include "network/detail/CurlTransfer.h"
#include "support/FileUtilsRoots.h"
#include "support/LoopbackHttpServer.h"

namespace pelktest {

/// The texts of the toasts in the visible windows, oldest first.
inline std::vector<std::string> toastTexts()
{
    std::vector<std::string> texts;
    std::function<void(uikit::UIView&)> walk = [&](uikit::UIView& view) {
        if (view.className() == "PelkToast") {
            for (const auto& child : view.subviews())
                if (auto* label = dynamic_cast<uikit::UILabel*>(child.get())) texts.push_back(label->text());
            return;
        }
        for (const auto& child : view.subviews()) walk(*child);
    };
    for (uikit::UIWindow* window : uikit::UIWindow::visibleWindows()) walk(*window);
    return texts;
}

/// The tests' online project p1:q1:s1.
inline PelkProject testProject()
{
    PelkProject project;
    project.projectId = "p1";
    project.productId = "q1";
    project.serverId = "s1";
    project.isOnlineGame = true;
    return project;
}

/// "a=b&c=d" percent-decoded, pairs in order ("+" is a space, as a form
/// decoder reads it).
inline std::vector<std::pair<std::string, std::string>> decodeForm(const std::string& body)
{
    auto decode = [](const std::string& text) {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '+') {
                out.push_back(' ');
            } else if (text[i] == '%' && i + 2 < text.size()) {
                out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
                i += 2;
            } else {
                out.push_back(text[i]);
            }
        }
        return out;
    };
    std::vector<std::pair<std::string, std::string>> pairs;
    if (body.empty()) return pairs;
    size_t start = 0;
    for (;;) {
        const size_t amp = body.find('&', start);
        const std::string pair = body.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        const size_t eq = pair.find('=');
        pairs.emplace_back(decode(pair.substr(0, eq)), eq == std::string::npos ? "" : decode(pair.substr(eq + 1)));
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return pairs;
}

inline std::vector<std::string> keysOf(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::vector<std::string> keys;
    for (const auto& pair : pairs) keys.push_back(pair.first);
    return keys;
}

inline testsupport::ScriptedReply jsonReply(const std::string& body, int status = 200)
{
    testsupport::ScriptedReply reply;
    reply.status = status;
    reply.headers.push_back("Content-Type: application/json");
    reply.body = body;
    return reply;
}

/// Lets the SDK's work in flight end: waits for the background queue to
/// run dry and drains what its jobs posted to the main queue, until neither
/// has anything left (a drained completion may start another request).
inline void settleSdkQueues()
{
    for (int round = 0; round < 50; ++round) {
        EXPECT_TRUE(PelkBackgroundQueue::shared().waitUntilIdle(testsupport::kHangBound)) << "a job hangs";
        if (PelkMainQueue::shared().drain() == 0) return;
    }
    ADD_FAILURE() << "the queues never settled";
}

/// No work in flight, logged out, no project, no window and no registered
/// screen, stores and caches read afresh.
inline void resetSdkForTests()
{
    settleSdkQueues();
    PelkUserService::sharedInstance()->resetForTests();
    PelkConfig::sharedInstance()->resetForTests();
    PelkKeyWindow::sharedInstance()->resetForTests();
    PelkKeyWindow::unregisterScreensForTests();
    PelkPlatform::defaultPlatform()->resetForTests();
    PelkLocalImageCache::sharedInstance()->clearCache();
    PelkUserDefaults::resetForTests();
    PelkDevice::resetForTests();
}

class PelkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.ok());
        client::ClientSettings::resetShared();
        client::ClientSettings::shared().sdkServerBase = server.url("/iossrv/");
        resetSdk();
    }

    void TearDown() override
    {
        resetSdk();
        client::ClientSettings::resetShared();
    }

    static void resetSdk() { resetSdkForTests(); }

    /// Accepts the project p1:q1:s1 (its pay-cancel request answered empty).
    void acceptProject(bool online = true)
    {
        if (!routed("/iossrv/gpm.do")) server.route("/iossrv/gpm.do", jsonReply(R"({"codes":[0],"payMessages":[]})"));
        PelkProject project = testProject();
        project.isOnlineGame = online;
        ASSERT_TRUE(PelkPlatform::defaultPlatform()->setaProject(project));
    }

    /// Drains the main queue until `done` holds; false after 10 s.
    bool pumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            PelkMainQueue::shared().waitAndDrain(std::chrono::milliseconds(200));
        }
        return true;
    }

    /// The requests to one endpoint so far.
    std::vector<testsupport::RecordedRequest> requestsTo(const std::string& endpoint) const
    {
        std::vector<testsupport::RecordedRequest> out;
        for (const auto& request : server.requests()) {
            if (request.path() == "/iossrv/" + endpoint) out.push_back(request);
        }
        return out;
    }

    void route(const std::string& endpoint, const testsupport::ScriptedReply& reply)
    {
        server.route("/iossrv/" + endpoint, reply);
        m_routed["/iossrv/" + endpoint] = true;
    }

    bool routed(const std::string& path) const { return m_routed.count(path) != 0; }

    testsupport::FileUtilsRoots roots;
    testsupport::LoopbackHttpServer server;

private:
    std::map<std::string, bool> m_routed;
};

}  // namespace pelktest
