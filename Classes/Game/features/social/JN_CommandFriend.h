#pragma once

#include "ui/nav/CCFunctionInterface.h"

// The friend feature (function type 302): its entrance is the command bar's
// friends button, its window the friend window over the friend store.
class JN_CommandFriend : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 302;

    /// The friends entrance bound to this interface, or null.
    QD_LayerWindow* createEntryDialog() override;
    /// The friend window, or null.
    QD_LayerWindow* createFunctionDialog() override;
    int getFunctionType() override { return kType; }
};
