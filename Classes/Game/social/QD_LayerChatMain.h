#pragma once

#include "frame/QD_LayerWindow.h"

// The scrolling chat strip: the main scene adds it to the running scene
// with tag 110 at z-order 2, just above the command bar. Its messages are
// not built yet: a thin tinted strip.
class QD_LayerChatMain : public QD_LayerWindow {
public:
    /// Null when it cannot be built.
    static QD_LayerChatMain* create();

    bool init() override;
};
