/*
 * Connects the sign-in function to its two views: an entrance button bound to this interface, and
 * the worship window.
 */
#include "features/activities/JN_SpriteKingInterface.h"

#include "ui/nav/JN_BoundEntry.h"
#include "features/activities/JN_NodeSpriteKingEntry.h"
#include "features/activities/QD_LayerEventEmperor.h"

QD_LayerWindow* JN_SpriteKingInterface::createEntryDialog() { return jn_entry::bind<JN_NodeSpriteKingEntry>(this); }

QD_LayerWindow* JN_SpriteKingInterface::createFunctionDialog() { return QD_LayerEventEmperor::create(); }
