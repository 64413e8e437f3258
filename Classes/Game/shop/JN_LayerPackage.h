#pragma once

#include "frame/QD_LayerWindow.h"

// The package window that the home screen pushes as its child window. Not
// built yet: a panel naming it.
class JN_LayerPackage : public QD_LayerWindow {
public:
    /// Null when it cannot be built.
    static JN_LayerPackage* create();

    bool init() override;
};
