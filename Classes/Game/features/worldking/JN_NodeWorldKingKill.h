#pragma once

#include "features/worldking/JN_NodeWorldKingRankRow.h"

class JN_WorldKingFighter2;

// A row of the kill-count ranking ("ccbfiles/obj_worldking_1.ccbi"): the
// shared head and the kills.
class JN_NodeWorldKingKill : public JN_NodeWorldKingRankRow {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_worldking_1.ccbi";

    /// An autoreleased row, or null when the layout cannot be read; `row` may be null.
    static JN_NodeWorldKingKill* create(JN_WorldKingFighter2* row);
    ~JN_NodeWorldKingKill() override;

    /// The head's texts and the kills ("%d"); nothing without a row.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    using QD_LayerWindow::init;
    virtual bool init(JN_WorldKingFighter2* row);

    engine::CCLabelTTF* getKillsLabel() const { return m_pWinCounts; }

private:
    JN_WorldKingFighter2* m_pKillRow = nullptr;    // the base holds it
    engine::CCLabelTTF* m_pWinCounts = nullptr;    // retained
    engine::CCMenu* m_pScrollMenu = nullptr;       // retained ("scrollmenu")
};
