/*
 * Drives log-in, log-out and posting on the Sina and Tencent microblogs through the clients that
 * WeiboManager hands out. Sina answers come back through the delegate methods, Tencent answers
 * through lambdas given along with the request. A Sina post made without a valid authorisation is
 * kept in the members, and sinaweiboDidLogIn sends it by calling postString again. The Sina
 * authorisation is written to the secure store after a log-in and deleted after a log-out or when
 * the token is reported invalid.
 */
#include "features/publisher/WeiboViewController.h"

#include <cstdint>
#include <vector>

#include "DataModel/PelkUserDefaults.h"
#include "TencentWeiboClient.h"
#include "model/base/QD_Message.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "features/publisher/WeiboManager.h"

namespace {

WeiboManager* manager() { return WeiboManager::getInstance(); }

void removeWeiboPopups() { QD_Message::sharedQD_Message()->removeALLMessage(); }

/// The bytes of an image of the application bundle; empty for no name or no file.
std::vector<uint8_t> bundleImage(const std::string& name)
{
    if (name.empty()) return {};
    engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
    unsigned long size = 0;
    unsigned char* data = files->getFileData(files->fullPathForFilename(name.c_str()).c_str(), "rb", &size);
    if (data == nullptr) {
        engine::CCLog("weibo: the picture %s cannot be read; the text goes alone", name.c_str());
        return {};
    }
    // The buffer from getFileData belongs to the caller, so its bytes are copied before delete[]
    // frees it.
    std::vector<uint8_t> bytes(data, data + size);
    delete[] data;
    return bytes;
}

/// The fields of "SinaWeiboAuthData".
constexpr MicroblogAuthorization::Keys kAuthKeys{
    WeiboViewController::kAccessTokenKey, WeiboViewController::kExpirationDateKey, WeiboViewController::kUserIdKey,
    WeiboViewController::kRefreshTokenKey};

// Tells posts from the follow request, since both are answered through requestDidFinish and
// requestDidFail. Only the two post paths take the indicator down and report a share; other paths
// are just logged.
bool isPostPath(const std::string& path)
{
    return path == WeiboViewController::kUpdatePath || path == WeiboViewController::kUploadPath;
}

}  // namespace

void WeiboViewController::storeAuthData()
{
    SinaWeiboClient* sina = manager()->getWeiboOc();
    if (sina == nullptr) return;
    PelkUserDefaults::secureStore().setObject(kAuthDataKey, sina->authorization().toJson(kAuthKeys));
    PelkUserDefaults::secureStore().synchronize();
}

void WeiboViewController::removeAuthData()
{
    PelkUserDefaults::secureStore().removeObjectForKey(kAuthDataKey);
    PelkUserDefaults::secureStore().synchronize();
}

// When fromJson finds no usable authorisation it returns false and the client is left as it was.
void WeiboViewController::restoreAuthData(SinaWeiboClient& client)
{
    MicroblogAuthorization saved;
    if (MicroblogAuthorization::fromJson(PelkUserDefaults::secureStore().objectForKey(kAuthDataKey), kAuthKeys, &saved))
        client.setAuthorization(saved.accessToken, saved.expirationDate, saved.userId);
}

// With a valid authorisation success is reported at once; otherwise the outcome arrives later
// through one of the delegate methods.
void WeiboViewController::sinaLogin()
{
    SinaWeiboClient* sina = manager()->getWeiboOc();
    if (sina == nullptr) return;
    if (sina->isAuthValid()) {
        manager()->onLoginSuccess();
        return;
    }
    sina->logIn();
}

// Unlike sinaLogin, it creates a missing client first and starts a log-in without looking at the
// current authorisation.
void WeiboViewController::loginButtonPressed()
{
    if (manager()->getWeiboOc() == nullptr) manager()->initSina();
    manager()->getWeiboOc()->logIn();
}

// Success is reported from sinaweiboDidLogOut, not here. Without a client or a valid authorisation
// the call does nothing and reports nothing.
void WeiboViewController::sinaLogout()
{
    SinaWeiboClient* sina = manager()->getWeiboOc();
    if (sina != nullptr && sina->isAuthValid()) sina->logOut();
}

void WeiboViewController::tcLogin()
{
    TencentWeiboClient* tc = manager()->getTCWeiBoOc();
    if (tc == nullptr) return;
    if (tc->isLoggedIn() && !tc->isAuthorizeExpired()) {
        manager()->onLoginSuccess();
        return;
    }
    // Both lambdas hold a bare this, so this object has to outlive the log-in they wait for.
    tc->logIn([this] { onSuccessLogin(); }, [this](const std::string& why) { onFailureLogin(why); });
}

// logOut gives its result directly, so the outcome is reported within this call; a missing client
// counts as a failed log-out.
void WeiboViewController::tcLogout()
{
    TencentWeiboClient* tc = manager()->getTCWeiBoOc();
    if (tc != nullptr && tc->logOut())
        manager()->onLogOutSuccess();
    else
        manager()->onLogOutFail();
}

void WeiboViewController::postString(const std::string& text, const char* imagePath)
{
    // The post is stored before the authorisation is checked, so that the log-in started below can
    // pick it up. Only one is held: a second call while waiting overwrites the first.
    m_hasPendingPost = true;
    m_postText = text;
    m_postImagePath = imagePath != nullptr ? imagePath : "";
    SinaWeiboClient* sina = manager()->getWeiboOc();
    if (sina == nullptr || !sina->isAuthValid()) {
        // Made once the log-in succeeds.
        loginButtonPressed();
        return;
    }
    QD_Message::sharedQD_Message()->showMessage("", kPostWaitSeconds);
    Json::Value fields(Json::objectValue);
    fields["status"] = m_postText;
    if (m_postImagePath.empty())
        sina->requestWithURL(kUpdatePath, fields);
    else
        sina->requestWithURL(kUploadPath, fields, bundleImage(m_postImagePath));
    // Comes after the request, which is built from these members. A post left pending here would
    // be sent again by the next log-in.
    dropPendingPost();
}

void WeiboViewController::postStringTC(const std::string& text, const char* imagePath)
{
    TencentWeiboClient* tc = manager()->getTCWeiBoOc();
    if (tc == nullptr) {
        manager()->onShareFail();
        return;
    }
    // postStart raises the waiting indicator; createSuccess and createFail each take it down
    // before they report.
    tc->postText(
        text, bundleImage(imagePath != nullptr ? imagePath : ""), [this] { postStart(); },
        [this](const Json::Value& result) { createSuccess(result); },
        [this](const std::string& why) { createFail(why); });
}

void WeiboViewController::dropPendingPost()
{
    m_hasPendingPost = false;
    m_postText.clear();
    m_postImagePath.clear();
}

void WeiboViewController::sinaweiboDidLogIn(SinaWeiboClient& client)
{
    storeAuthData();
    Json::Value follow(Json::objectValue);
    follow["source"] = manager()->sinaConfig().appKey;
    follow["screen_name"] = manager()->sinaConfig().name;
    client.requestWithURL(kFollowPath, follow);
    manager()->onLoginSuccess();
    if (m_hasPendingPost) {
        // Copies, because postString assigns to and then clears the very members these values come
        // from.
        const std::string text = m_postText;
        const std::string image = m_postImagePath;
        postString(text, image.empty() ? nullptr : image.c_str());
    }
}

void WeiboViewController::sinaweiboDidLogOut(SinaWeiboClient&)
{
    removeAuthData();
    manager()->onLogOutSuccess();
}

void WeiboViewController::sinaweiboLogInDidCancel(SinaWeiboClient&) { dropPendingPost(); }

// The pending post is kept, in contrast to a cancelled log-in, so a later successful log-in still
// sends it.
void WeiboViewController::sinaweiboDidFailLogIn(SinaWeiboClient&) { manager()->onLoginFail(); }

void WeiboViewController::sinaweiboAccessTokenInvalidOrExpired(SinaWeiboClient&)
{
    removeAuthData();
    QD_Message::toast("登陆过期");
}

void WeiboViewController::requestDidFinish(const std::string& path, const Json::Value&)
{
    if (!isPostPath(path)) {
        engine::CCLog("weibo: %s done", path.c_str());
        return;
    }
    removeWeiboPopups();
    manager()->onShareSuccess();
}

void WeiboViewController::requestDidFail(const std::string& path)
{
    if (!isPostPath(path)) {
        engine::CCLog("weibo: %s failed", path.c_str());
        return;
    }
    removeWeiboPopups();
    manager()->onShareFail();
}

void WeiboViewController::onSuccessLogin()
{
    // The follow request's outcome is only logged, so the log-in is reported as a success whatever
    // becomes of it.
    if (TencentWeiboClient* tc = manager()->getTCWeiBoOc())
        tc->followPeople(
            manager()->tcConfig().name, "json", [](const Json::Value&) { engine::CCLog("weibo: followed on Tencent"); },
            [](const std::string&) { engine::CCLog("weibo: following on Tencent failed"); });
    manager()->onLoginSuccess();
}

void WeiboViewController::onFailureLogin(const std::string&) { manager()->onLoginFail(); }

void WeiboViewController::postStart() { QD_Message::sharedQD_Message()->showMessage("", kPostWaitSeconds); }

// An answer that arrived can still be a refusal, so the body decides. A "ret" of 0 is a success;
// {"ret": 1, "errcode": 10} gives the message about sharing too often, and {"ret": 1, "errcode":
// 9} the plain failure. A "ret" that is missing or not an integer also counts as a failure.
void WeiboViewController::createSuccess(const Json::Value& result)
{
    removeWeiboPopups();
    const Json::Value& ret = result["ret"];
    if (ret.isInt() && ret.asInt() == 0) {
        manager()->onShareSuccess();
        return;
    }
    const Json::Value& code = result["errcode"];
    if (code.isInt() && code.asInt() == 10) {
        manager()->onShareFail("分享失败,不能过于频繁分享");
        return;
    }
    manager()->onShareFail();
}

void WeiboViewController::createFail(const std::string&)
{
    removeWeiboPopups();
    manager()->onShareFail();
}
