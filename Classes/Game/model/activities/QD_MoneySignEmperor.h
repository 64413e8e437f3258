#pragma once

#include <ctime>
#include <string>

#include "cocoa/CCObject.h"

// The worship sign-in state: today's sign-in, the run of days, the box, and
// who holds the emperor title.
class QD_MoneySignEmperor : public engine::CCObject {
public:
    /// 1 when the player has signed in today.
    virtual unsigned char getIsSign() const { return m_nIsSign; }
    virtual void setIsSign(unsigned char value) { m_nIsSign = value; }
    /// Consecutive sign-in days.
    virtual unsigned char getSignDay() const { return m_nSignDay; }
    virtual void setSignDay(unsigned char value) { m_nSignDay = value; }
    /// 1 when the sign-in box was claimed.
    virtual unsigned char getisGetBox() const { return m_nIsGetBox; }
    virtual void setisGetBox(unsigned char value) { m_nIsGetBox = value; }
    /// 1 when the player holds the emperor title.
    virtual unsigned char getIsEmperor() const { return m_nIsEmperor; }
    virtual void setIsEmperor(unsigned char value) { m_nIsEmperor = value; }
    /// Device seconds of the last info request; 0 before the first.
    virtual std::time_t getLastRequestTime() const { return m_lastRequestTime; }
    virtual void setLastRequestTime(std::time_t time) { m_lastRequestTime = time; }
    /// 1 when an emperor exists (the last info carried a name).
    virtual unsigned char getIsHasEmperor() const { return m_nIsHasEmperor; }
    virtual void setIsHasEmperor(unsigned char value) { m_nIsHasEmperor = value; }
    /// Kept for the worship window.
    virtual unsigned short getBoxID() const { return m_nBoxID; }
    virtual void setBoxID(unsigned short id) { m_nBoxID = id; }

    /// The emperor's name; empty until a reply names one.
    const std::string& getEmperorName() const { return m_emperorName; }
    void setEmperorName(const std::string& name) { m_emperorName = name; }

private:
    std::string m_emperorName;
    unsigned char m_nIsSign = 0;
    unsigned char m_nSignDay = 0;
    unsigned char m_nIsGetBox = 0;
    unsigned char m_nIsEmperor = 0;
    std::time_t m_lastRequestTime = 0;
    unsigned char m_nIsHasEmperor = 0;
    unsigned short m_nBoxID = 0;
};
