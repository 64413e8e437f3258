#pragma once

#include "features/compose/JN_NodeSelect.h"

// The general cell ("ccbfiles/obj_general_unit4.ccbi"): the general's attack
// and HP beside its name. Made with the tutorial flag, its "tutorial" node is
// an anchor and a tap first completes the tutorial's current step.
class JN_NodeMonsterSelect : public JN_NodeSelect {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_general_unit4.ccbi";

    static JN_NodeMonsterSelect* create(uint64_t uid, uint16_t kind, bool tutorial);
    ~JN_NodeMonsterSelect() override;

    using JN_NodeSelect::init;
    bool init(uint64_t uid, uint16_t kind) override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    void onButton1Clicked(engine::CCObject* sender, unsigned int event);

private:
    engine::CCLabelTTF* m_pAttack = nullptr;
    engine::CCLabelTTF* m_pHp = nullptr;
    bool m_bTutorial = false;
};
