#pragma once

#include "actions/CCActionInterval.h"

namespace engine {

/// Fades its target's opacity from its value at start to a given one.
/// Targets without colour (CCRGBAProtocol) are left alone.
class CCFadeTo : public CCActionInterval {
public:
    CCFadeTo() = default;

    /// Autoreleased; seconds, opacity 0..255.
    static CCFadeTo* create(float duration, unsigned char opacity);
    bool initWithDuration(float duration, unsigned char opacity);

    /// From := the target's own (real) opacity; 0 without colour.
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCObject* copyWithZone(CCZone* zone) override;

private:
    unsigned char m_toOpacity = 0;
    unsigned char m_fromOpacity = 0;
};

}  // namespace engine
