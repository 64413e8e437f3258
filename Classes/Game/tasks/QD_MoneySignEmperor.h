#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "cocoa/CCObject.h"

namespace engine {
class CCNode;
}
struct SerBuffer;

// The worship sign-in record of the activities: when its info was last asked
// for (device seconds; 0 before the first request) and what the info reply
// 11946 said: {u8 signed, u8 sign day, u8 box got, u8 is emperor, string
// emperor name}. The chat shows the emperor's lines in a template of their own.
class QD_MoneySignEmperor : public engine::CCObject {
public:
    static constexpr uint16_t kInfoReply = 11946;

    std::time_t getLastRequestTime() const { return m_lastRequestTime; }
    void setLastRequestTime(std::time_t time) { m_lastRequestTime = time; }

    bool getIsSigned() const { return m_bSigned; }
    uint8_t getSignDay() const { return m_nSignDay; }
    bool getIsBoxGot() const { return m_bBoxGot; }
    bool getIsEmperor() const { return m_bEmperor; }
    /// The current emperor's name; empty while there is none or before 11946.
    const std::string& getEmperorName() const { return m_emperorName; }

    /// Reads 11946's body; a body cut short changes nothing.
    void sc_activity_sign_emperor_info(SerBuffer* data);
    /// The reply handler (11946).
    void onServerMsgRecv(engine::CCNode* sender, void* response);

private:
    std::time_t m_lastRequestTime = 0;
    bool m_bSigned = false;
    uint8_t m_nSignDay = 0;
    bool m_bBoxGot = false;
    bool m_bEmperor = false;
    std::string m_emperorName;
};
