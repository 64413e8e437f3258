/*
 * Copies the caller's bytes into a buffer that lives as long as the object.
 */
#include "CCBReader/CCData.h"

#include <cstring>

namespace engine::extension {

CCData::CCData(const unsigned char* bytes, unsigned long size) : m_nSize(size) {
    // Size 0 still allocates one byte, which is left unset.
    m_pBytes = new unsigned char[size > 0 ? size : 1];
    // The guard keeps a null source away from memcpy.
    if (size > 0) std::memcpy(m_pBytes, bytes, size);
}

CCData::~CCData() { delete[] m_pBytes; }

}  // namespace engine::extension
