#pragma once

#include <cstdint>

#include "model/player/JN_ServerData.h"

// What signing up for the World King needs and whether the player has
// (13603): the VIP level and role level, the sign-up state and the server
// second the sign-up closes. Owned by the World King interface.
class JN_WorldKingSignInfo : public JN_ServerData {
public:
    /// u8 needed VIP, u16 needed level, u8 signed, u32 sign-up end. A missing
    /// field keeps its value. True unless the buffer is null.
    bool read(SerBuffer* buf) override;

    virtual int8_t getNeedVipLevel() const { return m_nNeedVipLevel; }
    virtual int16_t getNeedLevel() const { return m_nNeedLevel; }
    virtual bool getIsSign() const { return m_bSign; }
    virtual void setIsSign(bool sign) { m_bSign = sign; }
    /// Server seconds.
    virtual int getSignEndTimestamp() const { return m_nSignEndTimestamp; }

private:
    int8_t m_nNeedVipLevel = 0;
    int16_t m_nNeedLevel = 0;
    bool m_bSign = false;
    int32_t m_nSignEndTimestamp = 0;
};
