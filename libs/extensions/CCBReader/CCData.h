#pragma once

#include "cocoa/CCObject.h"

namespace engine::extension {

/// An owned copy of a byte buffer.
class CCData : public engine::CCObject {
public:
    /// Copies `size` bytes (bytes may be null only when size is 0).
    CCData(const unsigned char* bytes, unsigned long size);
    ~CCData() override;

    /// The copy; owned by this object.
    const unsigned char* getBytes() const { return m_pBytes; }
    unsigned long getSize() const { return m_nSize; }

private:
    unsigned char* m_pBytes = nullptr;
    unsigned long m_nSize = 0;
};

}  // namespace engine::extension
