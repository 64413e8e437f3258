#pragma once

// Frame and alpha animations of views over a duration on the engine clock:
// each starts from the view's current state, moves linearly on every
// scheduler step and calls its completion once when it ends (finished true),
// or when it is cancelled (finished false). The animation holds the view;
// a view that leaves every tree still ends its animation. Main thread.

#include <functional>
#include <memory>
#include <optional>

#include "UIView.h"

namespace uikit {

class UITimer;

class UIViewAnimation : public std::enable_shared_from_this<UIViewAnimation> {
public:
    using Completion = std::function<void(bool finished)>;

    /// Animates to the given frame and/or alpha over `seconds`.
    static std::shared_ptr<UIViewAnimation> animate(const std::shared_ptr<UIView>& view, float seconds,
                                                    std::optional<UIRect> frame, std::optional<float> alpha,
                                                    Completion completion = nullptr);
    ~UIViewAnimation();

    /// Stops where it is; the completion hears false.
    void cancel();
    bool isRunning() const { return m_timer != nullptr; }

private:
    UIViewAnimation() = default;
    void step(float dt);
    void end(bool finished);

    std::shared_ptr<UIView> m_view;
    float m_duration = 0;
    float m_elapsed = 0;
    UIRect m_fromFrame, m_toFrame;
    float m_fromAlpha = 1, m_toAlpha = 1;
    bool m_animatesFrame = false, m_animatesAlpha = false;
    Completion m_completion;
    UITimer* m_timer = nullptr;  // retained while running
};

}  // namespace uikit
