#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"
#include "player/detail/Property.h"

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
};
