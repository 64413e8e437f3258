#include "tasks/JN_DailyInterface.h"

#include "tasks/JN_DailyEntry.h"
#include "tasks/QD_LayerDailyReward.h"
#include "widgets/detail/TaskReplies.h"

QD_LayerWindow* JN_DailyInterface::createEntryDialog() { return taskreplies::makeEntry<JN_DailyEntry>(this, kType); }

QD_LayerWindow* JN_DailyInterface::createFunctionDialog() { return QD_LayerDailyReward::create(); }
