#pragma once

#include "cocoa/CCObject.h"

namespace engine {

/// A signed 32-bit value boxed for the containers; fixed at construction.
class CCInteger : public CCObject {
public:
    explicit CCInteger(int value) : m_nValue(value) {}

    /// Autoreleased box of the value.
    static CCInteger* create(int value) {
        auto* boxed = new CCInteger(value);
        boxed->autorelease();
        return boxed;
    }

    int getValue() const { return m_nValue; }

private:
    const int m_nValue = 0;
};

}  // namespace engine
