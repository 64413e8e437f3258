#include "tasks/JN_AchievementInterface.h"

#include "base/LayoutReading.h"
#include "tasks/JN_AchievementEntry.h"
#include "tasks/JN_LayerAchievementWnd.h"
#include "widgets/detail/TaskReplies.h"

QD_LayerWindow* JN_AchievementInterface::createEntryDialog()
{
    return taskreplies::makeEntry<JN_AchievementEntry>(this, kType);
}

QD_LayerWindow* JN_AchievementInterface::createFunctionDialog() { return createWithInit<JN_LayerAchievementWnd>(); }
