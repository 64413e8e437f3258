/*
 * Lists the goods of one configured shop that are not bought out and lie within reach of the
 * role's VIP level. Each onResetWnd refills m_pGoodsList from the model, and the table callbacks
 * read only that list, so the table must be reloaded whenever the list changes. packStock counts
 * the same shop's goods without needing a page.
 */
#include "features/shop/JN_ShopIngots.h"

#include "cocoa/CCArray.h"
#include "model/base/JN_RoleSoundSystem.h"
#include "model/player/QD_RoleData.h"
#include "model/shop/QD_ShopGoodsItem.h"
#include "model/shop/QD_ShopInfo.h"
#include "model/shop/QD_ShopManager.h"
#include "features/shop/QD_ShopSubItem.h"

namespace {
constexpr int kIngotsVoice = 14;
}  // namespace

bool JN_ShopIngots::init()
{
    // The base goes first because it measures the cell that the table will use.
    return JN_ShopPageBase::init() && initGoodsPage(kLayout, kSettingEntry);
}

bool JN_ShopIngots::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (JN_ShopPageBase::onAssignCCBMemberVariable(target, name, node)) return true;
    return target == this && bindPage(name, node, "shopPage4", "shopIngotsPanel");
}

void JN_ShopIngots::onResetWnd()
{
    JN_ShopPageBase::onResetWnd();
    m_pGoodsList->removeAllObjects();
    const int vip = QD_RoleData::getInstance()->getVipLevel();
    for (unsigned int i = 0; m_pShop && i < m_pShop->getGoods()->count(); ++i) {
        auto* goods = static_cast<QD_ShopGoodsItem*>(m_pShop->getGoods()->objectAtIndex(i));
        // With VIP level 2, a pack with limit 5 is listed (5 - 3 = 2) and one with limit 6 is not.
        if (goods->getRealBuyNum() < goods->getBuyNum() && vip >= goods->getVipLimit() - kVipLookAhead)
            m_pGoodsList->addObject(goods);
    }
    // The base reloads only when it creates the table, and does so before the list is filled.
    if (m_pTable) m_pTable->reloadData();
}

JN_ShopIngots::PackStock JN_ShopIngots::packStock()
{
    PackStock stock;
    const uint16_t shopId = shopIdOfSetting(kSettingEntry);
    if (shopId == 0) return stock;
    stock.listed = true;
    // Without the model (made at loading) no shop is known; an entrance's
    // refresh does not make one.
    QD_ShopInfo* shop = QD_ShopManager::hasInstance() ? QD_ShopManager::getInstance()->getShopInfoByID(shopId) : nullptr;
    if (!shop) return stock;
    const int vip = QD_RoleData::getInstance()->getVipLevel();
    for (unsigned int i = 0; i < shop->getGoods()->count(); ++i) {
        auto* goods = static_cast<QD_ShopGoodsItem*>(shop->getGoods()->objectAtIndex(i));
        if (goods->getRealBuyNum() >= goods->getBuyNum()) continue;
        stock.available = true;
        // There is no look-ahead here: at VIP level 2, a pack with limit 5 makes the stock
        // available but not buyable.
        if (goods->getVipLimit() <= vip) ++stock.buyable;
    }
    return stock;
}

void JN_ShopIngots::onEnter()
{
    JN_ShopPageBase::onEnter();
    JN_RoleSoundSystem::getInstance()->playRoleSound(kIngotsVoice);
}

unsigned int JN_ShopIngots::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return m_pGoodsList->count();
}

engine::extension::CCTableViewCell* JN_ShopIngots::tableCellAtIndex(engine::extension::CCTableView*,
                                                                    unsigned int index)
{
    // An index past the list gets an empty cell.
    if (index >= m_pGoodsList->count()) return cellHolding(nullptr);
    auto* goods = static_cast<QD_ShopGoodsItem*>(m_pGoodsList->objectAtIndex(index));
    return cellHolding(QD_ShopSubItem::create(getShopID(), goods, 0, false));
}
