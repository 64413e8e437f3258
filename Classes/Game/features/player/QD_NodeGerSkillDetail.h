#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "base_nodes/CCNode.h"

namespace engine {
class CCLabelTTF;
}

// One row of a general's skill page: the slot's title with the skill name,
// the rank that activates the slot and the skill's description. Grey while
// the general's rank is below the slot's threshold, green from it on.
class QD_NodeGerSkillDetail : public engine::CCNode,
                              public engine::extension::CCBMemberVariableAssigner,
                              public engine::extension::CCBSelectorResolver {
public:
    /// Number of skill slots of a general kind.
    static constexpr int kSlotCount = 7;

    /// Never null: a cell whose layout cannot be read is an empty node.
    static QD_NodeGerSkillDetail* create(unsigned char slot, int skillID, unsigned char rank);
    ~QD_NodeGerSkillDetail() override;

    virtual engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                     const char* name) override;
    virtual engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    virtual bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// Builds the cell; always true.
    using engine::CCNode::init;
    bool init(unsigned char slot, int skillID, unsigned char rank);
    /// The content size of the layout's "cellSize" node (zero without it).
    engine::CCSize getUnitSize() const;

    /// The rank from which `slot` is active (0 for the always-active slots;
    /// slots outside 0-6 are never active).
    static int activeFromRank(unsigned char slot);

    engine::CCLabelTTF* getSkillNameLabel() const { return m_pSkillName; }
    engine::CCLabelTTF* getSkillDesLabel() const { return m_pSkillDes; }
    engine::CCLabelTTF* getSkillActivityLabel() const { return m_pSkillActivity; }

private:
    engine::CCNode* m_pCellSize = nullptr;           // retained
    engine::CCLabelTTF* m_pSkillName = nullptr;      // retained
    engine::CCLabelTTF* m_pSkillDes = nullptr;       // retained
    engine::CCLabelTTF* m_pSkillActivity = nullptr;  // retained
};
