#pragma once

// The Tencent microblog client: the player authorises the game on the
// authorisation page, then the game follows accounts ("friendships/add") and
// broadcasts ("t/add", or "t/add_pic" with the picture's bytes). A broadcast
// answers the service's result dictionary ({"ret": 0}, or {"ret": 1,
// "errcode": 10} for posting too often). The client keeps its authorisation
// itself, in the secure store under "TencentWeiboAuthData". Callbacks run on
// the main thread and never after the client is gone. See MicroblogSession
// for the peer and what travels where.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MicroblogSession.h"

class TencentWeiboClient {
public:
    using Done = std::function<void()>;
    using Result = std::function<void(const Json::Value& result)>;
    using Failure = std::function<void(const std::string& why)>;

    /// Takes up the authorisation kept from an earlier log-in.
    TencentWeiboClient(const std::string& appKey, const std::string& appSecret, const std::string& redirectUri);

    bool isLoggedIn() const { return m_session.isLoggedIn(); }
    bool isAuthorizeExpired() const { return m_session.isAuthorizeExpired(); }

    /// Opens the authorisation page: `success` once authorised (and kept),
    /// `failure` when refused, cancelled or failed.
    void logIn(Done success, Failure failure);
    /// Forgets the authorisation at once; false when there was none or it
    /// could not be forgotten.
    bool logOut();
    /// Follows the account `name`.
    void followPeople(const std::string& name, const std::string& format, Result success, Failure failure);
    /// Broadcasts the text (with the picture when there is one): `start` as it
    /// goes out, then the result dictionary or the failure.
    void postText(const std::string& text, const std::vector<uint8_t>& picture, Done start, Result success,
                  Failure failure);

    MicroblogAuthorizeView* authorizeView() const { return m_session.authorizeView(); }

    /// The secure store's key of the kept authorisation.
    static constexpr const char* kAuthDataKey = "TencentWeiboAuthData";

private:
    void request(const std::string& path, Json::Value fields, Result success, Failure failure);

    MicroblogSession m_session;
};
