#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"
#include "team/TeamDataStruct.h"

class GerData;
class ItemData;
class LiBoxTemlete;
class LieutenantData;
class QD_DestinyData;

namespace engine {
class CCArray;
}

// The player's line-up: six main positions (0 to 5), each with its general
// and equipment slots, and six lieutenant positions with three slots each;
// the lieutenant box templates ("xml/item/LiBoxTemlete.xml"). This holds the
// queries, equip operations and destiny rule the player stores and the
// general windows use; the line-up messages are added by the line-up feature.
// Process-wide singleton; main thread only.
class QD_TeamData : public engine::CCObject {
public:
    static constexpr int kPositions = 6;

    static QD_TeamData* getInstance();
    static void destroyInstance();
    ~QD_TeamData() override;

    /// Main position 0 to 5 (owned by the record); null outside that range.
    TeamDataStruct* getTeamData(int index);
    /// Lieutenant position 0 to 5 (owned by the record); null outside that range.
    LieutenantData* getLieutenant(int index) const;
    /// Puts `ger` (retained; null empties it) into main position 0 to 5.
    void setPositionGer(int index, GerData* ger);

    /// Whether a general with the same uid stands in a main or lieutenant position.
    bool checkInTeam(const GerData* ger) const;
    /// Main position 0 to 5 of the general with that uid; 6 when none.
    uint8_t getGerPosByGerID(uint64_t gerUid) const;
    /// Sum of the fight power of the generals in the main positions.
    uint64_t getFightPower() const;

    /// Puts the bag item into the slot of main position `position` named by
    /// its ItemPos: 1-3 always, 4-6 only for an item of the equipment list,
    /// 7-11 accepted without storing. False for a missing item, a position
    /// above 5 or another slot.
    bool equipUpByItemUID(uint8_t position, uint64_t itemUid);
    /// Empties the slot 1-6 named by the item's ItemPos; false for an item
    /// the bag does not hold, a position above 5 or another slot.
    bool equipDownByItemUID(uint8_t position, uint64_t itemUid);
    /// The same for a lieutenant position's slots 1-3.
    bool equipUpLiByItemUID(uint8_t position, uint64_t itemUid);
    bool equipDownLiByItemUID(uint8_t position, ItemData* item);

    /// First box template with that id; null (logged "not find libox %d") when none.
    LiBoxTemlete* getLiBoxTemleteByID(uint16_t id) const;

    /// Whether a general of that type stands in a main position.
    bool IsFindInTeam(uint16_t type) const;
    /// Whether a lieutenant's general has that type and, unless `anyLieutenant`,
    /// the lieutenant is active.
    bool IsFindInLiTeam(uint16_t type, bool anyLieutenant) const;
    /// Whether item slots 1-6 of the position / the lieutenant's three slots
    /// hold an item of that template.
    bool IsFindInItem(uint16_t itemId, const TeamDataStruct* position) const;
    bool IsFindInItem(uint16_t itemId, const LieutenantData* lieutenant) const;
    /// Destiny state for a main position: 0 inactive (or null), 1 active,
    /// 2 active through the active lieutenants (general destinies). A need
    /// without a template counts as found.
    int IsUnLockDestiny(const QD_DestinyData* destiny, const TeamDataStruct* position) const;
    /// For a lieutenant: general destinies 2 when every need is among all
    /// lieutenants, 1 when it is active and every need stands in the line-up;
    /// item destinies 1 when its three slots hold every need.
    int IsUnLockDestiny(const QD_DestinyData* destiny, const LieutenantData* lieutenant) const;

    /// Line-up requests (no body): 10411 -> 10412, 10450 -> 10451,
    /// 10459 -> 10460, 10469 -> 10470, 10472 -> 10473.
    void cs_ger_pos_list();
    void cs_ger_lieu_pos_list();
    void cs_ger_lieu_info_list();
    void cs_ger_lieu_tie_info();
    void cs_ger_lieu_refresh_freetimes();

private:
    QD_TeamData();

    TeamDataStruct m_positions[kPositions];
    /// Six LieutenantData; owned.
    engine::CCArray* m_lieutenants = nullptr;
    /// LiBoxTemlete rows in file order; owned.
    engine::CCArray* m_boxTemplates = nullptr;
};
