// Feeds arbitrary bytes to the dev server's request readers, over the sample
// world. The first byte picks the side: even, the rest is a game client's
// byte stream, cut into frames and answered by the game service (bit 0x80
// first logs the sample world's first role in with a real ticket, so the
// role's handlers read the frames too); odd, the rest is a run of HTTP
// requests answered by the server's own route dispatch (every service the
// HTTP port serves), each one a route byte, a big-endian u16 length and that
// many bytes (cut at the end of the input). Route 0 takes its bytes as a
// whole request (head and body) for the HTTP port, route 1 for the activation
// port; every other route is a fixed method and path from the table below and
// its bytes are the body (for a path ending in '/', the bytes up to the first
// newline finish the path; for a query route, they are the query). "@token@"
// in a body stands for the access token the microblog peer last issued, so a
// run can post after authorising. Nothing may crash or hang; every state
// change stays in the one input.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "GameService.h"
#include "HttpRoutes.h"
#include "WorldData.h"
#include "WorldState.h"
#include "net/FrameServer.h"
#include "net/HttpServer.h"

namespace {

void quiet(const std::string&) {}

const devserver::World& sampleWorld() {
    static const devserver::World world = [] {
        devserver::World read;
        std::vector<std::string> errors;
        if (!devserver::readWorld(DEVSERVER_WORLD, read, errors)) std::abort();
        return read;
    }();
    return world;
}

/// A 10001 frame logging `account` in with the ticket just issued for it.
peernet::ByteVector loginFrame(devserver::WorldState& state) {
    for (const devserver::Account& account : state.world().accounts) {
        if (!account.role) continue;
        devserver::AccountEntry* entry = state.findByName(account.name);
        const std::string ticket = state.issueTicket(*entry);
        devserver::BodyWriter body;
        body.u32(entry->account.accid).u32(entry->validTime).string(account.name).string(ticket);
        return peernet::FrameServer::frame(10001, body.bytes());
    }
    return {};
}

void game(devserver::WorldState& state, bool loggedIn, const uint8_t* data, size_t size) {
    // Replies go to a connection this server never accepted: they are dropped.
    static peernet::FrameServer server(nullptr, nullptr, 0);
    peernet::FrameServer::Replier replier(server, 1);
    devserver::GameService service(state, quiet);
    service.onConnection(1, true);
    auto deliver = [&](const peernet::Frame& frame) { service.onFrame(frame, replier); };
    bool malformed = false;
    if (loggedIn) {
        const peernet::ByteVector login = loginFrame(state);
        peernet::FrameServer::cutFrames(login.data(), login.size(), 1, deliver, malformed);
    }
    const size_t taken = peernet::FrameServer::cutFrames(data, size, 1, deliver, malformed);
    if (taken > size) std::abort();
    service.onConnection(1, false);
}

/// What a route's bytes are.
enum class Bytes { Body, Query, PathThenBody };

struct Route {
    const char* method;
    const char* path;
    Bytes bytes;
};

// Every path the HTTP port serves, by the service that answers it.
const Route kRoutes[] = {
    // The text gateway.
    {"POST", "/sms/send", Bytes::Body},
    // The microblog peers.
    {"POST", "/sina/oauth2/access_token", Bytes::Body},
    {"POST", "/sina/statuses/update.json", Bytes::Body},
    {"POST", "/sina/statuses/upload.json", Bytes::Body},
    {"POST", "/sina/friendships/create.json", Bytes::Body},
    {"POST", "/tencent/oauth2/access_token", Bytes::Body},
    {"POST", "/tencent/t/add", Bytes::Body},
    {"POST", "/tencent/t/add_pic", Bytes::Body},
    {"POST", "/tencent/friendships/add", Bytes::Body},
    // The phone store and the messaging app.
    {"POST", "/store/products", Bytes::Body},
    {"POST", "/store/payments", Bytes::Body},
    {"POST", "/store/transactions", Bytes::Body},
    {"POST", "/store/finish", Bytes::Body},
    {"POST", "/messaging/send", Bytes::Body},
    // The SDK server, its payment pages and the bank-card peer.
    {"POST", "/iossrv/lgn.lg", Bytes::Body},
    {"POST", "/iossrv/reg.lg", Bytes::Body},
    {"POST", "/iossrv/alg.lg", Bytes::Body},
    {"POST", "/iossrv/cpd.do", Bytes::Body},
    {"POST", "/iossrv/dsyn.do", Bytes::Body},
    {"POST", "/iossrv/gpl.do", Bytes::Body},
    {"POST", "/iossrv/pali.lg", Bytes::Body},
    {"POST", "/iossrv/pten.lg", Bytes::Body},
    {"POST", "/iossrv/pupmp.lg", Bytes::Body},
    {"POST", "/iossrv/pyee.lg", Bytes::Body},
    {"POST", "/iossrv/pkkfun.lg", Bytes::Body},
    {"POST", "/iossrv/log.lg", Bytes::Body},
    {"POST", "/iossrv/npm.do", Bytes::Body},
    {"GET", "/iossrv/palicb.lg", Bytes::Query},
    {"GET", "/iossrv/ptencb.lg", Bytes::Query},
    {"GET", "/pay/", Bytes::PathThenBody},
    {"POST", "/unionpay/pay", Bytes::Body},
    // The account server and its resources.
    {"GET", "/update_info", Bytes::Query},
    {"GET", "/notice", Bytes::Query},
    {"GET", "/server_list", Bytes::Query},
    {"POST", "/baseinfo/", Bytes::Body},
    {"GET", "/baseinfo/", Bytes::Query},
    {"POST", "/guest", Bytes::Body},
    {"POST", "/login_wrmp_ios", Bytes::Body},
    {"POST", "/create/", Bytes::Body},
    {"POST", "/bind", Bytes::Body},
    {"GET", "/select", Bytes::Query},
    {"GET", "/record_dev", Bytes::Query},
    {"GET", "/jn/chn/", Bytes::PathThenBody},
    // Added after the first seeds were made: kept last so their route bytes hold.
    {"POST", "/iossrv/gpm.do", Bytes::Body},
};
constexpr size_t kRouteCount = sizeof kRoutes / sizeof kRoutes[0];

/// A whole request as the HTTP port's reader makes it from `bytes`.
peernet::HttpRequest parsed(const std::string& bytes) {
    peernet::HttpRequest request;
    size_t headEnd = 0;
    const size_t bodyStart = peernet::findRequestBodyStart(bytes, 0, headEnd);
    if (bodyStart == std::string::npos) {
        request.error = "cut short";
    } else {
        const size_t length = peernet::parseRequestHead(bytes.substr(0, headEnd), request);
        if (!request.error.empty() && length != 0) std::abort();
        request.body = bytes.substr(bodyStart, length);
    }
    return request;
}

/// The request of table route `route` carrying `bytes`.
peernet::HttpRequest routed(const Route& route, std::string bytes, const std::string& token) {
    peernet::HttpRequest request;
    request.method = route.method;
    request.target = route.path;
    if (route.bytes == Bytes::PathThenBody) {
        const size_t line = bytes.find('\n');
        request.target += bytes.substr(0, line);
        bytes = line == std::string::npos ? std::string() : bytes.substr(line + 1);
    }
    if (route.bytes == Bytes::Query) {
        request.target += "?" + bytes;
        return request;
    }
    for (size_t at = bytes.find("@token@"); at != std::string::npos; at = bytes.find("@token@", at + token.size()))
        bytes.replace(at, 7, token);
    request.headerLines.push_back("Content-Length: " + std::to_string(bytes.size()));
    request.body = std::move(bytes);
    return request;
}

/// The access token a microblog reply issued, or "" when it issued none.
std::string issuedToken(const std::string& reply) {
    static const std::string kKey = "\"access_token\"";
    const size_t key = reply.find(kKey);
    if (key == std::string::npos) return {};
    const size_t open = reply.find('"', reply.find(':', key + kKey.size()));
    if (open == std::string::npos) return {};
    const size_t close = reply.find('"', open + 1);
    if (close == std::string::npos) return {};
    return reply.substr(open + 1, close - open - 1);
}

void http(devserver::WorldState& state, const uint8_t* data, size_t size) {
    devserver::GameService game(state, quiet);
    devserver::HttpRoutes routes(state, game, 1, quiet);
    std::string token;
    size_t at = 0;
    while (at < size) {
        const unsigned pick = data[at++];
        size_t length = 0;
        if (at + 2 <= size) length = size_t{data[at]} << 8 | data[at + 1];
        at = at + 2 <= size ? at + 2 : size;
        length = std::min(length, size - at);
        const std::string bytes(reinterpret_cast<const char*>(data + at), length);
        at += length;
        const unsigned route = pick % (kRouteCount + 2);
        if (route < 2) {
            const peernet::HttpRequest request = parsed(bytes);
            const peernet::HttpReply reply = route == 0 ? routes.answer(request) : routes.answerActivation(request);
            if (!request.error.empty() && reply.status != 400) std::abort();
            continue;
        }
        const peernet::HttpReply reply = routes.answer(routed(kRoutes[route - 2], bytes, token));
        if (reply.status == 500) std::abort();  // a handler threw
        const std::string issued = issuedToken(reply.body);
        if (!issued.empty()) token = issued;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 0x10000) return 0;
    devserver::WorldState state(sampleWorld(), devserver::Salts{"0123456789abcde", "fedcba987654"});
    if (data[0] & 1)
        http(state, data + 1, size - 1);
    else
        game(state, (data[0] & 0x80) != 0, data + 1, size - 1);
    return 0;
}
