#pragma once

#include "ui/nav/JN_BoundEntry.h"
#include "ui/nav/JN_NodeCommandEntrance.h"
#include "features/social/JN_CommandFriend.h"

// The command bar's friends entrance (function 302): a command entrance that
// keeps only the friend feature's interface.
class JN_NodeFriendEntry : public JN_BoundEntry<JN_NodeCommandEntrance, JN_CommandFriend> {};
