#pragma once

// Scripted Sina and Tencent microblog peers on loopback for the tests of the
// microblog glue and the windows that use it: the settings point both
// clients at them, the SDK's secure store starts empty in the test's
// writable folder, and the peers answer the token request, following and
// posting until a test scripts otherwise. Helpers save an authorisation as
// an earlier run would have left it, and answer the authorisation page by
// tapping its buttons.

#include <json/json.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "ClientSettings.h"
#include "DataModel/PelkUserDefaults.h"
#include "MicroblogAuthorizeView.h"
#include "UIButton.h"
#include "UIWindow.h"
#include "features/publisher/WeiboManager.h"
#include "features/publisher/WeiboViewController.h"
#include "support/LoopbackHttpServer.h"

namespace weibotest {

inline testsupport::ScriptedReply reply(const std::string& body, int status = 200)
{
    testsupport::ScriptedReply r;
    r.status = status;
    r.body = body;
    return r;
}

inline double secondsFromNow(double seconds)
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() + seconds;
}

class MicroblogPeers {
public:
    /// Call after the writable folder is in place.
    void start()
    {
        client::ClientSettings::shared().sinaServer = peer.url("/sina/");
        client::ClientSettings::shared().tencentServer = peer.url("/tencent/");
        PelkUserDefaults::resetForTests();
        peer.route("/sina/oauth2/access_token",
                   reply(R"({"access_token":"sina-token-1","expires_in":3600,"uid":"77","refresh_token":"sina-r"})"));
        peer.route("/sina/friendships/create.json", reply(R"({"id":5})"));
        peer.route("/sina/statuses/update.json", reply(R"({"id":9})"));
        peer.route("/sina/statuses/upload.json", reply(R"({"id":10})"));
        peer.route("/tencent/oauth2/access_token",
                   reply(R"({"access_token":"tc-token-1","expires_in":3600,"openid":"o7","refresh_token":"tc-r"})"));
        peer.route("/tencent/friendships/add", reply(R"({"ret":0})"));
        peer.route("/tencent/t/add", reply(R"({"ret":0})"));
        peer.route("/tencent/t/add_pic", reply(R"({"ret":0})"));
    }
    void stop()
    {
        client::ClientSettings::resetShared();
        PelkUserDefaults::resetForTests();
    }

    /// A Sina authorisation saved by an earlier run (expired when `valid` is
    /// false), and the Sina client made again with it.
    static void savedSina(bool valid)
    {
        Json::Value data(Json::objectValue);
        data[WeiboViewController::kAccessTokenKey] = "sina-saved";
        data[WeiboViewController::kExpirationDateKey] = secondsFromNow(valid ? 3600 : -60);
        data[WeiboViewController::kUserIdKey] = "77";
        data[WeiboViewController::kRefreshTokenKey] = "sina-saved-r";
        PelkUserDefaults::secureStore().setObject(WeiboViewController::kAuthDataKey, data);
        WeiboManager::getInstance()->initSina();
    }
    /// The same for Tencent, whose client keeps its own.
    static void savedTencent(bool valid)
    {
        Json::Value data(Json::objectValue);
        data["access_token"] = "tc-saved";
        data["expiration_date"] = secondsFromNow(valid ? 3600 : -60);
        data["openid"] = "o7";
        PelkUserDefaults::secureStore().setObject("TencentWeiboAuthData", data);
        WeiboManager::getInstance()->initTC();
    }

    /// The authorisation page on screen; null when none shows.
    static uikit::UIWindow* authorisationPage()
    {
        for (uikit::UIWindow* window : uikit::UIWindow::visibleWindows())
            if (window->className() == MicroblogAuthorizeView::kViewName) return window;
        return nullptr;
    }
    /// Taps "授权" (or "取消") on the page; false when it does not show.
    static bool answerPage(bool authorise)
    {
        uikit::UIWindow* page = authorisationPage();
        if (page == nullptr) return false;
        auto* button = dynamic_cast<uikit::UIButton*>(page->findViewOfClass(
            authorise ? MicroblogAuthorizeView::kAuthoriseName : MicroblogAuthorizeView::kCancelName));
        if (button == nullptr) return false;
        button->touchBegan({1, 1});
        button->touchEnded({1, 1}, true);
        return true;
    }

    /// The requests received at `path`, their bodies read as JSON.
    std::vector<Json::Value> bodiesAt(const std::string& path) const
    {
        std::vector<Json::Value> bodies;
        for (const auto& request : peer.requests()) {
            if (request.path() != path) continue;
            Json::Value body;
            std::istringstream in(request.body);
            in >> body;
            bodies.push_back(body);
        }
        return bodies;
    }

    testsupport::LoopbackHttpServer peer;
};

}  // namespace weibotest
