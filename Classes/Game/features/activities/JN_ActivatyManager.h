#pragma once

namespace engine {
namespace extension {
class CCScrollView;
}
}  // namespace engine
class JN_NodeSubActivatyEntry;

// The activity hub's selection: the strip button that is chosen (retained),
// its tag, and the strip it scrolls so that the chosen button is in view.
// Made by the interfaces of functions 305, 501, 502 and 504; the first of
// them destroyed destroys it. Main thread only.
class JN_ActivatyManager {
public:
    /// Seconds a selection scrolls the strip.
    static constexpr float kScrollSeconds = 0.5f;

    /// The manager, made on first use (nothing chosen, tag -1, no strip).
    static JN_ActivatyManager* getInstance();
    static bool hasInstance();
    /// Unselects and releases the chosen button; the next getInstance() makes a new manager.
    static void destroyInstance();
    virtual ~JN_ActivatyManager();

    /// The hub's strip; not retained (null while no hub exists).
    void setScrollView(engine::extension::CCScrollView* view) { m_pScrollView = view; }
    engine::extension::CCScrollView* getScrollView() const { return m_pScrollView; }
    /// Chooses `entry` (null: nothing): the previous one is unselected, this
    /// one selected, its tag kept, and the strip scrolled to it.
    void lockEntry(JN_NodeSubActivatyEntry* entry);
    void unlockEntry();
    JN_NodeSubActivatyEntry* getLockedEntry() const { return m_pLockedEntry; }
    /// Scrolls a strip wider than its view so the chosen button is centred,
    /// or to the end it is near.
    void updataContentOffset();

    virtual int getLastLockedTag() const { return m_nLastLockedTag; }
    virtual void setLastLockedTag(int tag) { m_nLastLockedTag = tag; }

private:
    JN_ActivatyManager() = default;

    JN_NodeSubActivatyEntry* m_pLockedEntry = nullptr;  // retained
    int m_nLastLockedTag = -1;
    engine::extension::CCScrollView* m_pScrollView = nullptr;
};
