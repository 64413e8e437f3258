#pragma once

#include "ui/frame/QD_LayerWindow.h"
#include "ui/widgets/JN_FlipDelegate.h"

/// An invisible swipe area: a touch that ends inside the window after more
/// than getDelta() points of horizontal travel calls the first callback
/// (rightward) or the second (leftward) on the callback target. Touches are
/// watched at priority 1 and not swallowed; the owner enables touches.
class JN_LayerFlipWindow : public QD_LayerWindow, public JN_FlipDelegate {
public:
    static constexpr int kTouchPriority = 1;

    /// Autoreleased; null on failure.
    static JN_LayerFlipWindow* create();
    ~JN_LayerFlipWindow() override;

    /// Smallest horizontal travel, in points, that counts (exclusive); 100 at first.
    virtual float getDelta() const { return m_fDelta; }
    virtual void setDelta(float delta) { m_fDelta = delta; }

    /// Releases the old target; keeps (retains) the new one with its two
    /// callbacks, either of which may be null.
    void setCallBack(engine::CCObject* target, engine::CallFuncSelector first, engine::CallFuncSelector second);

    /// Also lets the target go: the target usually owns this window through
    /// its node tree, and would otherwise keep itself alive.
    void cleanup() override;

    void registerWithTouchDispatcher() override;
    /// Remembers the start point (view coordinates) and claims the touch.
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;

private:
    engine::CCObject* m_pTarget = nullptr;  // retained
    engine::CallFuncSelector m_pfnFirst = nullptr;
    engine::CallFuncSelector m_pfnSecond = nullptr;
    engine::CCPoint m_startPoint{-1.0f, -1.0f};  // x < 0: no swipe in progress
    float m_fDelta = 100.0f;
};
