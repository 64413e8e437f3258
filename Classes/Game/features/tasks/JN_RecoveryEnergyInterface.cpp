/*
 * Supplies the energy recovery feature's two dialogs: an entry node built around this interface,
 * and a window created without reference to it.
 */
#include "tasks/JN_RecoveryEnergyInterface.h"

#include "tasks/JN_NodeRecoveryEnergyEntry.h"
#include "tasks/QD_LayerEventRecoveryEnergy.h"
#include "tasks/detail/ActivityEntries.h"

QD_LayerWindow* JN_RecoveryEnergyInterface::createEntryDialog()
{
    return activityentries::make(new JN_NodeRecoveryEnergyEntry(), this);
}

QD_LayerWindow* JN_RecoveryEnergyInterface::createFunctionDialog() { return QD_LayerEventRecoveryEnergy::create(); }
