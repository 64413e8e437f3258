#pragma once

#include "ui/widgets/JN_LayerRewardContainer.h"

namespace engine {
class CCArray;
}

// The row of reward cards of the composition result pop-up: one
// JN_NodeRewardCard per JN_RewardDataDetail, laid out by the base's rule.
class JN_LayerRewardCardContainer : public JN_LayerRewardContainer {
public:
    /// Null when init fails.
    static JN_LayerRewardCardContainer* create(engine::CCArray* details);
    /// False for a null or empty list. Cards in list order, stopping at the
    /// first entry that is not a JN_RewardDataDetail; an entry whose card
    /// cannot be made is skipped. Content size: card width x entries, card height.
    bool init(engine::CCArray* details) override;
};
