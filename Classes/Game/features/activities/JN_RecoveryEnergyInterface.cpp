/*
 * Supplies the hub with the energy claims' strip button and panel. The button accepts no other
 * kind of interface as its source, so it is passed to make() along with this one.
 */
#include "features/activities/JN_RecoveryEnergyInterface.h"

#include "features/activities/JN_NodeRecoveryEnergyEntry.h"
#include "features/activities/QD_LayerEventRecoveryEnergy.h"
#include "model/activities/detail/ActivityEntries.h"

QD_LayerWindow* JN_RecoveryEnergyInterface::createEntryDialog()
{
    return activityentries::make(new JN_NodeRecoveryEnergyEntry(), this);
}

QD_LayerWindow* JN_RecoveryEnergyInterface::createFunctionDialog() { return QD_LayerEventRecoveryEnergy::create(); }
