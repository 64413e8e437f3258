/*
 * Shows the shop goods the player can still buy, as rows of a table. onResetWnd() filters the
 * shop's goods into m_pGoodsList, and the table callbacks read only that list, so row numbers are
 * positions in the filtered list and not in the shop. A successful buy reply runs the filter
 * again. The page listens for that reply from construction to destruction.
 */
#include "shop/JN_ShopIngots.h"

#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "frame/LayoutReading.h"
#include "main/JN_RoleSoundSystem.h"
#include "player/QD_RoleData.h"
#include "player/detail/Request.h"
#include "shop/QD_ShopGoodsItem.h"
#include "shop/QD_ShopInfo.h"
#include "shop/QD_ShopSubItem.h"

namespace {
constexpr uint16_t kBuyReply = 10705;
constexpr int kVoice = 14;
}  // namespace

JN_ShopIngots::JN_ShopIngots()
{
    SocketClient::getInstance()->registerResponseObject(
        kBuyReply, static_cast<engine::NodeDataSelector>(&JN_ShopIngots::onServerMsgRecv), this);
}

JN_ShopIngots::~JN_ShopIngots()
{
    // The client may already be gone when the page is destroyed, so it is asked for only while
    // alive.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kBuyReply, this);
}

bool JN_ShopIngots::init()
{
    if (!JN_ShopPageBase::init()) return false;
    // Passing this as owner lets the layout hand its named nodes to onAssignCCBMemberVariable.
    engine::CCNode* root = readLayout(kLayout, this);
    if (!root) return false;
    root->setVisible(true);
    addChild(root);
    setShopID(shopIdOfSetting(kSettingEntry));
    return true;
}

bool JN_ShopIngots::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (JN_ShopPageBase::onAssignCCBMemberVariable(target, name, node)) return true;
    return target == this && bindPage(name, node, "shopPage4", "shopIngotsPanel");
}

void JN_ShopIngots::onResetWnd()
{
    JN_ShopPageBase::onResetWnd();
    // Emptied first, as a reset can run many times and would otherwise list goods twice. With no
    // shop the list stays empty.
    m_pGoodsList->removeAllObjects();
    const int vip = QD_RoleData::getInstance()->getVipLevel();
    for (unsigned int i = 0; m_pShop && i < m_pShop->getGoods()->count(); ++i) {
        auto* goods = static_cast<QD_ShopGoodsItem*>(m_pShop->getGoods()->objectAtIndex(i));
        // A row needs purchases left and a VIP level no more than kVipLookAhead below its limit.
        // Goods with a buy limit of 5 drop out once 5 are bought.
        if (goods->getRealBuyNum() < goods->getBuyNum() && vip >= goods->getVipLimit() - kVipLookAhead)
            m_pGoodsList->addObject(goods);
    }
    if (m_pTable) m_pTable->reloadData();
}

void JN_ShopIngots::onEnter()
{
    JN_ShopPageBase::onEnter();
    JN_RoleSoundSystem::getInstance()->playRoleSound(kVoice);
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

void JN_ShopIngots::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    // The message id is checked before the result byte is read, since the byte has this meaning
    // only in a buy reply.
    if (!reply || !reply->getData() || playermsg::openReply(reply->getData()) != kBuyReply) return;
    uint8_t result = 0;
    // Only result 1 refreshes the rows; a short body or another result leaves them as they are.
    if (reply->getData()->ReadUINT8(&result) && result == 1) onResetWnd();
}
