#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
}

// The player's team as a row of head icons over the 3v3 battle
// ("ccbfiles/obj_battle_3v3team.ccbi"): one icon with its position number per
// member in "m_pNode0" to "m_pNode2" (members beyond the third get none), the
// beaten ones marked.
class JN_Node3v3BattleHeadNode : public QD_LayerWindow,
                                 public engine::extension::CCBMemberVariableAssigner,
                                 public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_battle_3v3team.ccbi";
    /// The tag of the icon in its holder.
    static constexpr int kIconTag = 1;

    /// Autoreleased row over `members` (JN_3v3MatchMember), or null when its layout fails.
    static JN_Node3v3BattleHeadNode* create(engine::CCArray* members);
    ~JN_Node3v3BattleHeadNode() override;

    /// Keeps the array and refreshes.
    void setData(engine::CCArray* members);
    void onResetWnd() override;
    /// Marks the members at positions 0 to `last` beaten; -1 marks nobody.
    void setHeadDeadByIndex(int last);
    void setShowTitle(bool show);

    /// The icon holder at position 0..2, or null.
    engine::CCNode* getHolder(int position) const;
    engine::CCNode* getTitleNode() const { return m_pNodeShowTitle; }

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

protected:
    /// Reads `layout`; false when it cannot be read.
    bool initWithLayout(const char* layout);
    /// An autoreleased `Row` over `members` from `layout`, or null.
    template <typename Row>
    static Row* createRow(engine::CCArray* members, const char* layout)
    {
        auto* row = new Row();
        if (!row->initWithLayout(layout)) {
            row->release();
            return nullptr;
        }
        row->autorelease();
        row->setData(members);
        return row;
    }

private:
    engine::CCArray* m_pMembers = nullptr;        // retained
    engine::CCNode* m_pNodeShowTitle = nullptr;   // retained
    engine::CCNode* m_pNode[3] = {};              // retained
};

// The opposing team's row ("ccbfiles/obj_battle_3v3enemy.ccbi").
class JN_Node3v3BattleOtherHeadNode : public JN_Node3v3BattleHeadNode {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_battle_3v3enemy.ccbi";
    static JN_Node3v3BattleOtherHeadNode* create(engine::CCArray* members);
};
