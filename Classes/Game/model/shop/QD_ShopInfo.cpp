/*
 * Creates and releases the goods array, retained because create() autoreleases it.
 */
#include "model/shop/QD_ShopInfo.h"

#include "cocoa/CCArray.h"

QD_ShopInfo::QD_ShopInfo()
{
    m_pGoods = engine::CCArray::create();
    m_pGoods->retain();
}

QD_ShopInfo::~QD_ShopInfo() { m_pGoods->release(); }
