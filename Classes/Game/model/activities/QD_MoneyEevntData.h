#pragma once

#include <string>

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
}
class QD_MoneyEevntUnit;

// One activity the server configures: its kind, its times, the player's
// progress in it and its entries (loaded on demand by the detail reply).
class QD_MoneyEevntData : public engine::CCObject {
public:
    QD_MoneyEevntData();
    ~QD_MoneyEevntData() override;
    QD_MoneyEevntData(const QD_MoneyEevntData&) = delete;
    QD_MoneyEevntData& operator=(const QD_MoneyEevntData&) = delete;

    virtual unsigned short getActivityID() const { return m_nActivityID; }
    virtual void setActivityID(unsigned short id) { m_nActivityID = id; }
    /// 1 exchange (up to three costs), 5 exchange (one cost), 2 cumulative
    /// recharge, 4 recharge days, 6 cumulative gold spent; others plain rewards.
    virtual unsigned char getType() const { return m_nType; }
    virtual void setType(unsigned char type) { m_nType = type; }
    virtual int getStartTime() const { return m_nStartTime; }
    virtual void setStartTime(int time) { m_nStartTime = time; }
    /// Server seconds; below 1 the activity is permanent.
    virtual int getStopTime() const { return m_nStopTime; }
    virtual void setStopTime(int time) { m_nStopTime = time; }
    /// The player's progress: yuan × 10 (type 2), days (4), gold spent (6).
    virtual unsigned int getTypeValue() const { return m_nTypeValue; }
    virtual void setTypeValue(unsigned int value) { m_nTypeValue = value; }

    /// The entries (QD_MoneyEevntUnit), in reply order; owned.
    engine::CCArray* getUnitList() const { return m_pUnits; }
    /// The first entry with that draw id, or null.
    QD_MoneyEevntUnit* getUnitByID(unsigned short drawID) const;
    /// Takes the entries of `units` in place of the current ones.
    void replaceUnits(engine::CCArray* units);

    /// Frame name of the button icon in "btn_2.plist".
    const std::string& getIconName() const { return m_iconName; }
    void setIconName(const std::string& name) { m_iconName = name; }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getDescription() const { return m_description; }
    void setDescription(const std::string& text) { m_description = text; }

private:
    engine::CCArray* m_pUnits;
    std::string m_iconName;
    std::string m_name;
    std::string m_description;
    unsigned short m_nActivityID = 0;
    unsigned char m_nType = 0;
    int m_nStartTime = 0;
    int m_nStopTime = 0;
    unsigned int m_nTypeValue = 0;
};
