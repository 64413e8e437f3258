#pragma once

#include <cstring>

#include "base_nodes/CCNode.h"
#include "platform/CCCommon.h"

// The binding step every window repeats for its named layout members: when
// `name` is `expected` and the node is of the expected class, the window keeps
// it with one reference (releasing a node it held before) and the member is
// taken. A member of another class is not bound (logged): the window works on
// without it.
template <typename T>
bool bindMember(const char* name, const char* expected, engine::CCNode* node, T*& slot)
{
    if (!name || !node || std::strcmp(name, expected) != 0) return false;
    T* typed = dynamic_cast<T*>(node);
    if (!typed) {
        engine::CCLog("layout member %s is not of the class the window expects; not bound", expected);
        return false;
    }
    typed->retain();
    if (slot) slot->release();
    slot = typed;
    return true;
}

/// Releases a member kept by bindMember.
template <typename T>
void releaseMember(T*& slot)
{
    if (slot) slot->release();
    slot = nullptr;
}
