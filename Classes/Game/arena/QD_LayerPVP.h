#pragma once

#include "frame/QD_LayerWindow.h"

// The PVP hub window with its tabs (16 arena, 17 treasure robbing, 18 king,
// 19 emperor, 20 championship), shown for layer type 3. Not built yet: a
// full-screen panel naming the tab.
class QD_LayerPVP : public QD_LayerWindow {
public:
    /// Null when it cannot be built.
    static QD_LayerPVP* create(int tab);

    /// The tab it was made for.
    int getTab() const { return m_nTab; }

private:
    bool initWithTab(int tab);

    int m_nTab = 0;
};
