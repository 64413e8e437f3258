#pragma once

#include "features/activities/JN_CommandActivaty.h"

// The noon and evening energy claims (function 501): a button of the
// activity hub's strip and the claim panel.
class JN_RecoveryEnergyInterface : public JN_CommandActivaty {
public:
    static constexpr int kType = 501;

    int getFunctionType() override { return kType; }
    /// A JN_NodeRecoveryEnergyEntry bound to this interface; null when refused.
    QD_LayerWindow* createEntryDialog() override;
    /// QD_LayerEventRecoveryEnergy::create().
    QD_LayerWindow* createFunctionDialog() override;
};
