#pragma once

// Four dots that light up in turn: dark grey dots, one lit orange, moving on
// every 0.4 s while animating. 62 x 12 with dots of 8 on a phone, 152 x 22
// with dots of 16 on a pad. At the start no dot is lit, so the first tick
// lights the second.

#include <memory>
#include <vector>

#include "UIButton.h"

namespace uikit {
class UITimer;
}  // namespace uikit

class PelkCustomDotIndcator : public uikit::UIView {
public:
    static std::shared_ptr<PelkCustomDotIndcator> create();
    ~PelkCustomDotIndcator() override;
    std::string className() const override { return "PelkCustomDotIndcator"; }

    void startAnimate();
    void stopAnimate();
    bool isAnimating() const { return m_animateTimer != nullptr; }

    const std::vector<std::shared_ptr<uikit::UIButton>>& indImageArr() const { return m_dots; }
    int curIndIndex() const { return m_curIndIndex; }

private:
    PelkCustomDotIndcator() = default;
    void build();
    void tick();

    std::vector<std::shared_ptr<uikit::UIButton>> m_dots;
    int m_curIndIndex = 0;
    uikit::UITimer* m_animateTimer = nullptr;  // retained while running
};
