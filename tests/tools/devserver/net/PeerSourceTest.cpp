// A loopback peer is known by the user owning its socket, whatever
// 127.0.0.0/8 address it took.

#include "net/PeerSource.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace {

/// A connection from `from` (a loopback address) to a listener on
/// 127.0.0.1: the server's end, or -1.
int acceptedFrom(const char* from, int& client) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so the kernel picks a free one at bind; getsockname then writes it back
    // into `address`, which the connect below uses.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(listener);
        return -1;
    }
    client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in own{};
    own.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &own.sin_addr);
    // Binding before connecting fixes the source address to `from`; otherwise the kernel would
    // choose it. Port zero again means any free port.
    const bool connected = ::bind(client, reinterpret_cast<sockaddr*>(&own), sizeof(own)) == 0 &&
                           ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    // One thread can do both ends: the kernel completes the connect into the listener's backlog,
    // and accept4 then picks it up.
    const int accepted = connected ? ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC) : -1;
    ::close(listener);
    // An accepted connection outlives its listener; the caller closes both ends.
    return accepted;
}

TEST(PeerSource, ALoopbackPeerIsItsUserWhicheverLoopbackAddressItTook) {
    for (const char* from : {"127.0.0.1", "127.3.4.5"}) {
        int client = -1;
        const int accepted = acceptedFrom(from, client);
        ASSERT_GE(accepted, 0) << from;
        EXPECT_EQ("uid:" + std::to_string(::getuid()), peernet::peerSource(accepted)) << from;
        ::close(accepted);
        ::close(client);
    }
    EXPECT_EQ("", peernet::peerSource(-1));
}

}  // namespace
