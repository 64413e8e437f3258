/*
 * Assembles frames from reads split at arbitrary points. The caller repeats `wanted()`, a read and
 * `feed()` until `state()` leaves Reading, then takes the frame and calls `next()`.
 */
#include "Common/SocketFrameReader.h"

#include <algorithm>
#include <cstring>

uint32_t SocketFrameReader::wanted() const {
    if (m_state != State::Reading) return 0;
    if (m_lengthHave < 2) return 2 - m_lengthHave;
    return std::min(payloadSize() - m_payloadHave, kChunkSize);
}

uint32_t SocketFrameReader::feed(const uint8_t* data, uint32_t size) {
    const uint32_t taken = std::min(size, wanted());
    if (taken == 0) return 0;
    if (m_lengthHave < 2) {
        std::memcpy(m_lengthBytes + m_lengthHave, data, taken);
        m_lengthHave += taken;
        if (m_lengthHave == 2) {
            // Bytes 0x01 0x2C give a length of 300, so `payloadSize()` becomes 298.
            m_frameLength = static_cast<uint16_t>((m_lengthBytes[0] << 8) | m_lengthBytes[1]);
            if (m_frameLength < kMinFrameLength) {
                m_state = State::BadLength;
            } else if (m_payload.size() < payloadSize()) {
                // The vector never shrinks, so its size may exceed the current payload; use
                // `payloadSize()`.
                m_payload.resize(payloadSize());
            }
        }
        return taken;
    }
    std::memcpy(m_payload.data() + m_payloadHave, data, taken);
    m_payloadHave += taken;
    if (m_payloadHave == payloadSize()) m_state = State::FrameReady;
    return taken;
}

uint16_t SocketFrameReader::messageId() const {
    return static_cast<uint16_t>((m_payload[1] << 8) | m_payload[2]);
}

void SocketFrameReader::next() {
    // Ignored in the other states, so BadLength is final.
    if (m_state != State::FrameReady) return;
    m_state = State::Reading;
    m_lengthHave = 0;
    m_frameLength = 0;
    m_payloadHave = 0;
}
