#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "ui/frame/MainSceneNavigator.h"
#include "ui/frame/QD_LayerWindow.h"

// The row of command buttons over every main-scene window
// ("ccbfiles/gui_main_command1.ccbi"): home, friends, formation, the big
// world, exploration and the campaign. The main scene puts it into the
// running scene with tag 107 at z-order 1; it is also the tutorial host, so
// tutorial pointers and dialogs stand inside it at z-order 4. Its entrances
// are bound once and refresh themselves through the registry.
class JN_LayerCommand : public QD_LayerWindow, public engine::extension::CCBMemberVariableAssigner {
public:
    static constexpr int kTag = MainSceneNavigator::kCommandBarTag;
    static constexpr int kZOrder = 1;

    /// One command slot of the layout and the function bound into it.
    struct Slot {
        const char* member;
        int functionType;
    };
    static constexpr int kSlotCount = 6;
    static const Slot kSlots[kSlotCount];

    /// Null when it cannot be built.
    static JN_LayerCommand* create();
    ~JN_LayerCommand() override;

    /// Loads the layout (added when it loads), binds the entrances; true.
    bool init() override;
    /// Puts each slot's entrance into its node where the feature may show.
    virtual void initFunctions();
    void onResetWnd() override {}
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// The bar goes under a modal window's dimming while it is in the scene.
    void onEnter() override;
    void onExit() override;
    /// Under a modal window's dimming the bar is drawn without the tutorial's
    /// layers; they are drawn in the bar's own turn, above every window.
    void visit() override;

    /// The slot node of a layout member name, or null.
    engine::CCNode* getSlot(const char* member) const;

    /// Shows the entrance of `functionType` as chosen (the place the player
    /// is at) and every other entrance as not; 0 chooses none.
    void markCurrent(int functionType);
    /// The function type last marked (0: none).
    int getMarked() const { return m_nMarked; }

private:
    engine::CCNode* m_pSlots[kSlotCount] = {};  // retained
    int m_nMarked = 0;
};
