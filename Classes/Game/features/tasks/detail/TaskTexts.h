#pragma once

// What the task rows, the achievement rows and the achievement toast show of
// a task the same way: the progress text and the first reward.

#include <string>

#include "cocoa/CCGeometry.h"

namespace engine {
class CCLabelTTF;
class CCNode;
class CCSprite;
namespace extension {
class CCTableView;
class CCTableViewDataSource;
}  // namespace extension
}  // namespace engine
class JN_TaskData;
class JN_TaskServerData;
struct SerBuffer;
class RewardTemplete;

namespace tasktext {

/// An autoreleased node, anchored at (0, 0), with each reward's text side by
/// side from x = 0 in list order, a gap between two: one "%s+%d" label of the name and number,
/// font size 22, anchored at (0, 0), in the name's star colour.
engine::CCNode* rewardStrip(const JN_TaskData& task);
/// Each reward's picture in turn into `sprite` at scale 1, so the last one
/// stays; nothing without rewards or for a null sprite.
void showRewardIcons(const JN_TaskData& task, engine::CCSprite* sprite);
/// "%s/%s" of the progress value and the condition's target value, each
/// written as NSGameHelper::FormatNumber does ("15万" from 100000 up).
std::string progress(const JN_TaskServerData& record, const JN_TaskData& task);

/// The first reward's picture into `icon` and "%d%s" of its number and name
/// into `label` (either may be null); nothing without rewards. A general
/// reward shows the general.
void showFirstReward(const JN_TaskData& task, engine::CCSprite* icon, engine::CCLabelTTF* label);

/// The text a hand-in reply shows for a reward: "获得%s*%d " of the name
/// (item for kind 1, general for kind 2) and the number.
std::string rewardLine(const std::string& name, long long number);

/// The rest of a 20106 after its kind and task id: skips the status, reads
/// the u16 count and the reward values and toasts one rewardLine per value
/// (the whole text; nothing when it is empty). A value cut short ends the list.
void showOperateRewards(SerBuffer* buf);

/// The toast of a 20107 error code; codes outside 1 to 5 show nothing.
void showOperateError(SerBuffer* buf);

/// The content size of the member "size" of a row layout; zero when the
/// layout or the member is missing.
engine::CCSize rowSize(const char* layout);

/// A table view filling `container` (fitted to the screen first), vertical,
/// with `source` as data source, added to the container; retained once for
/// the caller. Null for a null container.
engine::extension::CCTableView* makeTable(engine::CCNode* container, engine::extension::CCTableViewDataSource* source);

/// Today's panel and the daily rows: the first three reward values of `row`
/// (null: none) into the three slots, an item or general widget into the
/// icon node and "%s:%d" of name and number into the label, both shown;
/// every other slot, and one of another value type, stays hidden.
void fillDailySlots(RewardTemplete* row, engine::CCNode* const (&icons)[3], engine::CCLabelTTF* const (&descs)[3]);

}  // namespace tasktext
