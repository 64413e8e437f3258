/*
 * Ties the activity manager's lifetime to this command: construction creates it ahead of any
 * window, and destruction drops it together with the configuration table.
 */
#include "tasks/JN_CommandActivaty.h"

#include "tasks/JN_ActivatyConfigure.h"
#include "tasks/JN_ActivatyMainLayer.h"
#include "tasks/JN_ActivatyManager.h"
#include "tasks/JN_NodeActivatyEntry.h"

JN_CommandActivaty::JN_CommandActivaty() { JN_ActivatyManager::getInstance(); }

JN_CommandActivaty::~JN_CommandActivaty()
{
    JN_ActivatyManager::destroyInstance();
    // The strip's table is read again with the next login's interfaces.
    JN_ActivatyConfigure::destroyInstance();
}

QD_LayerWindow* JN_CommandActivaty::createEntryDialog() { return JN_NodeActivatyEntry::create(); }

QD_LayerWindow* JN_CommandActivaty::createFunctionDialog()
{
    // The hub opens on its coin exchange page; a failed create is passed on as null.
    JN_ActivatyMainLayer* hub = JN_ActivatyMainLayer::create(JN_ActivatyMainLayer::kChangeCoin);
    if (hub) hub->setDataSource(this);
    return hub;
}
