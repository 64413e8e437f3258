#pragma once

#include <cstdint>
#include <vector>

#include "ui/nav/JN_NodeBannerEntry.h"

namespace boss_detail {

/// A raid's banner entrance: the banner base's picture, description and
/// enabled state, with the live-event effects following the raid's online
/// flag while enabled. A 1.0 s state timer keeps the effects in step while
/// the raid's begin time lies on the server's current day, and stops for
/// good on the first tick that finds it on another day.
class RaidBanner : public JN_NodeBannerEntry {
public:
    struct Spec {
        int functionType;
        /// The record's index in the manager's event list (0 tower, 2 lab).
        int recordIndex;
        /// Replies that refresh the banner, the one that also removes all
        /// messages first (0: none), and the push that cancels the timer.
        std::vector<uint16_t> refreshIds;
        uint16_t stateId;
        uint16_t overId;
    };

    explicit RaidBanner(const Spec& spec) : m_spec(spec) {}
    ~RaidBanner() override;

    /// The base's init, the replies registered, the state timer started.
    bool init() override;
    /// The base refresh, then (enabled only) the effects from the online flag.
    void onResetWnd() override;
    void onBannerMsg(engine::CCNode* sender, void* response);
    /// The state timer's tick.
    void UpDataState(float dt);
    bool isTimerRunning() const { return m_bTimer; }

private:
    bool online() const;
    std::vector<uint16_t> ids() const;
    int beginTime() const;

    Spec m_spec;
    bool m_bTimer = false;
};

}  // namespace boss_detail
