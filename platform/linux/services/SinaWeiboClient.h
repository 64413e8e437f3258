#pragma once

// The Sina microblog client: the player authorises the game on the
// authorisation page, then the game follows accounts and posts for them
// ("friendships/create.json", "statuses/update.json", "statuses/upload.json"
// with the picture's bytes). Every outcome goes to the delegate on the main
// thread; an answer still on its way when the client goes is dropped. See
// MicroblogSession for the peer and what travels where.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MicroblogSession.h"

class SinaWeiboClient;

class SinaWeiboDelegate {
public:
    virtual ~SinaWeiboDelegate() = default;
    virtual void sinaweiboDidLogIn(SinaWeiboClient& client) = 0;
    virtual void sinaweiboDidLogOut(SinaWeiboClient& client) = 0;
    virtual void sinaweiboLogInDidCancel(SinaWeiboClient& client) = 0;
    virtual void sinaweiboDidFailLogIn(SinaWeiboClient& client) = 0;
    /// The service no longer takes the token; the client has forgotten it.
    virtual void sinaweiboAccessTokenInvalidOrExpired(SinaWeiboClient& client) = 0;
    /// A request's answer (`path` as asked).
    virtual void requestDidFinish(const std::string& path, const Json::Value& result) = 0;
    virtual void requestDidFail(const std::string& path) = 0;
};

class SinaWeiboClient {
public:
    /// `delegate` is not owned and must outlive the client.
    SinaWeiboClient(const std::string& appKey, const std::string& appSecret, const std::string& redirectUri,
                    SinaWeiboDelegate* delegate);

    /// A saved authorisation (the refresh token comes with a log-in).
    void setAuthorization(const std::string& accessToken, double expirationDate, const std::string& userId);
    const MicroblogAuthorization& authorization() const { return m_session.authorization(); }
    bool isLoggedIn() const { return m_session.isLoggedIn(); }
    bool isAuthorizeExpired() const { return m_session.isAuthorizeExpired(); }
    bool isAuthValid() const { return m_session.isAuthValid(); }

    /// Opens the authorisation page.
    void logIn();
    /// Forgets the authorisation; the delegate hears sinaweiboDidLogOut.
    void logOut();
    /// POSTs `fields` (and the picture, when there is one, as "pic") to `path`.
    void requestWithURL(const std::string& path, Json::Value fields, const std::vector<uint8_t>& picture = {});

    MicroblogAuthorizeView* authorizeView() const { return m_session.authorizeView(); }

private:
    MicroblogSession m_session;
    SinaWeiboDelegate* m_delegate;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
