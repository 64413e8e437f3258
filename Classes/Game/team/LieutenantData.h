#pragma once

#include "cocoa/CCObject.h"

class GerData;
class ItemData;

// One lieutenant position: its general and three item slots (each retained,
// or null).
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

private:
    void setEquip(int index, ItemData* item);

    GerData* m_pGer = nullptr;
    ItemData* m_pEquip[3] = {};
};
