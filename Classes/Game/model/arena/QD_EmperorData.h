#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

namespace engine {
class CCArray;
}
struct SerBuffer;

// The emperor tournament's records: a bracket player, one fight (live or of a
// replay list) and one of the player's guesses; and the readers of the
// tournament's list replies, which the bracket page hands its bodies to.

/// One player of the eight-place bracket.
class QD_EmperorData : public engine::CCObject {
public:
    /// Autoreleased.
    static QD_EmperorData* create();

    QD_RECORD_PROPERTY(uint32_t, m_nRoleID, RoleID)
    /// How far the player came: 1 first stage, 2 second stage, 3 (or 4) the final.
    QD_RECORD_PROPERTY(uint8_t, m_nRoundNum, RoundNum)
    /// The title whose face frame is the player's portrait.
    QD_RECORD_PROPERTY(uint8_t, m_nTitle, Title)
    /// 1 male, anything else female.
    QD_RECORD_PROPERTY(uint8_t, m_nSex, Sex)

public:
    std::string name;
};

/// One fight: the two fighters, who won, the match position, the game of its
/// stage and the server's id of its record.
class QD_EmperorLiveData : public engine::CCObject {
public:
    /// Autoreleased, both names empty.
    static QD_EmperorLiveData* create();

    /// 1: `nameA` won; anything else `nameB`.
    QD_RECORD_PROPERTY(uint8_t, m_nIsWin, IsWin)
    /// The match position, 1 to 7.
    QD_RECORD_PROPERTY(uint8_t, m_nPos, Pos)
    /// The game of the stage.
    QD_RECORD_PROPERTY(uint8_t, m_nlround, lround)
    QD_RECORD_PROPERTY(uint64_t, m_nFightReplayUID, FightReplayUID)
    /// Just announced live, until the first row built for it played its reveal.
    QD_RECORD_PROPERTY(bool, m_bIsNew, IsNew)

public:
    /// The winner's name.
    const std::string& winner() const { return m_nIsWin == 1 ? nameA : nameB; }

    std::string nameA;
    std::string nameB;
};

/// One guess of the player: the match, the player guessed on, the stake and
/// whether it was right.
class QD_EmperorBetInfoData : public engine::CCObject {
public:
    static constexpr uint8_t kRight = 1, kWrong = 2, kUndecided = 3;

    /// Autoreleased, the three names empty.
    static QD_EmperorBetInfoData* create();

    QD_RECORD_PROPERTY(uint32_t, m_nBetMoney, BetMoney)
    QD_RECORD_PROPERTY(uint8_t, m_nIsRight, IsRight)

public:
    std::string nameA;
    std::string nameB;
    std::string betRoleName;
};

/// A match's bet offer (12816 of result 1): three stake levels and the two
/// candidates in wire order, each with the total already staked on them.
struct EmperorBetOffer {
    uint8_t coinIds[3] = {};
    uint32_t coinMoney[3] = {};
    uint32_t roleIds[2] = {};
    uint32_t roleValues[2] = {};
};

namespace emperorwire {

/// The positions of each stage: first stage 1-4, second 5-6, final 7.
constexpr uint8_t kPositions = 7;

/// 12806 (after the id): one live fight, marked new; null when the push is
/// cut short.
QD_EmperorLiveData* readLiveFight(SerBuffer* buffer);
/// 12808 (after the id): the fights of one position into `out` (Pos, lround
/// 0, not new). False when the count or a fight is cut short: the fights
/// read whole before the cut are kept.
bool readReplayList(SerBuffer* buffer, engine::CCArray* out);
/// 12811 after the result byte: the guesses into `out`; false as above.
bool readGuessList(SerBuffer* buffer, engine::CCArray* out);
/// 12816 after the result byte: the offer; false (offer unusable) when cut short.
bool readBetOffer(SerBuffer* buffer, EmperorBetOffer& offer);

/// The live list's stage header of a fight at `pos` in game `lround`.
std::string stageHeader(uint8_t pos, uint8_t lround);

}  // namespace emperorwire
