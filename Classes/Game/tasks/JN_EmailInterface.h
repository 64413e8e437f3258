#pragma once

#include "frame/CCFunctionInterface.h"

// The feature interface of function type 107, the mail: the shared typed
// entrance, and the mailbox as its main window.
class JN_EmailInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 107;

    int getFunctionType() override { return kType; }
    QD_LayerWindow* createEntryDialog() override;
    QD_LayerWindow* createFunctionDialog() override;
};
