/*
 * Makes an entrance bound to this interface, and a list window that is created without being
 * handed the interface.
 */
#include "shop/JN_EquipInterface.h"

#include "shop/QD_LayerListEquip.h"
#include "shop/JN_NodeEquipEntry.h"

QD_LayerWindow* JN_EquipInterface::createEntryDialog() { return jn_entry::bindWithType<JN_NodeEquipEntry>(this); }

QD_LayerWindow* JN_EquipInterface::createFunctionDialog() { return QD_LayerListEquip::create(0); }
