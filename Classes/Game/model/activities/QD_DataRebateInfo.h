#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"

// One rebate line of a gift-money activity: a percentage of an amount the
// server counted, paid back in coin (type 1), diamonds (2) or badges (3).
class QD_DataRebateInfo : public engine::CCObject {
public:
    QD_DataRebateInfo(uint8_t type, uint8_t ratio, uint32_t amount) : m_nType(type), m_nRatio(ratio), m_nAmount(amount) {}

    virtual uint8_t getType() const { return m_nType; }
    virtual uint8_t getRatio() const { return m_nRatio; }
    virtual uint32_t getAmount() const { return m_nAmount; }
    /// amount × ratio / 100, truncated; in 64 bits, so that no amount wraps.
    uint64_t getRebate() const { return static_cast<uint64_t>(m_nAmount) * m_nRatio / 100; }

private:
    uint8_t m_nType;
    uint8_t m_nRatio;
    uint32_t m_nAmount;
};
