#pragma once

#include "layers_scenes_transitions_nodes/CCLayerRGBA.h"

namespace engine {

class CCArray;
class CCMenuItem;

/// Menu touch states.
enum tCCMenuState {
    kCCMenuStateWaiting = 0,
    kCCMenuStateTrackingTouch = 1,
};

/// A full-window layer that turns taps into activations of its CCMenuItem
/// children. It tracks one touch at a time at touch priority 0; it refuses a
/// touch outside the visible rectangle of any enclosing scroll view, and a
/// touch during which an enclosing scroll view was dragged activates nothing.
class CCMenu : public CCLayerRGBA {
public:
    CCMenu() = default;

    /// An empty menu; autoreleased, null on failure.
    static CCMenu* create();
    /// The items up to the first null (the list may end with nullptr).
    template <typename... Rest>
    static CCMenu* create(CCMenuItem* first, Rest... rest) {
        CCMenuItem* const list[] = {first, static_cast<CCMenuItem*>(rest)...};
        return createWithItems(list, sizeof...(Rest) + 1);
    }
    /// The array's items in order (may be null); autoreleased, null on failure.
    static CCMenu* createWithArray(CCArray* items);

    bool init() override;
    /// Priority 0, one touch at a time, touch enabled; window-sized and
    /// centred; items added with z order = their index. False when the layer
    /// cannot initialise (no director).
    bool initWithArray(CCArray* items);

    virtual bool isEnabled() const { return m_bEnabled; }
    virtual void setEnabled(bool enabled) { m_bEnabled = enabled; }
    /// Read when the menu registers (entering the stage), so a change on a
    /// running menu takes effect at its next registration.
    virtual bool getSwallowsTouches() const { return m_bSwallowsTouches; }
    virtual void setSwallowsTouches(bool swallows) { m_bSwallowsTouches = swallows; }

    using CCLayerRGBA::addChild;
    /// Clears the selection when the child is the selected item.
    void removeChild(CCNode* child, bool cleanup) override;
    using CCLayerRGBA::removeChild;
    /// Clears the selection: a touch still down then ends on no item.
    void removeAllChildrenWithCleanup(bool cleanup) override;
    /// Abandons a tracked touch (unselecting its item) and clears the dragged
    /// flag, then leaves the stage.
    void onExit() override;

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
    /// Targeted, at the touch priority, swallowing as set.
    void registerWithTouchDispatcher() override;

    void setOpacityModifyRGB(bool value) override {}
    bool isOpacityModifyRGB() const override { return false; }

    /// The first visible, enabled item whose rectangle holds the touch; null
    /// when none.
    CCMenuItem* itemForTouch(CCTouch* touch);
    tCCMenuState getState() const { return m_eState; }

private:
    static CCMenu* createWithItems(CCMenuItem* const* items, std::size_t count);

    bool m_bEnabled = false;
    tCCMenuState m_eState = kCCMenuStateWaiting;
    /// A child; not retained, so every path that removes children clears it.
    CCMenuItem* m_pSelectedItem = nullptr;
    /// An enclosing scroll view moved during the tracked touch.
    bool m_bDragged = false;
    bool m_bSwallowsTouches = true;
};

}  // namespace engine
