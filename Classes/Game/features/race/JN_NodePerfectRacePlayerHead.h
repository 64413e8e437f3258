#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCSprite;
}  // namespace engine
class JN_RacePos;

// A finalist on the race's bracket ("ccbfiles/obj_role_unit5.ccbi"): the
// player's face and name; a tap on the face asks for the player's line-up.
class JN_NodePerfectRacePlayerHead : public QD_LayerWindow,
                                     public engine::extension::CCBMemberVariableAssigner,
                                     public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_role_unit5.ccbi";

    /// Autoreleased head of `player` (retained), or null for no player or
    /// without the layout.
    static JN_NodePerfectRacePlayerHead* create(JN_RacePos* player);
    ~JN_NodePerfectRacePlayerHead() override;
    using QD_LayerWindow::init;
    virtual bool init(JN_RacePos* player);

    /// Face and name.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// The own head toasts "不能对比自己"; another asks for its line-up.
    void onIconClicked(engine::CCObject* sender);

    JN_RacePos* getPlayer() const { return m_pPlayer; }
    engine::CCLabelTTF* getRoleName() const { return m_pRoleName; }
    engine::CCSprite* getRoleIcon() const { return m_pRoleIcon; }
    engine::CCMenu* getMenu() const { return m_pMenu; }

private:
    JN_RacePos* m_pPlayer = nullptr;          // retained
    engine::CCSprite* m_pRoleIcon = nullptr;   // retained
    engine::CCLabelTTF* m_pRoleName = nullptr; // retained
    engine::CCMenu* m_pMenu = nullptr;         // retained
};
