#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}
class JN_RaceRoundRecord;

// One fight of a final match ("ccbfiles/obj_racebattle_rp2.ccbi"): both
// names with each one's wins after the fight, the fight's winner, and a
// replay button that asks the nearest replay delegate above it for the fight.
class JN_NodeFinalRecordLive : public QD_LayerWindow,
                               public engine::extension::CCBMemberVariableAssigner,
                               public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_racebattle_rp2.ccbi";

    /// Autoreleased cell of `fight` (retained), or null for no fight or without the layout.
    static JN_NodeFinalRecordLive* create(JN_RaceRoundRecord* fight);
    ~JN_NodeFinalRecordLive() override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    using QD_LayerWindow::init;
    virtual bool init(JN_RaceRoundRecord* fight);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    void onReplayClicked(engine::CCObject* sender, unsigned int event);

    engine::CCLabelTTF* getAtkScore() const { return m_pAtkScore; }
    engine::CCLabelTTF* getDefScore() const { return m_pDefScore; }
    engine::CCLabelTTF* getWinLabel() const { return m_pWin; }

private:
    JN_RaceRoundRecord* m_pFight = nullptr;      // retained
    engine::CCLabelTTF* m_pAtkName = nullptr;    // retained
    engine::CCLabelTTF* m_pDefName = nullptr;    // retained
    engine::CCLabelTTF* m_pAtkScore = nullptr;   // retained
    engine::CCLabelTTF* m_pDefScore = nullptr;   // retained
    engine::CCLabelTTF* m_pWin = nullptr;        // retained
};
