#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// The records of the tournaments' fight lists (the king tournament's, reused
// by the emperor tournament and the cross-server championship) and of the
// king rank list.

/// One fight: the two fighters, the bracket stage with the winner's side,
/// and the server's id of its record.
class QD_KingFightUnit : public engine::CCObject {
public:
    /// Autoreleased.
    static QD_KingFightUnit* create();

    /// The low 7 bits: the stage r of the fight (2^r fighters remain, 1 the
    /// final); bit 7 set when `nameA` won.
    QD_RECORD_PROPERTY(uint8_t, m_nType, Type)
    QD_RECORD_PROPERTY(uint64_t, m_nFightReplayUID, FightReplayUID)
    /// Just announced live, until the first row built for it played its timeline.
    QD_RECORD_PROPERTY(bool, m_bIsNew, IsNew)

public:
    /// The stage (Type & 0x7F).
    uint8_t stage() const { return m_nType & 0x7F; }
    /// The winner's name.
    const std::string& winner() const { return (m_nType & 0x80) ? nameA : nameB; }

    std::string nameA;
    std::string nameB;
};

/// A text line between fights: 2 a stage header, 3 a champion line.
class QD_KingFightUnitDescrible : public engine::CCObject {
public:
    static constexpr uint8_t kStageHeader = 2;
    static constexpr uint8_t kChampionLine = 3;

    /// Autoreleased.
    static QD_KingFightUnitDescrible* create(uint8_t type, std::string text);

    QD_RECORD_PROPERTY(uint8_t, m_nType, Type)

public:
    std::string text;
};

/// One row of a rank list: the name, the total and the first three round
/// scores (-1 for a round the reply carries no score of).
class QD_KingRankUnit : public engine::CCObject {
public:
    /// Autoreleased.
    static QD_KingRankUnit* create();

    QD_RECORD_PROPERTY(uint32_t, m_nToatlScore, ToatlScore)
    QD_RECORD_PROPERTY(int16_t, m_nScore1, Score1)
    QD_RECORD_PROPERTY(int16_t, m_nScore2, Score2)
    QD_RECORD_PROPERTY(int16_t, m_nScore3, Score3)

public:
    std::string name;
};

namespace kingtext {

/// The header of a bracket stage s: the final, the semi-final, or "%d进%d"
/// of 2^s and 2^(s-1) between two runs of 17 dashes. Stages outside 1 to 30
/// give the two runs with nothing between.
std::string stageHeader(unsigned int stage);

}  // namespace kingtext
