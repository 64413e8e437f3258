/*
 * Keeps a microblog log-in across runs and sends follow and broadcast requests through one
 * MicroblogSession. The constructor hands a stored authorisation to the session, logIn stores a
 * new one, and logOut or an answer that the token is invalid takes it out of the secure store
 * again. followPeople and postText build JSON fields and pass them to request, which turns the
 * session's outcome into the success or failure callback.
 */
#include "TencentWeiboClient.h"

#include "DataModel/PelkUserDefaults.h"
#include "PeerRequest.h"

namespace {

/// The kept authorisation's fields.
constexpr MicroblogAuthorization::Keys kKeys{"access_token", "expiration_date", "openid", "refresh_token"};

}  // namespace

TencentWeiboClient::TencentWeiboClient(const std::string& appKey, const std::string& appSecret,
                                       const std::string& redirectUri)
    : m_session("腾讯微博", "openid", &client::ClientSettings::tencentServer, appKey, appSecret, redirectUri)
{
    MicroblogAuthorization kept;
    // When fromJson finds no readable authorisation the session stays as constructed.
    if (MicroblogAuthorization::fromJson(PelkUserDefaults::secureStore().objectForKey(kAuthDataKey), kKeys, &kept))
        m_session.setAuthorization(kept);
}

void TencentWeiboClient::logIn(Done success, Failure failure)
{
    m_session.logIn([this, success, failure](MicroblogSession::LogIn outcome) {
        if (outcome != MicroblogSession::LogIn::Authorised) {
            if (failure) failure(outcome == MicroblogSession::LogIn::Cancelled ? "cancelled" : "not authorised");
            return;
        }
        // Stored and synchronised before success runs, so the callback can count on the log-in
        // being kept.
        PelkUserDefaults::secureStore().setObject(kAuthDataKey, m_session.authorization().toJson(kKeys));
        PelkUserDefaults::secureStore().synchronize();
        if (success) success();
    });
}

bool TencentWeiboClient::logOut()
{
    // With no log-in the store is left alone. Otherwise the result is that of synchronize, so
    // false can also mean the session is already logged out but the removal was not written.
    if (!m_session.isLoggedIn()) return false;
    m_session.forget();
    PelkUserDefaults::secureStore().removeObjectForKey(kAuthDataKey);
    return PelkUserDefaults::secureStore().synchronize();
}

void TencentWeiboClient::followPeople(const std::string& name, const std::string& format, Result success,
                                      Failure failure)
{
    Json::Value fields(Json::objectValue);
    fields["name"] = name;
    fields["format"] = format;
    request("friendships/add", std::move(fields), std::move(success), std::move(failure));
}

void TencentWeiboClient::postText(const std::string& text, const std::vector<uint8_t>& picture, Done start,
                                  Result success, Failure failure)
{
    Json::Value fields(Json::objectValue);
    fields["content"] = text;
    fields["format"] = "json";
    // The picture decides both field and path: empty bytes go to "t/add" without "pic", others to
    // "t/add_pic" as base64 text.
    if (!picture.empty()) fields["pic"] = peerservice::base64(picture);
    if (start) start();
    request(picture.empty() ? "t/add" : "t/add_pic", std::move(fields), std::move(success), std::move(failure));
}

void TencentWeiboClient::request(const std::string& path, Json::Value fields, Result success, Failure failure)
{
    m_session.request(path, std::move(fields),
                      [success, failure](MicroblogSession::Outcome outcome, const Json::Value& answer) {
                          if (outcome == MicroblogSession::Outcome::Answered) {
                              if (success) success(answer);
                              return;
                          }
                          // An invalid token is dropped from the store too, or the next run's
                          // constructor would take it up again; other failures leave it kept.
                          if (outcome == MicroblogSession::Outcome::TokenInvalid) {
                              PelkUserDefaults::secureStore().removeObjectForKey(kAuthDataKey);
                              PelkUserDefaults::secureStore().synchronize();
                          }
                          if (failure) failure(outcome == MicroblogSession::Outcome::TokenInvalid ? "expired" : "failed");
                      });
}
