#pragma once

#include "frame/QD_LayerWindow.h"

// The header bar of the main scene: a strip across the top of the screen
// showing the role's name. The main scene adds it at z-order 100 and shows or
// hides it with setVisible as the window in front asks.
class QD_LayerRoleInfoHeader : public QD_LayerWindow {
public:
    /// Null when it cannot be built.
    static QD_LayerRoleInfoHeader* create();

    bool init() override;
};
