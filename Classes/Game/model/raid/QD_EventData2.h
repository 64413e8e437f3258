#pragma once

#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

namespace engine {
class CCArray;
}
class QD_DungeonData;

// The state of the endless dungeon: today's run (challenges, best score,
// rank, star level, stages offered, morale and its bonuses), the current and
// last daily rank lists (QD_EventRole), and its two tables: the stages of
// "xml/huarong_dungeon.xml" and the reward texts by star and rank of
// "xml/huarong_star_reward.xml", read when the record is built.
class QD_EventData2 : public engine::CCObject {
public:
    static constexpr int kStars = 4;
    static constexpr int kRanks = 10;

    QD_EventData2();
    ~QD_EventData2() override;

    const std::string& getEventName() const { return m_sEventName; }
    void setEventName(const std::string& name) { m_sEventName = name; }
    /// Today's rank list.
    engine::CCArray* curRankList() const { return m_pCurRankList; }
    /// Yesterday's rank list.
    engine::CCArray* lastRankList() const { return m_pLastRankList; }
    /// The stages (QD_DungeonData), in file order.
    engine::CCArray* dungeonList() const { return m_pDungeonList; }

    QD_RECORD_PROPERTY(unsigned char, m_nChallengeTimes, ChallengeTimes)
    QD_RECORD_PROPERTY(short, m_nBestScore, BestScore)
    QD_RECORD_PROPERTY(short, m_nRank, Rank)
    /// The star level of today's run.
    QD_RECORD_PROPERTY(unsigned char, m_nStar, Star)
    /// The star levels of the current and last rank lists last received.
    QD_RECORD_PROPERTY(unsigned char, m_nCurStar, CurStar)
    QD_RECORD_PROPERTY(unsigned char, m_nLastStar, LastStar)
    QD_RECORD_PROPERTY(int, m_nBeginTime, BeginTime)
    QD_RECORD_PROPERTY(unsigned short, m_nAttackAdd, AttackAdd)
    QD_RECORD_PROPERTY(unsigned short, m_nCurDungeonNum, CurDungeonNum)
    QD_RECORD_PROPERTY(unsigned short, m_nHpAdd, HpAdd)
    QD_RECORD_PROPERTY(unsigned int, m_nMorale, Morale)
    /// The three stages offered now.
    QD_RECORD_PROPERTY(unsigned short, m_nDungeonID1, DungeonID1)
    QD_RECORD_PROPERTY(unsigned short, m_nDungeonID2, DungeonID2)
    QD_RECORD_PROPERTY(unsigned short, m_nDungeonID3, DungeonID3)
    /// Non-zero while a pass reward waits to be drawn.
    QD_RECORD_PROPERTY(unsigned short, m_nIsHaveSyccReward, IsHaveSyccReward)
    QD_RECORD_PROPERTY(unsigned char, m_nLastFightResult, LastFightResult)

public:
    /// Reads the stage table (a missing file leaves the list empty).
    void initDungeons();
    /// Reads the reward texts (a missing file leaves them empty).
    void initReward();
    /// The reward text of star starIndex + 1 and rank rankIndex + 1; empty
    /// outside 0-3 and 0-9.
    std::string getReward(int starIndex, int rankIndex) const;
    /// The first stage with that id, or null.
    QD_DungeonData* getDungeonByID(unsigned short id) const;

private:
    std::string m_sEventName;
    engine::CCArray* m_pCurRankList;
    engine::CCArray* m_pLastRankList;
    engine::CCArray* m_pDungeonList;
    std::string m_rewards[kStars][kRanks];
};
