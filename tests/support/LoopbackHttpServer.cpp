#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace testsupport {
namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const char* reasonFor(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

/// One accepted connection, plain or TLS.
struct Connection {
    int fd = -1;
    SSL* ssl = nullptr;

    /// Bytes can be read without waiting (TLS may hold a decrypted record).
    bool buffered() const { return ssl != nullptr && SSL_pending(ssl) > 0; }

    ssize_t readSome(char* buffer, size_t size) {
        if (ssl == nullptr) return ::recv(fd, buffer, size, 0);
        const int got = SSL_read(ssl, buffer, static_cast<int>(std::min<size_t>(size, 1 << 30)));
        return got > 0 ? got : -1;
    }

    bool sendAll(const char* data, size_t size) {
        while (size > 0) {
            const ssize_t sent = ssl != nullptr ? SSL_write(ssl, data, static_cast<int>(std::min<size_t>(size, 1 << 30)))
                                                : ::send(fd, data, size, MSG_NOSIGNAL);
            if (sent <= 0) return false;
            data += sent;
            size -= static_cast<size_t>(sent);
        }
        return true;
    }

    /// Ends the connection; `orderly` first says the reply is complete.
    void close(bool orderly) {
        if (ssl != nullptr) {
            if (orderly) SSL_shutdown(ssl);
            SSL_free(ssl);
            ssl = nullptr;
        }
        if (orderly) ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }
};

}  // namespace

std::string RecordedRequest::header(const std::string& name) const {
    const std::string wanted = lower(name);
    for (const std::string& line : headerLines) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos || lower(line.substr(0, colon)) != wanted) continue;
        size_t start = colon + 1;
        while (start < line.size() && line[start] == ' ') ++start;
        return line.substr(start);
    }
    return std::string();
}

LoopbackHttpServer::LoopbackHttpServer(Transport transport) {
    if (pipe(wakePipe_) != 0) return;
    if (transport == Transport::Tls && !setUpTls()) return;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return;
    }
    listenFd_ = fd;
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread(&LoopbackHttpServer::acceptLoop, this);
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (wakePipe_[1] >= 0) {
        const char byte = 'x';
        (void)!::write(wakePipe_[1], &byte, 1);
    }
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& connection : connections_) connection.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    for (int end : wakePipe_) {
        if (end >= 0) ::close(end);
    }
    if (tlsContext_ != nullptr) SSL_CTX_free(static_cast<SSL_CTX*>(tlsContext_));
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
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(certificate, name);
        X509V3_CTX v3;
        X509V3_set_ctx_nodb(&v3);
        X509V3_set_ctx(&v3, certificate, certificate, nullptr, nullptr, 0);
        X509_EXTENSION* altName = X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "IP:127.0.0.1");
        ok = altName != nullptr && X509_add_ext(certificate, altName, -1) == 1;
        X509_EXTENSION_free(altName);
        ok = ok && X509_sign(certificate, key, EVP_sha256()) > 0 && SSL_CTX_use_certificate(context, certificate) == 1 &&
             SSL_CTX_use_PrivateKey(context, key) == 1;
    }
    if (ok) {
        BIO* pem = BIO_new(BIO_s_mem());
        char* text = nullptr;
        ok = pem != nullptr && PEM_write_bio_X509(pem, certificate) == 1;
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
    return (tlsContext_ != nullptr ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + path;
}

void LoopbackHttpServer::route(const std::string& path, const ScriptedReply& reply) {
    std::lock_guard<std::mutex> lock(mutex_);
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
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

void LoopbackHttpServer::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        connections_.emplace_back(&LoopbackHttpServer::serve, this, client);
    }
}

bool LoopbackHttpServer::pause(double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    return !changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return stopping_; });
}

void LoopbackHttpServer::serve(int fd) {
    Connection connection{fd, nullptr};
    if (tlsContext_ != nullptr) {
        // Bounds the handshake of a client that never completes it.
        const timeval limit{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
        connection.ssl = SSL_new(static_cast<SSL_CTX*>(tlsContext_));
        if (connection.ssl == nullptr || SSL_set_fd(connection.ssl, fd) != 1 || SSL_accept(connection.ssl) != 1) {
            ERR_clear_error();
            connection.close(false);
            return;
        }
    }
    // Reads until the headers end, then the Content-Length body.
    std::string data;
    size_t headerEnd = std::string::npos;
    size_t bodyLength = 0;
    RecordedRequest request;
    bool continued = false;
    char buffer[16384];
    for (;;) {
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + bodyLength) break;
        if (!connection.buffered()) {
            pollfd fds[2] = {{fd, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
            if (::poll(fds, 2, 10000) <= 0 || fds[1].revents) {
                connection.close(false);
                return;
            }
        }
        const ssize_t got = connection.readSome(buffer, sizeof(buffer));
        if (got <= 0) {
            connection.close(false);
            return;
        }
        data.append(buffer, static_cast<size_t>(got));
        if (headerEnd == std::string::npos) {
            headerEnd = data.find("\r\n\r\n");
            if (headerEnd == std::string::npos) continue;
            size_t lineStart = data.find("\r\n") + 2;
            const std::string requestLine = data.substr(0, lineStart - 2);
            const size_t space1 = requestLine.find(' ');
            const size_t space2 = requestLine.rfind(' ');
            request.method = requestLine.substr(0, space1);
            request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
            while (lineStart < headerEnd + 2) {
                const size_t lineEnd = data.find("\r\n", lineStart);
                request.headerLines.push_back(data.substr(lineStart, lineEnd - lineStart));
                lineStart = lineEnd + 2;
            }
            const std::string length = request.header("Content-Length");
            bodyLength = length.empty() ? 0 : static_cast<size_t>(std::stoull(length));
            if (!continued && lower(request.header("Expect")) == "100-continue") {
                continued = true;
                const char* goOn = "HTTP/1.1 100 Continue\r\n\r\n";
                connection.sendAll(goOn, std::strlen(goOn));
            }
        }
    }
    request.body = data.substr(headerEnd + 4, bodyLength);
    const std::string path = request.target.substr(0, request.target.find('?'));

    ScriptedReply reply;
    reply.status = 404;
    reply.body = "no route";
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& entry : routes_) {
            if (entry.first == path) reply = entry.second;
        }
        requests_.push_back(request);
    }
    changed_.notify_all();

    if (reply.silent) {
        // Holds the connection open without a byte until the client gives up.
        for (;;) {
            pollfd fds[2] = {{fd, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) continue;
            if (fds[1].revents || (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                if (fds[1].revents || connection.readSome(buffer, sizeof(buffer)) <= 0) break;
            }
        }
        connection.close(false);
        return;
    }
    if (reply.delaySeconds > 0 && !pause(reply.delaySeconds)) {
        connection.close(false);
        return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonFor(reply.status) + "\r\n";
    for (const std::string& line : reply.headers) head += line + "\r\n";
    head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    size_t bodyToSend = reply.body.size();
    if (reply.closeAfterBodyBytes >= 0) {
        bodyToSend = std::min(bodyToSend, static_cast<size_t>(reply.closeAfterBodyBytes));
    }
    if (connection.sendAll(head.data(), head.size())) connection.sendAll(reply.body.data(), bodyToSend);
    connection.close(true);
}

}  // namespace testsupport
