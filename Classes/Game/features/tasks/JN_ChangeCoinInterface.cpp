/*
 * Makes the coin exchange's entrance, passing this interface along with it, and opens its window
 * without handing it a data source.
 */
#include "tasks/JN_ChangeCoinInterface.h"

#include "tasks/JN_NodeChangeCoinEntry.h"
#include "tasks/QD_LayerEventChangeCoin.h"
#include "tasks/detail/ActivityEntries.h"

QD_LayerWindow* JN_ChangeCoinInterface::createEntryDialog()
{
    return activityentries::make(new JN_NodeChangeCoinEntry(), this);
}

QD_LayerWindow* JN_ChangeCoinInterface::createFunctionDialog() { return QD_LayerEventChangeCoin::create(); }
