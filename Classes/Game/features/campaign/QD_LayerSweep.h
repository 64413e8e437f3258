#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "model/battle/FightRecords.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
}  // namespace engine

// The result of a sweep ("ccbfiles/gui_main_sweep.ccbi"): one row per run
// (QD_NodeSweepUnit), run 0 at the top, revealed one every 2 s with the list
// following the newest row; after the last row the end note and the buttons
// appear. Owns the reward records from creation. Main thread only.
class QD_LayerSweep : public QD_LayerWindow,
                      public engine::extension::CCBMemberVariableAssigner,
                      public engine::extension::CCBSelectorResolver,
                      public engine::extension::CCScrollViewDelegate {
public:
    /// Seconds between two rows appearing.
    static constexpr float kRowInterval = 2.0f;

    /// Autoreleased window for `count` runs in `rewards` (an array from
    /// allocRewardRecords, owned from the call on, freed also on failure);
    /// null when the layout cannot be read.
    static QD_LayerSweep* create(p_reward* rewards, uint16_t count);
    ~QD_LayerSweep() override;

    using QD_LayerWindow::init;
    bool init(p_reward* rewards, uint16_t count);
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}

    /// A row has appeared: follow it; after the last one show the end.
    void showOver(engine::CCNode* row);
    void onCloseClick(engine::CCObject* sender);
    void onOverClick(engine::CCObject* sender, unsigned int event);

    engine::extension::CCScrollView* getScrollView() const { return m_pScrollView; }
    engine::CCLabelTTF* getEnergyLow() const { return m_pEnergyLow; }
    engine::CCLabelTTF* getOver() const { return m_pOver; }
    engine::CCMenu* getMenu() const { return m_pNodeMenu; }
    engine::CCNode* getNodeEnd() const { return m_pNodeEnd; }
    uint16_t getCount() const { return m_nCount; }
    engine::CCSize getRowSize() const { return m_rowSize; }

private:
    void showEnd();

    engine::extension::CCScrollView* m_pScrollView = nullptr;  // retained
    engine::CCLabelTTF* m_pEnergyLow = nullptr;                 // retained
    engine::CCLabelTTF* m_pOver = nullptr;                      // retained
    p_reward* m_pRewards = nullptr;                             // owned
    uint16_t m_nCount = 0;
    engine::CCSize m_rowSize;
    engine::CCMenu* m_pNodeMenu = nullptr;  // retained
    engine::CCNode* m_pNodeEnd = nullptr;   // retained
    engine::CCNode* node_container = nullptr;  // retained
};
