#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/player/JN_ServerData.h"

// A notable match of the ladder in which one fighter beat the whole opposing
// team (a 1V3 report): u8 won, u32 time, string win name, string god name (the
// fighter who beat all three), and the ids of its fights (u16 count of u64).
class JN_1v3Record : public JN_ServerData {
public:
    static constexpr uint32_t kFirstFieldBytes = 1;

    /// False for no buffer or a missing first byte.
    bool read(SerBuffer* buf) override;

    virtual uint32_t getTime() const { return m_nTime; }
    virtual void setTime(uint32_t time) { m_nTime = time; }
    virtual const std::string& getWinName() const { return m_sWinName; }
    virtual void setWinName(const std::string& name) { m_sWinName = name; }
    virtual const std::string& getGodName() const { return m_sGodName; }
    virtual void setGodName(const std::string& name) { m_sGodName = name; }
    virtual bool getIsWin() const { return m_bIsWin; }
    virtual void setIsWin(bool won) { m_bIsWin = won; }

    /// The ids of the match's fights, in wire order.
    std::vector<uint64_t> FightIDList;

private:
    uint32_t m_nTime = 0;
    std::string m_sWinName;
    std::string m_sGodName;
    bool m_bIsWin = false;
};
