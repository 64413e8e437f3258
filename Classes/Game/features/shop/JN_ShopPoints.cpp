/*
 * Fills the inherited goods table from the looked-up shop and writes a balance line above it.
 * init() reads the layout, which hands its nodes to onAssignCCBMemberVariable(), so the label is
 * bound before onResetWnd() writes to it. Both table callbacks read the same goods array, and a
 * missing shop gives an empty table.
 */
#include "features/shop/JN_ShopPoints.h"

#include <cstdio>

#include "Common/QD_GameInfo.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/QD_RoleData.h"
#include "model/shop/QD_ShopGoodsItem.h"
#include "model/shop/QD_ShopInfo.h"
#include "features/shop/QD_ShopSubItem.h"
#include "ui/frame/MemberBinding.h"

JN_ShopPoints::~JN_ShopPoints()
{
    releaseMember(m_pBalance);
}

bool JN_ShopPoints::init()
{
    return JN_ShopPageBase::init() && initGoodsPage(kLayout, kSettingEntry);
}

bool JN_ShopPoints::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (JN_ShopPageBase::onAssignCCBMemberVariable(target, name, node)) return true;
    return target == this && (bindPage(name, node, "shopPage3", "shoppropPanel") ||
                              bindMember(name, "pointsBalance", node, m_pBalance));
}

void JN_ShopPoints::onResetWnd()
{
    JN_ShopPageBase::onResetWnd();
    // Without a "pointsBalance" node in the layout the page still works, since the base refresh
    // has already run by here.
    if (!m_pBalance) return;
    const std::string currency = QD_GameInfo::GetConfigValue("currency.xml", kmCurrency_GoldUsed, "Name");
    char text[96];
    std::snprintf(text, sizeof text, "我的%s：%d", currency.c_str(), QD_RoleData::getInstance()->getGoldUsed());
    m_pBalance->setString(text);
}

unsigned int JN_ShopPoints::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return m_pShop ? m_pShop->getGoods()->count() : 0;
}

engine::extension::CCTableViewCell* JN_ShopPoints::tableCellAtIndex(engine::extension::CCTableView*,
                                                                    unsigned int index)
{
    // A missing shop or an index past the goods gives a cell around null instead of a read beyond
    // the array.
    if (!m_pShop || index >= m_pShop->getGoods()->count()) return cellHolding(nullptr);
    auto* goods = static_cast<QD_ShopGoodsItem*>(m_pShop->getGoods()->objectAtIndex(index));
    return cellHolding(QD_ShopSubItem::create(getShopID(), goods, 0, index == 0));
}
