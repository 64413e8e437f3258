#pragma once

// A scripted HTTP/1.1 server on 127.0.0.1 (ephemeral port) for tests of the
// HTTP client. Each connection carries one request and is answered from the
// script for its path (query string excluded): a status, headers and body,
// after an optional delay; or never (silent); or cut off in the body. Every
// request is recorded. Unscripted paths answer 404 "no route".
//
// Made with Transport::Tls it speaks HTTPS (OpenSSL) with a self-signed
// certificate for 127.0.0.1 made at start; a client trusts it through
// certificatePem().

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct ScriptedReply {
    int status = 200;
    /// Extra header lines, "Name: value" each.
    std::vector<std::string> headers;
    std::string body;
    /// Wait before answering, in seconds.
    double delaySeconds = 0.0;
    /// Read the request, then send nothing until the client hangs up.
    bool silent = false;
    /// Announce the whole body but close after this many body bytes (-1: send all).
    long long closeAfterBodyBytes = -1;

    static ScriptedReply redirect(int status, const std::string& location) {
        ScriptedReply reply;
        reply.status = status;
        reply.headers.push_back("Location: " + location);
        return reply;
    }
};

struct RecordedRequest {
    std::string method;
    /// Path and query exactly as sent.
    std::string target;
    /// Header lines in arrival order, as sent ("Name: value").
    std::vector<std::string> headerLines;
    std::string body;

    /// Value of the first header with this name (any case); "" when absent.
    std::string header(const std::string& name) const;
};

class LoopbackHttpServer {
public:
    enum class Transport { Plain, Tls };

    /// Listens at once; check ok().
    explicit LoopbackHttpServer(Transport transport = Transport::Plain);
    /// Hangs up every connection and stops.
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool ok() const { return listenFd_ >= 0; }
    int port() const { return port_; }
    /// "http://127.0.0.1:<port>" + path ("https://" with TLS).
    std::string url(const std::string& path) const;
    /// The server's certificate in PEM; "" without TLS.
    const std::string& certificatePem() const { return certificatePem_; }

    /// Scripts the answer for a path; replaces an earlier script.
    void route(const std::string& path, const ScriptedReply& reply);
    /// Every request received so far, oldest first.
    std::vector<RecordedRequest> requests() const;
    /// Waits until at least count requests arrived; false on time-out.
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout) const;

private:
    void acceptLoop();
    void serve(int fd);
    /// Makes the key, certificate and TLS context; false on failure.
    bool setUpTls();
    /// Sleeps up to the time or until the server stops; false when stopping.
    bool pause(double seconds);

    int listenFd_ = -1;
    int port_ = 0;
    int wakePipe_[2] = {-1, -1};
    std::thread acceptor_;
    std::vector<std::thread> connections_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    std::vector<std::pair<std::string, ScriptedReply>> routes_;
    std::vector<RecordedRequest> requests_;
    /// SSL_CTX*, owned; null without TLS.
    void* tlsContext_ = nullptr;
    std::string certificatePem_;
};

}  // namespace testsupport
