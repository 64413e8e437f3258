/*
 * Builds one shop row from a layout and fills it from a goods record that the shop model keeps.
 * create() runs init(), which stores the goods, reads the layout so that the binding callback
 * fills the members, and draws once through onResetWnd(). A tap on buy only sends a request; reply
 * 10705 later marks the row dirty, so its numbers come from the model and not from a local guess.
 * The icon and the detail window both use the first reward alone.
 */
#include "features/shop/QD_ShopSubItem.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Common/QD_GameInfo.h"
#include "Common/SocketClient.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/ItemManager.h"
#include "ui/widgets/QD_NodeGer.h"
#include "ui/widgets/QD_NodeItem.h"
#include "model/shop/QD_ShopGoodsItem.h"
#include "model/shop/QD_ShopGoodsReward.h"
#include "model/shop/QD_ShopManager.h"
#include "features/shop/detail/RewardDetail.h"
#include "sprite_nodes/CCSprite.h"

namespace {

constexpr uint16_t kSubItemBuyReply = 10705;
// Marks the icon that onResetWnd() adds, so the next redraw can remove it without touching the
// node's other children.
constexpr int kIconTag = 7301;

// Null for null goods, a missing list or an empty one. A non-null result therefore also proves the
// goods non-null, which onResetWnd() relies on.
QD_ShopGoodsReward* firstReward(const QD_ShopGoodsItem* goods)
{
    engine::CCArray* rewards = goods ? goods->getRewards() : nullptr;
    if (!rewards || rewards->count() == 0) return nullptr;
    return static_cast<QD_ShopGoodsReward*>(rewards->objectAtIndex(0));
}

void setSubItemText(engine::CCLabelTTF* label, const std::string& text)
{
    if (label && text != label->getString()) label->setString(text.c_str());
}

}  // namespace

QD_ShopSubItem* QD_ShopSubItem::create(uint16_t shopId, QD_ShopGoodsItem* goods, int layoutFlag, bool passToBase)
{
    auto* cell = new QD_ShopSubItem();
    // Must be set before init(): the layout is read there, and the binding callback checks this
    // flag during the read.
    cell->m_bPassToBase = passToBase;
    if (!cell->init(shopId, goods, layoutFlag)) {
        // Drops the only reference; the destructor then undoes the registration made in the
        // constructor.
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

QD_ShopSubItem::QD_ShopSubItem()
{
    SocketClient::getInstance()->registerResponseObject(
        kSubItemBuyReply, static_cast<engine::NodeDataSelector>(&QD_ShopSubItem::onServerMsgRecv), this);
}

QD_ShopSubItem::~QD_ShopSubItem()
{
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kSubItemBuyReply, this);
    // Members bound with bindMember() are paired with a releaseMember() here; a newly bound one
    // needs both.
    releaseMember(m_pItemName);
    releaseMember(m_pNum);
    releaseMember(m_pMoneyIcon);
    releaseMember(m_pMoney);
    releaseMember(m_pCanBuyNum);
    releaseMember(m_pPositionSign);
    releaseMember(m_pDescribe);
    releaseMember(m_pSize);
    releaseMember(m_pBuy);
}

bool QD_ShopSubItem::init(uint16_t shopId, QD_ShopGoodsItem* goods, int layoutFlag)
{
    if (!QD_LayerWindow::init()) return false;
    m_pGoods = goods;
    m_nShopID = shopId;
    // Any non-zero flag picks the wide layout. The bindings run inside this call, so the members
    // are ready for onResetWnd() below.
    engine::CCNode* root = readLayout(layoutFlag != 0 ? kLayoutWide : kLayout, this);
    if (!root) return false;
    addChild(root);
    onResetWnd();
    return true;
}

bool QD_ShopSubItem::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base goes first, and a name it accepts never reaches the row's own members.
    if (m_bPassToBase && QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    if (std::strcmp(name, "scrollmenu") == 0) {
        // The table under the row still scrolls when a drag starts on a button.
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setSwallowsTouches(false);
        return true;
    }
    return bindMember(name, "itemname", node, m_pItemName) || bindMember(name, "num", node, m_pNum) ||
           bindMember(name, "moneyicon", node, m_pMoneyIcon) || bindMember(name, "money", node, m_pMoney) ||
           bindMember(name, "canbuynum", node, m_pCanBuyNum) ||
           bindMember(name, "PositionSign", node, m_pPositionSign) ||
           bindMember(name, "m_pDiscribe", node, m_pDescribe) || bindMember(name, "size", node, m_pSize) ||
           bindMember(name, "buy", node, m_pBuy);
}

engine::CallFuncOSelector QD_ShopSubItem::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "clickbuy") == 0) return static_cast<engine::CallFuncOSelector>(&QD_ShopSubItem::onClickBuy);
    if (std::strcmp(name, "onDetailClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_ShopSubItem::onDetailClicked);
    return nullptr;
}

void QD_ShopSubItem::onResetWnd()
{
    QD_ShopGoodsReward* reward = firstReward(m_pGoods);
    if (!reward) return;
    if (m_pPositionSign) {
        // Without this, each redraw would stack another icon on the last one.
        m_pPositionSign->removeChildByTag(kIconTag, true);
        const auto id = static_cast<unsigned short>(reward->getRewardValue());
        engine::CCNode* icon = nullptr;
        // Type 0 is a general, any other value an item; onDetailClicked() makes the same split.
        if (reward->getRewardType() != 0)
            icon = QD_NodeItem::create(id);
        else
            icon = QD_NodeGer::create(id, 0, 0);
        if (icon) m_pPositionSign->addChild(icon, 0, kIconTag);
    }
    const unsigned short currency = m_pGoods->getCoinType();
    if (m_pMoneyIcon)
        ItemManager::getInstance()->setSpriteFrame(m_pMoneyIcon,
                                                   QD_GameInfo::GetConfigValue("currency.xml", currency, "Icon"));
    char text[128];
    const std::string currencyName = QD_GameInfo::GetConfigValue("currency.xml", currency, "Name");
    std::snprintf(text, sizeof text, "%s:%d", currencyName.c_str(), m_pGoods->getPrice());
    setSubItemText(m_pMoney, text);
    // A limit of -1 shows a fixed text instead of a count. Otherwise the remainder is shown: a
    // limit of 5 with 2 bought gives "3".
    if (m_pGoods->getBuyNum() == -1) {
        setSubItemText(m_pCanBuyNum, QD_GameInfo::GetDescription("gameinfo.xml", 31));
    } else {
        std::snprintf(text, sizeof text, "%d", m_pGoods->getBuyNum() - m_pGoods->getRealBuyNum());
        setSubItemText(m_pCanBuyNum, text);
    }
    setSubItemText(m_pItemName, m_pGoods->name);
    setSubItemText(m_pNum, " ");
    setSubItemText(m_pDescribe, m_pGoods->description);
    if (m_pBuy) m_pBuy->setEnabled(QD_ShopManager::getInstance()->shopGoodsCanBuy(m_pGoods));
}

// Leaves the model and the button as they are until the reply. An open tutorial step completes on
// the tap itself, without waiting for the server.
void QD_ShopSubItem::onClickBuy(engine::CCObject*)
{
    if (!m_pGoods) return;
    QD_ShopManager::getInstance()->cs_shop_buy(m_nShopID, m_pGoods->getGoodsID(), 1);
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
}

void QD_ShopSubItem::onDetailClicked(engine::CCObject*)
{
    QD_ShopGoodsReward* reward = firstReward(m_pGoods);
    if (!reward) return;
    shopdetail::openRewardDetail(reward->getRewardType() != 0, static_cast<unsigned short>(reward->getRewardValue()));
}

// The payload is not read, so a refused purchase also leads to a redraw.
void QD_ShopSubItem::onServerMsgRecv(engine::CCNode*, void*) { dirty(); }
