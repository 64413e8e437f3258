#pragma once

#include <cstddef>
#include <cstdio>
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

/// bindMember for numbered members: `prefix` + 1..N into slots[0..N-1].
template <typename T, std::size_t N>
bool bindNumbered(const char* name, const char* prefix, engine::CCNode* node, T* (&slots)[N])
{
    char expected[64];
    for (std::size_t i = 0; i < N; ++i) {
        std::snprintf(expected, sizeof expected, "%s%zu", prefix, i + 1);
        if (bindMember(name, expected, node, slots[i])) return true;
    }
    return false;
}

/// Releases a member kept by bindMember.
template <typename T>
void releaseMember(T*& slot)
{
    if (slot) slot->release();
    slot = nullptr;
}
