#pragma once

#include "features/activities/JN_NodeSubActivatyEntry.h"

// The energy claims' button in the activity hub's strip: once a second (one
// accumulator for every instance) its effect shows while a claim waits.
class JN_NodeRecoveryEnergyEntry : public JN_NodeSubActivatyEntry {
public:
    /// Keeps only a JN_RecoveryEnergyInterface.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    void tick(float dt) override;
    /// Restarts the shared accumulator (tests).
    static void resetAccumulator();
};
