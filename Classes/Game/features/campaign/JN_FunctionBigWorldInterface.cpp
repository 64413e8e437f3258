/*
 * Opens the world map: a tap builds the world list and makes it the main layer, and a failed build
 * leaves the current layer in place.
 */
#include "features/campaign/JN_FunctionBigWorldInterface.h"

#include "features/campaign/JN_LayerWorld.h"
#include "features/campaign/JN_NodeBigWorldEntry.h"

QD_LayerWindow* JN_FunctionBigWorldInterface::createEntryDialog() { return JN_NodeBigWorldEntry::create(); }

QD_LayerWindow* JN_FunctionBigWorldInterface::createFunctionDialog() { return JN_LayerWorld::create(); }

void JN_FunctionBigWorldInterface::onEntryClicked(engine::CCObject*)
{
    if (QD_LayerWindow* world = createFunctionDialog()) replaceMainSceneLayer(world);
}
