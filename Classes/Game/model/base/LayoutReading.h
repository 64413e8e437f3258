#pragma once

namespace engine {
class CCNode;
class CCObject;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine

/// Reads the layout at `path` on the shared node-loader library with `owner`
/// (may be null) as the owner its members and handlers bind to. With
/// `timelines`, the layout's timeline player is kept there with one reference
/// (null when the read fails). Answers the root (not added anywhere), or null
/// when the reader fails (it logs why).
engine::CCNode* readLayout(const char* path, engine::CCObject* owner,
                           engine::extension::CCBAnimationManager** timelines = nullptr);

/// Two-phase creation: a new T, init(), autorelease; null (and nothing
/// left behind) when init fails.
template <typename T>
T* createWithInit()
{
    auto* object = new T();
    if (!object->init()) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}
