#pragma once

#include "actions/CCActionInterval.h"
#include "ccTypes.h"

namespace engine {

/// Tints its target from its colour at start to a given colour. Targets
/// without colour (CCRGBAProtocol) are left alone.
class CCTintTo : public CCActionInterval {
public:
    CCTintTo() = default;

    /// Autoreleased; seconds, colour bytes.
    static CCTintTo* create(float duration, unsigned char red, unsigned char green,
                            unsigned char blue);
    bool initWithDuration(float duration, unsigned char red, unsigned char green,
                          unsigned char blue);

    /// From := the target's own (real) colour.
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCObject* copyWithZone(CCZone* zone) override;

private:
    ccColor3B m_to{0, 0, 0};
    ccColor3B m_from{0, 0, 0};
};

}  // namespace engine
