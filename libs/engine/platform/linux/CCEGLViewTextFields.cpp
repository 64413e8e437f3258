// The Linux GL view's side of the edit boxes' native text fields: the list of
// subviews laid over the view, which one holds the keyboard, the touch-down
// that takes focus away while the keyboard shows, and the slide that keeps
// the edited box above the keyboard. The slide is recorded in view points;
// headless it moves nothing, windowed it raises the GL viewport (and the
// touch mapping with it). Portrait only, like the keyboard half.

#include <algorithm>
#include <cstring>

#include "CCDirector.h"
#include "shaders/ccSpriteQuadQueue.h"
#include "platform/CCGL.h"
#include "platform/linux/CCEGLView.h"
#include "shaders/ccGLViewport.h"
#include "platform/linux/CCEGLViewSubview.h"
#include "text_input_node/CCIMEDispatcher.h"

namespace engine {

void CCEGLView::addSubview(CCEGLViewSubview* subview)
{
    if (subview && std::find(m_subviews.begin(), m_subviews.end(), subview) == m_subviews.end())
        m_subviews.push_back(subview);
}

void CCEGLView::removeSubview(CCEGLViewSubview* subview)
{
    m_subviews.erase(std::remove(m_subviews.begin(), m_subviews.end(), subview), m_subviews.end());
    if (m_pFirstResponderSubview == subview) m_pFirstResponderSubview = nullptr;
}

void CCEGLView::subviewWillBecomeFirstResponder(CCEGLViewSubview* subview)
{
    CCEGLViewSubview* holder = m_pFirstResponderSubview;
    if (!holder || holder == subview) return;
    m_bFocusMoving = true;
    holder->resignFirstResponder();
    m_bFocusMoving = false;
}

void CCEGLView::subviewDidBecomeFirstResponder(CCEGLViewSubview* subview)
{
    if (!subview) return;
    m_pFirstResponderSubview = subview;
    m_bUseUITextField = true;
    if (m_pSurface) m_pSurface->setTextInputActive(true);
    if (!m_bKeyboardShown) postKeyboardNotifications(true);
}

void CCEGLView::subviewDidResignFirstResponder(CCEGLViewSubview* subview)
{
    if (!subview || m_pFirstResponderSubview != subview) return;
    m_pFirstResponderSubview = nullptr;
    if (m_bFocusMoving) return;
    if (m_pSurface) m_pSurface->setTextInputActive(false);
    if (m_bKeyboardShown) postKeyboardNotifications(false);
}

void CCEGLView::handleTouchesAfterKeyboardShow()
{
    for (CCEGLViewSubview* subview : m_subviews) {
        if (std::strcmp(subview->getClassName(), "CustomUITextField") == 0 && subview->isFirstResponder()) {
            subview->resignFirstResponder();
            break;
        }
    }
}

void CCEGLView::doAnimationWhenKeyboardMoveWithDuration(float duration, float distance)
{
    float d = std::max(distance, 0.0f) * m_fScaleY;
    if (m_fViewContentScale == 2.0f) d /= 2;
    m_fKeyboardSlide = d;
    m_fKeyboardSlideDuration = duration;
    // The desktop shows the slide at once; the viewport follows when windowed.
    if (m_pSurface && m_pSurface->kind() == platform::GLBackendKind::Windowed && CCDirector::hasSharedDirector() &&
        CCDirector::sharedDirector()->getOpenGLView() == this) {
        CCDirector::sharedDirector()->setViewport();
    }
}

void CCEGLView::doAnimationWhenAnotherEditBeClicked()
{
    if (!m_bHasLastWillShow) return;
    CCIMEKeyboardNotificationInfo info = m_lastWillShow;
    CCIMEDispatcher::sharedDispatcher()->dispatchKeyboardWillShow(info);
}

float CCEGLView::slidePixels() const
{
    if (!m_pSurface || m_pSurface->kind() != platform::GLBackendKind::Windowed) return 0.0f;
    return m_fKeyboardSlide * m_fViewContentScale;
}

void CCEGLView::setViewPortInPoints(float x, float y, float w, float h)
{
    ccSpriteQuadQueueFlushIfAny();
    ccGLViewport(static_cast<GLint>(x * m_fScaleX + m_obViewPortRect.origin.x),
               static_cast<GLint>(y * m_fScaleY + m_obViewPortRect.origin.y + slidePixels()),
               static_cast<GLsizei>(w * m_fScaleX), static_cast<GLsizei>(h * m_fScaleY));
}

void CCEGLView::setScissorInPoints(float x, float y, float w, float h)
{
    ccSpriteQuadQueueFlushIfAny();
    glScissor(static_cast<GLint>(x * m_fScaleX + m_obViewPortRect.origin.x),
              static_cast<GLint>(y * m_fScaleY + m_obViewPortRect.origin.y + slidePixels()),
              static_cast<GLsizei>(w * m_fScaleX), static_cast<GLsizei>(h * m_fScaleY));
}

}  // namespace engine
