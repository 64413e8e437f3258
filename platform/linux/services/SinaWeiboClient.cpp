/*
 * Puts a Sina-specific face on MicroblogSession and translates its outcomes into delegate calls.
 * Log-ins and requests pass to m_session, which holds the authorisation and drops late answers.
 * Only logOut() queues a call of its own, so it alone needs m_alive. The delegate is called
 * without a null check and has to be a real object.
 */
#include "SinaWeiboClient.h"

#include "PeerRequest.h"
#include "Utility/PelkDispatch.h"

SinaWeiboClient::SinaWeiboClient(const std::string& appKey, const std::string& appSecret,
                                 const std::string& redirectUri, SinaWeiboDelegate* delegate)
    : m_session("新浪微博", "uid", &client::ClientSettings::sinaServer, appKey, appSecret, redirectUri),
      m_delegate(delegate)
{
}

void SinaWeiboClient::setAuthorization(const std::string& accessToken, double expirationDate,
                                       const std::string& userId)
{
    // A fresh value replaces the whole authorisation, so a refresh token from an earlier log-in is
    // dropped with it.
    MicroblogAuthorization authorization;
    authorization.accessToken = accessToken;
    authorization.expirationDate = expirationDate;
    authorization.userId = userId;
    m_session.setAuthorization(authorization);
}

void SinaWeiboClient::logIn()
{
    // A bare `this` is enough: m_session is a member and does not call back once it is gone.
    m_session.logIn([this](MicroblogSession::LogIn outcome) {
        switch (outcome) {
            case MicroblogSession::LogIn::Authorised: m_delegate->sinaweiboDidLogIn(*this); break;
            case MicroblogSession::LogIn::Cancelled: m_delegate->sinaweiboLogInDidCancel(*this); break;
            case MicroblogSession::LogIn::Failed: m_delegate->sinaweiboDidFailLogIn(*this); break;
            case MicroblogSession::LogIn::TokenInvalid: m_delegate->sinaweiboAccessTokenInvalidOrExpired(*this); break;
        }
    });
}

void SinaWeiboClient::logOut()
{
    m_session.forget();
    std::weak_ptr<int> alive = m_alive;
    // The authorisation is forgotten at once, but the delegate hears of it from the queue, after
    // logOut() has returned. The client may be destroyed in between, hence the weak reference.
    PelkMainQueue::shared().post([this, alive] {
        if (!alive.expired()) m_delegate->sinaweiboDidLogOut(*this);
    });
}

void SinaWeiboClient::requestWithURL(const std::string& path, Json::Value fields, const std::vector<uint8_t>& picture)
{
    if (!picture.empty()) fields["pic"] = peerservice::base64(picture);
    m_session.request(path, std::move(fields), [this, path](MicroblogSession::Outcome outcome, const Json::Value& answer) {
        if (outcome == MicroblogSession::Outcome::Answered) {
            m_delegate->requestDidFinish(path, answer);
            return;
        }
        // An expired token makes two calls, the failed request first and then the lost
        // authorisation, so a delegate can settle the request before it asks for a new log-in.
        m_delegate->requestDidFail(path);
        if (outcome == MicroblogSession::Outcome::TokenInvalid) m_delegate->sinaweiboAccessTokenInvalidOrExpired(*this);
    });
}
