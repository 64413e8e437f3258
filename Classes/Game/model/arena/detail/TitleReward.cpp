/*
 * Looks up a title's reward row in the item store's table and reports separately whether the table
 * has rows, whether one matched and its first value. The first matching row wins.
 */
#include "model/arena/detail/TitleReward.h"

#include "cocoa/CCArray.h"
#include "model/player/ItemManager.h"
#include "model/player/RewardTemplete.h"
#include "model/player/RewardTempleteValue.h"

namespace arena {

TitleReward findTitleReward(uint8_t title)
{
    TitleReward reward;
    engine::CCArray* rows = ItemManager::getInstance()->getTitleRewardArray();
    reward.hasRows = rows && rows->count() > 0;
    // Testing hasRows first keeps a null table from being asked for its count.
    for (unsigned int i = 0; reward.hasRows && i < rows->count(); ++i) {
        auto* row = static_cast<RewardTemplete*>(rows->objectAtIndex(i));
        if (row->getID() != title) continue;
        reward.found = true;
        engine::CCArray* values = row->getValueArray();
        if (values->count() > 0) reward.first = static_cast<RewardTempleteValue*>(values->objectAtIndex(0));
        break;
    }
    return reward;
}

}  // namespace arena
