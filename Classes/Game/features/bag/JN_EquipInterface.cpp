/*
 * Gives the equipment feature its two windows; the entrance is bound to this interface, the list
 * page is not.
 */
#include "features/bag/JN_EquipInterface.h"

#include "features/bag/QD_LayerListEquip.h"
#include "features/bag/JN_NodeEquipEntry.h"

QD_LayerWindow* JN_EquipInterface::createEntryDialog() { return jn_entry::bindWithType<JN_NodeEquipEntry>(this); }

QD_LayerWindow* JN_EquipInterface::createFunctionDialog() { return QD_LayerListEquip::create(0); }
