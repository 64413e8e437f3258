/*
 * Builds the achievement entrance, tied to this interface as its data source and typed with kType,
 * and a new achievement window on each request.
 */
#include "features/tasks/JN_AchievementInterface.h"

#include "model/base/LayoutReading.h"
#include "features/tasks/JN_AchievementEntry.h"
#include "features/tasks/JN_LayerAchievementWnd.h"
#include "ui/widgets/detail/TaskReplies.h"

QD_LayerWindow* JN_AchievementInterface::createEntryDialog()
{
    return taskreplies::makeEntry<JN_AchievementEntry>(this, kType);
}

QD_LayerWindow* JN_AchievementInterface::createFunctionDialog() { return createWithInit<JN_LayerAchievementWnd>(); }
