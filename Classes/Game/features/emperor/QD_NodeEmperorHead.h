#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "base_nodes/CCNode.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine
class QD_EmperorData;

// The head cell of one bracket player ("ccbfiles/obj_role_unit4.ccbi"): the
// name and the face frame of the player's title by sex; its compare button
// asks for the player's line-up. Main thread only.
class QD_NodeEmperorHead : public engine::CCNode,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_role_unit4.ccbi";

    /// Autoreleased, or null when the layout cannot be read.
    static QD_NodeEmperorHead* create(QD_EmperorData* player);
    ~QD_NodeEmperorHead() override;

    using engine::CCNode::init;
    virtual bool init(engine::CCObject* player);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    void setRoleName(const char* text);
    /// Not the own role: its line-up (10419 {role id, server 0}).
    void onCompareClick(engine::CCObject* sender);

    QD_EmperorData* getPlayer() const { return m_pPlayer; }
    engine::CCLabelTTF* getNameLabel() const { return m_pRoleName; }
    engine::CCSprite* getIcon() const { return m_pRoleIcon; }

private:
    QD_EmperorData* m_pPlayer = nullptr;       // retained
    engine::CCLabelTTF* m_pRoleName = nullptr;  // retained
    engine::CCSprite* m_pRoleIcon = nullptr;    // retained
};
