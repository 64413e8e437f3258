/*
 * Manages the references a lieutenant holds on its ger and equipment, and derives its active state
 * and power bonus through QD_TeamData.
 */
#include "model/player/LieutenantData.h"

#include "model/player/GerData.h"
#include "model/player/ItemData.h"
#include "model/player/LiBoxTemlete.h"
#include "model/player/QD_TeamData.h"

LieutenantData::~LieutenantData()
{
    // Setting null releases what is held, so the destructor needs no release code of its own.
    setGer(nullptr);
    for (int i = 0; i < 3; ++i) setEquip(i, nullptr);
}

void LieutenantData::setGer(GerData* ger)
{
    // Retaining first keeps the object alive when the one already held is passed in again.
    if (ger != nullptr) ger->retain();
    if (m_pGer != nullptr) m_pGer->release();
    m_pGer = ger;
}

void LieutenantData::setEquip(int index, ItemData* item)
{
    if (item != nullptr) item->retain();
    if (m_pEquip[index] != nullptr) m_pEquip[index]->release();
    m_pEquip[index] = item;
}

bool LieutenantData::isActive() const
{
    if (m_pGer == nullptr) return false;
    LiBoxTemlete* box = QD_TeamData::getInstance()->getLiBoxTemleteByID(m_nSpecialID);
    return box != nullptr && box->getValue() == m_pGer->getGerTypeID();
}

int LieutenantData::getFighterChange() const
{
    if (m_pGer == nullptr) return 0;
    return QD_TeamData::getInstance()->getFightPowerToAddByFightPower(static_cast<uint32_t>(m_pGer->getGerFightPower()));
}
