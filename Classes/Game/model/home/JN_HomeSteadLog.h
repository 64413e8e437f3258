#pragma once

#include <cstdint>
#include <string>

#include "model/player/JN_ServerData.h"

// One line of the Home Land log: a friend charged one of the owner's machines
// (type 1) or did gene fusion with the owner's pet (type 2). Reading it makes
// its date mark (local time of the trigger second) and its plain text; its
// rich text names the target, "您" for the player's own log and the friend's
// name for a friend's.
class JN_HomeSteadLog : public JN_ServerData {
public:
    static constexpr int kCharge = 1;
    static constexpr int kFusion = 2;

    /// Autoreleased empty log (target "您").
    static JN_HomeSteadLog* create();

    /// string role name, u8 type, u8 machine number, string monster name,
    /// u8 add product, u32 trigger time; then mark() and format(). A missing
    /// field keeps its value. True unless the buffer is null.
    bool read(SerBuffer* buf) override;

    virtual const std::string& getRoleName() const { return m_sRoleName; }
    virtual uint8_t getType() const { return m_nType; }
    virtual uint8_t getMachineNumber() const { return m_nMachineNumber; }
    virtual const std::string& getMonsterName() const { return m_sMonsterName; }
    virtual uint8_t getAddProduct() const { return m_nAddProduct; }
    virtual const std::string& getMark() const { return m_sMark; }
    virtual const std::string& getLogString() const { return m_sLogString; }
    virtual uint32_t getTrigerTime() const { return m_nTrigerTime; }
    virtual const std::string& getTarget() const { return m_sTarget; }
    virtual void setTarget(const std::string& target) { m_sTarget = target; }

    /// The trigger time in the process's time zone as "2023年11月15日 06:13:20"
    /// (the clock part zero-padded); unchanged when it cannot be converted.
    void mark();
    /// The plain text of the line; empty for a type other than 1 and 2.
    void format();
    /// The line in rich-text markup, names made safe for the markup; empty
    /// for a type other than 1 and 2.
    std::string getRichText() const;

private:
    std::string m_sRoleName;
    uint8_t m_nType = 0;
    uint8_t m_nMachineNumber = 0;
    std::string m_sMonsterName;
    uint8_t m_nAddProduct = 0;
    uint32_t m_nTrigerTime = 0;
    std::string m_sMark;
    std::string m_sLogString;
    std::string m_sTarget = "您";
};
