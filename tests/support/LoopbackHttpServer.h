#pragma once

// A scripted HTTP/1.1 server on 127.0.0.1 (ephemeral port) for tests of the
// HTTP client, built on the dev server's HTTP peer. Each connection carries
// one request and is answered from the script for its path (query string
// excluded): a status, headers and body, after an optional delay; or never
// (silent); or cut off in the body. Every request is recorded. Unscripted
// paths answer 404 "no route"; a request that cannot be parsed answers 400.
//
// Made with Transport::Tls it speaks HTTPS (OpenSSL) with a self-signed
// certificate for 127.0.0.1 made at start; a client trusts it through
// certificatePem().

#include "net/HttpServer.h"
#include "support/HangBound.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

/// The reply for a path; see peernet::HttpReply for the misbehaviours.
using ScriptedReply = peernet::HttpReply;
/// A request as received.
using RecordedRequest = peernet::HttpRequest;

class LoopbackHttpServer {
public:
    enum class Transport { Plain, Tls };

    /// Listens at once; check ok().
    explicit LoopbackHttpServer(Transport transport = Transport::Plain);
    /// Hangs up every connection and stops.
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool ok() const { return server_ != nullptr && server_->listening(); }
    int port() const { return server_ != nullptr ? server_->port() : 0; }
    /// "http://127.0.0.1:<port>" + path ("https://" with TLS).
    std::string url(const std::string& path) const;
    /// The server's certificate in PEM; "" without TLS.
    const std::string& certificatePem() const { return certificatePem_; }

    /// Scripts the answer for a path; replaces an earlier script.
    void route(const std::string& path, const ScriptedReply& reply);
    /// Every request received so far, oldest first.
    std::vector<RecordedRequest> requests() const;
    /// Waits until at least count requests arrived; false on time-out (by
    /// default a hang detector: the wait ends when the requests are in).
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout = kHangBound) const;

private:
    ScriptedReply handle(const RecordedRequest& request);
    /// Makes the key, certificate and TLS context; false on failure.
    bool setUpTls();
    /// Wraps an accepted socket in TLS; null (socket closed) when the handshake fails.
    std::unique_ptr<peernet::HttpStream> tlsStream(int fd);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::pair<std::string, ScriptedReply>> routes_;
    std::vector<RecordedRequest> requests_;
    /// SSL_CTX*, owned; null without TLS.
    void* tlsContext_ = nullptr;
    std::string certificatePem_;
    /// Declared last: it stops before the script and the TLS context go.
    std::unique_ptr<peernet::HttpServer> server_;
};

}  // namespace testsupport
