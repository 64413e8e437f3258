#pragma once

// The platform side of the microblog glue: it drives the Sina and Tencent
// clients that WeiboManager owns and reports every outcome back to it. It
// keeps the Sina authorisation in the SDK's secure store under
// "SinaWeiboAuthData" (never logged) and at most one Sina post waiting for a
// log-in, made as soon as the log-in succeeds and dropped when it is
// cancelled. Main thread only.

#include <json/value.h>

#include <string>

#include "SinaWeiboClient.h"

class WeiboViewController : public SinaWeiboDelegate {
public:
    /// The secure store's key, and the fields of the saved authorisation.
    static constexpr const char* kAuthDataKey = "SinaWeiboAuthData";
    static constexpr const char* kAccessTokenKey = "AccessTokenKey";
    static constexpr const char* kExpirationDateKey = "ExpirationDateKey";
    static constexpr const char* kUserIdKey = "UserIDKey";
    static constexpr const char* kRefreshTokenKey = "refresh_token";
    /// The Sina requests the glue makes.
    static constexpr const char* kFollowPath = "friendships/create.json";
    static constexpr const char* kUpdatePath = "statuses/update.json";
    static constexpr const char* kUploadPath = "statuses/upload.json";
    /// Seconds the waiting indicator of a post stays at most.
    static constexpr int kPostWaitSeconds = 600;

    /// Saves or removes the Sina client's authorisation.
    void storeAuthData();
    void removeAuthData();
    /// Gives a new Sina client the saved authorisation, when one is complete.
    static void restoreAuthData(SinaWeiboClient& client);

    void sinaLogin();
    void sinaLogout();
    void tcLogin();
    void tcLogout();
    /// Starts the Sina log-in (its authorisation page).
    void loginButtonPressed();
    /// A Sina post; it waits for a log-in when the authorisation is not valid.
    /// A null image posts the text alone.
    void postString(const std::string& text, const char* imagePath);
    /// A Tencent broadcast; no authorisation check (callers make it).
    void postStringTC(const std::string& text, const char* imagePath);
    bool hasPendingPost() const { return m_hasPendingPost; }

    // The Sina client's outcomes.
    void sinaweiboDidLogIn(SinaWeiboClient& client) override;
    void sinaweiboDidLogOut(SinaWeiboClient& client) override;
    void sinaweiboLogInDidCancel(SinaWeiboClient& client) override;
    void sinaweiboDidFailLogIn(SinaWeiboClient& client) override;
    void sinaweiboAccessTokenInvalidOrExpired(SinaWeiboClient& client) override;
    void requestDidFinish(const std::string& path, const Json::Value& result) override;
    void requestDidFail(const std::string& path) override;

    // The Tencent client's outcomes.
    void onSuccessLogin();
    void onFailureLogin(const std::string& why);
    void postStart();
    void createSuccess(const Json::Value& result);
    void createFail(const std::string& why);

private:
    void dropPendingPost();

    bool m_hasPendingPost = false;
    std::string m_postText;
    /// The pending post's image name; "" for a text alone.
    std::string m_postImagePath;
};
