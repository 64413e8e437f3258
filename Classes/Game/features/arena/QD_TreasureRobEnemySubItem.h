#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine

// One player of the rob target panel ("ccbfiles/obj_role_unit2.ccbi"): name,
// level, fight power, title card, the piece the player holds and a friend or
// enemy mark. A tap robs that player of that piece. Main thread only.
class QD_TreasureRobEnemySubItem : public QD_LayerWindow,
                                   public engine::extension::CCBMemberVariableAssigner,
                                   public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_role_unit2.ccbi";

    /// Null when the layout cannot be read.
    static QD_TreasureRobEnemySubItem* create();
    ~QD_TreasureRobEnemySubItem() override;
    bool init() override;

    virtual unsigned int getIndex() const { return m_nIndex; }
    /// Shows entry `index` of the manager's compose target list.
    virtual void setIndex(unsigned int index);
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    void onResetWnd() override;
    /// Robs the row's player of the row's piece.
    void onClickItem(engine::CCObject* sender);

    const engine::CCSize& getRowSize() const { return m_rowSize; }
    engine::CCLabelTTF* getNameLabel() const { return m_pRoleName; }
    engine::CCLabelTTF* getPowerLabel() const { return m_pFightPower; }
    engine::CCLabelTTF* getLevelLabel() const { return m_pRoleLevel; }
    engine::CCLabelTTF* getItemLabel() const { return m_pItemName; }
    engine::CCNode* getFriendMark() const { return m_pNodeFriend; }
    engine::CCNode* getEnemyMark() const { return m_pNodeEnemy; }
    engine::CCNode* getFightNode() const { return m_pNodeFight; }

private:
    unsigned int m_nIndex = 0;
    engine::CCLabelTTF* m_pRoleName = nullptr;    // retained
    engine::CCLabelTTF* m_pFightPower = nullptr;  // retained
    engine::CCLabelTTF* m_pRoleLevel = nullptr;   // retained
    engine::CCSprite* m_pRoleIcon = nullptr;      // retained
    engine::CCSprite* m_pCannotFight = nullptr;   // retained
    engine::CCNode* m_pCellSize = nullptr;        // retained
    engine::CCNode* m_pNodeFight = nullptr;       // retained
    engine::CCNode* m_pNodeFriend = nullptr;      // retained
    engine::CCNode* m_pNodeEnemy = nullptr;       // retained
    engine::CCLabelTTF* m_pItemName = nullptr;    // retained
    engine::CCSize m_rowSize;
};
