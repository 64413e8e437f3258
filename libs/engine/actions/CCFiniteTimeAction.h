#pragma once

#include "actions/CCAction.h"

namespace engine {

/// An action with a known duration.
class CCFiniteTimeAction : public CCAction {
public:
    CCFiniteTimeAction() = default;

    /// Seconds.
    float getDuration() const { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }

    /// A new autoreleased action that plays this one backwards; null when the
    /// action has none (as here).
    virtual CCFiniteTimeAction* reverse() { return nullptr; }

protected:
    float m_fDuration = 0.0f;
};

}  // namespace engine
