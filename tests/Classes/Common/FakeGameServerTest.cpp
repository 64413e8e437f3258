/*
 * Drives FakeGameServer over real loopback sockets with a plain blocking client, so both ends of
 * the stream are checked as bytes. Frames sent by the client are recorded with their connection
 * number and may start a scripted reply, while pushes and closes go the other way. The server has
 * to be waited on before its records are read, because a finished send() does not mean the frame
 * has been handled.
 */
#include "support/FakeGameServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using testsupport::ByteVector;
using testsupport::FakeGameServer;

/// A bare blocking client socket with a receive time-out.
class RawClient {
public:
    explicit RawClient(int port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Bounds every recv(), so a reply that never comes ends as a short result instead of a
        // hung test.
        timeval timeout{std::chrono::seconds(testsupport::kHangBound).count(), 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Kept as a flag because a fatal gtest assertion cannot be used in a constructor.
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~RawClient() { ::close(m_fd); }
    bool connected() const { return m_connected; }
    void send(const ByteVector& bytes) { ASSERT_EQ(static_cast<ssize_t>(bytes.size()), ::send(m_fd, bytes.data(), bytes.size(), 0)); }
    /// Exactly `count` bytes, or fewer when the peer closes or times out.
    ByteVector receive(size_t count) {
        ByteVector bytes(count);
        size_t got = 0;
        while (got < count) {
            const ssize_t n = ::recv(m_fd, bytes.data() + got, count - got, 0);
            // Zero means the peer closed, a negative value an error or the time-out; both end the
            // loop with the bytes got so far.
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        bytes.resize(got);
        return bytes;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};

}  // namespace

TEST(FakeGameServer, RecordsFramesAndAnswersFromTheScript) {
    FakeGameServer server;
    ASSERT_TRUE(server.listening());
    server.answer(12301, 12302, [](const ByteVector& body) { return ByteVector{static_cast<uint8_t>(body.size())}; });
    RawClient client(server.port());
    ASSERT_TRUE(client.connected());
    // Two frames leave in one send, so the server must find the border itself. Only 12301 has a
    // script; its three-byte body makes the reply body {3}.
    ByteVector two = FakeGameServer::frame(12301, {9, 9, 9});
    const ByteVector other = FakeGameServer::frame(10013, {});
    two.insert(two.end(), other.begin(), other.end());
    client.send(two);
    ASSERT_TRUE(server.waitForFrames(2));
    const auto frames = server.received();
    EXPECT_EQ(1, frames[0].connection);
    EXPECT_EQ(12301, frames[0].id);
    EXPECT_EQ(ByteVector({9, 9, 9}), frames[0].body);
    EXPECT_EQ(10013, frames[1].id);
    EXPECT_EQ(FakeGameServer::frame(12302, {3}), client.receive(6));
}

TEST(FakeGameServer, PushesSplitFramesAndClosesOnRequest) {
    FakeGameServer server;
    RawClient client(server.port());
    ASSERT_TRUE(server.waitForConnections(1));
    ASSERT_TRUE(server.pushSplit(10212, {1, 2, 3, 4}, {1, 3}, std::chrono::milliseconds(1)));
    EXPECT_EQ(FakeGameServer::frame(10212, {1, 2, 3, 4}), client.receive(9));
    server.closeConnection();
    EXPECT_FALSE(server.connectionOpen());
    EXPECT_TRUE(client.receive(1).empty());
    EXPECT_FALSE(server.push(1, {}));
}

TEST(FakeGameServer, NoticesClientCloseAndAcceptsTheNextConnection) {
    FakeGameServer server;
    {
        // The inner scope ends this client, and its destructor closes the socket that
        // waitForPeerClose() waits on.
        RawClient first(server.port());
        ASSERT_TRUE(server.waitForConnections(1));
    }
    EXPECT_TRUE(server.waitForPeerClose());
    RawClient second(server.port());
    second.send(FakeGameServer::frame(7, {}));
    ASSERT_TRUE(server.waitForFrames(1));
    // Connections are numbered from 1 and the count goes on after a close. The first client sent
    // nothing, so record 0 belongs to connection 2.
    EXPECT_EQ(2, server.received()[0].connection);
}
