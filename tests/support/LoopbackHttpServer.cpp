/*
 * Answers HTTP or HTTPS requests from a table of scripted replies and records what arrived. The
 * constructor prepares the TLS context first when asked, then starts the peer server with
 * callbacks: one turns a request into a reply, the other, with TLS only, wraps an accepted socket.
 * The route table and the request log are guarded by one mutex, and each recorded request wakes
 * the waiters.
 */
#include "support/LoopbackHttpServer.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>

namespace testsupport {
namespace {

/// One accepted connection spoken over TLS.
class TlsStream : public peernet::HttpStream {
public:
    TlsStream(int fd, SSL* ssl) : m_fd(fd), m_ssl(ssl) {}
    // Bytes OpenSSL has already decrypted no longer show as readable on the socket, so they are
    // reported here.
    bool buffered() const override { return SSL_pending(m_ssl) > 0; }
    ssize_t readSome(char* buffer, size_t size) override {
        const int got = SSL_read(m_ssl, buffer, static_cast<int>(std::min<size_t>(size, 1 << 30)));
        // A close by the peer (0) and an error both become -1, so the caller cannot tell them
        // apart.
        return got > 0 ? got : -1;
    }
    bool sendAll(const char* data, size_t size) override {
        // SSL_write takes an int length, so a piece is at most 1 GiB; a partial write continues
        // from where it stopped, and size 0 succeeds without writing.
        while (size > 0) {
            const int sent = SSL_write(m_ssl, data, static_cast<int>(std::min<size_t>(size, 1 << 30)));
            if (sent <= 0) return false;
            data += sent;
            size -= static_cast<size_t>(sent);
        }
        return true;
    }
    void close(bool orderly) override {
        // The close notice must go out while the session still exists. SSL_set_fd leaves the
        // descriptor to its owner, so freeing the session does not close it.
        if (orderly) SSL_shutdown(m_ssl);
        SSL_free(m_ssl);
        if (orderly) ::shutdown(m_fd, SHUT_WR);
        ::close(m_fd);
    }

private:
    int m_fd;
    SSL* m_ssl;
};

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Transport transport) {
    // A failed TLS set-up leaves server_ null, so ok() is false and port() is 0.
    if (transport == Transport::Tls && !setUpTls()) return;
    peernet::HttpServer::StreamFactory streams;
    if (tlsContext_ != nullptr) streams = [this](int fd) { return tlsStream(fd); };
    server_ = std::make_unique<peernet::HttpServer>([this](const RecordedRequest& r) { return handle(r); }, 0,
                                                    std::move(streams));
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The context is freed by hand below, before members are destroyed, so the server whose
    // callback uses it has to stop first.
    server_.reset();
    if (tlsContext_ != nullptr) SSL_CTX_free(static_cast<SSL_CTX*>(tlsContext_));
}

std::unique_ptr<peernet::HttpStream> LoopbackHttpServer::tlsStream(int fd) {
    // Bounds the handshake of a client that never completes it.
    const timeval limit{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(tlsContext_));
    // SSL_free accepts null, so one branch serves all three failures. Clearing the error queue
    // keeps old entries from confusing a later OpenSSL call on this thread.
    if (ssl == nullptr || SSL_set_fd(ssl, fd) != 1 || SSL_accept(ssl) != 1) {
        ERR_clear_error();
        SSL_free(ssl);
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<TlsStream>(fd, ssl);
}

bool LoopbackHttpServer::setUpTls() {
    // A peer that hangs up makes SSL_write raise SIGPIPE (it cannot pass
    // MSG_NOSIGNAL); a test program has no use for the signal.
    ::signal(SIGPIPE, SIG_IGN);
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    bool ok = key != nullptr && certificate != nullptr && context != nullptr;
    if (ok) {
        // Version numbers count from zero: 2 means X.509 v3, which extensions require.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer equals subject, as self-signing requires; the name is copied, so it must be
        // complete by now.
        X509_set_issuer_name(certificate, name);
        X509V3_CTX v3;
        X509V3_set_ctx_nodb(&v3);
        X509V3_set_ctx(&v3, certificate, certificate, nullptr, nullptr, 0);
        // Clients check an IP address in a URL against an IP entry here. X509_add_ext copies the
        // extension, so ours is freed either way.
        X509_EXTENSION* altName = X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "IP:127.0.0.1");
        ok = altName != nullptr && X509_add_ext(certificate, altName, -1) == 1;
        X509_EXTENSION_free(altName);
        // Signing follows every change to the certificate, since the signature covers its
        // contents. The context takes its own references, which is why both objects can be freed
        // below.
        ok = ok && X509_sign(certificate, key, EVP_sha256()) > 0 && SSL_CTX_use_certificate(context, certificate) == 1 &&
             SSL_CTX_use_PrivateKey(context, key) == 1;
    }
    if (ok) {
        BIO* pem = BIO_new(BIO_s_mem());
        char* text = nullptr;
        ok = pem != nullptr && PEM_write_bio_X509(pem, certificate) == 1;
        // The text points into the BIO's own memory, so it is copied before the BIO is freed.
        const long size = ok ? BIO_get_mem_data(pem, &text) : 0;
        if (size > 0) certificatePem_.assign(text, static_cast<size_t>(size));
        BIO_free(pem);
        ok = ok && !certificatePem_.empty();
    }
    X509_free(certificate);
    EVP_PKEY_free(key);
    if (!ok) {
        SSL_CTX_free(context);
        ERR_clear_error();
        return false;
    }
    tlsContext_ = context;
    return true;
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return (tlsContext_ != nullptr ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port()) + path;
}

void LoopbackHttpServer::route(const std::string& path, const ScriptedReply& reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replacing in place keeps one entry per path, so the lookup in handle() finds at most one
    // match.
    for (auto& entry : routes_) {
        if (entry.first == path) {
            entry.second = reply;
            return;
        }
    }
    routes_.emplace_back(path, reply);
}

std::vector<RecordedRequest> LoopbackHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

bool LoopbackHttpServer::waitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait releases the mutex so handle() can record; requests already in end it at once.
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

ScriptedReply LoopbackHttpServer::handle(const RecordedRequest& request) {
    ScriptedReply reply;
    reply.status = 404;
    reply.body = "no route";
    if (!request.error.empty()) {
        reply.status = 400;
        reply.body = request.error;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (request.error.empty()) {
            const std::string path = request.path();
            for (const auto& entry : routes_) {
                if (entry.first == path) reply = entry.second;
            }
        }
        requests_.push_back(request);
    }
    // Waiters wake before the reply is returned, so a recorded request does not mean that its
    // client has been answered.
    changed_.notify_all();
    return reply;
}

}  // namespace testsupport
