#pragma once

namespace engine {
class CCObject;
}

// What a window that holds select controls hears when one is tapped.
class JN_ControlEventDelegate {
public:
    virtual ~JN_ControlEventDelegate() = default;
    virtual void onControlClicked(engine::CCObject* control) = 0;
};
