/*
 * Binds the entry node to this interface with its type, and creates a QD_NodeGerList from fixed
 * arguments.
 */
#include "tasks/JN_SpriteRoomInterface.h"

#include "growth/QD_NodeGerList.h"
#include "tasks/JN_NodeSpriteRoomEntry.h"

QD_LayerWindow* JN_SpriteRoomInterface::createEntryDialog()
{
    return jn_entry::bindWithType<JN_NodeSpriteRoomEntry>(this);
}

QD_LayerWindow* JN_SpriteRoomInterface::createFunctionDialog() { return QD_NodeGerList::create(0, 0, 1); }
