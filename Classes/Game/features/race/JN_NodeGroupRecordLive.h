#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine
class JN_RaceRecord;

// One group match of the race's record lists ("ccbfiles/obj_racebattle_rp1.ccbi"):
// both names, who won by the match's first fight, the congratulation line,
// and a replay button that asks the nearest replay delegate above it for the
// match's first fight.
class JN_NodeGroupRecordLive : public QD_LayerWindow,
                               public engine::extension::CCBMemberVariableAssigner,
                               public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_racebattle_rp1.ccbi";

    /// Autoreleased cell of `record` (retained), or null for no record or without the layout.
    static JN_NodeGroupRecordLive* create(JN_RaceRecord* record);
    ~JN_NodeGroupRecordLive() override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    using QD_LayerWindow::init;
    virtual bool init(JN_RaceRecord* record);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    /// The match's first fight through the nearest delegate; nothing without
    /// a parent, a delegate or a replay id.
    void onReplayClicked(engine::CCObject* sender, unsigned int event);

    engine::CCLabelTTF* getWinLabel() const { return m_pWin; }
    engine::CCSprite* getAtkWin() const { return m_pAtkWin; }
    engine::CCSprite* getAtkLose() const { return m_pAtkLose; }
    engine::CCSprite* getDefWin() const { return m_pDefWin; }
    engine::CCSprite* getDefLose() const { return m_pDefLose; }

private:
    JN_RaceRecord* m_pRecord = nullptr;         // retained
    engine::CCLabelTTF* m_pAtkName = nullptr;   // retained
    engine::CCLabelTTF* m_pDefName = nullptr;   // retained
    engine::CCLabelTTF* m_pWin = nullptr;       // retained
    engine::CCSprite* m_pAtkWin = nullptr;      // retained
    engine::CCSprite* m_pAtkLose = nullptr;     // retained
    engine::CCSprite* m_pDefWin = nullptr;      // retained
    engine::CCSprite* m_pDefLose = nullptr;     // retained
};
