/*
 * Checks the bytes left before each read, so short input returns false instead of running past the
 * body.
 */
#include "BodyReader.h"

namespace devserver {

bool BodyReader::string(std::string& out) {
    uint16_t length = 0;
    if (!u16(length)) return false;
    if (m_body.size() - m_pos < length) return false;
    out.assign(m_body.begin() + static_cast<long>(m_pos), m_body.begin() + static_cast<long>(m_pos + length));
    m_pos += length;
    return true;
}

// Shifts in the high byte first: 01 2C gives 256 + 44 = 300.
bool BodyReader::readNumber(size_t size, uint64_t& value) {
    if (m_body.size() - m_pos < size) return false;
    value = 0;
    for (size_t i = 0; i < size; ++i) value = (value << 8) | m_body[m_pos + i];
    m_pos += size;
    return true;
}

}  // namespace devserver
