#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine
class JN_RaceFighter;

// A player of a race group's list ("ccbfiles/obj_role_unitrace.ccbi"): face,
// level, fight power and name, marked as friend or enemy; a tap asks for the
// player's line-up.
class JN_NodePerfectRacePlayer : public QD_LayerWindow,
                                 public engine::extension::CCBMemberVariableAssigner,
                                 public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_role_unitrace.ccbi";

    /// Autoreleased cell of `fighter` (retained), or null for no fighter or
    /// without the layout.
    static JN_NodePerfectRacePlayer* create(JN_RaceFighter* fighter);
    ~JN_NodePerfectRacePlayer() override;
    using QD_LayerWindow::init;
    virtual bool init(JN_RaceFighter* fighter);

    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// Both compare with the player (the own row only toasts).
    void onCheckClicked(engine::CCObject* sender);
    void onIconClick(engine::CCObject* sender);

    engine::CCNode* getEnemyMark() const { return m_pNodeEnemy; }
    engine::CCNode* getFriendMark() const { return m_pNodeFriend; }
    engine::CCLabelTTF* getLevelLabel() const { return m_pLevel; }
    engine::CCLabelTTF* getPowerLabel() const { return m_pPower; }
    engine::CCLabelTTF* getNameLabel() const { return m_pName; }

private:
    JN_RaceFighter* m_pFighter = nullptr;   // retained
    engine::CCNode* m_pNodeEnemy = nullptr;   // retained
    engine::CCNode* m_pNodeFriend = nullptr;  // retained
    engine::CCLabelTTF* m_pLevel = nullptr;   // retained
    engine::CCLabelTTF* m_pPower = nullptr;   // retained
    engine::CCLabelTTF* m_pName = nullptr;    // retained
    engine::CCSprite* m_pRoleIcon = nullptr;  // retained
    engine::CCSprite* m_pFrame = nullptr;     // retained
};
