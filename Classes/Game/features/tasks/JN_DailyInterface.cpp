/*
 * Builds the daily entrance with this interface as its data source and opens the reward window,
 * which is handed nothing.
 */
#include "features/tasks/JN_DailyInterface.h"

#include "features/tasks/JN_DailyEntry.h"
#include "features/tasks/QD_LayerDailyReward.h"
#include "ui/widgets/detail/TaskReplies.h"

QD_LayerWindow* JN_DailyInterface::createEntryDialog() { return taskreplies::makeEntry<JN_DailyEntry>(this, kType); }

QD_LayerWindow* JN_DailyInterface::createFunctionDialog() { return QD_LayerDailyReward::create(); }
