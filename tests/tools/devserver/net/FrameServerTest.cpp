// The frame server never sends a frame its 16-bit length cannot describe.

#include "net/FrameServer.h"

#include "../DevServerTestKit.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

using devtest::GameClient;
using devtest::Reply;
using peernet::ByteVector;
using peernet::FrameServer;

TEST(FrameServer, ABodyLongerThanAFrameHoldsBuildsNoFrame) {
    const ByteVector largest(FrameServer::kMaxBody, 7);
    const ByteVector whole = FrameServer::frame(900, largest);
    ASSERT_EQ(0xFFFFu, whole.size());
    EXPECT_EQ(0xFF, whole[0]);
    EXPECT_EQ(0xFF, whole[1]);
    EXPECT_TRUE(FrameServer::frame(900, ByteVector(FrameServer::kMaxBody + 1, 7)).empty());
}

// A reply too long for one frame goes out with its id and an empty body (and
// one log line), and the replies after it arrive as sent.
TEST(FrameServer, AReplyTooLongForAFrameGoesOutEmptyAndTheStreamStaysInStep) {
    std::mutex mutex;
    std::vector<std::string> lines;
    FrameServer::Limits limits;
    limits.connections = 4;
    FrameServer server(
        [](const peernet::Frame& frame, FrameServer::Replier& replier) {
            const size_t size = frame.id == 1 ? FrameServer::kMaxBody + 1 + 40000 : 3;
            replier.send(static_cast<uint16_t>(frame.id + 1), ByteVector(size, 'z'));
        },
        nullptr, 0, limits,
        [&](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(line);
        });
    ASSERT_TRUE(server.listening()) << server.error();
    GameClient client(server.port());
    ASSERT_TRUE(client.connected());

    Reply oversized = client.call(1, 2);
    EXPECT_EQ(0u, oversized.buffer.remaining());
    Reply next = client.call(3, 4);
    EXPECT_EQ(3u, next.buffer.remaining()) << "the stream is still in step";

    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("frame 2 of 105531 bytes does not fit")) << lines[0];
}

}  // namespace
