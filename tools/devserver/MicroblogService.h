#pragma once

// The Sina ("/sina/") and Tencent ("/tencent/") microblog peers on the HTTP
// port, with the data of the world's "sharing": the token request
// ("oauth2/access_token", for the configured app key and secret) hands out
// a token that lasts "expires_in" seconds; following ("friendships/create.json",
// "friendships/add") takes only the official account; posts
// ("statuses/update.json", "statuses/upload.json", "t/add", "t/add_pic") need a
// live token and "min_post_seconds" since the last post of that service. An
// unknown or run-out token answers {"error": "expired"}; Tencent's own
// refusals are result dictionaries ({"ret": 1, "errcode": 10} for posting
// too often). Bodies it cannot read (not a JSON object, a field missing or
// of another type) are answered 400. Posts are logged without their tokens.
// A long run keeps the latest 100 posts, each cut to 4096 bytes, and the
// latest 100 tokens.

#include "Log.h"
#include "WorldData.h"
#include "net/HttpServer.h"

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace devserver {

class MicroblogService {
public:
    MicroblogService(const SharingWorld& sharing, LogSink log);

    /// Whether the path is one of its peers'.
    static bool handles(const std::string& path);
    peernet::HttpReply handle(const peernet::HttpRequest& request);

    /// The texts posted so far, oldest first ("sina: text", "tencent: text").
    std::vector<std::string> posts() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Token {
        bool sina = true;
        Clock::time_point expires;
    };

    const SharingWorld& m_sharing;
    LogSink m_log;
    mutable std::mutex m_mutex;
    std::map<std::string, Token> m_tokens;
    /// When each service (true: Sina) last took a post.
    std::map<bool, Clock::time_point> m_lastPost;
    std::vector<std::string> m_posts;
    /// Posts taken in this run, the last one's number.
    unsigned m_postCount = 0;
    int m_nextToken = 1;
};

}  // namespace devserver
