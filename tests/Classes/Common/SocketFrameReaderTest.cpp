/*
 * Drives SocketFrameReader with hand-built frames and checks how it splits a byte stream into
 * messages. frameOf builds the bytes, and cut replays them as a receive loop would: it asks
 * wanted() how much to read, passes that to feed(), and calls next() once a finished frame has
 * been collected. Tests about partial reads go through cut, while those about refused bytes call
 * feed() directly to see how many it takes.
 */
#include "Common/SocketFrameReader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The big-endian length counts the whole frame, its own two bytes included: a body of 4 gives 2 +
// 1 + 2 + 4 = 9, stored as 00 09. The two-byte field limits bodySize to 65530.
Bytes frameOf(uint16_t id, size_t bodySize) {
    const size_t length = 5 + bodySize;
    Bytes bytes = {static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 0, static_cast<uint8_t>(id >> 8),
                   static_cast<uint8_t>(id)};
    for (size_t i = 0; i < bodySize; ++i) bytes.push_back(static_cast<uint8_t>(i * 7));
    return bytes;
}

/// Feeds the stream in reads of at most `chunk` bytes (bounded by what the
/// reader asks for, as the receive loop does) and collects (id, payload).
std::vector<std::pair<uint16_t, Bytes>> cut(const Bytes& stream, uint32_t chunk, std::vector<uint32_t>* reads = nullptr) {
    SocketFrameReader reader;
    std::vector<std::pair<uint16_t, Bytes>> frames;
    size_t offset = 0;
    while (offset < stream.size() && reader.state() == SocketFrameReader::State::Reading) {
        const uint32_t ask = std::min<uint32_t>(reader.wanted(), chunk);
        const uint32_t n = std::min<uint32_t>(ask, static_cast<uint32_t>(stream.size() - offset));
        if (reads) reads->push_back(n);
        offset += reader.feed(stream.data() + offset, n);
        if (reader.state() == SocketFrameReader::State::FrameReady) {
            // Copied before next(), so the collected bytes do not depend on the reader's buffer
            // once it moves on.
            frames.emplace_back(reader.messageId(), Bytes(reader.payload(), reader.payload() + reader.payloadSize()));
            reader.next();
        }
    }
    return frames;
}

}  // namespace

TEST(SocketFrameReader, LengthBytesArrivingOneAtATimeAreJoined) {
    const Bytes stream = frameOf(10014, 4);
    const auto frames = cut(stream, 1);
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ(10014, frames[0].first);
    EXPECT_EQ(Bytes(stream.begin() + 2, stream.end()), frames[0].second);
}

TEST(SocketFrameReader, LargeFrameIsReadInChunksOfAtMost1024) {
    const Bytes stream = frameOf(10102, 2995);
    std::vector<uint32_t> reads;
    const auto frames = cut(stream, 100000, &reads);
    ASSERT_EQ(1u, frames.size());
    // The length is read alone, since the frame's size is unknown until then. The other 2998 bytes
    // come as 1024 + 1024 + 950, although the caller allowed 100000.
    EXPECT_EQ(std::vector<uint32_t>({2, 1024, 1024, 950}), reads);
    EXPECT_EQ(Bytes(stream.begin() + 2, stream.end()), frames[0].second);
}

TEST(SocketFrameReader, NeverTakesBytesOfTheNextFrame) {
    Bytes stream = frameOf(1, 3);
    const Bytes second = frameOf(2, 0);
    stream.insert(stream.end(), second.begin(), second.end());
    SocketFrameReader reader;
    // All 13 bytes are offered, yet feed() takes the 2 length bytes, then the 6 that complete the
    // first frame. The rest must be offered again by the caller.
    EXPECT_EQ(2u, reader.feed(stream.data(), static_cast<uint32_t>(stream.size())));
    EXPECT_EQ(6u, reader.feed(stream.data() + 2, static_cast<uint32_t>(stream.size() - 2)));
    ASSERT_EQ(SocketFrameReader::State::FrameReady, reader.state());
    EXPECT_EQ(0u, reader.wanted());
    EXPECT_EQ(0u, reader.feed(stream.data() + 8, 1));
    reader.next();
    const auto frames = cut(Bytes(stream.begin() + 8, stream.end()), 64);
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ(2, frames[0].first);
}

TEST(SocketFrameReader, SeveralFramesOfVaryingSizesReuseTheStorage) {
    Bytes stream;
    for (uint16_t id = 1; id <= 20; ++id) {
        // Sizes rise and fall, for example 2382 for id 6 and 279 for id 7, so a size left over
        // from a longer frame would show.
        const Bytes frame = frameOf(id, (id * 397) % 2500);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    for (uint32_t chunk : {1u, 3u, 1024u}) {
        SCOPED_TRACE(chunk);
        const auto frames = cut(stream, chunk);
        ASSERT_EQ(20u, frames.size());
        for (uint16_t id = 1; id <= 20; ++id) {
            EXPECT_EQ(id, frames[id - 1].first);
            EXPECT_EQ(3u + (id * 397) % 2500, frames[id - 1].second.size());
        }
    }
}

TEST(SocketFrameReader, LengthBelowTheHeaderIsRejected) {
    // Five is the smallest valid length: two length bytes, the zero byte and the id.
    for (uint8_t length : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(static_cast<int>(length));
        SocketFrameReader reader;
        const Bytes stream = {0x00, length, 0x00, 0x00, 0x00};
        reader.feed(stream.data(), 2);
        EXPECT_EQ(SocketFrameReader::State::BadLength, reader.state());
        EXPECT_EQ(0u, reader.wanted());
        EXPECT_EQ(0u, reader.feed(stream.data() + 2, 3));
    }
}

TEST(SocketFrameReader, SmallestFrameHasAnEmptyBody) {
    const auto frames = cut({0x00, 0x05, 0x00, 0x27, 0x1E}, 1024);
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ(10014, frames[0].first);
    EXPECT_EQ(3u, frames[0].second.size());
}
