#pragma once

#include "cocoa/CCObject.h"

// One daily energy-claim window (the noon or the evening energy spring):
// open for start <= t < end in server seconds. Zero until the activities
// reply fills it.
class QD_MoneyEventEnergy : public engine::CCObject {
public:
    virtual int getStartTime() const { return m_nStartTime; }
    virtual void setStartTime(int time) { m_nStartTime = time; }
    /// Exclusive end.
    virtual int getEnTime() const { return m_nEnTime; }
    virtual void setEnTime(int time) { m_nEnTime = time; }
    /// Energy granted.
    virtual unsigned char getEnergy() const { return m_nEnergy; }
    virtual void setEnergy(unsigned char energy) { m_nEnergy = energy; }
    /// Claim state; 2 means claimed.
    virtual unsigned char getIsGet() const { return m_nIsGet; }
    virtual void setIsGet(unsigned char state) { m_nIsGet = state; }

private:
    int m_nStartTime = 0;
    int m_nEnTime = 0;
    unsigned char m_nEnergy = 0;
    unsigned char m_nIsGet = 0;
};
