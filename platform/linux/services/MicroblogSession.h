#pragma once

// What the Sina and Tencent microblog clients share on this platform: the
// app's key, secret and redirect address, the player's authorisation, the
// authorisation page, and the exchanges with the service's peer (the setting
// "sinaServer" or "tencentServer"; a scripted fake in tests, the dev server
// in the README's run). Answers reach their callbacks once, on the main
// thread, and never after the session is gone. Tokens and the app secret
// travel only to an https peer (verified) or a loopback one: to a plain-http
// peer elsewhere nothing is sent and the exchange fails, with one log line.
// Neither is ever logged.
//
// Peer exchanges (JSON objects, POST to base + path):
//   "oauth2/access_token" {"client_id", "client_secret", "redirect_uri",
//       "grant_type": "authorization_code"}
//       -> {"access_token", "expires_in" (seconds), <user key>, "refresh_token"}
//   any request path     {"access_token", the request's own fields}
//       -> the service's answer object
// An answer {"error": "expired"} says the token is no longer good; any other
// "error" is a failure.

#include <json/value.h>

#include <functional>
#include <memory>
#include <string>

#include "ClientSettings.h"

class MicroblogAuthorizeView;

/// A player's authorisation of the game on a microblog service.
struct MicroblogAuthorization {
    std::string accessToken;
    /// Seconds since 1970 when the token runs out.
    double expirationDate = 0;
    std::string userId;
    std::string refreshToken;

    /// The names its fields are kept under in a store.
    struct Keys {
        const char* accessToken;
        const char* expirationDate;
        const char* userId;
        const char* refreshToken;
    };
    Json::Value toJson(const Keys& keys) const;
    /// Reads a kept one; false (nothing read) without its token, expiry or
    /// user id. The refresh token may be missing.
    static bool fromJson(const Json::Value& kept, const Keys& keys, MicroblogAuthorization* into);
};

class MicroblogSession {
public:
    enum class LogIn { Authorised, Cancelled, Failed, TokenInvalid };
    enum class Outcome { Answered, Failed, TokenInvalid };
    using BaseAddress = std::string client::ClientSettings::*;

    /// `userKey` names the user id in the token answer ("uid", "openid").
    MicroblogSession(std::string serviceName, std::string userKey, BaseAddress base, std::string appKey,
                     std::string appSecret, std::string redirectUri);
    ~MicroblogSession();
    MicroblogSession(const MicroblogSession&) = delete;
    MicroblogSession& operator=(const MicroblogSession&) = delete;

    const MicroblogAuthorization& authorization() const { return m_authorization; }
    void setAuthorization(const MicroblogAuthorization& authorization) { m_authorization = authorization; }
    /// Forgets the authorisation.
    void forget() { m_authorization = MicroblogAuthorization(); }
    /// A token and a user id are held.
    bool isLoggedIn() const;
    /// The token's time has run out (also when there is none).
    bool isAuthorizeExpired() const;
    /// Logged in and not expired.
    bool isAuthValid() const { return isLoggedIn() && !isAuthorizeExpired(); }
    const std::string& appKey() const { return m_appKey; }

    /// Shows the authorisation page; "授权" asks the peer for a token (kept
    /// on success), "取消" cancels. `done` hears the outcome once.
    void logIn(std::function<void(LogIn)> done);
    /// The page while it shows; null otherwise.
    MicroblogAuthorizeView* authorizeView() const { return m_view.get(); }

    /// POSTs `fields` with the access token to base + path.
    void request(const std::string& path, Json::Value fields, std::function<void(Outcome, const Json::Value&)> done);

private:
    void askForToken(std::function<void(LogIn)> done);
    std::string base() const;

    std::string m_serviceName;
    std::string m_userKey;
    BaseAddress m_base;
    std::string m_appKey;
    std::string m_appSecret;
    std::string m_redirectUri;
    MicroblogAuthorization m_authorization;
    std::unique_ptr<MicroblogAuthorizeView> m_view;
    /// Answers hold a weak reference: they are dropped once the session is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
