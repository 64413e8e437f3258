#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCNode;
class CCSprite;
}  // namespace engine

class JN_WorldKingFighterHead;

// What a row of the two kill rankings shows alike: rank, server and name,
// level, fight power and head, and a compare button that asks for the row's
// team (not one's own) through the rank page above the row. A row without a
// fighter (the sizing row) is disabled. The kill-count and streak rows add
// their own labels.
class JN_NodeWorldKingRankRow : public QD_LayerWindow,
                                public engine::extension::CCBMemberVariableAssigner,
                                public engine::extension::CCBSelectorResolver {
public:
    ~JN_NodeWorldKingRankRow() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    /// Binds "onCompareClick".
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    virtual bool getEnabled() const { return m_bEnabled; }
    virtual void setEnabled(bool enabled) { m_bEnabled = enabled; }

    /// Nothing when disabled or without a row; "不能对比自己" on the own row;
    /// otherwise the rank page above asks for the row's team (13637).
    void onCompareClick(engine::CCObject* sender);

    /// The content size of the layout's size node (zero without it).
    engine::CCSize getCellSize() const;
    JN_WorldKingFighterHead* getRow() const { return m_pRow; }
    engine::CCLabelTTF* getRankLabel() const { return m_pRoleRank; }
    engine::CCLabelTTF* getNameLabel() const { return m_pRoleName; }
    engine::CCLabelTTF* getLevelLabel() const { return m_pRoleLevel; }
    engine::CCLabelTTF* getPowerLabel() const { return m_pFightPower; }

protected:
    /// Keeps `row` (retained; may be null), reads `layout` with the row as
    /// owner and adds it; enabled exactly with a row. False when the layout
    /// cannot be read.
    bool initRow(JN_WorldKingFighterHead* row, const char* layout);
    /// Rank, "[%d区]%s", level, power and head of the row; nothing without one.
    void showHead();
    /// `sizeName` is the layout's name of the node giving the cell size.
    bool bindShared(const char* name, engine::CCNode* node, const char* sizeName);

private:
    JN_WorldKingFighterHead* m_pRow = nullptr;   // retained
    bool m_bEnabled = true;
    engine::CCNode* m_pCellSize = nullptr;       // retained
    engine::CCSprite* m_pRoleIcon = nullptr;     // retained
    engine::CCSprite* m_pSprite_level = nullptr; // retained, left as laid out
    engine::CCLabelTTF* m_pRoleRank = nullptr;   // retained
    engine::CCLabelTTF* m_pFightPower = nullptr; // retained
    engine::CCLabelTTF* m_pRoleLevel = nullptr;  // retained
    engine::CCLabelTTF* m_pRoleName = nullptr;   // retained
    engine::CCLabelTTF* m_pServerName = nullptr; // retained, left as laid out
};
