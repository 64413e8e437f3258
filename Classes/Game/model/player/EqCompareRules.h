#pragma once

// The rules of the equipment compare view that do not depend on its nodes:
// where the head row stands for a selected index, which destinies of the
// selected general are active (in the line-up, in its equipment, among the
// lieutenants) and their colours, and the texts of an equipment slot and of
// the lieutenant bonuses. Main thread only (reads the template stores).

#include <cstdint>
#include <string>

#include "ccTypes.h"
#include "model/player/TeamDataStruct.h"

namespace engine {
class CCArray;
}
class ItemData;
class QD_DestinyData;

namespace eqcompare {

constexpr int kPositions = 6;
constexpr int kHeadsShown = 5;

/// The head container's x for the selected index: the selected head stays
/// one cell from the left while enough heads follow it; near the end the
/// row's last five heads show.
float headPositionX(int heads, int index, float cellWidth);

/// True when no general template has that id (an empty need) or one of the
/// six positions holds a general of that type.
bool IsFindInTeam(int typeId, const TeamDataStruct* positions);
/// True when no item template has that id or one of the position's slots
/// 1-11 holds an item with that id.
bool IsFindInItem(int itemId, const TeamDataStruct& position);
/// True when no general template has that id; false without a lieutenant
/// list; otherwise whether a lieutenant (Lieu_ViewData) has that type.
bool isActiveDestinyInLiteam(int typeId, engine::CCArray* lieutenants);
/// A general destiny (type 1): every need in the line-up; any other: every
/// need among the selected position's equipment.
bool IsUnLockDestiny(const QD_DestinyData* destiny, const TeamDataStruct* positions, int selected);
/// Yellow when unlocked; light blue for a general destiny whose needs are
/// all lieutenants; grey otherwise.
engine::ccColor3B destinyColour(const QD_DestinyData* destiny, const TeamDataStruct* positions, int selected,
                                engine::CCArray* lieutenants);

/// The equipment label: "[完美] " before the template's name from rank 10;
/// the slot's own name ("武器" ...) without an item. `slot` is 0-5.
std::string itemSlotText(const ItemData* item, int slot);
/// "(+%0.1f%%)" of a bonus in hundredths of a percent.
std::string bonusText(uint16_t hundredths);

}  // namespace eqcompare
