/*
 * Creates an entry node bound to this interface and, separately, an event window that is given
 * nothing from it.
 */
#include "tasks/JN_SpriteKingInterface.h"

#include "nav/JN_BoundEntry.h"
#include "tasks/JN_NodeSpriteKingEntry.h"
#include "tasks/QD_LayerEventEmperor.h"

QD_LayerWindow* JN_SpriteKingInterface::createEntryDialog() { return jn_entry::bind<JN_NodeSpriteKingEntry>(this); }

QD_LayerWindow* JN_SpriteKingInterface::createFunctionDialog() { return QD_LayerEventEmperor::create(); }
