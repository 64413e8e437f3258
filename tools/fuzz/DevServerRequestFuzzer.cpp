// Feeds arbitrary bytes to the dev server's request readers, over the sample
// world. The first byte picks the side: even, the rest is a game client's
// byte stream, cut into frames and answered by the game service (bit 0x80
// first logs the sample world's first role in with a real ticket, so the
// role's handlers read the frames too); odd, the rest is one HTTP request
// (head and body), parsed and answered by the account service (bit 0x02: the
// activation port's). Nothing may crash or hang; every state change stays in
// the one input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "AccountService.h"
#include "GameService.h"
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

void http(devserver::WorldState& state, bool activation, const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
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
    devserver::AccountService service(state, 1, quiet);
    const peernet::HttpReply reply = activation ? service.handleActivation(request) : service.handle(request);
    if (!request.error.empty() && reply.status != 400) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 0x10000) return 0;
    devserver::WorldState state(sampleWorld(), devserver::Salts{"0123456789abcde", "fedcba987654"});
    if (data[0] & 1)
        http(state, (data[0] & 2) != 0, data + 1, size - 1);
    else
        game(state, (data[0] & 0x80) != 0, data + 1, size - 1);
    return 0;
}
