#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"

class QD_DataPVPRank;

class QD_Action;

// The decoded fight and fight reward. They are plain C records in singly
// linked lists because every fight feature walks them directly; they are
// allocated zero-filled and released only by the functions at the end of this
// header, never by `delete`.

/// One fighter of a fight, in wire order.
struct p_fighter {
    uint64_t id;
    uint16_t typeId;
    /// 1..6 first side, -1..-6 second side; other values are kept but never placed.
    int8_t position;
    /// Kept between 0 and maxHp while the fight plays.
    int32_t hp;
    uint32_t maxHp;
    int32_t sp;
    /// A wire rank of 0 or below is stored as 0.
    uint8_t rank;
    p_fighter* next;
};

/// Most targets one action row keeps; the array has one more byte for the 0 terminator.
constexpr int kFightMaxTargets = 6;

/// One action row, in play order.
struct p_action {
    int8_t position;
    /// The template of `actionId`, or null when the table has none.
    const QD_Action* action;
    /// Up to six target positions followed by 0.
    int8_t targets[kFightMaxTargets + 1];
    int8_t spChange;
    int32_t hpChange;
    uint8_t flags;
    /// The wire id: it still decides lead-in rows and the damage number when
    /// the table has no template for it.
    uint8_t actionId;
    p_action* next;
};

/// Flag bits of an action row.
enum : uint8_t {
    kFightFlagPlay8 = 0x04,
    kFightFlagPlay7 = 0x08,
    kFightFlagDeath = 0x10,
    kFightFlagStun = 0x20,
    kFightFlagCrit = 0x40,
};

/// The fight record.
struct sc_fight {
    p_fighter* fighters;
    /// Head of the play order (the last row on the wire).
    p_action* actions;
    /// Boss marks of second-side positions 1..6 ('1' = boss) and a terminator.
    char bossMarks[7];
    /// 1 when the first side won.
    uint8_t result;
    /// The fight kind; the caller sets it before creating the battle scene.
    uint32_t kind;
    engine::CCObject* replayTarget;
    engine::CallFuncSelector replaySelector;
};

/// One general's experience from a fight.
struct p_ger_exp {
    /// Line-up index 0..5.
    uint8_t teamPos;
    uint32_t exp;
    uint8_t levelUp;
    p_ger_exp* next;
};

/// One drop: every item first, then every general (count 0xFFFF).
struct p_drop {
    uint16_t typeId;
    uint16_t level;
    uint16_t rank;
    uint16_t count;
    p_drop* next;
};

/// Count of a general drop.
constexpr uint16_t kFightDropGeneral = 0xFFFF;

/// The fight reward with the player's state before the fight.
struct p_reward {
    uint32_t coin;
    uint32_t roleExp;
    p_ger_exp* gerExps;
    uint32_t reserved;
    p_drop* drops;
    uint8_t score;
    int16_t levelBefore;
    uint64_t expBefore;
    int32_t energyBefore;
    int32_t exploreCountBefore;
    int32_t bestScoreBefore;
};

/// The outcome of one ladder fight, kept by the battle scene for the result
/// layer. The battle scene owns and deletes it; `target` is the ladder
/// manager's target record, which lives as long as the manager.
struct p_result_ranking {
    /// 1 when the player won (the fight record's result byte).
    uint8_t win = 0;
    QD_DataPVPRank* target = nullptr;
    /// The player's rank after a won fight; 0 after a lost one.
    uint16_t newRank = 0;
    /// The player's rank before the fight.
    uint16_t oldRank = 0;
    /// Reputation change; the ladder leaves it 0.
    int32_t reputation = 0;
};

/// The outcome of a rob fight, copied by the battle scene for its result layer.
struct sTreasureRobResult {
    /// 1 when the fight record says the player won.
    uint8_t win = 0;
    /// The target's name.
    std::string name;
    /// Non-zero when a piece was taken.
    uint32_t taken = 0;
    /// Item id of the piece fought for.
    uint32_t material = 0;
};

/// A zero-filled fight record; never null.
sc_fight* allocFightRecord();
/// Frees the record with both lists; null is ignored.
void freeFightRecord(sc_fight* fight);
/// A zero-filled reward record; never null.
p_reward* allocRewardRecord();
/// Frees the record with both lists; null is ignored.
void freeRewardRecord(p_reward* reward);
/// The wire action id of a row (its template's id when it has one).
uint8_t fightActionId(const p_action* action);
/// The action type of a row's template; -1 when it has none.
int fightActionType(const p_action* action);
/// A zero-filled array of `count` reward records (one per sweep run); never null.
p_reward* allocRewardRecords(uint16_t count);
/// Frees each record's lists, then the array; null is ignored.
void freeRewardRecords(p_reward* rewards, uint16_t count);
