/*
 * Shows all goods of one shop as table rows, with no filter: a row number is directly an index
 * into the shop's goods array. The table callbacks read m_pShop afresh on each call and treat a
 * null shop as an empty table. The page listens for the buy reply from construction to destruction
 * and resets itself when a purchase succeeds.
 */
#include "shop/JN_ShopPoints.h"

#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "frame/LayoutReading.h"
#include "player/detail/Request.h"
#include "shop/QD_ShopGoodsItem.h"
#include "shop/QD_ShopInfo.h"
#include "shop/QD_ShopSubItem.h"

namespace {
constexpr uint16_t kBuyReply = 10705;
}

JN_ShopPoints::JN_ShopPoints()
{
    SocketClient::getInstance()->registerResponseObject(
        kBuyReply, static_cast<engine::NodeDataSelector>(&JN_ShopPoints::onServerMsgRecv), this);
}

JN_ShopPoints::~JN_ShopPoints()
{
    // Skipped once the socket client is gone, as there is then nothing to unregister from.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kBuyReply, this);
}

bool JN_ShopPoints::init()
{
    if (!JN_ShopPageBase::init()) return false;
    engine::CCNode* root = readLayout(kLayout, this);
    if (!root) return false;
    root->setVisible(true);
    addChild(root);
    setShopID(shopIdOfSetting(kSettingEntry));
    return true;
}

bool JN_ShopPoints::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base gets the first chance to bind a node; only names it does not take are tried as this
    // page's own panel.
    if (JN_ShopPageBase::onAssignCCBMemberVariable(target, name, node)) return true;
    return target == this && bindPage(name, node, "shopPage3", "shoppropPanel");
}

unsigned int JN_ShopPoints::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return m_pShop ? m_pShop->getGoods()->count() : 0;
}

engine::extension::CCTableViewCell* JN_ShopPoints::tableCellAtIndex(engine::extension::CCTableView*,
                                                                    unsigned int index)
{
    // Covers both a missing shop and an index past its goods, so the array is not read out of
    // range.
    if (!m_pShop || index >= m_pShop->getGoods()->count()) return cellHolding(nullptr);
    auto* goods = static_cast<QD_ShopGoodsItem*>(m_pShop->getGoods()->objectAtIndex(index));
    // The last argument is true for the first row only.
    return cellHolding(QD_ShopSubItem::create(getShopID(), goods, 0, index == 0));
}

void JN_ShopPoints::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (!reply || !reply->getData() || playermsg::openReply(reply->getData()) != kBuyReply) return;
    uint8_t result = 0;
    // A failed read or a result other than 1 leaves the page unchanged.
    if (reply->getData()->ReadUINT8(&result) && result == 1) onResetWnd();
}
