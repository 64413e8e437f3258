/*
 * Owns a shop's list of goods by reference count and finds a good by a linear search.
 */
#include "model/campaign/QD_ExplorerShop.h"

#include "model/campaign/QD_ExplorerShopItemData.h"
#include "cocoa/CCArray.h"

QD_ExplorerShop::~QD_ExplorerShop()
{
    if (m_pShopItems) m_pShopItems->release();
}

void QD_ExplorerShop::setShopItems(engine::CCArray* items)
{
    // Retained before the old list is released, so passing the list already held does not destroy
    // it midway.
    if (items) items->retain();
    if (m_pShopItems) m_pShopItems->release();
    m_pShopItems = items;
}

QD_ExplorerShopItemData* QD_ExplorerShop::getItemByID(uint16_t sellId) const
{
    if (!m_pShopItems) return nullptr;
    for (unsigned int i = 0; i < m_pShopItems->count(); ++i) {
        auto* item = static_cast<QD_ExplorerShopItemData*>(m_pShopItems->objectAtIndex(i));
        if (item->getSellID() == sellId) return item;
    }
    return nullptr;
}
