#pragma once

#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
class CCLabelTTF;
}
class JN_LayerPackage;

// The home page: the main window of function type 301, shown in the main
// scene's main-layer holder. It reads "ccbfiles/gui_main_index0.ccbi", puts
// each home feature's entrance into its slot (once, in init), shows the
// line-up's fight power and a package button whose badge counts the items of
// type 24. Pressing the button toggles the package window (the home's child
// window); a touch anywhere on the home closes an open package window.
// Refreshes itself on push 10107 (the role's level changed).
class JN_LayerHome : public JN_FunctionMainWnd {
public:
    /// The role's level changed (push).
    static constexpr int kLevelChangedPush = 10107;
    /// Item type counted by the package badge.
    static constexpr int kBadgeItemType = 24;
    static constexpr int kTouchPriority = 1;

    /// One entrance slot of the layout and the function bound into it (0: none).
    struct Slot {
        const char* member;
        int functionType;
    };
    static constexpr int kSlotCount = 15;
    static const Slot kSlots[kSlotCount];

    /// Null when the layout cannot be read.
    static JN_LayerHome* create();

    JN_LayerHome();
    ~JN_LayerHome() override;

    bool init() override;
    /// Binds each slot's entrance through the registry.
    virtual void initFunctions();
    /// Refreshes the entrances, the fight power and the package badge.
    void onResetWnd() override;
    /// The home command, unless the package stands over the home.
    int getCommandFunction() const override;
    /// The first child of `slot`, when it is a window, refreshes itself.
    void updateNode(engine::CCNode* slot);
    /// Handler of push 10107.
    void onServerMsgRecv(engine::CCNode* node, void* data) override;

    void onEnter() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;

    /// Button "onOpenPackageClicked": opens or closes the package window.
    void onOpenPackageClicked(engine::CCObject* sender);

    /// The slot node of a layout member name, or null.
    engine::CCNode* getSlot(const char* member) const;
    engine::CCLabelTTF* getFightPowerLabel() const { return m_pFightPower; }
    engine::CCNode* getPackageFlag() const { return m_pNodePackageFlag; }
    engine::CCLabelTTF* getPackageText() const { return m_pTextPackage; }
    /// The open package window, or null (also once it closed itself).
    JN_LayerPackage* getPackage() const;

private:
    void closePackage();
    /// Drops the hold on a package window, open or not.
    void forgetPackage();

    engine::CCNode* m_pSlots[kSlotCount] = {};         // retained
    engine::CCLabelTTF* m_pFightPower = nullptr;       // retained
    engine::CCNode* m_pNodePackageFlag = nullptr;      // retained
    engine::CCLabelTTF* m_pTextPackage = nullptr;      // retained
    JN_LayerPackage* m_pPackage = nullptr;             // retained: the package window opened last
};
