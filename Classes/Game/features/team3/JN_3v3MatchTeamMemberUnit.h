#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine
class JN_3v3MatchMember;

// A member of the player's 3v3 team ("ccbfiles/obj_3v3_myteamunit.ccbi"):
// head, level, position picture, name (green for the player himself) and
// fight power; the dead and survival marks are for the result windows. With
// the flag set a tap compares line-ups.
class JN_3v3MatchTeamMemberUnit : public QD_LayerWindow,
                                  public engine::extension::CCBMemberVariableAssigner,
                                  public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_3v3_myteamunit.ccbi";

    /// Autoreleased cell, or null when its layout fails.
    static JN_3v3MatchTeamMemberUnit* create();
    ~JN_3v3MatchTeamMemberUnit() override;
    bool init() override;

    /// Keeps the three and refreshes.
    void setData(JN_3v3MatchMember* member, int order, bool flag);
    void onResetWnd() override;
    /// The first row of the position pictures numbered `order`; without the
    /// configuration the picture is hidden, without such a row it stays.
    void setOrder(int order);
    /// True shows the dead mark, false the survival mark; neither hides the other.
    void setDead(bool dead);
    /// With a member and the flag: the own role toasts "不能对比自己",
    /// another asks for that player's line-up (13527).
    void onRoleInfoClicked(engine::CCObject* sender);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    JN_3v3MatchMember* getMember() const { return m_pMember; }
    int getOrder() const { return m_nOrder; }
    engine::CCLabelTTF* getNameLabel() const { return m_pTTFMemberName; }
    engine::CCLabelTTF* getPowerLabel() const { return m_pTTFPower; }
    engine::CCSprite* getOrderSprite() const { return m_pSpriteOrder; }
    engine::CCNode* getDeadNode() const { return m_pNodeDead; }
    engine::CCNode* getSurvivalNode() const { return m_pNodeSurvival; }

protected:
    /// Reads `layout`; false when it cannot be read.
    bool initWithLayout(const char* layout);

    JN_3v3MatchMember* m_pMember = nullptr;  // retained
    int m_nOrder = 1;
    bool m_bFlag = false;
    engine::CCSprite* m_pSpriteRoleIcon = nullptr;   // retained
    engine::CCLabelTTF* m_pTTFRoleLevel = nullptr;   // retained
    engine::CCSprite* m_pSpriteOrder = nullptr;      // retained
    engine::CCLabelTTF* m_pTTFMemberName = nullptr;  // retained
    engine::CCLabelTTF* m_pTTFPower = nullptr;       // retained
    engine::CCNode* m_pNodeDead = nullptr;           // retained
    engine::CCNode* m_pNodeSurvival = nullptr;       // retained
};

// A member of the opposing team ("ccbfiles/obj_3v3_enemyunit.ccbi"): the same
// cell in the opposing side's look.
class JN_3v3MatchOtherTeamMemberUnit : public JN_3v3MatchTeamMemberUnit {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_3v3_enemyunit.ccbi";

    static JN_3v3MatchOtherTeamMemberUnit* create();
    bool init() override;
    void onResetWnd() override;
};
