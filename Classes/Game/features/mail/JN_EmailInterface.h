#pragma once

#include "ui/nav/CCFunctionInterface.h"

// The feature interface of function type 107, the mail: the mail entrance
// with its unread badge, and the mail function's window.
class JN_EmailInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 107;

    int getFunctionType() override { return kType; }
    QD_LayerWindow* createEntryDialog() override;
    QD_LayerWindow* createFunctionDialog() override;
};
