/*
 * Creates the friend feature's two views on demand, the entrance bound to this interface and the
 * friend window without it.
 */
#include "features/social/JN_CommandFriend.h"

#include "features/social/JN_LayerFriend.h"
#include "features/social/JN_NodeFriendEntry.h"

QD_LayerWindow* JN_CommandFriend::createEntryDialog() { return jn_entry::bind<JN_NodeFriendEntry>(this); }

QD_LayerWindow* JN_CommandFriend::createFunctionDialog() { return JN_LayerFriend::create(); }
