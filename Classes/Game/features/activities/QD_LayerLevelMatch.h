#pragma once

#include "features/activities/QD_LayerEventDetail.h"

// The level race's page on the events screen ("ccbfiles/obj_event_lvmatch.ccbi"):
// the countdown to the race's stop and the ranking, one QD_NodeLevelMatch
// per unit of the level-race store. It asks for a fresh ranking when built
// and reloads on the reply (11963), not on the push (11960).
class QD_LayerLevelMatch : public QD_LayerEventDetail {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_event_lvmatch.ccbi";

    /// The argument is not used (the events screen passes 0).
    static QD_LayerLevelMatch* create(int unused);
    ~QD_LayerLevelMatch() override;
    using QD_LayerEventDetail::init;
    bool init(int unused) override;
    void onResetWnd() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;

    /// The countdown: "%d天%02d时%02d分" of the time to the stop (the minutes
    /// rounded up by one), "活动已结束" from the stop on (the tick stops).
    void timeTick(float dt);
    /// The countdown text for `seconds` left; "活动已结束" at 0 or less.
    static std::string countdownText(long long seconds);

    void onServerMsgRecv(engine::CCNode* sender, void* response);
    engine::CCLabelTTF* getTimeCount() const { return m_pTimeCount; }

private:
    QD_LayerLevelMatch() = default;

    engine::CCLabelTTF* m_pTimeCount = nullptr;
};
