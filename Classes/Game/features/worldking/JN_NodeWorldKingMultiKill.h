#pragma once

#include "features/worldking/JN_NodeWorldKingRankRow.h"

class JN_WorldKingFighter3;

// A row of the kill-streak ranking ("ccbfiles/obj_worldking_2.ccbi"): the
// shared head, the longest streak with its title from the event's settings,
// and whether the streak still runs. Its compare button's menu lets touches
// through, so a drag that starts on it still scrolls the table.
class JN_NodeWorldKingMultiKill : public JN_NodeWorldKingRankRow {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_worldking_2.ccbi";

    /// An autoreleased row, or null when the layout cannot be read; `row` may be null.
    static JN_NodeWorldKingMultiKill* create(JN_WorldKingFighter3* row);
    ~JN_NodeWorldKingMultiKill() override;

    /// Both streak marks hidden; with a row the head's texts, the streak, its
    /// title (empty below every threshold) and the mark of a running or
    /// broken streak.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    using QD_LayerWindow::init;
    virtual bool init(JN_WorldKingFighter3* row);

    engine::CCLabelTTF* getStreakLabel() const { return m_pMuilt; }
    engine::CCLabelTTF* getTitleLabel() const { return m_pKillTitle; }
    engine::CCNode* getRunningMark() const { return m_pNodeMultiKill; }
    engine::CCNode* getBrokenMark() const { return m_pNodeBreakMultiKill; }

private:
    JN_WorldKingFighter3* m_pStreakRow = nullptr;    // the base holds it
    engine::CCLabelTTF* m_pMuilt = nullptr;          // retained
    engine::CCLabelTTF* m_pKillTitle = nullptr;      // retained
    engine::CCNode* m_pNodeMultiKill = nullptr;      // retained
    engine::CCNode* m_pNodeBreakMultiKill = nullptr; // retained
};
