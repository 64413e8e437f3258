#pragma once

#include "frame/QD_LayerWindow.h"

// The command page window (line-up or general equipment page), shown for
// layer type 4. Not built yet: a full-screen panel naming the page.
class QD_LayerGerCommand : public QD_LayerWindow {
public:
    /// Null when it cannot be built.
    static QD_LayerGerCommand* create(int page);

    /// The page it was made for.
    int getPage() const { return m_nPage; }

private:
    bool initWithPage(int page);

    int m_nPage = 0;
};
