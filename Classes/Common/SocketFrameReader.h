#pragma once

#include <cstdint>
#include <vector>

/// Cuts the game server's byte stream into frames: a u16 big-endian length L
/// counting the whole frame, then L - 2 bytes (flag, u16 message id, body).
///
/// The reader asks for exactly the bytes the current frame still needs (the
/// length first, then the rest of the body, at most `kChunkSize` at a time), so
/// a socket read never takes bytes of the next frame. It keeps whatever has
/// arrived, so reads may stop and resume anywhere. The body storage grows only
/// as far as the largest frame seen and is reused.
class SocketFrameReader {
public:
    /// Largest single read the receive loop makes.
    static constexpr uint32_t kChunkSize = 1024;
    /// Smallest frame that holds the length, the flag and the id.
    static constexpr uint32_t kMinFrameLength = 5;

    enum class State {
        /// More bytes are needed; `wanted()` says how many to ask for.
        Reading,
        /// A whole frame is held; take it, then call `next()`.
        FrameReady,
        /// The length field is below `kMinFrameLength`: the stream cannot be
        /// followed any further.
        BadLength,
    };

    /// Bytes the next read should ask for (1 to `kChunkSize`); 0 unless reading.
    uint32_t wanted() const;
    /// Takes up to `wanted()` of the `size` bytes and answers how many it took.
    uint32_t feed(const uint8_t* data, uint32_t size);
    State state() const { return m_state; }

    /// The frame's length field; valid once the two length bytes are in.
    uint16_t frameLength() const { return m_frameLength; }
    /// The L - 2 bytes after the length (flag, id, body); valid when a frame is ready.
    const uint8_t* payload() const { return m_payload.data(); }
    uint32_t payloadSize() const { return m_frameLength >= 2 ? m_frameLength - 2u : 0u; }
    /// The frame's message id; valid when a frame is ready.
    uint16_t messageId() const;

    /// Drops the ready frame and starts on the next one.
    void next();

private:
    State m_state = State::Reading;
    uint8_t m_lengthBytes[2] = {0, 0};
    uint32_t m_lengthHave = 0;
    uint16_t m_frameLength = 0;
    std::vector<uint8_t> m_payload;
    uint32_t m_payloadHave = 0;
};
