#pragma once

#include "features/activities/JN_CommandActivaty.h"

// The coin exchange (function 502): a button of the activity hub's strip
// with the purchases left, and the exchange panel.
class JN_ChangeCoinInterface : public JN_CommandActivaty {
public:
    static constexpr int kType = 502;

    int getFunctionType() override { return kType; }
    /// A JN_NodeChangeCoinEntry bound to this interface; null when refused.
    QD_LayerWindow* createEntryDialog() override;
    /// QD_LayerEventChangeCoin::create().
    QD_LayerWindow* createFunctionDialog() override;
    void onDayPassed() override {}
};
