#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "base_nodes/CCNode.h"
#include "model/battle/FightRecords.h"

namespace engine {
class CCLabelTTF;
}

// One run of a sweep ("ccbfiles/obj_sweep_crusadelist.ccbi"): its title, the
// role experience and coins won, won or lost, and the first six drops.
class QD_NodeSweepUnit : public engine::CCNode,
                         public engine::extension::CCBSelectorResolver,
                         public engine::extension::CCBMemberVariableAssigner {
public:
    static constexpr int kDropLabels = 6;

    /// Autoreleased row for run `index` (0 first); without a reward only the
    /// layout is read (to measure a row). Null when the layout cannot be read.
    static QD_NodeSweepUnit* create(const p_reward* reward, int index);
    ~QD_NodeSweepUnit() override;

    using engine::CCNode::init;
    bool init(const p_reward* reward, int index);
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// The content size of "m_pNodeSize" (zero when it is missing).
    engine::CCSize getUnitSize() const;

    engine::CCLabelTTF* getExp() const { return m_pExp; }
    engine::CCLabelTTF* getCoin() const { return m_pCoin; }
    engine::CCLabelTTF* getItem(int i) const { return i >= 0 && i < kDropLabels ? m_pItem[i] : nullptr; }
    engine::CCLabelTTF* getFightNum() const { return m_pFightNum; }
    engine::CCNode* getNodeWin() const { return m_pNodeWin; }
    engine::CCNode* getNodeFail() const { return m_pNodeFail; }

private:
    engine::CCNode* m_pNodeSize = nullptr;           // retained
    engine::CCLabelTTF* m_pExp = nullptr;            // retained
    engine::CCLabelTTF* m_pCoin = nullptr;           // retained
    engine::CCLabelTTF* m_pItem[kDropLabels] = {};   // retained
    engine::CCLabelTTF* m_pFightNum = nullptr;       // retained
    engine::CCNode* m_pNodeWin = nullptr;            // retained
    engine::CCNode* m_pNodeFail = nullptr;           // retained
};
