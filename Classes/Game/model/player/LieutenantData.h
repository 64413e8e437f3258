#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

class GerData;
class ItemData;

// One lieutenant position: its general and three item slots (each retained,
// or null), and the special box whose general type makes it active.
class LieutenantData : public engine::CCObject {
public:
    ~LieutenantData() override;

    GerData* getGer() const { return m_pGer; }
    void setGer(GerData* ger);
    ItemData* getEquip1() const { return m_pEquip[0]; }
    ItemData* getEquip2() const { return m_pEquip[1]; }
    ItemData* getEquip3() const { return m_pEquip[2]; }
    void setEquip1(ItemData* item) { setEquip(0, item); }
    void setEquip2(ItemData* item) { setEquip(1, item); }
    void setEquip3(ItemData* item) { setEquip(2, item); }
    /// A general stands here and the special box's template names its type.
    bool isActive() const;

private:
    void setEquip(int index, ItemData* item);

    GerData* m_pGer = nullptr;
    ItemData* m_pEquip[3] = {};

    /// Id of the special box (a LiBoxTemlete id).
    QD_RECORD_PROPERTY(uint16_t, m_nSpecialID, SpecialID)
    /// Ids of the attack and HP boxes.
    QD_RECORD_PROPERTY(uint16_t, m_nAtkID, AtkID)
    QD_RECORD_PROPERTY(uint16_t, m_nHP, HP)
    /// 1 when the special, attack, HP box is locked.
    QD_RECORD_PROPERTY(uint8_t, m_nLock1, Lock1)
    QD_RECORD_PROPERTY(uint8_t, m_nLock2, Lock2)
    QD_RECORD_PROPERTY(uint8_t, m_nLock3, Lock3)
    /// 1 once the position is unlocked; never cleared.
    QD_RECORD_PROPERTY(uint8_t, m_nIsUlock, IsUlock)
    /// Badges needed to unlock the position and the role level from which it can be.
    QD_RECORD_PROPERTY(int32_t, m_nReputation, Reputation)
    QD_RECORD_PROPERTY(uint8_t, m_nLockLevel, LockLevel)

public:
    /// The fight-power bonus (hundredths of a percent) the line-up table gives
    /// this lieutenant's general; 0 without a general.
    int getFighterChange() const;
};
