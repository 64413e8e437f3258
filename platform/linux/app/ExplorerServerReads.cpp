/*
 * Fetches one role's numbers from a server on loopback with a hand-written HTTP GET over a plain
 * socket. readSettings has to succeed first, since it fills the port and key that read sends with;
 * a port of 0 means that has not happened. read opens a new connection per call, collects the
 * answer until the peer closes, and passes what follows the headers to parseRecord. A false from
 * parseRecord carries no reason, so read supplies the error text.
 */
#include "ExplorerServerReads.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <json/json.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace client {

namespace {

/// Seconds an exchange may take: the dev server answers at once.
constexpr int kExchangeSeconds = 5;
/// The largest answer taken (a role's record is a few hundred lines at most).
constexpr std::size_t kMaxAnswerBytes = 1 << 20;
constexpr const char* kLoopbackBase = "http://127.0.0.1:";

}  // namespace

bool ExplorerServerReads::readSettings(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    Json::CharReaderBuilder builder;
    Json::Value root;
    std::string parseError;
    if (!Json::parseFromStream(builder, file, &root, &parseError) || !root.isObject()) {
        error = path + ": not a settings object";
        return false;
    }
    const Json::Value key = root.get("explorerKey", Json::Value());
    const Json::Value base = root.get("accountServer", Json::Value());
    if (!key.isString() || key.asString().empty()) {
        error = path + ": no explorer key (the dev server offers no read of a role)";
        return false;
    }
    const std::string address = base.isString() ? base.asString() : "";
    // Searching from position 0 makes this a prefix test. The base ends in a colon, so a longer
    // host name that merely starts with the same digits is refused, as is the empty text a
    // non-string setting became.
    if (address.rfind(kLoopbackBase, 0) != 0) {
        error = path + ": the account server is not on 127.0.0.1";
        return false;
    }
    // Parsing stops at the first non-digit: "8080/api" gives 8080, while no digits give 0 and fail
    // the range check.
    const long port = std::strtol(address.c_str() + std::strlen(kLoopbackBase), nullptr, 10);
    if (port <= 0 || port > 65535) {
        error = path + ": the account server names no port";
        return false;
    }
    // Stored only after every check has passed, so a failed call leaves the earlier port and key
    // in place.
    m_port = static_cast<int>(port);
    m_key = key.asString();
    return true;
}

bool ExplorerServerReads::parseRecord(const std::string& body, RoleRecord& record) {
    record.clear();
    std::istringstream lines(body);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        const std::size_t space = line.find(' ');
        if (space == std::string::npos || space == 0) return false;
        char* end = nullptr;
        // strtoll sets errno only on failure, so a stale value would reject a good line.
        errno = 0;
        const long long value = std::strtoll(line.c_str() + space + 1, &end, 10);
        // "hp 120" stores 120 under "hp"; "hp ", "hp 12x" and a number too large for long long all
        // fail. Lines before the bad one stay in the record, so its content means nothing after
        // false.
        if (errno != 0 || end == line.c_str() + space + 1 || *end != '\0') return false;
        record[line.substr(0, space)] = value;
    }
    return !record.empty();
}

bool ExplorerServerReads::read(std::uint32_t roleId, RoleRecord& record, std::string& error) const {
    if (m_port == 0) {
        error = "no dev server to read from";
        return false;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    // Closes the socket on each return path below.
    std::unique_ptr<int, void (*)(int*)> closer(new int(fd), [](int* socket) {
        ::close(*socket);
        delete socket;
    });
    // The limit applies to each blocking call separately, not to their sum.
    timeval bound{kExchangeSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(m_port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = std::string("connect: ") + std::strerror(errno);
        return false;
    }
    // "Connection: close" matters: the receive loop reads no length header and knows the end only
    // by the peer closing.
    const std::string request = "GET /explorer/role?role=" + std::to_string(roleId) +
                                " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Explorer-Key: " + m_key +
                                "\r\nConnection: close\r\n\r\n";
    // send may take only part of the request, so the loop resumes at the first unsent byte.
    // MSG_NOSIGNAL turns a broken connection into an error instead of a SIGPIPE that would end the
    // process.
    for (std::size_t sent = 0; sent < request.size();) {
        const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            error = std::string("send: ") + std::strerror(errno);
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    std::string answer;
    char buffer[4096];
    while (answer.size() < kMaxAnswerBytes) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("recv: ") + std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t head = answer.find("\r\n\r\n");
    if (answer.compare(0, 12, "HTTP/1.1 200") != 0 || head == std::string::npos) {
        error = "the dev server answered \"" + answer.substr(0, answer.find('\r')) + "\"";
        return false;
    }
    // The 4 skips the blank line's "\r\n\r\n"; the body is parsed as received, with no transfer
    // encoding undone.
    if (!parseRecord(answer.substr(head + 4), record)) {
        error = "the dev server's answer is no record";
        return false;
    }
    return true;
}

}  // namespace client
