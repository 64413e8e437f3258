/*
 * Ties the hub's shared state to the lifetime of the function interfaces: constructing one makes
 * sure the selection manager exists, destroying one drops it together with the strip's table.
 */
#include "features/activities/JN_CommandActivaty.h"

#include "model/activities/JN_ActivatyConfigure.h"
#include "features/activities/JN_ActivatyMainLayer.h"
#include "features/activities/JN_ActivatyManager.h"
#include "features/activities/JN_NodeActivatyEntry.h"

JN_CommandActivaty::JN_CommandActivaty() { JN_ActivatyManager::getInstance(); }

JN_CommandActivaty::~JN_CommandActivaty()
{
    // Harmless when repeated by the next interface destroyed, since deleting a null manager does
    // nothing.
    JN_ActivatyManager::destroyInstance();
    // The strip's table is read again with the next login's interfaces.
    JN_ActivatyConfigure::destroyInstance();
}

QD_LayerWindow* JN_CommandActivaty::createEntryDialog() { return JN_NodeActivatyEntry::create(); }

QD_LayerWindow* JN_CommandActivaty::createFunctionDialog()
{
    JN_ActivatyMainLayer* hub = JN_ActivatyMainLayer::create(JN_ActivatyMainLayer::kChangeCoin);
    // The layout can fail to load, so the source is set only on a hub that exists.
    if (hub) hub->setDataSource(this);
    return hub;
}
