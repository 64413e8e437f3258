#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCMenu;
namespace extension {
class CCControlButton;
}
}  // namespace engine

// The highlight shown around a tutorial anchor ("ccbfiles/obj_tutorial_pos.ccbi",
// drawn centred on the overlay's origin, which the window hook puts on the
// anchor), with the skip box ("ccbfiles/obj_tutorial_skip.ccbi") pinned 10
// points from the screen's top left corner. It shows only while the player
// sees its anchor: hidden (skip box too, and both then take no touch) while
// the anchor or a parent is hidden or a feature window or a hub covers the
// home an anchor in the command bar belongs to; once the anchor has left the scene
// it goes, and its step waits for the next window that offers the anchor.
class QD_LayerTutorial : public QD_LayerWindow,
                         public engine::extension::CCBMemberVariableAssigner,
                         public engine::extension::CCBSelectorResolver {
public:
    /// Touch priority of the highlight's menu and the skip button: above windows.
    static constexpr int kTouchPriority = -129;

    /// An autoreleased overlay for `target` (retained; may be null), or null
    /// when a layout cannot be read.
    static QD_LayerTutorial* create(engine::CCNode* target);
    ~QD_LayerTutorial() override;

    /// The anchor the overlay was made for, held for as long as the overlay
    /// lives (its window may close while the pointer still shows).
    engine::CCNode* getAnchor() const { return m_pTarget; }
    engine::CCMenu* getMenu() const { return m_pMenu; }
    engine::CCNode* getSkip() const { return m_pSkip; }
    engine::extension::CCControlButton* getSkipButton() const { return m_pSkipButton; }

    /// Pins the skip box to the screen's top left corner and shows it.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    /// Follows the anchor each frame (see above).
    void tick(float dt) override;

    /// Skips the whole tutorial while a step is open, then removes the overlay.
    void onSkipClicked(engine::CCObject* sender, unsigned int event);

private:
    bool initWithTarget(engine::CCNode* target);
    /// Whether the player sees the anchor now (it is on the scene).
    bool isAnchorInView() const;

    engine::CCNode* m_pTarget = nullptr;                          // retained
    engine::CCMenu* m_pMenu = nullptr;                            // retained
    engine::CCNode* m_pSkip = nullptr;                            // retained
    engine::extension::CCControlButton* m_pSkipButton = nullptr;  // retained
};
