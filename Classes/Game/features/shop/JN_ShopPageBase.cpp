/*
 * Carries what the goods pages share: measuring a cell, finding the shop, making the table and
 * answering a buy. initGoodsPage reads the layout, which binds the panel through bindPage, then
 * stores the shop id and registers for the buy reply. The first onResetWnd after that builds the
 * table on the panel; later ones only look the shop up again. A successful buy calls the virtual
 * onResetWnd, so a derived page also refilters its goods.
 */
#include "features/shop/JN_ShopPageBase.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "Common/QD_GameInfo.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/player/detail/Request.h"
#include "model/shop/QD_ShopManager.h"
#include "features/shop/QD_ShopSubItem.h"

namespace {
constexpr uint16_t kPageBuyReply = 10705;
}

JN_ShopPageBase::JN_ShopPageBase()
{
    // Created with new, so the page owns one reference, which the destructor releases.
    m_pGoodsList = new engine::CCArray();
    m_pGoodsList->init();
}

JN_ShopPageBase::~JN_ShopPageBase()
{
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kPageBuyReply, this);
    if (m_pTable) {
        // The panel still holds the table as its child at this point, so the table can outlive
        // this destructor body; its pointers back to the page are cleared first.
        m_pTable->setDataSource(nullptr);
        m_pTable->setDelegate(nullptr);
        m_pTable->release();
    }
    m_pGoodsList->release();
    releaseMember(m_pPanel);
    releaseMember(m_pPage);
}

uint16_t JN_ShopPageBase::shopIdOfSetting(unsigned short entry)
{
    const std::string id = QD_GameInfo::GetConfigValue("shop_setting.xml", entry, "shopid");
    const long value = std::strtol(id.c_str(), nullptr, 10);
    // The range is tested before narrowing: 70000 gives 0 and is not cut down to 4464, which could
    // name another shop.
    return value > 0 && value <= 0xffff ? static_cast<uint16_t>(value) : 0;
}

bool JN_ShopPageBase::init()
{
    if (!QD_LayerWindow::init()) return false;
    // The cell that only measures: no goods, draws nothing, cannot buy.
    if (QD_ShopSubItem* measure = QD_ShopSubItem::create(0, nullptr, 0, false))
        if (engine::CCNode* size = measure->getSizeNode()) m_cellSize = size->getContentSize();
    return true;
}

bool JN_ShopPageBase::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

bool JN_ShopPageBase::bindPage(const char* name, engine::CCNode* node, const char* pageName, const char* panelName)
{
    if (bindMember(name, pageName, node, m_pPage)) {
        m_pagePosition = m_pPage->getPosition();
        return true;
    }
    return bindMember(name, panelName, node, m_pPanel);
}

void JN_ShopPageBase::onResetWnd()
{
    m_pShop = QD_ShopManager::getInstance()->getShopInfoByID(m_nShopID);
    // Without a bound panel no table is made, and a later refresh tries again.
    if (m_pTable || !m_pPanel) return;
    NSGameHelper::adjustScrollNode(m_pPanel);
    m_pTable = engine::extension::CCTableView::create(this, m_pPanel->getContentSize());
    if (!m_pTable) return;
    m_pTable->retain();
    m_pTable->setDelegate(this);
    m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
    m_pPanel->addChild(m_pTable);
    m_pTable->reloadData();
}

engine::extension::CCTableViewCell* JN_ShopPageBase::tableCellAtIndex(engine::extension::CCTableView*, unsigned int)
{
    return cellHolding(nullptr);
}

engine::extension::CCTableViewCell* JN_ShopPageBase::cellHolding(engine::CCNode* content)
{
    // The cell is always new, never one reused from the table. Content is placed at half the
    // measured size, so a 200 by 100 cell puts it at (100, 50).
    auto* cell = new engine::extension::CCTableViewCell();
    cell->autorelease();
    if (content) {
        content->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
        cell->addChild(content);
    }
    return cell;
}

bool JN_ShopPageBase::initGoodsPage(const char* layout, unsigned short settingEntry)
{
    engine::CCNode* root = readLayout(layout, this);
    if (!root) return false;
    root->setVisible(true);
    addChild(root);
    setShopID(shopIdOfSetting(settingEntry));
    SocketClient::getInstance()->registerResponseObject(
        kPageBuyReply, static_cast<engine::NodeDataSelector>(&JN_ShopPageBase::onServerMsgRecv), this);
    return true;
}

void JN_ShopPageBase::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    // The id is checked before the result byte is read from the same buffer; a failed buy leaves
    // the list as it is.
    if (!reply || !reply->getData() || playermsg::openReply(reply->getData()) != kPageBuyReply) return;
    uint8_t result = 0;
    if (reply->getData()->ReadUINT8(&result) && result == 1) onResetWnd();
}
