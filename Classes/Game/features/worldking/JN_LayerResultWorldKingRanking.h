#pragma once

#include "features/arena/QD_LayerResultPVPRanking.h"

// The result over the battle scene after a World King fight (fight kind 8,
// "ccbfiles/gui_result_pvp4.ccbi"): the win or lose timeline, the rank before
// and after and the reputation gained, all from the fight answer. Compare asks
// the World King server for the opponent's line-up; fight again, which the
// ladder arena's window sends as its own challenge, only goes back here.
class JN_LayerResultWorldKingRanking : public QD_LayerResultPVPRanking {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_result_pvp4.ccbi";
    static constexpr uint32_t kFightKind = 8;

    /// Null when it cannot be built (no record or no layout).
    static JN_LayerResultWorldKingRanking* create(p_result_ranking* result);
    /// Registers this layer as the result of fight kind 8.
    static void registerKind();

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    using QD_LayerResultPVPRanking::init;
    bool init(p_result_ranking* result) override;
    /// 13637 with the opponent's role id; the window stays.
    void onCompareClicked(engine::CCObject* sender, unsigned int event) override;
    /// Back to the battlefield, as the back button: never the ladder arena's challenge.
    void onFightClicked(engine::CCObject* sender, unsigned int event) override;
};
