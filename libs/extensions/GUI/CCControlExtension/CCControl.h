#pragma once

// The base of the engine's touch widgets (the control button and, through
// it, the edit box): a colour layer that claims single touches, keeps an
// enabled, selected and highlighted state, and delivers control events to
// the targets and handlers registered for them, in registration order.
// Main thread only.

#include "layers_scenes_transitions_nodes/CCLayerRGBA.h"

namespace engine {
class CCArray;
class CCDictionary;
class CCTouch;
}  // namespace engine

namespace engine::extension {

/// The state value (normal, highlighted or disabled) and the keys of the
/// per-state tables (selected is a key only).
enum CCControlState {
    CCControlStateNormal = 1,
    CCControlStateHighlighted = 2,
    CCControlStateDisabled = 4,
    CCControlStateSelected = 8,
};

/// Control events, one bit each; masks combine them. Bits above the ninth
/// are ignored everywhere.
enum CCControlEvent : unsigned int {
    CCControlEventTouchDown = 1,
    CCControlEventTouchDragInside = 2,
    CCControlEventTouchDragOutside = 4,
    CCControlEventTouchDragEnter = 8,
    CCControlEventTouchDragExit = 16,
    CCControlEventTouchUpInside = 32,
    CCControlEventTouchUpOutside = 64,
    CCControlEventTouchCancel = 128,
    /// Never sent by the engine, but registered and sent like the others.
    CCControlEventNinth = 256,
};

/// Number of control events.
constexpr int kControlEventTotalNumber = 9;

class CCControl : public CCLayerRGBA {
public:
    /// Disabled and without a dispatch table until init().
    CCControl() = default;
    /// Releases the dispatch table and with it every invocation.
    ~CCControl() override;

    /// Autoreleased control after init(); null when init() fails.
    static CCControl* create();
    /// Layer init, state normal, enabled, not selected or highlighted,
    /// default touch priority 1, an empty dispatch table. False only when the
    /// layer cannot initialise (no director).
    bool init() override;

    /// A claiming delegate at the layer's touch priority, swallowing as
    /// getSwallowsTouches() says.
    void registerWithTouchDispatcher() override;

    virtual int getDefaultTouchPriority() const { return m_nDefaultTouchPriority; }
    virtual void setDefaultTouchPriority(int priority) { m_nDefaultTouchPriority = priority; }
    /// Normal, highlighted or disabled (never selected).
    virtual CCControlState getState() const { return m_eState; }
    virtual bool getSwallowsTouches() const { return m_bSwallowsTouches; }
    virtual void setSwallowsTouches(bool swallows) { m_bSwallowsTouches = swallows; }
    /// State normal when enabled, disabled otherwise; then a layout pass.
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return m_bEnabled; }
    /// Stores the flag and lays out; the state value stays.
    virtual void setSelected(bool selected);
    virtual bool isSelected() const { return m_bSelected; }
    /// Stores the flag and lays out; the state value stays.
    virtual void setHighlighted(bool highlighted);
    virtual bool isHighlighted() const { return m_bHighlighted; }
    /// Lays the control out for its state; nothing here.
    virtual void needsLayout() {}

    /// Delivers each event of the mask, lowest bit first, to its invocations
    /// in registration order.
    virtual void sendActionsForControlEvents(unsigned int controlEvents);
    /// Registers (target, action) once per event bit of the mask; the same
    /// pair registered twice fires twice. The target is not retained.
    virtual void addTargetWithActionForControlEvents(CCObject* target, ControlSelector action,
                                                     unsigned int controlEvents);
    /// For each event bit: null target and action empty the event's list;
    /// otherwise every invocation matching the non-null ones goes.
    virtual void removeTargetWithActionForControlEvents(CCObject* target, ControlSelector action,
                                                        unsigned int controlEvents);
    /// The touch location (GL points) in the control's own space.
    virtual CCPoint getTouchLocation(CCTouch* touch);
    /// Whether the touch lies on the control's bounding box in its parent's
    /// space, so the control's scale and rotation count.
    virtual bool isTouchInside(CCTouch* touch);

    /// Stores the flag and passes it to every child with colour.
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override { return m_bOpacityModifyRGB; }

    void addTargetWithActionForControlEvent(CCObject* target, ControlSelector action,
                                            unsigned int controlEvent);
    void removeTargetWithActionForControlEvent(CCObject* target, ControlSelector action,
                                               unsigned int controlEvent);
    /// The invocations of one event bit, made empty and stored on first use.
    /// Owned by the control; null before init().
    CCArray* dispatchListforControlEvent(unsigned int controlEvent);

protected:
    bool m_bOpacityModifyRGB = false;
    int m_nDefaultTouchPriority = 0;
    CCControlState m_eState = CCControlStateNormal;
    bool m_bSwallowsTouches = true;
    bool m_bEnabled = false;
    bool m_bSelected = false;
    bool m_bHighlighted = false;
    /// Event bit -> CCArray of CCInvocation; owned.
    CCDictionary* m_pDispatchTable = nullptr;
};

}  // namespace engine::extension
