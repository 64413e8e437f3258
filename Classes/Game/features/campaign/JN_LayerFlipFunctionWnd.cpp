/*
 * Turns one touch into at most one page flip: the start x is kept when the touch begins and
 * compared with the end x when it lifts.
 */
#include "features/campaign/JN_LayerFlipFunctionWnd.h"

#include "CCDirector.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

void JN_LayerFlipFunctionWnd::onEnter()
{
    JN_FunctionMainWnd::onEnter();
    setTouchEnabled(true);
}

void JN_LayerFlipFunctionWnd::registerWithTouchDispatcher()
{
    if (engine::CCDirector::hasSharedDirector())
        engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

bool JN_LayerFlipFunctionWnd::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*)
{
    if (!touch) return false;
    m_fStartX = touch->getLocationInView().x;
    return true;
}

void JN_LayerFlipFunctionWnd::ccTouchEnded(engine::CCTouch* touch, engine::CCEvent*)
{
    if (!touch || m_fStartX < 0) return;
    // With a delta of 100, a touch from x 300 to x 180 gives -120 and flips right; a swipe of
    // exactly 100 flips nothing.
    const float swipe = touch->getLocationInView().x - m_fStartX;
    m_fStartX = -1.0f;
    if (swipe > getDelta())
        onFlipLeft();
    else if (swipe < -getDelta())
        onFlipRight();
}
