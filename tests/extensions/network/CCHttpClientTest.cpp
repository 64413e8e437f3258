/*
 * Runs an HTTP client against real servers on the loopback address and checks what reaches the
 * server and what comes back to the callback. A test builds a request, hands it to the client and
 * drops its own reference; a worker does the transfer, and the response waits until a scheduler
 * update calls the target. The test must therefore keep stepping frames, or nothing arrives.
 * Responses come in the order of sending, at most one a frame, and tests index the deliveries by
 * that order. The last groups cover the client on the shared director and a process that exits in
 * mid-transfer.
 */
#include "network/CCHttpClient.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"
#include "network/detail/CurlTransfer.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/ObjectLeakCheck.h"

using engine::CCNode;
using engine::CCObject;
using engine::CCScheduler;
using engine::NodeDataSelector;
using engine::extension::CCHttpClient;
using engine::extension::CCHttpRequest;
using engine::extension::CCHttpResponse;
using testsupport::ScriptedReply;

namespace {

// Copies of what a response held during the callback, so tests can look at them later without
// keeping the response or its request alive.
struct Delivery {
    int frame = 0;
    std::string tag;
    bool succeed = false;
    int code = 0;
    std::string body;
    std::string error;
    void* userData = nullptr;
    void* sender = nullptr;
};

/// Callback target that writes down every response it is handed.
class Recorder : public CCObject {
public:
    void onResponse(CCNode* sender, void* data) {
        CCHttpResponse* response = static_cast<CCHttpResponse*>(data);
        Delivery d;
        d.frame = *frame;
        d.tag = response->getHttpRequest()->getTag();
        d.succeed = response->isSucceed();
        d.code = response->getResponseCode();
        // Copied as a range and not as a C string, so a body with zero bytes keeps its length.
        d.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
        d.error = response->getErrorBuffer();
        d.userData = response->getHttpRequest()->getUserData();
        d.sender = sender;
        deliveries.push_back(d);
    }
    // Points at the counter of whoever steps the frames. It must be set before the first response,
    // since onResponse() reads through it.
    const int* frame = nullptr;
    std::vector<Delivery> deliveries;
};

/// Fails a test that leaves a request, response or callback target alive.
class HttpClient : public testsupport::ObjectLeakTest {
protected:
    void SetUp() override {
        // The base goes first here and last in TearDown(), so that its leak check spans everything
        // the test makes.
        ObjectLeakTest::SetUp();
        ASSERT_TRUE(server.ok());
        scheduler = new CCScheduler();
        client = CCHttpClient::createInstance(scheduler);
        recorder = new Recorder();
        recorder->frame = &frame;
    }

    void TearDown() override {
        // The client goes first: it may still hold requests, and these hold references to the
        // recorder.
        CCHttpClient::destroyInstance();
        scheduler->release();
        recorder->release();
        ObjectLeakTest::TearDown();
    }

    CCHttpRequest* makeRequest(CCHttpRequest::HttpRequestType type, const std::string& path, const char* tag) {
        return makeRequestTo(type, server.url(path), tag);
    }

    // The request comes back with one reference, owned by the caller, which sendAndRelease() gives
    // up. Its callback keeps the recorder retained, which is why tests expect the recorder's count
    // to be back at 1 once all requests are gone.
    CCHttpRequest* makeRequestTo(CCHttpRequest::HttpRequestType type, const std::string& url, const char* tag) {
        CCHttpRequest* request = new CCHttpRequest();
        request->setRequestType(type);
        request->setUrl(url.c_str());
        request->setTag(tag);
        request->setResponseCallback(recorder, static_cast<NodeDataSelector>(&Recorder::onResponse));
        return request;
    }

    /// Sends and drops the caller's reference, as the game does.
    void sendAndRelease(CCHttpRequest* request) {
        client->send(request);
        request->release();
    }

    /// One frame of the frame loop at 60 fps.
    void step() {
        // Counted before the update, so a response delivered in that update records this frame's
        // number.
        ++frame;
        clock.advance(1.0 / 60.0);
        scheduler->update(1.0f / 60.0f);
    }

    /// Steps frames until count responses arrived (real time passes for the worker).
    bool runUntilDelivered(size_t count, std::chrono::seconds limit = testsupport::kHangBound) {
        // The limit runs on the real clock, as the transfers do; step() moves just the fake one.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (recorder->deliveries.size() < count && std::chrono::steady_clock::now() < deadline) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // False means that the limit passed first. The loop stops as soon as count is reached, so
        // a surplus response goes unnoticed unless the test steps further.
        return recorder->deliveries.size() >= count;
    }

    testsupport::LoopbackHttpServer server;
    testsupport::FakeClock clock;
    CCScheduler* scheduler = nullptr;
    CCHttpClient* client = nullptr;
    Recorder* recorder = nullptr;
    int frame = 0;
};

TEST_F(HttpClient, ThreeRequestsInOneFrameAreDeliveredOnThreeFramesOldestFirst) {
    for (const char* path : {"/a", "/b", "/c"}) {
        ScriptedReply reply;
        reply.body = std::string("body of ") + path;
        server.route(path, reply);
    }
    sendAndRelease(makeRequest(CCHttpRequest::kHttpGet, "/a", "first"));
    sendAndRelease(makeRequest(CCHttpRequest::kHttpGet, "/b", "second"));
    sendAndRelease(makeRequest(CCHttpRequest::kHttpGet, "/c", "third"));
    // A request stays pending until its response is delivered. No frame has run yet, so the count
    // is 3 however far the worker has got.
    EXPECT_EQ(client->getPendingCount(), 3);
    ASSERT_TRUE(server.waitForRequests(3));
    // Let the worker finish the last transfer before frames run.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    ASSERT_TRUE(runUntilDelivered(3));
    const auto& got = recorder->deliveries;
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].tag, "first");
    EXPECT_EQ(got[1].tag, "second");
    EXPECT_EQ(got[2].tag, "third");
    // The responses were given time to finish before the first frame, so different frame numbers
    // show the limit of one delivery a frame and not the pace of the transfers.
    EXPECT_LT(got[0].frame, got[1].frame);
    EXPECT_LT(got[1].frame, got[2].frame);
    EXPECT_EQ(got[2].body, "body of /c");
    EXPECT_TRUE(got[0].succeed);
    EXPECT_EQ(got[0].code, 200);
    // The sender is the client itself; the recorder kept it as void*, so it is compared as a
    // CCObject address.
    EXPECT_EQ(got[0].sender, static_cast<void*>(static_cast<CCObject*>(client)));
    EXPECT_EQ(client->getPendingCount(), 0);

    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].target, "/a");
    EXPECT_EQ(seen[1].target, "/b");
    EXPECT_EQ(seen[2].target, "/c");
    EXPECT_EQ(recorder->retainCount(), 1u) << "requests released their target";
}

// The test server answers a path without a route with 404. An error status makes the response a
// failed one, but the callback still gets the status and the body.
TEST_F(HttpClient, ErrorStatusKeepsItsCodeAndBody) {
    sendAndRelease(makeRequest(CCHttpRequest::kHttpGet, "/missing?user=1", "404"));
    ASSERT_TRUE(runUntilDelivered(1));
    const Delivery& d = recorder->deliveries[0];
    EXPECT_FALSE(d.succeed);
    EXPECT_EQ(d.code, 404);
    EXPECT_EQ(d.body, "no route");
}

TEST_F(HttpClient, GetFollowsARedirectAndPostDoesNot) {
    server.route("/old", ScriptedReply::redirect(302, "/new"));
    ScriptedReply fresh;
    fresh.body = "fresh";
    server.route("/new", fresh);
    sendAndRelease(makeRequest(CCHttpRequest::kHttpGet, "/old", "get"));
    sendAndRelease(makeRequest(CCHttpRequest::kHttpPost, "/old", "post"));
    ASSERT_TRUE(runUntilDelivered(2));
    EXPECT_TRUE(recorder->deliveries[0].succeed);
    EXPECT_EQ(recorder->deliveries[0].code, 200);
    EXPECT_EQ(recorder->deliveries[0].body, "fresh");
    EXPECT_FALSE(recorder->deliveries[1].succeed);
    EXPECT_EQ(recorder->deliveries[1].code, 302);
    // GET /old, GET /new and POST /old. The 302 to the POST is handed back as its final status.
    EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(HttpClient, RedirectToAnotherSchemeIsRefused) {
    server.route("/elsewhere", ScriptedReply::redirect(302, "file:///etc/passwd"));
    sendAndRelease(makeRequest(CCHttpRequest::kHttpGet, "/elsewhere", "scheme"));
    ASSERT_TRUE(runUntilDelivered(1));
    EXPECT_FALSE(recorder->deliveries[0].succeed);
    // Neither a file's content nor the text of the redirect may be passed on as a body.
    EXPECT_TRUE(recorder->deliveries[0].body.empty());
    EXPECT_FALSE(recorder->deliveries[0].error.empty());
}

TEST_F(HttpClient, CallerHeadersFollowRedirectsOnlyWithinTheirOrigin) {
    // Two loopback servers on different ports are different origins; so is
    // the same port under another host name.
    testsupport::LoopbackHttpServer other;
    ASSERT_TRUE(other.ok());
    const std::string otherHost = "http://localhost:" + std::to_string(server.port());
    ScriptedReply landing;
    landing.body = "landed";
    server.route("/same/start", ScriptedReply::redirect(302, "/same/end"));
    server.route("/same/end", landing);
    server.route("/port/start", ScriptedReply::redirect(301, other.url("/port/end")));
    other.route("/port/end", landing);
    // This chain leaves for the other server and comes back. Headers dropped at the first hop must
    // stay dropped, even though the chain ends at the origin where it began.
    server.route("/back/start", ScriptedReply::redirect(307, other.url("/back/away")));
    other.route("/back/away", ScriptedReply::redirect(302, server.url("/back/end")));
    server.route("/back/end", landing);
    // Both host names lead to the same server and port, so headers that do not arrive were dropped
    // because of the name alone.
    server.route("/host/start", ScriptedReply::redirect(303, otherHost + "/host/end"));
    server.route("/host/end", landing);

    struct Case {
        const char* path;
        /// Final target and whether the caller's headers reach it.
        const char* end;
        bool headersAtEnd;
    };
    const Case cases[] = {
        {"/same/start", "/same/end", true},
        {"/port/start", "/port/end", false},
        {"/back/start", "/back/end", false},
        {"/host/start", "/host/end", false},
    };
    for (const Case& c : cases) {
        CCHttpRequest* request = makeRequest(CCHttpRequest::kHttpGet, c.path, c.path);
        request->setHeaders({"X-Session: secret-token", "X-Client: 3"});
        sendAndRelease(request);
    }
    const size_t total = sizeof(cases) / sizeof(cases[0]);
    ASSERT_TRUE(runUntilDelivered(total));

    // Every path in this test belongs to one server, so the two records can be merged and a
    // request told by its target.
    std::vector<testsupport::RecordedRequest> seen = server.requests();
    for (const auto& request : other.requests()) seen.push_back(request);
    // Deliveries keep the order of sending, so delivery i belongs to case i.
    for (size_t i = 0; i < total; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(recorder->deliveries[i].succeed);
        EXPECT_EQ(recorder->deliveries[i].body, "landed");
        bool startSeen = false;
        bool endSeen = false;
        for (const auto& request : seen) {
            if (request.target == c.path) {
                startSeen = true;
                EXPECT_EQ(request.header("X-Session"), "secret-token");
            } else if (request.target == c.end) {
                endSeen = true;
                EXPECT_EQ(request.header("X-Session"), c.headersAtEnd ? "secret-token" : "");
                EXPECT_EQ(request.header("X-Client"), c.headersAtEnd ? "3" : "");
            } else if (request.target == "/back/away") {
                EXPECT_EQ(request.header("X-Session"), "");
            }
        }
        // Without these flags, a request that did not reach a server would skip the header checks
        // above and go unnoticed.
        EXPECT_TRUE(startSeen);
        EXPECT_TRUE(endSeen);
    }
}

TEST_F(HttpClient, HttpsIsNeverRedirectedToHttp) {
    testsupport::LoopbackHttpServer secure(testsupport::LoopbackHttpServer::Transport::Tls);
    ASSERT_TRUE(secure.ok());
    // The test server signs its own certificate, so the client must be told to accept it. The
    // destructor replaces the setting even when an ASSERT returns early, and later tests do not
    // inherit it.
    struct Trust {
        explicit Trust(const std::string& pem) { engine::extension::setTrustedCertificatesForTesting(pem); }
        ~Trust() { engine::extension::setTrustedCertificatesForTesting(""); }
    } trust(secure.certificatePem());
    ScriptedReply landing;
    landing.body = "landed";
    server.route("/plain", landing);
    // The step down to http has to stop at the redirect, before the plain server sees a request.
    // /stay is the counterpart: a relative redirect stays on the same https origin and keeps the
    // caller's headers.
    secure.route("/down", ScriptedReply::redirect(302, server.url("/plain")));
    secure.route("/stay", ScriptedReply::redirect(301, "/end"));
    secure.route("/end", landing);
    for (const char* path : {"/down", "/stay"}) {
        CCHttpRequest* request = makeRequestTo(CCHttpRequest::kHttpGet, secure.url(path), path);
        request->setHeaders({"X-Session: secret-token"});
        sendAndRelease(request);
    }
    ASSERT_TRUE(runUntilDelivered(2));

    const Delivery& down = recorder->deliveries[0];
    EXPECT_FALSE(down.succeed);
    // The status of the refused redirect is kept, although the request as a whole fails.
    EXPECT_EQ(down.code, 302);
    EXPECT_TRUE(down.body.empty());
    EXPECT_NE(down.error.find("https to http"), std::string::npos) << down.error;
    EXPECT_TRUE(server.requests().empty()) << "nothing went out in clear text";

    const Delivery& stay = recorder->deliveries[1];
    EXPECT_TRUE(stay.succeed) << stay.error;
    EXPECT_EQ(stay.body, "landed");
    const auto seen = secure.requests();
    // /down, /stay and /end, in this order.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].target, "/end");
    EXPECT_EQ(seen[2].header("X-Session"), "secret-token");
}

TEST_F(HttpClient, SelfSignedCertificateIsRefusedUnlessTrusted) {
    testsupport::LoopbackHttpServer secure(testsupport::LoopbackHttpServer::Transport::Tls);
    ASSERT_TRUE(secure.ok());
    ScriptedReply landing;
    landing.body = "landed";
    secure.route("/end", landing);
    // No certificate has been set as trusted here, so the connection fails while TLS is being set
    // up, before any HTTP is sent. That leaves no status to report, hence -1, and an empty record
    // at the server.
    sendAndRelease(makeRequestTo(CCHttpRequest::kHttpGet, secure.url("/end"), "untrusted"));
    ASSERT_TRUE(runUntilDelivered(1));
    EXPECT_FALSE(recorder->deliveries[0].succeed);
    EXPECT_EQ(recorder->deliveries[0].code, -1);
    EXPECT_TRUE(recorder->deliveries[0].body.empty());
    EXPECT_TRUE(secure.requests().empty());
}

TEST_F(HttpClient, RedirectChainIsCutAfterTwentyHops) {
    // /hop0 to /hop21 all redirect. The client asks for /hop0 and follows 20 redirects up to
    // /hop20, whose 302 is the last answer: 1 + 20 = 21 requests. Going one hop further would show
    // as a 22nd.
    for (int i = 0; i < 22; ++i) {
        server.route("/hop" + std::to_string(i), ScriptedReply::redirect(302, "/hop" + std::to_string(i + 1)));
    }
    sendAndRelease(makeRequest(CCHttpRequest::kHttpGet, "/hop0", "loop"));
    ASSERT_TRUE(runUntilDelivered(1));
    EXPECT_FALSE(recorder->deliveries[0].succeed);
    EXPECT_EQ(recorder->deliveries[0].code, 302);
    EXPECT_FALSE(recorder->deliveries[0].error.empty());
    EXPECT_EQ(server.requests().size(), 21u);
}

TEST_F(HttpClient, SilentServerPastTheReadTimeoutFailsWithoutAStatus) {
    ScriptedReply silent;
    silent.silent = true;
    server.route("/silent", silent);
    // One second in place of the default 60, set before the request is sent.
    client->setTimeoutForRead(1);
    const auto start = std::chrono::steady_clock::now();
    sendAndRelease(makeRequest(CCHttpRequest::kHttpGet, "/silent", "quiet"));
    ASSERT_TRUE(runUntilDelivered(1));
    // Shows that the client did wait and did not fail at once for another reason; 900 ms leaves
    // some room below the full second.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    const Delivery& d = recorder->deliveries[0];
    EXPECT_FALSE(d.succeed);
    EXPECT_EQ(d.code, -1);
    EXPECT_FALSE(d.error.empty());
}

TEST_F(HttpClient, CallerHeadersArriveInOrderAndPostBodyIsSentWhole) {
    ScriptedReply ok;
    server.route("/post", ok);
    CCHttpRequest* request = makeRequest(CCHttpRequest::kHttpPost, "/post", "post");
    request->setHeaders({"X-First: 1", "X-Second: two", "X-Third: 3"});
    // Five bytes with no terminator. Treated as a C string at any step, the body would shrink to
    // the single byte before the first zero.
    const char body[] = {'a', '\0', 'b', '\0', 'c'};
    request->setRequestData(body, sizeof(body));
    // This lives on the stack: the request carries just its address and must hand it back
    // unchanged, without freeing it.
    int marker = 0;
    request->setUserData(&marker);
    sendAndRelease(request);
    ASSERT_TRUE(runUntilDelivered(1));
    EXPECT_TRUE(recorder->deliveries[0].succeed);
    EXPECT_EQ(recorder->deliveries[0].userData, &marker);

    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, std::string(body, sizeof(body)));
    std::vector<std::string> ours;
    for (const std::string& line : seen[0].headerLines) {
        // rfind() from position 0 is a prefix test. It leaves out header lines that the transfer
        // adds by itself, such as Host.
        if (line.rfind("X-", 0) == 0) ours.push_back(line);
    }
    EXPECT_EQ(ours, (std::vector<std::string>{"X-First: 1", "X-Second: two", "X-Third: 3"}));
}

TEST_F(HttpClient, RequestWithoutCallbackIsPerformedAndDiscarded) {
    server.route("/quiet", ScriptedReply());
    CCHttpRequest* request = new CCHttpRequest();
    request->setRequestType(CCHttpRequest::kHttpGet);
    request->setUrl(server.url("/quiet").c_str());
    sendAndRelease(request);
    // Serves as a marker: responses keep the order of sending, so once "after" is delivered, the
    // request without a callback has been dealt with too.
    sendAndRelease(makeRequest(CCHttpRequest::kHttpGet, "/quiet", "after"));
    ASSERT_TRUE(runUntilDelivered(1));
    EXPECT_EQ(recorder->deliveries[0].tag, "after");
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(client->getPendingCount(), 0);
}

TEST_F(HttpClient, EveryBadRequestStillGetsExactlyOneFailedResponse) {
    ScriptedReply cut;
    cut.body = std::string(10000, 'x');
    // The connection closes after 100 of 10000 bytes. That is well below the cap of 1000 set
    // further down, so this failure comes from the short body and not from the cap.
    cut.closeAfterBodyBytes = 100;
    server.route("/cut", cut);
    ScriptedReply big;
    big.body = std::string(5000, 'y');
    server.route("/big", big);
    client->setMaxResponseBytes(1000);

    // The unset type and the header with a line break are sent to a URL that has a route, so if
    // either went out, the server would count more than two requests.
    struct Case {
        const char* tag;
        CCHttpRequest::HttpRequestType type;
        std::string url;
        std::vector<std::string> headers;
    };
    // The checks below rely on positions in this table: 0 is the cut body, 1 the oversized one, 2
    // the unset type and 7 the closed port. New cases belong at the end.
    const Case cases[] = {
        {"cut", CCHttpRequest::kHttpGet, server.url("/cut"), {}},
        {"too big", CCHttpRequest::kHttpGet, server.url("/big"), {}},
        {"unset type", CCHttpRequest::kHttpUnkown, server.url("/big"), {}},
        {"header injection", CCHttpRequest::kHttpGet, server.url("/big"), {"X-Ok: 1", "X-Bad: 1\r\nX-Evil: 2"}},
        {"file scheme", CCHttpRequest::kHttpGet, "file:///etc/hostname", {}},
        {"ftp scheme", CCHttpRequest::kHttpGet, "ftp://127.0.0.1/", {}},
        {"empty url", CCHttpRequest::kHttpPost, "", {}},
        {"closed port", CCHttpRequest::kHttpGet, "http://127.0.0.1:1/", {}},
    };
    // Capturing starts before the first send, so the log check at the end covers all eight
    // failures.
    testsupport::LogCapture log;
    for (const Case& c : cases) {
        CCHttpRequest* request = new CCHttpRequest();
        request->setRequestType(c.type);
        request->setUrl(c.url.c_str());
        request->setTag(c.tag);
        // A line break inside a header would put a further header line on the wire. The whole
        // request is refused for it, although X-Ok is well formed.
        request->setHeaders(c.headers);
        request->setResponseCallback(recorder, static_cast<NodeDataSelector>(&Recorder::onResponse));
        sendAndRelease(request);
    }
    const size_t total = sizeof(cases) / sizeof(cases[0]);
    ASSERT_TRUE(runUntilDelivered(total));
    // The wait above ends with the eighth response. At one delivery a frame, thirty more frames
    // would bring out a second response to any of the requests.
    for (int i = 0; i < 30; ++i) step();
    ASSERT_EQ(recorder->deliveries.size(), total);
    for (size_t i = 0; i < total; ++i) {
        const Delivery& d = recorder->deliveries[i];
        EXPECT_EQ(d.tag, cases[i].tag);
        EXPECT_FALSE(d.succeed) << d.tag;
        EXPECT_FALSE(d.error.empty()) << d.tag;
    }
    EXPECT_EQ(recorder->deliveries[0].code, 200) << "status read before the cut";
    // Part of a body may be passed on with the failure, but no more than the server sent (100
    // bytes) or the cap allows (1000 bytes).
    EXPECT_LE(recorder->deliveries[0].body.size(), 100u);
    EXPECT_LE(recorder->deliveries[1].body.size(), 1000u);
    EXPECT_NE(recorder->deliveries[1].error.find("larger"), std::string::npos);
    // With no answer from a server there is no status, and the code is -1.
    EXPECT_EQ(recorder->deliveries[2].code, -1);
    EXPECT_EQ(recorder->deliveries[7].code, -1);
    // Only the cut and oversized requests reached the server.
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(client->getPendingCount(), 0);
    // URLs carry account data: no failure may write one to the log.
    for (const char* secret : {"127.0.0.1", "/cut", "/big", "hostname", "X-Evil"}) {
        EXPECT_FALSE(log.contains(secret)) << secret;
    }
}

TEST_F(HttpClient, DestroyingTheClientAbandonsATransferInProgress) {
    ScriptedReply silent;
    silent.silent = true;
    server.route("/hang", silent);
    sendAndRelease(makeRequest(CCHttpRequest::kHttpGet, "/hang", "hang"));
    sendAndRelease(makeRequest(CCHttpRequest::kHttpGet, "/hang", "queued"));
    // Now one transfer is in progress and the other request waits behind it, so destroying the
    // client has to deal with both.
    ASSERT_TRUE(server.waitForRequests(1));
    const auto start = std::chrono::steady_clock::now();
    CCHttpClient::destroyInstance();
    // Far below the default read timeout of 60 seconds: the client must break off the transfer and
    // not wait it out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(recorder->deliveries.empty());
    EXPECT_EQ(recorder->retainCount(), 1u) << "waiting requests were released";
    // TearDown() destroys the instance once more, and `client` would otherwise still point to the
    // destroyed one.
    client = CCHttpClient::createInstance(scheduler);
}

TEST(HttpClientDefaults, TimeoutsAndCapStartAtTheirDefaults) {
    CCScheduler* scheduler = new CCScheduler();
    CCHttpClient* client = CCHttpClient::createInstance(scheduler);
    EXPECT_EQ(client->getTimeoutForConnect(), 30);
    EXPECT_EQ(client->getTimeoutForRead(), 60);
    // 64 * 1024 * 1024 = 67108864 bytes.
    EXPECT_EQ(client->getMaxResponseBytes(), 64u * 1024u * 1024u);
    EXPECT_EQ(CCHttpClient::getInstance(), client);
    // A null request is ignored and does not count as pending.
    client->send(nullptr);
    EXPECT_EQ(client->getPendingCount(), 0);
    CCHttpClient::destroyInstance();
    scheduler->release();
}

}  // namespace

namespace {

// Ends the director a test made, after everything else the test holds went,
// so later tests run in the same process start without one.
struct DirectorMadeHere {
    // Read at construction, so this object must be declared before anything that may create the
    // director. As the first local it is also destroyed last.
    const bool existed = engine::CCDirector::hasSharedDirector();
    ~DirectorMadeHere() {
        if (!existed && engine::CCDirector::hasSharedDirector()) {
            engine::CCDirector::sharedDirector()->end();
            engine::CCDirector::sharedDirector()->mainLoop();
        }
    }
};

TEST(HttpClientOnTheDirector, SharedClientDeliversThroughTheDirectorsScheduler) {
    const DirectorMadeHere director;
    testsupport::LoopbackHttpServer server;
    ASSERT_TRUE(server.ok());
    ScriptedReply reply;
    reply.body = "from the frame loop";
    server.route("/ping", reply);

    // Made on demand, without being given a scheduler. The loop below updates just the director's
    // scheduler, so a delivery shows that the client registered itself there.
    CCHttpClient* client = CCHttpClient::getInstance();
    CCScheduler* scheduler = engine::CCDirector::sharedDirector()->getScheduler();
    Recorder* recorder = new Recorder();
    int frame = 0;
    recorder->frame = &frame;
    CCHttpRequest* request = new CCHttpRequest();
    request->setRequestType(CCHttpRequest::kHttpGet);
    request->setUrl(server.url("/ping").c_str());
    request->setResponseCallback(recorder, static_cast<NodeDataSelector>(&Recorder::onResponse));
    client->send(request);
    request->release();
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
    while (recorder->deliveries.empty() && std::chrono::steady_clock::now() < deadline) {
        ++frame;
        scheduler->update(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(recorder->deliveries.size(), 1u);
    EXPECT_EQ(recorder->deliveries[0].body, "from the frame loop");
    // Ends the client while the director still exists; `director` may take that down when the
    // scope closes.
    CCHttpClient::destroyInstance();
    recorder->release();
}

}  // namespace

namespace {

// Child of ProcessExitDuringATransferIsClean: leaves while a transfer waits.
// Runs only when that test starts it (DISABLED_ keeps it out of other runs).
TEST(HttpClientAtExit, DISABLED_Child) {
    // The URL comes through the environment, since the child is a new program image that shares no
    // variables with its parent.
    const char* url = std::getenv("HTTP_TEST_EXIT_URL");
    if (!url) GTEST_SKIP() << "runs only as the child of ProcessExitDuringATransferIsClean";
    CCScheduler* scheduler = new CCScheduler();
    CCHttpClient* client = CCHttpClient::createInstance(scheduler);
    scheduler->release();  // the client keeps its own reference
    CCHttpRequest* request = new CCHttpRequest();
    request->setRequestType(CCHttpRequest::kHttpGet);
    request->setUrl(url);
    client->send(request);
    request->release();
    // The parent closes the pipe's other end once the server holds the
    // request: the transfer is under way when the process leaves.
    const char* go = std::getenv("HTTP_TEST_EXIT_GO_FD");
    if (go) {
        char byte = 0;
        // Blocks until end of file: read() returns 0 once the last write end is closed. A call
        // broken off by a signal returns -1 with EINTR and is repeated.
        while (read(std::atoi(go), &byte, 1) < 0 && errno == EINTR) {
        }
    }
    // std::exit() runs static destructors and exit handlers, with the client not destroyed and its
    // transfer still waiting. That is the case under test, and _exit() would skip it.
    std::exit(0);
}

TEST(HttpClientAtExit, ProcessExitDuringATransferIsClean) {
    testsupport::LoopbackHttpServer server;
    ASSERT_TRUE(server.ok());
    ScriptedReply silent;
    silent.silent = true;
    server.route("/hang", silent);
    const std::string self = "/proc/self/exe";
    // The child leaves when this end is closed.
    int go[2] = {-1, -1};
    // Descriptors from pipe() stay open across exec, so the child can use go[0] by its number.
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child has to give up its copy of the write end. Otherwise the pipe would not reach
        // end of file when the parent closes its own, and the child would wait for itself.
        close(go[1]);
        setenv("HTTP_TEST_EXIT_URL", server.url("/hang").c_str(), 1);
        setenv("HTTP_TEST_EXIT_GO_FD", std::to_string(go[0]).c_str(), 1);
        // fork() copies just the calling thread, so the copy is replaced at once by a fresh run of
        // this same test program, with the child test as its filter.
        execl(self.c_str(), self.c_str(), "--gtest_filter=HttpClientAtExit.DISABLED_Child",
              "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
        // Reached when exec fails. _exit() skips the exit handlers copied from the parent, and the
        // status of 127 fails the check there.
        _exit(127);
    }
    close(go[0]);
    // Kept for a later check: an ASSERT here would return with the child still blocked on the pipe
    // and not waited for.
    const bool arrived = server.waitForRequests(1);
    // Lets the child go whether or not its request arrived, so that waitpid() can return.
    close(go[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(arrived) << "the child's request never reached the server";
    // False when a signal ended the child, as a crash during its exit would.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
