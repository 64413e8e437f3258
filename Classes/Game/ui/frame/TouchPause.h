#pragma once

#include <vector>

namespace engine {
class CCLayer;
class CCNode;
}  // namespace engine

// A window laid over the whole running scene stops the touches of every layer
// drawn under it (already on the scene) while it stays there, so nothing under it
// reacts, whatever priority those layers take (a page's touch shield, the
// buttons raised above one). The windows it opens itself, and the pop-ups
// added after it, keep theirs. Main thread only.
class TouchPause {
public:
    TouchPause() = default;
    TouchPause(const TouchPause&) = delete;
    TouchPause& operator=(const TouchPause&) = delete;
    ~TouchPause() { resume(); }

    /// Turns off the touches of every touch-enabled layer of `window`'s scene
    /// that lies outside `window` (a pause already held is resumed first).
    void pauseOutside(engine::CCNode* window);
    /// Turns the paused layers' touches back on, those still off.
    void resume();

    /// The layers held off now.
    const std::vector<engine::CCLayer*>& paused() const { return m_paused; }

private:
    void collect(engine::CCNode* node, engine::CCNode* window);

    std::vector<engine::CCLayer*> m_paused;  // retained
};
