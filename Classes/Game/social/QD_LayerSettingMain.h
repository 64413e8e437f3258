#pragma once

#include "frame/QD_LayerWindow.h"

// The settings window, shown for layer type 7. Not built yet: a full-screen
// panel naming it.
class QD_LayerSettingMain : public QD_LayerWindow {
public:
    /// Null when it cannot be built.
    static QD_LayerSettingMain* create();

    bool init() override;
};
