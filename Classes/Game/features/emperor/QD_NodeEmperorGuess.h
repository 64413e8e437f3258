#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "base_nodes/CCNode.h"

namespace engine {
class CCLabelTTF;
}

// One guess of the guess list ("ccbfiles/obj_guess_unit.ccbi"): the match,
// the player guessed on, and the outcome with the coins won or returned.
// Main thread only.
class QD_NodeEmperorGuess : public engine::CCNode,
                            public engine::extension::CCBMemberVariableAssigner,
                            public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_guess_unit.ccbi";

    /// Autoreleased, or null when the layout cannot be read. A null record
    /// makes a probe row (its size only).
    static QD_NodeEmperorGuess* create(engine::CCObject* record);
    ~QD_NodeEmperorGuess() override;

    using engine::CCNode::init;
    virtual bool init(engine::CCObject* record);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    engine::CCSize getNodeSize() const;
    engine::CCLabelTTF* getResult() const { return m_pResult; }
    engine::CCLabelTTF* getBetInfo() const { return m_pBetInfo; }
    engine::CCLabelTTF* getBetRole() const { return m_pBetRole; }
    engine::CCLabelTTF* getCoin() const { return m_pCoin; }
    engine::CCLabelTTF* getLabelResult() const { return m_pLabelResult; }

private:
    engine::CCLabelTTF* m_pResult = nullptr;       // retained
    engine::CCNode* m_pNodeSize = nullptr;         // retained
    engine::CCLabelTTF* m_pBetInfo = nullptr;      // retained
    engine::CCLabelTTF* m_pBetRole = nullptr;      // retained
    engine::CCLabelTTF* m_pCoin = nullptr;         // retained
    engine::CCLabelTTF* m_pLabelResult = nullptr;  // retained
};
