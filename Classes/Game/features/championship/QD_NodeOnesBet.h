#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "base_nodes/CCNode.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine
class QD_OnesRole;

// A finalist's head on the championship bracket ("ccbfiles/obj_role_unit5.ccbi"):
// the title's face by sex, the name and "[server]"; touching it compares
// line-ups with the finalist. Made without a player it is an empty node. The
// head keeps its player (retained): the records it comes from are replaced
// by every state reply. Main thread only.
class QD_NodeOnesBet : public engine::CCNode,
                       public engine::extension::CCBMemberVariableAssigner,
                       public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_role_unit5.ccbi";

    /// The head of `role` (a QD_OnesRole), or an empty node for null; null
    /// when the layout cannot be read.
    static QD_NodeOnesBet* create(engine::CCObject* role);
    ~QD_NodeOnesBet() override;

    using engine::CCNode::init;
    virtual bool init(engine::CCObject* role);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// The name label reads `text` and the server label a blank.
    void setRoleName(const char* text);
    QD_OnesRole* getData() const { return m_pRole; }
    void onIconClicked(engine::CCObject* sender);
    /// Compares line-ups with the player; with oneself only a toast.
    void onCompareClick();

    engine::CCLabelTTF* getNameLabel() const { return m_pRoleName; }
    engine::CCLabelTTF* getServerLabel() const { return m_pRoleServer; }
    engine::CCSprite* getIcon() const { return m_pRoleIcon; }

private:
    QD_OnesRole* m_pRole = nullptr;               // retained
    engine::CCLabelTTF* m_pRoleName = nullptr;    // retained
    engine::CCSprite* m_pRoleIcon = nullptr;      // retained
    engine::CCLabelTTF* m_pRoleServer = nullptr;  // retained
};
