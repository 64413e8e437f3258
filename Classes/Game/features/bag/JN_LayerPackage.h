#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "ui/frame/QD_LayerWindow.h"

// The bag window ("ccbfiles/gui_package_index.ccbi") the home's package
// button toggles: the entrances of the other items (108), the generals (105)
// and the equipment (106), each as the feature registry builds it, so its
// look, lock and what it opens are the feature's. A feature that is missing
// or hidden leaves its slot empty. It holds no data of its own.
class JN_LayerPackage : public QD_LayerWindow, public engine::extension::CCBMemberVariableAssigner {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_package_index.ccbi";
    static constexpr int kStoreType = 108;
    static constexpr int kMonstersType = 105;
    static constexpr int kEquipType = 106;

    /// Null when it cannot be built.
    static JN_LayerPackage* create();
    ~JN_LayerPackage() override;

    bool init() override;
    /// Refreshes each slot's entrance.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    engine::CCNode* getNodeStore() const { return m_pNodeStore; }
    engine::CCNode* getNodeMonsters() const { return m_pNodeMonsters; }
    engine::CCNode* getNodeEquip() const { return m_pNodeEquip; }

private:
    engine::CCNode* m_pNodeStore = nullptr;     // retained
    engine::CCNode* m_pNodeMonsters = nullptr;  // retained
    engine::CCNode* m_pNodeEquip = nullptr;     // retained
};
