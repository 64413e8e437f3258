#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine
class JN_3v3MatchMember;

/// How a 3v3 head icon shows its member: 0 with the name (a tap compares
/// line-ups), 1 with the position number (and beaten when flagged).
enum ShowModel { kShowModelName = 0, kShowModelOrder = 1 };

// The small head icon of a 3v3 member ("ccbfiles/obj_3v3_roleicon.ccbi"):
// head picture, level, and the name or the position number. The closed teams
// page, the battle scene's head rows and its round animation show it.
class JN_3v3RoleIconUnit : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_3v3_roleicon.ccbi";

    /// Autoreleased icon, or null when its layout fails.
    static JN_3v3RoleIconUnit* create();
    ~JN_3v3RoleIconUnit() override;
    bool init() override;

    /// Keeps the four and refreshes.
    void setData(ShowModel model, JN_3v3MatchMember* member, bool flag, int order);
    void onResetWnd() override;
    /// Marks the member beaten: the dead mark and a grey head.
    void setDead();
    /// With a member and the name shown: the own role toasts "不能对比自己",
    /// another asks for that player's line-up (10419).
    void onRoleInfoClicked(engine::CCObject* sender);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    JN_3v3MatchMember* getMember() const { return m_pMember; }
    engine::CCSprite* getHead() const { return m_pSpriteHead; }
    engine::CCNode* getDeadNode() const { return m_pNodeDead; }
    engine::CCNode* getOrderNode() const { return m_pNodeOrder; }
    engine::CCNode* getNameNode() const { return m_pNodeName; }
    engine::CCLabelTTF* getNameLabel() const { return m_pTTFName; }
    engine::CCLabelTTF* getOrderLabel() const { return m_pTTFOrder; }

private:
    ShowModel m_eModel = kShowModelName;
    JN_3v3MatchMember* m_pMember = nullptr;  // retained
    bool m_bFlag = false;
    int m_nOrder = 1;
    engine::CCNode* size = nullptr;               // retained
    engine::CCSprite* m_pSpriteHead = nullptr;    // retained
    engine::CCLabelTTF* m_pTTFLevel = nullptr;    // retained
    engine::CCNode* m_pNodeDead = nullptr;        // retained
    engine::CCNode* m_pNodeOrder = nullptr;       // retained
    engine::CCLabelTTF* m_pTTFOrder = nullptr;    // retained
    engine::CCLabelTTF* m_pTTFName = nullptr;     // retained
    engine::CCNode* m_pNodeName = nullptr;        // retained
};
