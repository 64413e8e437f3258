#pragma once

// The interface of receivers of the device's back and menu keys.

namespace engine {

/// Every implementation must also derive from CCObject: the dispatcher
/// retains a registered delegate through that side.
class CCKeypadDelegate {
public:
    virtual ~CCKeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

}  // namespace engine
