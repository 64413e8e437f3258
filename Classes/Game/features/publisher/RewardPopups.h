#pragma once

// Which pop-up shows what the player has just received: the one-reward pop-up
// in the form a window asks for, or the several-rewards pop-up. Every window
// that shows a set of reward values chooses here.

#include <cstdint>

#include "features/publisher/QD_LayerRewardOne.h"

class QD_LayerWindow;
class RewardTempleteValue;

namespace engine {
class CCArray;
}

namespace rewardpopups {

/// The form of the one-reward pop-up for a single value.
enum class OneForm {
    /// The plain pop-up (silent) with the value's own type, id and number.
    Plain,
    /// A general (type 2) in the general-card form with number 1; anything
    /// else in the plain pop-up as an item (type 1) with its id and number.
    ByKind,
    /// The general-card form (with the reward sound), the value as it is.
    GeneralCard,
    /// The item-card form (with the reward sound), the value as it is.
    ItemCard,
};

/// The one-reward pop-up of `value` in `form`, its share type set to
/// `shareType`; null for a null value or a layout that cannot be read.
QD_LayerRewardOne* oneFor(const RewardTempleteValue* value, OneForm form, uint16_t shareType = 0);

/// The pop-up for the reward values `values` (an array of
/// RewardTempleteValue): null for none (or a null array), oneFor(the value,
/// form, shareType) for exactly one, the several-rewards pop-up over all of
/// them for two or more. Autoreleased; the caller places it.
QD_LayerWindow* forValues(engine::CCArray* values, OneForm form, uint16_t shareType = 0);

}  // namespace rewardpopups
