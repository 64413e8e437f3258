#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/MainSceneNavigator.h"
#include "ui/frame/QD_LayerWindow.h"

// The PVP hub, shown by the main scene for its main status 3 with the
// sub-layer status as type: an empty backdrop ("ccbfiles/gui_main_pvp_0.ccbi")
// and the window of the mode the type names as its sub-window. Type 16 is
// the ladder arena, 17 treasure robbing, 18 the king tournament, 19 the
// emperor tournament, 20 the cross-server championship (its sign-up window
// for statuses 1 to 4, its finals window otherwise); a type without a window
// leaves the hub empty with its type kept.
// Main thread only.
class QD_LayerPVP : public QD_LayerWindow,
                    public engine::extension::CCBMemberVariableAssigner,
                    public engine::extension::CCBSelectorResolver {
public:
    static constexpr int kArena = MainSceneNavigator::kArenaMode;
    static constexpr int kTreasureRob = MainSceneNavigator::kTreasureRobMode;
    static constexpr int kKing = MainSceneNavigator::kKingMode;
    static constexpr int kEmperor = MainSceneNavigator::kEmperorMode;
    static constexpr int kChampionship = MainSceneNavigator::kChampionshipMode;
    static constexpr const char* kLayout = "ccbfiles/gui_main_pvp_0.ccbi";

    /// Null when it cannot be built.
    static QD_LayerPVP* create(int type);

    using QD_LayerWindow::init;
    virtual bool init(int type);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    virtual int getLayerPVPType() const { return m_nType; }
    virtual void setLayerPVPType(int type) { m_nType = type; }
    /// Every member the layout offers is accepted and not held.
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// Opens the window of `type` in place of the one shown, then keeps the
    /// type; nothing for a type without a window.
    void enterLayer(int type);
    /// The window of a type, or null for a type without one.
    static QD_LayerWindow* createModeWindow(int type);

private:
    int m_nType = kArena;
};
