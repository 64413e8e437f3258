/*
 * Builds the home's entrance, bound to this interface, and its page; a tap on the entrance runs
 * goFunctionHome.
 */
#include "features/main/JN_CommandHome.h"

#include "features/main/JN_LayerHome.h"
#include "features/main/JN_NodeHomeEntry.h"

QD_LayerWindow* JN_CommandHome::createEntryDialog() { return jn_entry::bind<JN_NodeHomeEntry>(this); }

QD_LayerWindow* JN_CommandHome::createFunctionDialog() { return JN_LayerHome::create(); }

void JN_CommandHome::onEntryClicked(engine::CCObject*) { goFunctionHome(); }
