/*
 * Holds a player's authorisation for one microblog service and uses it to sign requests. A log-in
 * goes from the page to askForToken(), which fills m_authorization only from a complete answer;
 * request() then adds that token to the fields it posts, and clears the authorisation when the
 * service says it has expired. Callbacks given to the page and to peerservice carry a weak copy of
 * m_alive and check it before touching the session, because they may run after it is destroyed.
 */
#include "MicroblogSession.h"

#include <chrono>
#include <utility>

#include "MicroblogAuthorizeView.h"
#include "PeerRequest.h"
#include "platform/CCCommon.h"

namespace {

// Wall-clock time since 1970 rather than a steady clock, because expiry dates are kept in a store
// and compared again in later runs.
double secondsNow()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

/// The text of a string field; "" when it is missing or not a text.
std::string answerTextOf(const Json::Value& answer, const char* key)
{
    const Json::Value& field = answer[key];
    return field.isString() ? field.asString() : std::string();
}

bool saysExpired(const Json::Value& answer) { return answerTextOf(answer, "error") == "expired"; }

}  // namespace

Json::Value MicroblogAuthorization::toJson(const Keys& keys) const
{
    Json::Value kept(Json::objectValue);
    kept[keys.accessToken] = accessToken;
    kept[keys.expirationDate] = expirationDate;
    kept[keys.userId] = userId;
    kept[keys.refreshToken] = refreshToken;
    return kept;
}

bool MicroblogAuthorization::fromJson(const Json::Value& kept, const Keys& keys, MicroblogAuthorization* into)
{
    // Everything required is checked before the first write, so a refusal leaves `into` as it was.
    // A missing key reads as null and fails its type test; the object test comes first because
    // members can only be looked up by name on an object.
    if (!kept.isObject() || !kept[keys.accessToken].isString() || !kept[keys.expirationDate].isNumeric() ||
        !kept[keys.userId].isString())
        return false;
    into->accessToken = kept[keys.accessToken].asString();
    into->expirationDate = kept[keys.expirationDate].asDouble();
    into->userId = kept[keys.userId].asString();
    into->refreshToken = answerTextOf(kept, keys.refreshToken);
    return true;
}

MicroblogSession::MicroblogSession(std::string serviceName, std::string userKey, BaseAddress base,
                                   std::string appKey, std::string appSecret, std::string redirectUri)
    : m_serviceName(std::move(serviceName)),
      m_userKey(std::move(userKey)),
      m_base(base),
      m_appKey(std::move(appKey)),
      m_appSecret(std::move(appSecret)),
      m_redirectUri(std::move(redirectUri))
{
}

MicroblogSession::~MicroblogSession() = default;

std::string MicroblogSession::base() const { return client::ClientSettings::shared().*m_base; }

bool MicroblogSession::isLoggedIn() const
{
    return !m_authorization.accessToken.empty() && !m_authorization.userId.empty();
}

// Without an authorisation the date is 0, long past, so this is true. The exact second of expiry
// already counts as expired.
bool MicroblogSession::isAuthorizeExpired() const { return secondsNow() >= m_authorization.expirationDate; }

void MicroblogSession::logIn(std::function<void(LogIn)> done)
{
    std::weak_ptr<int> alive = m_alive;
    // The page stays (hidden) until the next log-in: its own button is still
    // running when it answers.
    m_view = std::make_unique<MicroblogAuthorizeView>(m_serviceName, [this, alive, done](bool authorised) {
        // Checked before m_view is touched, since `this` may be gone by then.
        if (alive.expired()) return;
        m_view->dismiss();
        if (!authorised) {
            if (done) done(LogIn::Cancelled);
            return;
        }
        askForToken(done);
    });
    m_view->present();
}

void MicroblogSession::askForToken(std::function<void(LogIn)> done)
{
    Json::Value body(Json::objectValue);
    body["client_id"] = m_appKey;
    body["client_secret"] = m_appSecret;
    body["redirect_uri"] = m_redirectUri;
    body["grant_type"] = "authorization_code";
    std::weak_ptr<int> alive = m_alive;
    // The closing `true` marks the body as carrying a secret, so post() refuses a plain-http peer
    // elsewhere and reports it as a failed exchange.
    peerservice::post(
        base(), "oauth2/access_token", body,
        [this, alive, done](bool ok, const Json::Value& answer) {
            if (alive.expired()) return;
            // Gathered in a local first, so a failed or partial answer leaves the authorisation
            // already held in place. A failed exchange hands over an empty object, so these reads
            // then give empty texts.
            MicroblogAuthorization got;
            got.accessToken = answerTextOf(answer, "access_token");
            got.userId = answerTextOf(answer, m_userKey.c_str());
            got.refreshToken = answerTextOf(answer, "refresh_token");
            const Json::Value& expiresIn = answer["expires_in"];
            LogIn outcome = LogIn::Authorised;
            // Tested before the general failure: an "expired" answer would normally lack a token
            // too and would otherwise end as Failed.
            if (ok && saysExpired(answer)) {
                outcome = LogIn::TokenInvalid;
            } else if (!ok || got.accessToken.empty() || got.userId.empty() || !expiresIn.isNumeric() ||
                       expiresIn.asDouble() <= 0) {
                engine::CCLog("microblog: %s gave no authorisation", m_serviceName.c_str());
                outcome = LogIn::Failed;
            } else {
                // The peer gives a lifetime, not a date: 3600 received when the clock reads
                // 1000000 is kept as 1003600.
                got.expirationDate = secondsNow() + expiresIn.asDouble();
                m_authorization = got;
            }
            if (done) done(outcome);
        },
        true);
}

void MicroblogSession::request(const std::string& path, Json::Value fields,
                               std::function<void(Outcome, const Json::Value&)> done)
{
    // `fields` is this call's own copy, so the caller's object never gains the token. A field
    // already named "access_token" is overwritten.
    fields["access_token"] = m_authorization.accessToken;
    std::weak_ptr<int> alive = m_alive;
    peerservice::post(
        base(), path, fields,
        [this, alive, done](bool ok, const Json::Value& answer) {
            if (alive.expired()) return;
            Outcome outcome = Outcome::Answered;
            // "expired" is itself an "error" member, so it has to be recognised before the general
            // test below, or the dead token would be kept.
            if (ok && saysExpired(answer)) {
                // The service no longer takes this token.
                forget();
                outcome = Outcome::TokenInvalid;
            } else if (!ok || answer.isMember("error")) {
                outcome = Outcome::Failed;
            }
            // Runs after forget(), so on TokenInvalid the callback already finds the session
            // logged out.
            if (done) done(outcome, answer);
        },
        true);
}
