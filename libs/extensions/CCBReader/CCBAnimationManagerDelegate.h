#pragma once

namespace engine::extension {

/// Told of every timeline that completes.
class CCBAnimationManagerDelegate {
public:
    virtual ~CCBAnimationManagerDelegate() = default;
    /// The completed timeline's name.
    virtual void onSequenceCompleted(const char* name) = 0;
};

}  // namespace engine::extension
