/*
 * Runs checkRedirect over a table of URL pairs and compares its verdict on following the redirect
 * and on whether both URLs share an origin.
 */
#include "network/detail/RedirectRule.h"

#include <gtest/gtest.h>

using engine::extension::checkRedirect;
using engine::extension::RedirectRule;

TEST(RedirectRule, JudgesSchemeAndOriginOfEachRedirect) {
    struct Case {
        const char* from;
        const char* to;
        bool follow;
        // True when scheme, host and port all match, ignoring host case and filling in the default
        // port: over http, A.Example:80 matches a.example, while port 8081 does not match 8080.
        bool sameOrigin;
    };
    const Case cases[] = {
        {"http://a.example/x", "http://a.example/y?z=1", true, true},
        {"http://a.example/x", "http://A.Example:80/y", true, true},
        {"https://a.example/x", "https://a.example:443/y", true, true},
        {"http://a.example:8080/x", "http://a.example:8081/x", true, false},
        {"http://a.example/x", "http://b.example/x", true, false},
        {"http://a.example/x", "https://a.example/x", true, false},
        {"https://a.example/x", "http://a.example/x", false, false},
        {"https://a.example/x", "HTTP://b.example/x", false, false},
        {"http://a.example/x", "file:///etc/passwd", false, false},
        {"http://a.example/x", "ftp://a.example/x", false, false},
        {"http://a.example/x", "not a url", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const RedirectRule rule = checkRedirect(c.from, c.to);
        EXPECT_EQ(c.follow, rule.follow);
        EXPECT_EQ(c.sameOrigin, rule.sameOrigin);
        // A refusal must carry a reason, and a followed redirect must leave it empty.
        EXPECT_EQ(c.follow, rule.why.empty());
    }
}
