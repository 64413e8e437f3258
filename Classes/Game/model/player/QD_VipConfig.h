#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One row of "xml/role_vip_config.xml"; row i serves VIP level i.
class QD_VipConfig : public engine::CCObject {
    /// VIP level (lower-case accessors getlevel / setlevel).
    QD_RECORD_PROPERTY(int16_t, m_nlevel, level)
    /// Purchases allowed per day, by kind.
    QD_RECORD_PROPERTY(int32_t, m_nEnergyBuyLimit, EnergyBuyLimit)
    QD_RECORD_PROPERTY(int32_t, m_nDiscoveryLimit, DiscoveryLimit)
    QD_RECORD_PROPERTY(int32_t, m_nPvpLimit, PvpLimit)
    QD_RECORD_PROPERTY(int32_t, m_nPlunderLimit, PlunderLimit)
    QD_RECORD_PROPERTY(int32_t, m_nCoinBuyLimit, CoinBuyLimit)
    /// Total diamonds bought needed to reach the next VIP level.
    QD_RECORD_PROPERTY(int64_t, m_nLvuppay, Lvuppay)
    QD_RECORD_PROPERTY(int32_t, m_nMaxFriendNum, MaxFriendNum)
};
