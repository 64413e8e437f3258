#pragma once

#include <cstdint>

#include "ui/nav/CCFunctionInterface.h"

// Function 204, the way into the ladder arena: its banner, its front page,
// the top-eight requests, and the replay id of the top-eight fight the
// player chose last (the battle scene's replay button asks for it again).
// Held by the feature registry. Main thread only.
class JN_Championship : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 204;
    static constexpr uint16_t kTopEightRequest = 10806;
    static constexpr uint16_t kTopEightReply = 10807;
    static constexpr uint16_t kReplayRequest = 10809;
    static constexpr uint16_t kReplayReply = 10810;

    virtual unsigned long long getFightReplayUID() const { return m_nFightReplayUID; }
    virtual void setFightReplayUID(unsigned long long uid) { m_nFightReplayUID = uid; }

    QD_LayerWindow* createEntryDialog() override;
    QD_LayerWindow* createFunctionDialog() override;
    bool allowShow() override { return true; }
    /// Asks again for the top-eight fight the player chose last.
    void requestReplayAgain(int fightKind) override;
    int getFunctionType() override { return kType; }
    /// Below the function's need level only a toast; otherwise the front
    /// page goes into the main scene's slot.
    void onEntryClicked(engine::CCObject* sender) override;
    void onServerMsgRecv(engine::CCNode*, void*) override {}
    void onLoadingScene() override {}

    /// 10806 (no body), then the waiting indicator for 15 s.
    void cs_pvp_get_first_eight_replays();
    /// 10809 {u64 replay id}.
    void cs_pvp_eight_replay(unsigned long long replayId);

private:
    unsigned long long m_nFightReplayUID = 0;
};
