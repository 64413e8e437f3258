#pragma once

#include <cstdint>

#include "model/campaign/QD_ExplorerData.h"

namespace engine {
class CCArray;
}
class QD_ExplorerShopItemData;

// The template record of an explore shop (ids 6666 and 8888): its goods since
// the last refresh and whether their bought counts are known.
class QD_ExplorerShop : public QD_ExplorerData {
public:
    QD_RECORD_PROPERTY(bool, m_bIsInit, IsInit)

public:
    QD_ExplorerShop() = default;
    ~QD_ExplorerShop() override;

    /// The goods (QD_ExplorerShopItemData), null until set.
    engine::CCArray* getShopItems() const { return m_pShopItems; }
    /// Retains `items` and releases the previous list.
    void setShopItems(engine::CCArray* items);
    /// The first good with that sell id, or null.
    QD_ExplorerShopItemData* getItemByID(uint16_t sellId) const;

private:
    engine::CCArray* m_pShopItems = nullptr;  // retained
};
