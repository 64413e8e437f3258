/*
 * Supplies the daily feature's own entrance and its reward window. The entrance needs its data
 * source set before init(), and either step failing yields null.
 */
#include "tasks/JN_DailyInterface.h"

#include "tasks/JN_DailyEntry.h"
#include "tasks/QD_LayerDailyReward.h"

QD_LayerWindow* JN_DailyInterface::createEntryDialog()
{
    auto* entry = new JN_DailyEntry();
    if (!entry->setDataSource(this) || !entry->init()) {
        entry->release();
        return nullptr;
    }
    entry->autorelease();
    entry->setType(kType);
    return entry;
}

QD_LayerWindow* JN_DailyInterface::createFunctionDialog() { return QD_LayerDailyReward::create(); }
