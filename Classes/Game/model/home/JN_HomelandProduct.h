#pragma once

#include <cstdint>

#include "model/player/JN_ClientData.h"

// The output of one harvest at one owner level: the base coin and the base
// reputation, multiplied by the seed's place among the seeds of its kind.
class JN_HomelandProduct : public JN_ClientData {
public:
    /// level, basecoin and basereputation. False only for a null node.
    bool init(QD_XmlNode* node) override;

    virtual uint16_t getLevel() const { return m_nLevel; }
    virtual uint32_t getBaseCoin() const { return m_nBaseCoin; }
    virtual uint32_t getBaseRepulation() const { return m_nBaseRepulation; }

    /// Output of one harvest of the seed at this row's level: kind 1 gives
    /// base coin x (seed - first coin seed + 1), kind 3 base reputation x
    /// (seed - first reputation seed + 1), other kinds 0. 32-bit integer
    /// arithmetic, not clamped: a seed below its kind's first one gives 0 or less.
    int getRealProduct(uint16_t seedTypeId, uint8_t seedType) const;

    /// Template ids of the first coin and the first reputation seed of the
    /// file; each is set only while it is 0 (the first read wins).
    static uint16_t m_nCoinBaseTid;
    static uint16_t m_nRepulationBaseTid;

private:
    uint16_t m_nLevel = 0;
    uint32_t m_nBaseCoin = 0;
    uint32_t m_nBaseRepulation = 0;
};
