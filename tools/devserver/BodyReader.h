#pragma once

// Reading a request body in wire order (big-endian numbers, strings as a u16
// length and that many bytes), shared by the game, campaign and exploration
// services.

#include "WorldData.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace devserver {

/// Reads a request body in wire order; a read past the end fails and moves nothing.
/// The body is not owned and outlives the reader.
class BodyReader {
public:
    explicit BodyReader(const Bytes& body) : m_body(body) {}
    bool u8(uint8_t& out) { return read(1, out); }
    bool u16(uint16_t& out) { return read(2, out); }
    bool u32(uint32_t& out) { return read(4, out); }
    bool u64(uint64_t& out) { return read(8, out); }
    /// A u16 length and that many bytes; false (nothing moved past the length) when short.
    bool string(std::string& out);

private:
    template <typename T>
    bool read(size_t size, T& out) {
        uint64_t value = 0;
        if (!readNumber(size, value)) return false;
        out = static_cast<T>(value);
        return true;
    }
    bool readNumber(size_t size, uint64_t& value);

    const Bytes& m_body;
    size_t m_pos = 0;
};

}  // namespace devserver
