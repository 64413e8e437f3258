#pragma once

#include <cstdint>
#include <string>

#include "model/battle/FightRecords.h"

struct SerBuffer;
class QD_DungeonData;

// The endless dungeon's fight reply 11332, decoded from its body and dressed
// for the dungeon battle: fight kind 6, the six boss marks of the chosen
// stage's "boss_postion" (cut to six, padded with '0'), and the stage's
// courage gain as the reward's coin amount, which the result layer shows.
// Without a stage row the fight keeps the reader's marks and the coin amount
// is 0. Owns the records until `takeFight`/`takeReward`.
class QD_HuarongFightReply {
public:
    QD_HuarongFightReply() = default;
    ~QD_HuarongFightReply();
    QD_HuarongFightReply(const QD_HuarongFightReply&) = delete;
    QD_HuarongFightReply& operator=(const QD_HuarongFightReply&) = delete;

    /// Reads the body. False when it is cut before the result, or (result 1)
    /// anywhere in the fight or the reward: then nothing is kept.
    bool read(SerBuffer* body, const QD_DungeonData* stage);

    /// The reply's result: 1 a fight to play; 2, 3, 5, 6, 7 refusals; others silent.
    uint8_t result() const { return m_result; }
    /// Whether the fight was lost (its fight result is not 1).
    bool lost() const { return m_fight && m_fight->result != 1; }
    const sc_fight* fight() const { return m_fight; }
    const p_reward* reward() const { return m_reward; }
    /// Hands the records over; the caller frees them (or passes them on).
    sc_fight* takeFight();
    p_reward* takeReward();

    /// The refusal text of a result, or empty when the result shows nothing.
    static std::string refusalText(uint8_t result);
    /// The start refusal text of an 11306 code, or empty.
    static std::string startRefusalText(uint8_t code);
    /// The six boss marks of a stage's "boss_postion" text.
    static std::string bossMarksOf(const std::string& position);

private:
    uint8_t m_result = 0;
    sc_fight* m_fight = nullptr;
    p_reward* m_reward = nullptr;
};
