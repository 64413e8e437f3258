#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine
class QD_OnesRec;

// One row of the championship's preliminary fights (the report window's and
// the sign-up window's live list): a fight with its winner and replay button
// ("ccbfiles/obj_king_rp_unit.ccbi"), or a text line laid out by its Type
// ("ccbfiles/obj_king_rp_unitN.ccbi"). Main thread only.
class QD_NodeOnesRpUnit : public QD_LayerWindow,
                          public engine::extension::CCBMemberVariableAssigner,
                          public engine::extension::CCBSelectorResolver {
public:
    /// The row of `entry` (a QD_OnesRec, a QD_KingFightUnitDescrible, or null
    /// for a measuring fight row); null when its layout cannot be read.
    static QD_NodeOnesRpUnit* create(engine::CCObject* entry);
    ~QD_NodeOnesRpUnit() override;

    using QD_LayerWindow::init;
    virtual bool init(engine::CCObject* entry);
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    virtual bool getIsPre() const { return m_bIsPre; }
    virtual void setIsPre(bool pre) { m_bIsPre = pre; }

    /// Fills the row from `fight`; a new fight plays the reveal once.
    void structData(QD_OnesRec* fight, engine::extension::CCBAnimationManager* timelines);
    /// The replay button: keeps both names and asks for the first game.
    void onClickReport(engine::CCObject* sender, unsigned int event);
    /// The layout's "cellSize"; zero without it.
    engine::CCSize getUnitSize() const;

    QD_OnesRec* getFight() const { return m_pFight; }
    engine::CCLabelTTF* getFighterLabel() const { return m_pFighter; }
    engine::CCLabelTTF* getWinerLabel() const { return m_pWiner; }
    engine::CCLabelTTF* getWaitLabel() const { return m_pLabelWait; }
    engine::extension::CCBAnimationManager* getTimelines() const { return m_pTimelines; }

private:
    engine::CCLabelTTF* m_pFighter = nullptr;    // retained
    engine::CCLabelTTF* m_pWiner = nullptr;      // retained
    engine::CCNode* m_pCellSize = nullptr;       // retained
    engine::CCLabelTTF* m_pLabelWait = nullptr;  // retained
    QD_OnesRec* m_pFight = nullptr;              // retained
    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;  // retained
    bool m_bIsPre = false;
};
