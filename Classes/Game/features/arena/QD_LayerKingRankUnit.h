#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCScale9Sprite;
}
}  // namespace engine
class QD_KingRankUnit;

// One row of the king tournament's rank list ("ccbfiles/obj_king_rank_unit.ccbi"):
// the place, the name, the first three round scores and the total; the
// player's own row is tinted green. Main thread only.
class QD_LayerKingRankUnit : public QD_LayerWindow,
                             public engine::extension::CCBMemberVariableAssigner,
                             public engine::extension::CCBSelectorResolver {
public:
    /// An empty row; null when its layout cannot be read.
    static QD_LayerKingRankUnit* create();
    ~QD_LayerKingRankUnit() override;

    bool init() override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// The row size (the layout's "cellSize").
    engine::CCSize getUnitSize() const;
    /// Shows `row` at place `index` + 1; round scores below 1 keep the
    /// layout's text.
    void setData(const QD_KingRankUnit* row, unsigned int index);

    engine::CCLabelTTF* getLevelLabel() const { return m_pLevel; }
    engine::CCLabelTTF* getItem(int i) const { return i >= 0 && i < 4 ? m_pItem[i] : nullptr; }
    engine::CCLabelTTF* getNameLabel() const { return m_pName; }
    engine::extension::CCScale9Sprite* getBoard() const { return m_pBoard; }

private:
    engine::CCNode* m_pCellSize = nullptr;                 // retained
    engine::CCLabelTTF* m_pLevel = nullptr;                // retained
    /// Scores of rounds 1 to 3, then the total.
    engine::CCLabelTTF* m_pItem[4] = {};                   // retained
    engine::CCLabelTTF* m_pName = nullptr;                 // retained
    engine::extension::CCScale9Sprite* m_pBoard = nullptr;  // retained
};
