#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}
class QD_OnesRec;

// One final-eight match of the championship ("ccbfiles/obj_king_rp_unit7.ccbi"):
// each side's "name[server]", fight power and games won; a side without a
// player yet reads "--" in all three. Main thread only.
class QD_NodeOnesEight : public QD_LayerWindow,
                         public engine::extension::CCBMemberVariableAssigner,
                         public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_king_rp_unit7.ccbi";

    /// Null when the layout cannot be read.
    static QD_NodeOnesEight* create(QD_OnesRec* match);
    ~QD_NodeOnesEight() override;

    using QD_LayerWindow::init;
    virtual bool init(QD_OnesRec* match);
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// The name, power and score labels of side 0 (roleA) or 1 (roleB).
    engine::CCLabelTTF* nameLabel(int side) const { return side == 0 ? m_pRoleOne : m_pRoleTwo; }
    engine::CCLabelTTF* powerLabel(int side) const { return side == 0 ? m_pOnePower : m_pTwoPower; }
    engine::CCLabelTTF* scoreLabel(int side) const { return side == 0 ? m_pOneScore : m_pTwoScore; }

private:
    engine::CCNode* m_pCellSize = nullptr;      // retained
    engine::CCLabelTTF* m_pRoleOne = nullptr;   // retained
    engine::CCLabelTTF* m_pOnePower = nullptr;  // retained
    engine::CCLabelTTF* m_pRoleTwo = nullptr;   // retained
    engine::CCLabelTTF* m_pTwoPower = nullptr;  // retained
    engine::CCLabelTTF* m_pOneScore = nullptr;  // retained
    engine::CCLabelTTF* m_pTwoScore = nullptr;  // retained
};
