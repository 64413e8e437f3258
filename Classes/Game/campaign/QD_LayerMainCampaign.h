#pragma once

#include "frame/QD_LayerWindow.h"

// The campaign container window (layer type 2 of the main scene, tag 102
// there). Its chapters are not built yet: a full-screen panel naming the page.
class QD_LayerMainCampaign : public QD_LayerWindow {
public:
    /// Null when it cannot be built.
    static QD_LayerMainCampaign* create(int page);

    /// The page it was made for.
    int getPage() const { return m_nPage; }

private:
    bool initWithPage(int page);

    int m_nPage = 0;
};
