/*
 * Supplies the achievement feature's entrance and main window. The entrance gets its data source
 * before init() runs, and its type only once both have succeeded.
 */
#include "tasks/JN_AchievementInterface.h"

#include "frame/LayoutReading.h"
#include "tasks/JN_AchievementEntry.h"
#include "tasks/JN_LayerAchievementWnd.h"

QD_LayerWindow* JN_AchievementInterface::createEntryDialog()
{
    auto* entry = new JN_AchievementEntry();
    if (!entry->setDataSource(this) || !entry->init()) {
        // Not autoreleased yet, so this drops the creation reference.
        entry->release();
        return nullptr;
    }
    entry->autorelease();
    entry->setType(kType);
    return entry;
}

QD_LayerWindow* JN_AchievementInterface::createFunctionDialog() { return createWithInit<JN_LayerAchievementWnd>(); }
