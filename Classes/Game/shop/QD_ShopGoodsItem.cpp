/*
 * Owns the reward array: retained on construction, since create() returns it autoreleased, and
 * released on destruction.
 */
#include "shop/QD_ShopGoodsItem.h"

#include "cocoa/CCArray.h"

QD_ShopGoodsItem::QD_ShopGoodsItem()
{
    m_pRewards = engine::CCArray::create();
    m_pRewards->retain();
}

QD_ShopGoodsItem::~QD_ShopGoodsItem() { m_pRewards->release(); }
