#pragma once

// The perfect race's records, its step texts and the replay mix-in of its
// record windows. Every record is a reference-counted engine object read
// from a 134xx message in wire order (big-endian; a string is a u16 length
// and the bytes; a list a u16 count and the items).

#include <cstdint>
#include <string>
#include <vector>

#include "cocoa/CCObject.h"
#include "model/player/JN_ServerData.h"

namespace engine {
class CCArray;
}
struct SerBuffer;

/// The text of a race step 0-23 shown above its countdown; "未知状态" for any
/// other value.
std::string getStatusString(int step);
/// The live final round of a step: "四强赛" (19), "半决赛" (21), "决赛" (23);
/// "" for every other step.
std::string getMatchRound(int step);

/// Who stands on one final position 1-15 (1-8 the group winners, 9-15 the
/// winners of the final matches, 15 the champion).
class JN_RacePos : public JN_ServerData {
public:
    /// u32 role id, string name, u8 is male, u8 title, u32 head, u8 position.
    /// False when the body ends before the last field (the fields read so far
    /// are kept).
    bool read(SerBuffer* buf) override;

    virtual uint32_t getRoleId() const { return m_nRoleId; }
    virtual const std::string& getRoleName() const { return m_szRoleName; }
    virtual uint8_t getIsMale() const { return m_nIsMale; }
    virtual uint8_t getTitle() const { return m_nTitle; }
    virtual uint32_t getHead() const { return m_nHead; }
    virtual uint8_t getPos() const { return m_nPos; }

private:
    uint32_t m_nRoleId = 0;
    std::string m_szRoleName;
    uint8_t m_nIsMale = 0;
    uint8_t m_nTitle = 0;
    uint32_t m_nHead = 0;
    uint8_t m_nPos = 0;
};

/// One player of a group's list.
class JN_RaceFighter : public JN_ServerData {
public:
    /// u32 role id, string name, u64 fight power, u16 level, u8 is male,
    /// u8 title, u32 head. False when the body ends before the last field.
    bool read(SerBuffer* buf) override;

    virtual uint32_t getRoleId() const { return m_nRoleId; }
    virtual const std::string& getRoleName() const { return m_szRoleName; }
    virtual uint64_t getFightPower() const { return m_nFightPower; }
    virtual uint16_t getRoleLevel() const { return m_nRoleLevel; }
    virtual uint8_t getIsMale() const { return m_nIsMale; }
    virtual uint8_t getTitle() const { return m_nTitle; }
    virtual uint32_t getHead() const { return m_nHead; }

private:
    uint32_t m_nRoleId = 0;
    std::string m_szRoleName;
    uint64_t m_nFightPower = 0;
    uint16_t m_nRoleLevel = 0;
    uint8_t m_nIsMale = 0;
    uint8_t m_nTitle = 0;
    uint32_t m_nHead = 0;
};

/// One match between an attacking (atk) and a defending (def) player, made of
/// fights. Fight i has replay id i and win flag i (true: its attacker won);
/// the players take turns to attack, the atk side in even fights.
class JN_RaceRecord : public JN_ServerData {
public:
    /// Names, replay ids (u16 count, u64 each), role ids (u32), fight powers
    /// (u64), u8 round step, u8 group, sexes (u8), titles (u8), heads (u32),
    /// win flags (u16 count, u8 each). False when the body ends before the
    /// last field; a list is only taken whole.
    bool read(SerBuffer* buf) override;

    virtual const std::string& getAtkName() const { return m_szAtkName; }
    virtual const std::string& getDefName() const { return m_szDefName; }
    virtual uint32_t getAtkRoleId() const { return m_nAtkRoleId; }
    virtual uint32_t getDefRoleId() const { return m_nDefRoleId; }
    virtual uint64_t getAtkFightPower() const { return m_nAtkFightPower; }
    virtual uint64_t getDefFightPower() const { return m_nDefFightPower; }
    /// The knock-out round, counted down to the final: 1 the final, 2 a
    /// semi-final, ... 9 the round of 512.
    virtual uint8_t getStep() const { return m_nStep; }
    virtual uint8_t getGroupId() const { return m_nGroupId; }
    virtual uint8_t getAtkIsMale() const { return m_nAtkIsMale; }
    virtual uint8_t getDefIsMale() const { return m_nDefIsMale; }
    virtual uint8_t getAtkTitle() const { return m_nAtkTitle; }
    virtual uint8_t getDefTitle() const { return m_nDefTitle; }
    virtual uint32_t getAtkHead() const { return m_nAtkHead; }
    virtual uint32_t getDefHead() const { return m_nDefHead; }

    const std::vector<uint64_t>& getReplayIds() const { return m_vecReplayIds; }
    const std::vector<bool>& getWinFlags() const { return m_vecWinFlags; }
    /// Win flag i; false past the end of the list (that fight's attacker lost).
    bool winFlag(size_t i) const { return i < m_vecWinFlags.size() && m_vecWinFlags[i]; }

    /// The winner's and loser's won fights and names; a tie puts atk first.
    void getResult(int& winnerWins, int& loserWins, std::string& winnerName, std::string& loserName) const;
    /// The larger won-fight count, and the fights minus it.
    void getScore(int& more, int& fewer) const;
    /// The winner's name first; a tie puts def first.
    void getName(std::string& first, std::string& second) const;
    /// Appends one JN_RaceRoundRecord per fight to `*out` (not emptied); false
    /// when `*out` is null, otherwise whether it holds anything afterwards.
    bool resolvRaceRecord(engine::CCArray** out) const;

    /// Builders for tests and the dev tools.
    void setNames(const std::string& atk, const std::string& def)
    {
        m_szAtkName = atk;
        m_szDefName = def;
    }
    void setFights(std::vector<uint64_t> replayIds, std::vector<bool> winFlags)
    {
        m_vecReplayIds = std::move(replayIds);
        m_vecWinFlags = std::move(winFlags);
    }

private:
    /// Fights won by the atk side and by the def side.
    void countWins(int& atkWins, int& defWins) const;

    std::string m_szAtkName;
    std::string m_szDefName;
    uint32_t m_nAtkRoleId = 0;
    uint32_t m_nDefRoleId = 0;
    uint64_t m_nAtkFightPower = 0;
    uint64_t m_nDefFightPower = 0;
    uint8_t m_nStep = 0;
    uint8_t m_nGroupId = 0;
    uint8_t m_nAtkIsMale = 0;
    uint8_t m_nDefIsMale = 0;
    uint8_t m_nAtkTitle = 0;
    uint8_t m_nDefTitle = 0;
    uint32_t m_nAtkHead = 0;
    uint32_t m_nDefHead = 0;
    std::vector<uint64_t> m_vecReplayIds;
    std::vector<bool> m_vecWinFlags;
};

/// The match that decided a final position 9-15.
class JN_RaceRecordWithPos : public JN_RaceRecord {
public:
    explicit JN_RaceRecordWithPos(uint32_t pos) : m_nPos(pos) {}
    virtual uint32_t getPos() const { return m_nPos; }

private:
    uint32_t m_nPos;
};

/// One fight of a match; atk is that fight's attacker. Each score is that
/// player's total of won fights after this fight.
class JN_RaceRoundRecord : public engine::CCObject {
public:
    virtual const std::string& getAtkName() const { return m_szAtkName; }
    virtual const std::string& getDefName() const { return m_szDefName; }
    virtual uint32_t getAtkRoleId() const { return m_nAtkRoleId; }
    virtual uint32_t getDefRoleId() const { return m_nDefRoleId; }
    virtual uint8_t getStep() const { return m_nStep; }
    virtual uint8_t getGroupId() const { return m_nGroupId; }
    virtual uint8_t getAtkIsMale() const { return m_nAtkIsMale; }
    virtual uint8_t getDefIsMale() const { return m_nDefIsMale; }
    virtual uint32_t getAtkHead() const { return m_nAtkHead; }
    virtual uint32_t getDefHead() const { return m_nDefHead; }
    virtual bool getIsAtkWin() const { return m_bIsAtkWin; }
    virtual uint64_t getRecordUID() const { return m_nRecordUID; }
    virtual int32_t getAtkScore() const { return m_nAtkScore; }
    virtual int32_t getDefScore() const { return m_nDefScore; }

private:
    friend class JN_RaceRecord;
    std::string m_szAtkName;
    std::string m_szDefName;
    uint32_t m_nAtkRoleId = 0;
    uint32_t m_nDefRoleId = 0;
    uint8_t m_nStep = 0;
    uint8_t m_nGroupId = 0;
    uint8_t m_nAtkIsMale = 0;
    uint8_t m_nDefIsMale = 0;
    uint32_t m_nAtkHead = 0;
    uint32_t m_nDefHead = 0;
    bool m_bIsAtkWin = false;
    uint64_t m_nRecordUID = 0;
    int32_t m_nAtkScore = 0;
    int32_t m_nDefScore = 0;
};

/// What the battle scene calls back when its replay button is pressed.
class CCCallBackDelegate {
public:
    virtual ~CCCallBackDelegate() = default;
    virtual void onReplayCallBack() = 0;
};

/// The replay road of the race's record windows (and the World King's): a
/// cell's replay button finds the nearest delegate above it and calls
/// onRecrodRequest; the window hands 13407 to sc_race_replay, which plays the
/// fight over the window; the battle scene's replay button asks again.
class JN_RaceRecordDelegate : public CCCallBackDelegate {
public:
    static constexpr int kReplayReply = 13407;
    /// The fight kind of every race replay.
    static constexpr uint32_t kReplayFightKind = 7;

    ~JN_RaceRecordDelegate() override;

    /// Asks the stored replay again (nothing while none is stored).
    void onReplayCallBack() override;
    /// With function 205 in the registry: stores the id and names, shows the
    /// 15 s waiting indicator and sends 13406. Otherwise nothing.
    virtual void onRecrodRequest(uint64_t replayId, const std::string& firstName, const std::string& secondName);
    /// 13407 after its id: result 2 toasts "战报已过期"; any other result is
    /// followed by the fight, pushed as a kind-7 battle with the two names
    /// (second first) and this delegate as its call-back.
    virtual void sc_race_replay(SerBuffer* buffer);

    uint64_t getReplayId() const { return m_nReplayId; }
    const std::string& getFirstName() const { return m_szFirstName; }
    const std::string& getSecondName() const { return m_szSecondName; }

    /// The delegate the battle scene's replay button reaches (the last one
    /// that pushed a replay and still exists), or null.
    static JN_RaceRecordDelegate* replayingDelegate();

private:
    uint64_t m_nReplayId = 0;
    std::string m_szFirstName;
    std::string m_szSecondName;
};
