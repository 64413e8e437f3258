/*
 * Turns a touch into a left or right swipe callback: the start point is stored when the touch
 * begins, and the horizontal travel is judged when it ends. The start point doubles as the
 * in-progress mark and is reset before any of the end checks can return. The callback target is
 * held from setCallBack until it is replaced, cleanup runs or the window is destroyed.
 */
#include "ui/widgets/JN_LayerFlipWindow.h"

#include "CCDirector.h"
#include "model/base/LayoutReading.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

JN_LayerFlipWindow* JN_LayerFlipWindow::create() { return createWithInit<JN_LayerFlipWindow>(); }

JN_LayerFlipWindow::~JN_LayerFlipWindow()
{
    if (m_pTarget) m_pTarget->release();
}

void JN_LayerFlipWindow::setCallBack(engine::CCObject* target, engine::CallFuncSelector first,
                                     engine::CallFuncSelector second)
{
    // Retained before the old target is released, so setting the same target again cannot free it
    // in between.
    if (target) target->retain();
    if (m_pTarget) m_pTarget->release();
    m_pTarget = target;
    m_pfnFirst = first;
    m_pfnSecond = second;
}

void JN_LayerFlipWindow::cleanup()
{
    setCallBack(nullptr, nullptr, nullptr);
    QD_LayerWindow::cleanup();
}

void JN_LayerFlipWindow::registerWithTouchDispatcher()
{
    if (engine::CCDirector::hasSharedDirector())
        engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

bool JN_LayerFlipWindow::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*)
{
    if (!touch) return false;
    m_startPoint = touch->getLocationInView();
    return true;
}

void JN_LayerFlipWindow::ccTouchEnded(engine::CCTouch* touch, engine::CCEvent*)
{
    if (!touch) return;
    const engine::CCPoint start = m_startPoint;
    m_startPoint = engine::CCPoint(-1.0f, -1.0f);
    if (start.x < 0) return;
    // Inside means inside the window's own rectangle, wherever it stands.
    const engine::CCPoint local = convertTouchToNodeSpace(touch);
    const engine::CCSize size = getContentSize();
    if (local.x < 0 || local.x > size.width || local.y < 0 || local.y > size.height) return;
    // With the default delta of 100, a start at x = 300 that ends at 420 travels 120 and calls the
    // first callback; ending at 200 travels -100, which is not enough.
    const float travel = touch->getLocationInView().x - start.x;
    if (!m_pTarget) return;
    if (travel > m_fDelta && m_pfnFirst)
        (m_pTarget->*m_pfnFirst)();
    else if (travel < -m_fDelta && m_pfnSecond)
        (m_pTarget->*m_pfnSecond)();
}
