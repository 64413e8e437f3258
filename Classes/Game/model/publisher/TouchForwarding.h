#pragma once

// Touch forwarding for the sharing windows, which swallow every touch ahead
// of their own buttons: a touch that begins is offered to each target (a
// button only while visible, a menu always if so marked), and its moves and
// end go to the targets that took it.

#include <vector>

namespace engine {
class CCEvent;
class CCLayer;
class CCTouch;
}  // namespace engine

class TouchForwarding {
public:
    /// Adds a target (not retained; the window's own retained member).
    void add(engine::CCLayer* target, bool evenWhenHidden);
    /// Forgets which targets took the current touch.
    void clearFlags();
    void began(engine::CCTouch* touch, engine::CCEvent* event);
    void moved(engine::CCTouch* touch, engine::CCEvent* event);
    void ended(engine::CCTouch* touch, engine::CCEvent* event);

private:
    struct Target {
        engine::CCLayer* layer;
        bool evenWhenHidden;
        bool took;
    };
    bool offered(const Target& target) const;
    std::vector<Target> m_targets;
};
