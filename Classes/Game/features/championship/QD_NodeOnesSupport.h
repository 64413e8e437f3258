#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include <cstdint>
#include <string>

#include "base_nodes/CCNode.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine
class QD_OnesSupport;

// One candidate of the championship's support list ("ccbfiles/obj_role_unit6.ccbi"):
// name, "[server]", level, fight power and the money staked on the player,
// the champion's mark once a final crowned the candidate, and the support
// button while supporting is open and the player supports nobody yet.
// Main thread only.
class QD_NodeOnesSupport : public engine::CCNode,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_role_unit6.ccbi";
    /// The status in which supporting is open.
    static constexpr uint8_t kSupportStatus = 5;
    /// Seconds the support request's waiting indicator stands at most.
    static constexpr float kSupportWait = 16.0f;

    /// Null when the layout cannot be read.
    static QD_NodeOnesSupport* create();
    ~QD_NodeOnesSupport() override;

    bool init() override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// Fills the row from `candidate`; `supporting` when the player already
    /// supports someone.
    void setData(QD_OnesSupport* candidate, bool supporting);
    /// The layout's "cellSize"; zero without it.
    engine::CCSize getNodeSize() const;
    void onBetClicked(engine::CCObject* sender);

    /// Staked money as the row shows it: digits up to 100000000 included,
    /// above it hundreds of millions with two decimals and "亿".
    static std::string moneyText(uint64_t amount);

    engine::CCLabelTTF* getMoneyLabel() const { return m_pMoney; }
    engine::CCLabelTTF* getServerLabel() const { return m_pServerName; }
    engine::CCLabelTTF* getNameLabel() const { return m_pRoleName; }
    engine::CCNode* getBetNode() const { return m_pNodeBet; }
    engine::CCNode* getChampionNode() const { return m_pNodeChampion; }

private:
    QD_OnesSupport* m_pCandidate = nullptr;         // retained
    engine::CCLabelTTF* m_pRoleName = nullptr;      // retained
    engine::CCSprite* m_pRoleIcon = nullptr;        // retained
    engine::CCNode* m_pCellSize = nullptr;          // retained
    engine::CCLabelTTF* m_pFightPower = nullptr;    // retained
    engine::CCLabelTTF* m_pMoney = nullptr;         // retained
    engine::CCLabelTTF* m_pServerName = nullptr;    // retained
    engine::CCLabelTTF* m_pRoleLevel = nullptr;     // retained
    engine::CCNode* m_pNodeBet = nullptr;           // retained
    engine::CCNode* m_pNodeChampion = nullptr;      // retained
};
