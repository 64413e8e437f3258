#pragma once

#include <cstdint>
#include <vector>

/// The byte buffer every game-server message is built in and every reply is
/// read from. Integers travel big-endian; strings and byte arrays travel as a
/// u16 big-endian byte count followed by the bytes (no terminator).
///
/// Writing appends at the end (there is no write position). Reading starts at
/// `m_nReadPos`; a failed read returns false and moves nothing, so a later
/// smaller read can still succeed. Skips move the position without a check;
/// once it is at or past the end every read fails.
///
/// A field or frame that cannot be expressed on the wire (over 65535 bytes) is
/// refused and marks the buffer as failed; a failed buffer is never sent.
/// Used by one thread at a time.
struct SerBuffer {
    /// Largest string, byte array or whole frame the 16-bit lengths can express.
    static constexpr uint32_t kMaxLength = 0xFFFF;

    /// The bytes written so far or received; its size is the buffer's length.
    std::vector<uint8_t> m_vecData;
    /// Offset of the next byte to read.
    uint32_t m_nReadPos = 0;
    /// Set when a write was refused; the frame is then incomplete.
    bool m_bWriteFailed = false;

    /// Appends the two placeholder bytes of the frame length.
    bool WriteBegin();
    bool WriteUINT8(uint8_t v);
    bool WriteUINT16(uint16_t v);
    bool WriteUINT32(uint32_t v);
    bool WriteUINT64(uint64_t v);
    /// Appends `len` as a u16 then `len` bytes of `data`. Refuses (false,
    /// nothing appended, buffer marked failed, one log line) a length over
    /// `kMaxLength` or null data with a non-zero length.
    bool Write(const void* data, uint32_t len);
    /// Overwrites the first two bytes with the buffer's whole size. Refuses
    /// (false, buffer marked failed) a buffer shorter than two bytes or longer
    /// than `kMaxLength`. May be called again after more appends.
    bool WriteEnd();

    /// Each read stores into `out` and advances on success; on failure returns
    /// false and touches neither `out` nor the position.
    bool ReadUINT8(void* out);
    bool ReadUINT16(void* out);
    bool ReadUINT32(void* out);
    bool ReadUINT64(void* out);
    /// `len` raw bytes, no length prefix.
    bool Read(void* out, uint32_t len);
    /// A u16-prefixed string as a new zero-terminated copy the caller frees
    /// with `free`. Null for an empty string, and null when fewer bytes remain
    /// than the length says (the two length bytes then stay consumed).
    char* ReadString();

    /// Advance without any check; the position saturates instead of wrapping.
    void SkipUINT8();
    void SkipUINT16();
    void SkipUINT32();
    void SkipBYTE(uint16_t n);

    /// Bytes left to read: 0 whenever the position is at or past the end.
    uint32_t remaining() const;
    bool writeFailed() const { return m_bWriteFailed; }

private:
    void append(const void* data, uint32_t len);
    void skip(uint32_t n);
};
