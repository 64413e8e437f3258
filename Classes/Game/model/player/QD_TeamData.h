#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"
#include "model/player/TeamDataStruct.h"

class GerData;
class ItemData;
class LiBoxTemlete;
class LieutenantData;
class QD_DestinyData;
struct SerBuffer;

namespace engine {
class CCArray;
class CCNode;
}  // namespace engine

// One row of "xml/ger_fightNum_to_buff.xml": from the fight power
// `FightPower` on, a lieutenant adds `AddPower` hundredths of a percent.
class QD_FightDataCover : public engine::CCObject {
    QD_RECORD_PROPERTY(int32_t, m_nFightPower, FightPower)
    QD_RECORD_PROPERTY(int32_t, m_nAddPower, AddPower)
};

// The player's line-up: six main positions (0 to 5 here, 1 to 6 on the wire),
// each with its general and item slots, and six lieutenant positions with
// three item slots, three boxes and their locks. It applies the line-up and
// lieutenant replies (10408-10473, 13528, 13530), answers the rule questions
// of the windows (open positions, destinies, suits, empty line-up). It reads
// the lieutenant table at construction; the box, lock-cost and fight-power
// tables at their first lookup, each once (a missing or unreadable file
// gives the lookup's empty value). A position from the wire is never trusted as
// an index: an entry whose position is outside 1-6 is read and skipped.
// Process-wide singleton; main thread only.
class QD_TeamData : public engine::CCObject {
public:
    static constexpr int kPositions = 6;
    /// The reply ids, in registration order.
    static const uint16_t kReplyIds[18];

    static QD_TeamData* getInstance();
    static void destroyInstance();
    ~QD_TeamData() override;

    QD_RECORD_PROPERTY(int32_t, m_nCurIndex, CurIndex)
    /// Uid of the general the equipment page opens on; 0 the first filled position.
    QD_RECORD_PROPERTY(uint64_t, m_nNowGer, NowGer)
    /// Free lieutenant box refreshes left.
    QD_RECORD_PROPERTY(uint16_t, m_nFreeTimes, FreeTimes)
    /// Server id of the last other-player view request.
    QD_RECORD_PROPERTY(uint16_t, m_nLastServerID, LastServerID)

public:
    /// Lieutenant position (1-6) and box (1 special, 2 attack, 3 HP) of the
    /// pending box lock or unlock; set by its sender before sending.
    uint8_t lockTargetPos = 0;
    uint8_t lockTargetBox = 0;

    /// One lock-cost row of "xml/item/ger_assistant_lock.xml".
    struct LockCost {
        uint8_t costnum = 0;
        uint16_t costtype = 0;
        uint32_t gold = 0;
    };
    /// Lock cost of box `pos` 0-2 (all 0 without a row); null outside that range.
    const LockCost* getLockCost(int pos) const;

    /// Main position 0 to 5 (owned by the record); null outside that range.
    TeamDataStruct* getTeamData(int index);
    /// Lieutenant position 0 to 5 (owned by the record); null outside that range.
    LieutenantData* getLieutenant(int index) const;
    /// Puts `ger` (retained; null empties it) into main position 0 to 5.
    void setPositionGer(int index, GerData* ger);

    // --- Line-up operations ---
    /// Puts the owned general `gerUID` into main position 1-6: a general that
    /// stood there gets its template attack and HP back and leaves; the
    /// position's items take the newcomer as wearer. A uid the general store
    /// does not know leaves the position empty.
    void gerUpByGerID(uint8_t pos, uint64_t gerUID);
    /// The same for lieutenant position 1-6 and its three items.
    void gerUpLiByGerID(uint8_t pos, uint64_t gerUID);
    /// Lieutenant positions a and b (1-6) exchange general and items; boxes,
    /// locks, unlock flag, badge cost and unlock level stay.
    void exchangeLiGerPos(uint8_t a, uint8_t b);

    /// Whether a general with the same uid stands in a main or lieutenant position.
    bool checkInTeam(const GerData* ger) const;
    /// Main position 0 to 5 of the general with that uid; 6 when none.
    uint8_t getGerPosByGerID(uint64_t gerUid) const;
    /// Sum of the fight power of the generals in the main positions.
    uint64_t getFightPower() const;
    /// With all six main positions empty: the box "不能战斗" / "没有安排队伍"
    /// and true; else false.
    bool isTeamNone();
    /// Open main positions at the role's level / at `level`: 3 up to 9, 4 from
    /// 10, 5 from 20, 6 from 30.
    int getLimitGer();
    static int getLimitGerByLevel(int level);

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
    /// The fight-power bonus (hundredths of a percent) of the last table row
    /// whose threshold is not above `power`, scanning in file order until the
    /// first row above it; 0 when none.
    int getFightPowerToAddByFightPower(uint32_t power) const;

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
    /// Whether the item's suit is active in the position: items of that suit
    /// in slots 1-11 against the suit's activation options. False without a
    /// position, a template or a suit.
    bool checkSuitActivate(const ItemData* item, const TeamDataStruct* position) const;

    // --- Requests ---
    void cs_ger_standup(uint8_t pos, uint64_t gerUID);
    void cs_ger_move_pos(uint8_t a, uint8_t b);
    /// Line-up requests without body: 10411 -> 10412, 10450 -> 10451,
    /// 10459 -> 10460, 10469 -> 10470, 10472 -> 10473.
    void cs_ger_pos_list();
    void cs_ger_view_other(uint32_t roleID, uint16_t serverID);
    void cs_ger_view_other_dtl(uint32_t roleID, uint16_t serverID);
    void cs_ger_lieu_pos_list();
    void cs_ger_lieu_standup(uint8_t pos, uint64_t gerUID);
    void cs_ger_lieu_untie(uint8_t pos);
    void cs_ger_lieu_info_list();
    void cs_ger_lieu_tie_info();
    void cs_ger_lieu_refresh_freetimes();
    void cs_team_view_other(uint32_t roleID);
    void cs_team_view_other_dtl(uint32_t roleID);

    /// The handler of every reply id.
    void onServerMsgRecv(engine::CCNode* node, void* response);

    // --- Replies (body after the message id) ---
    void sc_ger_standup(SerBuffer* buf);
    void sc_ger_move_pos(SerBuffer* buf);
    void sc_ger_pos_list(SerBuffer* buf);
    /// 10420 (flag false) and 13528 (flag true).
    void sc_ger_view_other(SerBuffer* buf, bool threeVsThree);
    void sc_ger_update_fightpower(SerBuffer* buf);
    void sc_ger_lieu_pos_list(SerBuffer* buf);
    void sc_ger_lieu_standup(SerBuffer* buf);
    void sc_ger_lieu_untie(SerBuffer* buf);
    void sc_ger_lieu_info_list(SerBuffer* buf);
    void sc_ger_lieu_move_pos(SerBuffer* buf);
    void sc_ger_lieu_lock_clo(SerBuffer* buf);
    void sc_ger_lieu_unlock_clo(SerBuffer* buf);
    void sc_ger_lieu_refresh_clo(SerBuffer* buf);
    void sc_ger_lieu_tie_info(SerBuffer* buf);
    void sc_ger_lieu_refresh_freetimes(SerBuffer* buf);

private:
    QD_TeamData();
    /// Reads the lieutenant table into the lieutenant positions.
    void loadTables();
    /// Readers of the tables read at their first lookup; each marks its table
    /// read first, so a failed read is not tried again. The lists they fill
    /// are the record's cache of the files, so a const lookup may read them.
    void readBoxTable() const;
    void readLockCosts() const;
    void readFightPowerTable() const;
    /// Releases every general and item of the six main positions.
    void clearPositions();
    /// Sets the box lock flag of lockTargetBox at lockTargetPos.
    void setTargetLock(uint8_t value);

    TeamDataStruct m_positions[kPositions];
    /// Six LieutenantData; owned.
    engine::CCArray* m_lieutenants = nullptr;
    /// LiBoxTemlete rows in file order; owned.
    engine::CCArray* m_boxTemplates = nullptr;
    /// QD_FightDataCover rows in file order; owned.
    engine::CCArray* m_fightPowerTable = nullptr;
    mutable LockCost m_lockCosts[3];
    mutable bool m_bBoxesRead = false;
    mutable bool m_bLockCostsRead = false;
    mutable bool m_bFightPowerRead = false;
};
