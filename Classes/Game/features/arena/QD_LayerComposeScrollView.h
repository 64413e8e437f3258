#pragma once

#include "ui/frame/QD_LayerWindow.h"

namespace engine::extension {
class CCScrollView;
}
class QD_LayerComposeShow;

// The rob tab's compose page: the eight treasure places in a vertical
// scroller, stretched over the extra height of screens taller than the design.
// Main thread only.
class QD_LayerComposeScrollView : public QD_LayerWindow {
public:
    /// Null when the compose show cannot be built.
    static QD_LayerComposeScrollView* create();
    ~QD_LayerComposeScrollView() override;
    bool init() override;

    engine::extension::CCScrollView* getScrollView() const { return m_pScrollView; }
    QD_LayerComposeShow* getShow() const { return m_pShow; }

private:
    engine::extension::CCScrollView* m_pScrollView = nullptr;  // retained
    QD_LayerComposeShow* m_pShow = nullptr;                    // the scroller's container
};
