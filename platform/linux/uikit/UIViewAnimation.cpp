/*
 * Steps a view's frame and alpha from their current values to given targets. animate() records
 * both ends and starts a repeating timer whose callable owns the animation, while the animation
 * retains the timer, so the caller may drop the returned pointer. end() breaks that ring, reached
 * from the last step or from cancel().
 */
#include "UIViewAnimation.h"

#include <algorithm>

#include "UITimer.h"

namespace uikit {

std::shared_ptr<UIViewAnimation> UIViewAnimation::animate(const std::shared_ptr<UIView>& view, float seconds,
                                                          std::optional<UIRect> frame, std::optional<float> alpha,
                                                          Completion completion)
{
    std::shared_ptr<UIViewAnimation> animation(new UIViewAnimation());
    animation->m_view = view;
    animation->m_duration = std::max(0.0f, seconds);
    // The view must not be null: its present state is the start of the movement.
    animation->m_fromFrame = view->frame();
    animation->m_toFrame = frame.value_or(view->frame());
    // Without a target the value is left alone on every step, so other code may move the view
    // while it fades.
    animation->m_animatesFrame = frame.has_value();
    animation->m_fromAlpha = view->alpha();
    animation->m_toAlpha = alpha.value_or(view->alpha());
    animation->m_animatesAlpha = alpha.has_value();
    animation->m_completion = std::move(completion);
    // Every scheduler step moves it on; the timer holds the animation.
    std::shared_ptr<UIViewAnimation> self = animation;
    animation->m_timer = UITimer::scheduleWithDelta(0, true, [self](float dt) { self->step(dt); });
    animation->m_timer->retain();
    return animation;
}

UIViewAnimation::~UIViewAnimation()
{
    if (m_timer) m_timer->release();
}

void UIViewAnimation::step(float dt)
{
    m_elapsed += dt;
    // A zero duration lands on the target at the first step and avoids the division. With 0.5
    // seconds and 0.1 elapsed, t is 0.2, so x going from 0 to 100 stands at 20.
    const float t = m_duration <= 0 ? 1.0f : std::min(1.0f, m_elapsed / m_duration);
    if (m_animatesFrame) {
        m_view->setFrame({m_fromFrame.x + (m_toFrame.x - m_fromFrame.x) * t,
                          m_fromFrame.y + (m_toFrame.y - m_fromFrame.y) * t,
                          m_fromFrame.width + (m_toFrame.width - m_fromFrame.width) * t,
                          m_fromFrame.height + (m_toFrame.height - m_fromFrame.height) * t});
    }
    if (m_animatesAlpha) m_view->setAlpha(m_fromAlpha + (m_toAlpha - m_fromAlpha) * t);
    if (t >= 1.0f) end(true);
}

void UIViewAnimation::cancel()
{
    if (m_timer) end(false);
}

void UIViewAnimation::end(bool finished)
{
    UITimer* timer = m_timer;
    // Cleared before the completion runs, so isRunning() is already false there and a cancel()
    // from it does nothing.
    m_timer = nullptr;
    Completion completion = std::move(m_completion);
    m_completion = nullptr;
    // The timer's callable holds this animation: it is let go last.
    const std::shared_ptr<UIViewAnimation> keep = shared_from_this();
    if (timer) {
        timer->invalidate();
        timer->release();
    }
    if (completion) completion(finished);
}

}  // namespace uikit
