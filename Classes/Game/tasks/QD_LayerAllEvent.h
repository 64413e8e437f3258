#pragma once

#include "frame/QD_LayerWindow.h"

// The events screen, shown for layer type 6. Not built yet: a full-screen
// panel naming the page.
class QD_LayerAllEvent : public QD_LayerWindow {
public:
    /// Null when it cannot be built.
    static QD_LayerAllEvent* create(int page);

    /// The page it was made for.
    int getPage() const { return m_nPage; }

private:
    bool initWithPage(int page);

    int m_nPage = 0;
};
