/*
 * Builds the strip button and the page of one configured activity. The id travels with each call,
 * so a single interface serves all of these activities and keeps no state per activity.
 */
#include "features/activities/JN_ConfigActivatyInterface.h"

#include "features/activities/JN_NodeConfigActivatyEntry.h"
#include "features/activities/QD_LayerEventDetail.h"
#include "model/activities/detail/ActivityEntries.h"

QD_LayerWindow* JN_ConfigActivatyInterface::createEntryDialog(int activityId)
{
    return activityentries::make(new JN_NodeConfigActivatyEntry(activityId), this);
}

QD_LayerWindow* JN_ConfigActivatyInterface::createFunctionDialog(int activityId)
{
    return QD_LayerEventDetail::create(activityId);
}
