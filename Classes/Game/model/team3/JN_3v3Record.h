#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/player/JN_ServerData.h"

// One of the player's own past 3v3 matches: u32 time, u8 won, u32 experience,
// u32 coins, u32 points, the own team's names, the opposing team's names (each
// a u16 count of strings, kept joined with ","), and the ids of its fights (a
// u16 count of u64), which its replay asks for again.
class JN_3v3Record : public JN_ServerData {
public:
    static constexpr uint32_t kFirstFieldBytes = 4;

    /// False for no buffer or a missing time.
    bool read(SerBuffer* buf) override;

    virtual uint32_t getTime() const { return m_nTime; }
    virtual void setTime(uint32_t time) { m_nTime = time; }
    virtual bool getIsWin() const { return m_bIsWin; }
    virtual void setIsWin(bool won) { m_bIsWin = won; }
    virtual uint32_t getAddExp() const { return m_nAddExp; }
    virtual void setAddExp(uint32_t exp) { m_nAddExp = exp; }
    virtual uint32_t getAddCoin() const { return m_nAddCoin; }
    virtual void setAddCoin(uint32_t coin) { m_nAddCoin = coin; }
    virtual uint32_t getAddScore() const { return m_nAddScore; }
    virtual void setAddScore(uint32_t score) { m_nAddScore = score; }
    virtual const std::string& getSelfNameList() const { return m_sSelfNameList; }
    virtual void setSelfNameList(const std::string& names) { m_sSelfNameList = names; }
    virtual const std::string& getOtherNameList() const { return m_sOtherNameList; }
    virtual void setOtherNameList(const std::string& names) { m_sOtherNameList = names; }

    /// The ids of the match's fights, in wire order.
    std::vector<uint64_t> FightIDList;

private:
    uint32_t m_nTime = 0;
    bool m_bIsWin = false;
    uint32_t m_nAddExp = 0;
    uint32_t m_nAddCoin = 0;
    uint32_t m_nAddScore = 0;
    std::string m_sSelfNameList;
    std::string m_sOtherNameList;
};
