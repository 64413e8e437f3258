/*
 * Gives the equipment feature an entrance class of its own, while its main window is still the
 * placeholder.
 */
#include "tasks/JN_EquipInterface.h"

#include "main/JN_FunctionPlaceholderWnd.h"
#include "tasks/JN_NodeEquipEntry.h"

QD_LayerWindow* JN_EquipInterface::createEntryDialog() { return jn_entry::bindWithType<JN_NodeEquipEntry>(this); }

QD_LayerWindow* JN_EquipInterface::createFunctionDialog() { return JN_FunctionPlaceholderWnd::create(this); }
