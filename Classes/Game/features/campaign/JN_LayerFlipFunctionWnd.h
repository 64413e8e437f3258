#pragma once

#include "ui/frame/JN_FunctionMainWnd.h"

// A feature main window that turns pages with a horizontal swipe: a swipe of
// more than getDelta() points to the right shows the page on the left
// (onFlipLeft), one to the left the page on the right (onFlipRight). Touches
// are watched at priority 1 and not swallowed.
class JN_LayerFlipFunctionWnd : public JN_FunctionMainWnd {
public:
    static constexpr int kTouchPriority = 1;

    virtual void onFlipLeft() = 0;
    virtual void onFlipRight() = 0;
    /// Smallest swipe, in points, that turns a page (exclusive); 100 at first.
    virtual float getDelta() const { return m_fDelta; }
    virtual void setDelta(float delta) { m_fDelta = delta; }

    void onEnter() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;

private:
    float m_fStartX = -1.0f;  // view x where the last touch began; -1: no swipe pending
    float m_fDelta = 100.0f;
};
