/*
 * Answers the JSON POST requests of two microblog services, told apart by the path's first part:
 * issuing an access token, following the official account and posting, with or without a picture.
 * A client first trades its app key and secret for a token, which following and posting then
 * require until it runs out. Tokens, kept posts and the time of each service's last post are
 * shared state behind one mutex. Refusals take the form of the service asked, while malformed
 * requests get a bad-request reply.
 */
#include "MicroblogService.h"

#include "JsonPeer.h"

#include <json/json.h>

#include <memory>
#include <random>

namespace devserver {

using jsonpeer::badRequest;
using jsonpeer::jsonReply;
using jsonpeer::readObject;

namespace {

/// An {"error"} answer: Sina's refusals, and a token either service no longer takes.
peernet::HttpReply error(const std::string& what) {
    Json::Value out(Json::objectValue);
    out["error"] = what;
    return jsonReply(out);
}

/// Tencent's refusal dictionary.
peernet::HttpReply refused(int code) {
    // A ret of 1 marks a refusal, where the success replies in handle() carry 0.
    Json::Value out(Json::objectValue);
    out["ret"] = 1;
    out["errcode"] = code;
    return jsonReply(out);
}

/// Whether every key names a text field of the body.
/// Posts and tokens kept (the latest), and the part of each post kept.
constexpr size_t kMaxPosts = 100;
constexpr size_t kMaxTokens = 100;
// The bound covers the service prefix as well: "sina: " takes 6 bytes, so at most 4090 bytes of
// such a post's text are kept.
constexpr size_t kMaxPostBytes = 4096;

/// The text cut to `bytes` at most, at a character's start.
std::string cutText(const std::string& text, size_t bytes) {
    // Past this line text[bytes] is a valid index. The loop then steps back over UTF-8
    // continuation bytes: cutting 61 C3 A9 to 2 bytes finds A9 at index 2, moves to C3 at 1 and
    // keeps just the 61.
    if (text.size() <= bytes) return text;
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
    return text.substr(0, bytes);
}

// A missing key reads as a null value through the const operator[], so it fails the test like a
// value of another type and is not added to the body.
bool texts(const Json::Value& body, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        if (!body[key].isString()) return false;
    return true;
}

/// A token no one guesses: the service, a count and random hex digits.
std::string newToken(const char* service, int count) {
    // One engine per thread, seeded on that thread's first call, because a shared engine would
    // need a lock.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    // Room for 16 hex digits and the closing zero.
    char digits[17];
    snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random()));
    // The count keeps two tokens of a service apart even if their random digits were equal.
    return std::string(service) + "-" + std::to_string(count) + "-" + digits;
}

}  // namespace

MicroblogService::MicroblogService(const SharingWorld& sharing, LogSink log)
    : m_sharing(sharing), m_log(std::move(log)) {}

bool MicroblogService::handles(const std::string& path) {
    return path.rfind("/sina/", 0) == 0 || path.rfind("/tencent/", 0) == 0;
}

std::vector<std::string> MicroblogService::posts() const {
    // The list is copied under the lock, so the caller can read the result while new posts come
    // in.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_posts;
}

peernet::HttpReply MicroblogService::handle(const peernet::HttpRequest& request) {
    const std::string path = request.path();
    const bool sina = path.rfind("/sina/", 0) == 0;
    // Cuts the 6 characters of "/sina/" or the 9 of "/tencent/", so "/tencent/t/add" leaves
    // "t/add". Call this for paths that handles() accepts: another path is taken for Tencent's,
    // and substr() throws when it is shorter than 9.
    const std::string what = path.substr(sina ? 6 : 9);
    const char* service = sina ? "sina" : "tencent";
    const MicroblogPeer& peer = sina ? m_sharing.sina : m_sharing.tencent;
    if (request.method != "POST") return badRequest("POST only");
    Json::Value in;
    if (auto refused = readObject(request.body, in)) return *refused;
    // Taken after the body is parsed and held until the reply is built, log calls included. The
    // log sink must therefore not call posts() or handle() on this service, as the mutex is not
    // recursive.
    std::lock_guard<std::mutex> lock(m_mutex);

    if (what == "oauth2/access_token") {
        if (!texts(in, {"client_id", "client_secret"})) return badRequest("a token request needs the app's key and secret");
        // A service with no app key set refuses every token request, even one whose client_id is
        // empty as well.
        if (peer.appKey.empty() || in["client_id"].asString() != peer.appKey ||
            in["client_secret"].asString() != peer.appSecret) {
            m_log(std::string(service) + ": authorisation refused: unknown app");
            return error("invalid_client");
        }
        const std::string token = newToken(service, m_nextToken++);
        // Room is made before the insert, so the map does not grow past kMaxTokens. A token
        // dropped here is later answered as "expired", just like one that ran out.
        if (m_tokens.size() >= kMaxTokens) {
            // The token that runs out first gives way.
            auto first = m_tokens.begin();
            for (auto it = m_tokens.begin(); it != m_tokens.end(); ++it)
                if (it->second.expires < first->second.expires) first = it;
            m_tokens.erase(first);
        }
        m_tokens[token] = {sina, Clock::now() + std::chrono::seconds(peer.expiresIn)};
        Json::Value out(Json::objectValue);
        out["access_token"] = token;
        out["expires_in"] = peer.expiresIn;
        out[sina ? "uid" : "openid"] = peer.userId;
        // This one is not stored in m_tokens, so it is not accepted as an access token.
        out["refresh_token"] = newToken(service, m_nextToken++);
        m_log(std::string(service) + ": authorised");
        return jsonReply(out);
    }

    // The path is compared with the names of its own service, so "t/add" under "/sina/" is refused
    // as unknown.
    const bool follow = what == (sina ? "friendships/create.json" : "friendships/add");
    const bool post = sina ? (what == "statuses/update.json" || what == "statuses/upload.json")
                           : (what == "t/add" || what == "t/add_pic");
    if (!follow && !post) return badRequest("no such microblog path");
    if (!in["access_token"].isString()) return badRequest("a request needs \"access_token\"");
    const auto token = m_tokens.find(in["access_token"].asString());
    // An unknown token, one issued by the other service and one past its time all get the same
    // answer. A token is already out at the exact moment it expires.
    if (token == m_tokens.end() || token->second.sina != sina || token->second.expires <= Clock::now())
        return error("expired");

    if (follow) {
        const char* nameKey = sina ? "screen_name" : "name";
        if (!in[nameKey].isString()) return badRequest(std::string("following needs \"") + nameKey + "\"");
        if (in[nameKey].asString() != peer.officialAccount) return sina ? error("no such user") : refused(4);
        m_log(std::string(service) + ": followed the official account");
        Json::Value out(Json::objectValue);
        if (sina) out["screen_name"] = peer.officialAccount;
        else out["ret"] = 0;
        return jsonReply(out);
    }

    const char* textKey = sina ? "status" : "content";
    const bool withPicture = what == "statuses/upload.json" || what == "t/add_pic";
    if (!in[textKey].isString() || in[textKey].asString().empty())
        return badRequest(std::string("a post needs a non-empty \"") + textKey + "\"");
    if (withPicture && (!in["pic"].isString() || in["pic"].asString().empty()))
        return badRequest("a picture post needs \"pic\"");
    // The key is the service, so the wait is shared by all its tokens. With a minimum of 10
    // seconds and a post at second 100, one at 109 is refused and one at 110 goes through.
    const auto last = m_lastPost.find(sina);
    if (last != m_lastPost.end() && Clock::now() - last->second < std::chrono::seconds(peer.minPostSeconds)) {
        m_log(std::string(service) + ": post refused: too often");
        return sina ? error("too often") : refused(10);
    }
    // Set after the checks, so a refused or malformed post does not restart the wait.
    m_lastPost[sina] = Clock::now();
    if (m_posts.size() >= kMaxPosts) m_posts.erase(m_posts.begin());
    m_posts.push_back(cutText(std::string(service) + ": " + in[textKey].asString(), kMaxPostBytes));
    // Counts posts of both services and does not drop when old ones are erased, so ids do not
    // repeat while the list stays bounded.
    ++m_postCount;
    m_log(std::string(service) + ": post " + std::to_string(m_postCount) + (withPicture ? " with a picture" : ""));
    Json::Value out(Json::objectValue);
    if (sina) {
        out["id"] = static_cast<Json::UInt>(m_postCount);
        // The reply returns the full text, even where the kept copy was cut.
        out["text"] = in[textKey].asString();
    } else {
        out["ret"] = 0;
        out["errcode"] = 0;
    }
    return jsonReply(out);
}

}  // namespace devserver
