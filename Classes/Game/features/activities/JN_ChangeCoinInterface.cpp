/*
 * Supplies the hub with the coin exchange's strip button and panel. The button is handed to make()
 * together with this interface, the only kind of source its setDataSource() accepts.
 */
#include "features/activities/JN_ChangeCoinInterface.h"

#include "features/activities/JN_NodeChangeCoinEntry.h"
#include "features/activities/QD_LayerEventChangeCoin.h"
#include "model/activities/detail/ActivityEntries.h"

QD_LayerWindow* JN_ChangeCoinInterface::createEntryDialog()
{
    return activityentries::make(new JN_NodeChangeCoinEntry(), this);
}

QD_LayerWindow* JN_ChangeCoinInterface::createFunctionDialog() { return QD_LayerEventChangeCoin::create(); }
