#pragma once

#include "frame/QD_LayerWindow.h"

/// The first-login panel the update window hands over to. An empty window
/// until the account road is built.
class QD_LayerFirstLogin : public QD_LayerWindow {
public:
    /// Autoreleased; null on failure.
    static QD_LayerFirstLogin* create();
};
