#pragma once

/// What a swipe window tells its owner: a swipe to the right (onFlipLeft,
/// the page on the left) or to the left (onFlipRight).
class JN_FlipDelegate {
public:
    virtual ~JN_FlipDelegate() = default;
    virtual void onFlipLeft() {}
    virtual void onFlipRight() {}
};
