#pragma once

#include <cstdint>

#include "ui/frame/JN_FunctionMainWnd.h"

class JN_HomeLandInterface;
class JN_NodeHomeLandSeed;

// The seed window ("ccbfiles/gui_homeland_seedtype.ccbi") of an empty
// machine: every seed of the configuration as a cell, coin seeds in
// "node_coin" and reputation seeds in "node_reputation", in file order. The
// chosen seed goes to the nearest main window above, which sows it.
class JN_LayerHomeLandChooseSeed : public JN_FunctionMainWnd {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_homeland_seedtype.ccbi";

    ~JN_LayerHomeLandChooseSeed() override;

    /// Rebuilds both rows from the configuration (nothing without one).
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    /// Keeps the source only when it is the Home Land interface (true).
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// Loads the layout behind a touch shield, keeps the number and builds the
    /// rows; false when the layout fails.
    using JN_FunctionMainWnd::init;
    virtual bool init(uint16_t machineNumber);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// Places a cell at the end of its row, one cell width after the last.
    void addCoinSeed(JN_NodeHomeLandSeed* cell);
    void addReputationSeed(JN_NodeHomeLandSeed* cell);
    /// Hands the seed and the machine to the nearest main window and closes;
    /// without one the window stays open.
    void onSeedSelected(uint16_t seedItemId);
    void onCloseClicked(engine::CCObject* sender);

    uint16_t getMachineNumber() const { return m_nMachineNumber; }
    engine::CCNode* getCoinRow() const { return node_coin; }
    engine::CCNode* getReputationRow() const { return node_reputation; }

private:
    JN_HomeLandInterface* m_pInterface = nullptr;  // not retained; held by the window base
    uint16_t m_nMachineNumber = 0;
    engine::CCNode* node_coin = nullptr;        // retained
    engine::CCNode* node_reputation = nullptr;  // retained
};
