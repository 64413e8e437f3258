/*
 * Builds the entrance and the detail window for one configured activity, with the activity id
 * choosing the content of both.
 */
#include "tasks/JN_ConfigActivatyInterface.h"

#include "tasks/JN_NodeConfigActivatyEntry.h"
#include "tasks/QD_LayerEventDetail.h"
#include "tasks/detail/ActivityEntries.h"

QD_LayerWindow* JN_ConfigActivatyInterface::createEntryDialog(int activityId)
{
    return activityentries::make(new JN_NodeConfigActivatyEntry(activityId), this);
}

QD_LayerWindow* JN_ConfigActivatyInterface::createFunctionDialog(int activityId)
{
    return QD_LayerEventDetail::create(activityId);
}
