/*
 * Connects the general room to its hover entrance, bound together with the function's type, and to
 * the list window that it opens.
 */
#include "features/activities/JN_SpriteRoomInterface.h"

#include "features/growth/QD_NodeGerList.h"
#include "features/activities/JN_NodeSpriteRoomEntry.h"

QD_LayerWindow* JN_SpriteRoomInterface::createEntryDialog()
{
    return jn_entry::bindWithType<JN_NodeSpriteRoomEntry>(this);
}

QD_LayerWindow* JN_SpriteRoomInterface::createFunctionDialog() { return QD_NodeGerList::create(0, 0, 1); }
