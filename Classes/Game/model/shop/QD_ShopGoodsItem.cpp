/*
 * Owns the reward array of a goods record and makes deep copies of the record. A copy shares no
 * reward with its source, so either can be changed or released alone.
 */
#include "model/shop/QD_ShopGoodsItem.h"

#include "cocoa/CCArray.h"
#include "model/shop/QD_ShopGoodsReward.h"

QD_ShopGoodsItem::QD_ShopGoodsItem()
{
    m_pRewards = engine::CCArray::create();
    m_pRewards->retain();
}

QD_ShopGoodsItem::~QD_ShopGoodsItem() { m_pRewards->release(); }

QD_ShopGoodsItem* QD_ShopGoodsItem::copy() const
{
    // The constructor has already given the twin its own empty reward array. A field added to the
    // class must be added here too, or copies lose it.
    auto* twin = new QD_ShopGoodsItem();
    twin->m_nGoodsID = m_nGoodsID;
    twin->m_nBuyNum = m_nBuyNum;
    twin->m_nRealBuyNum = m_nRealBuyNum;
    twin->m_nPrice = m_nPrice;
    twin->m_nStar = m_nStar;
    twin->m_nCoinType = m_nCoinType;
    twin->m_nVipLimit = m_nVipLimit;
    twin->icon = icon;
    twin->description = description;
    twin->name = name;
    for (unsigned int i = 0; i < m_pRewards->count(); ++i) {
        const auto* source = static_cast<QD_ShopGoodsReward*>(m_pRewards->objectAtIndex(i));
        auto* reward = new QD_ShopGoodsReward();
        reward->setRewardType(source->getRewardType());
        reward->setRewardValue(source->getRewardValue());
        reward->setBuyNumOnce(source->getBuyNumOnce());
        reward->setLevel(source->getLevel());
        reward->setRanking(source->getRanking());
        twin->m_pRewards->addObject(reward);
        // The twin's array keeps the reward; this drops the reference from new.
        reward->release();
    }
    return twin;
}
