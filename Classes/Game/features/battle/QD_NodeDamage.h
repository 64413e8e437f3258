#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "base_nodes/CCNode.h"

namespace engine::extension {
class CCBAnimationManager;
}

// A floating damage or healing number: digit sprites of "number.plist" laid
// side by side under the "number" node of "ccbfiles/efc_damage.ccbi", red for
// damage, green for healing, yellow (with the "crit" timeline) for a critical
// hit. It removes itself when its timeline ends.
class QD_NodeDamage : public engine::CCNode,
                      public engine::extension::CCBMemberVariableAssigner,
                      public engine::extension::CCBSelectorResolver {
public:
    /// Autoreleased number for `value` ("+%d" when 1 or more); null when the
    /// layout cannot be read.
    static QD_NodeDamage* create(int value, bool critical);
    ~QD_NodeDamage() override;

    bool initWithValue(int value, bool critical);
    void onExit() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }

    /// The digit holder.
    engine::CCNode* getNumberNode() const { return m_pNumber; }

private:
    void whenShowOver();

    engine::CCNode* m_pNumber = nullptr;                                   // retained
    engine::extension::CCBAnimationManager* m_pAnimationManager = nullptr;  // retained
};
