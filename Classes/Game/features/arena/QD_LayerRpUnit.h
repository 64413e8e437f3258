#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCBAnimationManager;
class CCTableView;
class CCTableViewCell;
}  // namespace extension
}  // namespace engine
class QD_KingFightUnit;

// One row of a tournament fight list (the king page's live list and the
// report window): a fight with its replay button ("ccbfiles/obj_king_rp_unit.ccbi"),
// or a text line between fights laid out by its Type (2 a stage header, 3 the
// champion line, "ccbfiles/obj_king_rp_unitN.ccbi"). Any other record, or a
// text line of another Type, leaves the row empty. Main thread only.
class QD_LayerRpUnit : public QD_LayerWindow,
                       public engine::extension::CCBMemberVariableAssigner,
                       public engine::extension::CCBSelectorResolver {
public:
    /// The row of `record` (a QD_KingFightUnit, a QD_KingFightUnitDescrible,
    /// or null for a fight row without data, used to measure rows); null when
    /// its layout cannot be read.
    static QD_LayerRpUnit* create(engine::CCObject* record);
    ~QD_LayerRpUnit() override;

    using QD_LayerWindow::init;
    virtual bool init(engine::CCObject* record);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// The replay button: the waiting indicator, the request for the fight's
    /// record, then the fight becomes the manager's replay record.
    void onClickReport(engine::CCObject* sender, unsigned int event);

    /// A cell of `table` (a recycled one emptied, or a new one) showing the
    /// row of `record` at the middle of a row of `rowSize`.
    static engine::extension::CCTableViewCell* tableCell(engine::extension::CCTableView* table,
                                                         engine::CCObject* record, const engine::CCSize& rowSize);

    /// The row size (the layout's "cellSize"); zero for an empty row.
    engine::CCSize getUnitSize() const;

    /// The fight shown, or null for a text line or an empty row.
    QD_KingFightUnit* getFight() const { return m_pFight; }
    engine::CCLabelTTF* getFighterLabel() const { return m_pFighter; }
    engine::CCLabelTTF* getWinerLabel() const { return m_pWiner; }
    engine::CCLabelTTF* getWaitLabel() const { return m_pLabelWait; }
    /// The row's timeline player (fight rows), or null.
    engine::extension::CCBAnimationManager* getTimelines() const { return m_pTimelines; }

private:
    /// Fills a fight row; a fight just announced plays its timeline once.
    void structData(QD_KingFightUnit* fight, engine::extension::CCBAnimationManager* timelines);

    engine::CCLabelTTF* m_pFighter = nullptr;    // retained
    engine::CCLabelTTF* m_pWiner = nullptr;      // retained
    engine::CCNode* m_pCellSize = nullptr;       // retained
    engine::CCLabelTTF* m_pLabelWait = nullptr;  // retained
    QD_KingFightUnit* m_pFight = nullptr;        // retained
    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;  // retained
};
