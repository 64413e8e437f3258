#pragma once

#include <string>

#include "base_nodes/CCNodeRGBA.h"

namespace engine {

/// A touchable menu entry. Activation calls the target's handler with the
/// item as sender, then plays the item's click through its MenuSd (kept in
/// the node's sound-delegate slot and made on first use).
class CCMenuItem : public CCNodeRGBA {
public:
    CCMenuItem() = default;

    /// Autoreleased item with no handler; null when init fails.
    static CCMenuItem* create();
    /// Autoreleased; target not retained (it must outlive the item's use).
    static CCMenuItem* create(CCObject* target, CallFuncOSelector selector);
    /// Anchor (0.5, 0.5), handler stored, enabled, not selected. True.
    bool initWithTarget(CCObject* target, CallFuncOSelector selector);

    /// Stores the handler; the target is not retained.
    void setTarget(CCObject* target, CallFuncOSelector selector);
    /// The item's own rectangle in its parent's space.
    CCRect rect();

    /// Uses the MenuSd in the sound slot (making one if the slot holds none)
    /// and gives it the name; "" selects the default click.
    void setSoundFile(std::string name) override;
    /// Plays the click through the slot's MenuSd, making one (default click)
    /// if the slot holds none.
    void executePlaySound(CCObject* sender) override;

    /// Nothing when disabled; otherwise the handler (if set), then the click.
    virtual void activate();
    virtual void selected() { m_bSelected = true; }
    virtual void unselected() { m_bSelected = false; }
    /// Kept for a script binding that this system does not have.
    virtual void registerScriptTapHandler(int handler) { m_nScriptTapHandler = handler; }
    virtual void unregisterScriptTapHandler() { m_nScriptTapHandler = 0; }
    virtual bool isEnabled() const { return m_bEnabled; }
    virtual void setEnabled(bool enabled) { m_bEnabled = enabled; }
    virtual bool isSelected() const { return m_bSelected; }

protected:
    bool m_bSelected = false;
    bool m_bEnabled = false;
    CCObject* m_pListener = nullptr;  // not retained
    CallFuncOSelector m_pfnSelector = nullptr;
    int m_nScriptTapHandler = 0;
};

}  // namespace engine
