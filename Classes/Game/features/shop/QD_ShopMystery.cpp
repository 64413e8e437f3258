/*
 * Shows the mystery shop's stock as a fixed row of cards, general cards first and item cards after
 * them, with a countdown to the next restock. onResetWnd() redraws every card from the shop model
 * and records in m_nGoods which goods each one sells, 0 meaning an empty card. The buy and detail
 * handlers find their card by the tag set during layout binding and look up m_nGoods with it.
 * Buying and refreshing only send requests; the cards change when one of the registered replies
 * triggers another onResetWnd(). Between replies, tick() moves the countdown alone.
 */
#include "features/shop/QD_ShopMystery.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Common/QD_GameInfo.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "model/base/JN_RoleSoundSystem.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_GerManager.h"
#include "ui/widgets/QD_NodeGer.h"
#include "ui/widgets/QD_NodeItem.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/shop/QD_MysterShopInfo.h"
#include "model/shop/QD_ShopGoodsItem.h"
#include "model/shop/QD_ShopGoodsReward.h"
#include "model/shop/QD_ShopManager.h"
#include "features/shop/detail/RewardDetail.h"
#include "sprite_nodes/CCSprite.h"

namespace {

constexpr uint16_t kMysteryReplies[] = {10705, 10711, 10721, 10730};
constexpr uint16_t kMysteryBuyReply = 10705;
constexpr int kMysteryVoice = 0;
constexpr int kRefreshFloor = 9;  // diamonds at or below which a refresh needs the currency
constexpr float kRefreshWait = 15.0f;

/// The first reward of the goods-list record of `goodsId`, or null.
QD_ShopGoodsReward* firstMysteryReward(uint16_t goodsId)
{
    // Goods number 0 marks an empty card, so it gives null without a lookup.
    QD_ShopGoodsItem* goods = goodsId ? QD_ShopManager::getInstance()->getShopGoodsItemByID(goodsId) : nullptr;
    engine::CCArray* rewards = goods ? goods->getRewards() : nullptr;
    if (!rewards || rewards->count() == 0) return nullptr;
    return static_cast<QD_ShopGoodsReward*>(rewards->objectAtIndex(0));
}

void setMysteryText(engine::CCLabelTTF* label, const char* text)
{
    // Accepts a null label, so callers need no check for layout nodes that are absent, and leaves
    // a label alone when its text would not change.
    if (label && std::strcmp(label->getString(), text) != 0) label->setString(text);
}

}  // namespace

QD_ShopMystery::QD_ShopMystery()
{
    SocketClient* socket = SocketClient::getInstance();
    for (uint16_t id : kMysteryReplies)
        socket->registerResponseObject(id, static_cast<engine::NodeDataSelector>(&QD_ShopMystery::onServerMsgRecv),
                                       this);
}

QD_ShopMystery::~QD_ShopMystery()
{
    // Removes the constructor's registrations, so that no reply reaches a destroyed page; skipped
    // when the socket client is already gone.
    if (SocketClient::isAlive())
        for (uint16_t id : kMysteryReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    for (int i = 0; i < kSlots; ++i) {
        releaseMember(m_pName[i]);
        releaseMember(m_pCost[i]);
        releaseMember(m_pIconNode[i]);
        releaseMember(m_pMoneyIcon[i]);
        releaseMember(m_pBuy[i]);
        releaseMember(m_pDetail[i]);
    }
    releaseMember(m_pRefreshTime);
    releaseMember(m_pFreshCount);
    releaseMember(m_pPage);
}

bool QD_ShopMystery::init()
{
    if (!QD_LayerWindow::init()) return false;
    // Reading the layout binds the labels, buttons and icons; the cards stay unfilled until
    // onResetWnd() runs.
    engine::CCNode* root = readLayout(kLayout, this);
    if (!root) return false;
    root->setVisible(true);
    addChild(root);
    return true;
}

void QD_ShopMystery::onEnter()
{
    QD_LayerWindow::onEnter();
    JN_RoleSoundSystem::getInstance()->playRoleSound(kMysteryVoice);
}

bool QD_ShopMystery::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    if (std::strncmp(name, "DetailIcon", 10) == 0) {
        // Names count from 1 and slots from 0: "DetailIcon1" gives slot 0. A name without digits
        // parses as 0, becomes -1 and is refused.
        const int slot = std::atoi(name + 10) - 1;
        if (slot < 0 || slot >= kSlots) return false;
        // onDetailIconClicked() reads this tag back as the slot.
        node->setTag(slot);
        // A node that is not a menu item still consumes the name, but its slot stays without a
        // detail button. The reference retained here is given back in the destructor.
        if (auto* item = dynamic_cast<engine::CCMenuItem*>(node)) {
            releaseMember(m_pDetail[slot]);
            item->retain();
            m_pDetail[slot] = item;
        }
        return true;
    }
    // The binding does not say which slot it filled, so the loop finds the node in the array and
    // tags it with that slot for onBuyClicked().
    if (bindNumbered(name, "m_pCollect", node, m_pBuy)) {
        for (int i = 0; i < kSlots; ++i)
            if (m_pBuy[i] == node) node->setTag(i);
        return true;
    }
    return bindNumbered(name, "gerName", node, m_pName) || bindNumbered(name, "cost", node, m_pCost) ||
           bindNumbered(name, "gerNode", node, m_pIconNode) || bindNumbered(name, "moneyicon", node, m_pMoneyIcon) ||
           bindMember(name, "shopPage2", node, m_pPage) || bindMember(name, "m_pRefreshTime", node, m_pRefreshTime) ||
           bindMember(name, "m_pFreshCount", node, m_pFreshCount);
}

engine::CallFuncOSelector QD_ShopMystery::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onGerDetailClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_ShopMystery::onDetailIconClicked);
    return nullptr;
}

// The buy and refresh buttons are controls, whose handlers also take an event argument, so they
// resolve here; the detail icons are menu items and resolve in the method above.
engine::ControlSelector QD_ShopMystery::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onGerClicked") == 0) return static_cast<engine::ControlSelector>(&QD_ShopMystery::onBuyClicked);
    if (std::strcmp(name, "onQuickFreeClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_ShopMystery::onQuickFreeClick);
    return nullptr;
}

void QD_ShopMystery::onResetWnd()
{
    QD_ShopManager* model = QD_ShopManager::getInstance();
    QD_MysterShopInfo* shop = model->getMysteryShop();
    if (!shop) {
        // Not stocked for this role (yet): every card is empty.
        for (int slot = 0; slot < kSlots; ++slot) {
            m_nGoods[slot] = 0;
            if (m_pIconNode[slot]) m_pIconNode[slot]->removeAllChildrenWithCleanup(true);
            clearSlot(slot);
        }
        // Leaves before the refresh count and the countdown are written, so both keep their last
        // text.
        return;
    }
    engine::CCArray* goodsList = shop->getGoods();
    // Stock beyond the last card is not shown.
    const int shown = static_cast<int>(goodsList->count() < kSlots ? goodsList->count() : kSlots);
    char text[32];
    for (int slot = 0; slot < shown; ++slot) {
        auto* goods = static_cast<QD_ShopGoodsItem*>(goodsList->objectAtIndex(slot));
        // Icons are added as new children at each redraw, so the old one must go first or they
        // would pile up.
        if (m_pIconNode[slot]) m_pIconNode[slot]->removeAllChildrenWithCleanup(true);
        engine::CCNode* icon = nullptr;
        const char* name = nullptr;
        int star = 0;
        // The stock entry gives price, currency and limits, while what the card depicts comes from
        // the goods-list record with the same number. Without such a record or reward the name
        // stays null and the card is emptied below.
        if (QD_ShopGoodsReward* reward = firstMysteryReward(goods->getGoodsID())) {
            const auto id = static_cast<unsigned short>(reward->getRewardValue());
            // The slot, not the goods, decides which template table the id is looked up in.
            if (slot < kGeneralSlots) {
                if (GerTemplete* ger = QD_GerManager::getInstance()->getGerTempleteByID(id)) {
                    icon = QD_NodeGer::create(id, 0, 0);
                    name = ger->getGerName();
                    star = ger->getGerStar();
                }
            } else if (ItemTemplete* item = ItemManager::getInstance()->getItemTempleteByID(id)) {
                icon = QD_NodeItem::create(id);
                name = item->getName().c_str();
                star = item->getItemStar();
            }
        }
        m_nGoods[slot] = goods->getGoodsID();
        if (!name) {
            // Goods this slot cannot show (not of the slot's kind, or unknown):
            // the card shows nothing and sells nothing, so that no earlier
            // goods' name and price stand over it, nor opens a detail.
            m_nGoods[slot] = 0;
            clearSlot(slot);
            continue;
        }
        if (icon && m_pIconNode[slot]) m_pIconNode[slot]->addChild(icon);
        if (m_pName[slot]) {
            setMysteryText(m_pName[slot], name);
            // Applied even when the name text is unchanged, since the quality may differ.
            NSGameHelper::setQualityColor(m_pName[slot], star);
        }
        std::snprintf(text, sizeof text, "%d", goods->getPrice());
        setMysteryText(m_pCost[slot], text);
        if (m_pMoneyIcon[slot]) {
            m_pMoneyIcon[slot]->setVisible(true);
            ItemManager::getInstance()->setSpriteFrame(
                m_pMoneyIcon[slot], QD_GameInfo::GetConfigValue("currency.xml", goods->getCoinType(), "Icon"));
        }
        // With a limit of 3, two bought leaves the button enabled and three disables it. This line
        // also re-enables a button that onBuyClicked() switched off.
        if (m_pBuy[slot]) m_pBuy[slot]->setEnabled(goods->getRealBuyNum() < goods->getBuyNum());
        if (m_pDetail[slot]) m_pDetail[slot]->setEnabled(true);
    }
    // A slot the stock no longer fills shows nothing and sells nothing.
    for (int slot = shown; slot < kSlots; ++slot) {
        m_nGoods[slot] = 0;
        if (m_pIconNode[slot]) m_pIconNode[slot]->removeAllChildrenWithCleanup(true);
        clearSlot(slot);
    }
    // onQuickFreeClick() later reads this number back from the label.
    std::snprintf(text, sizeof text, "%u", ItemManager::getInstance()->getItemEntityCount(QD_ShopManager::kRefreshItemID));
    setMysteryText(m_pFreshCount, text);
    // The countdown is never negative, so -1 matches no value and forces tickFresh() to write the
    // time again.
    m_nShownSecs = -1;
    tickFresh();
}

// Leaves the icon and m_nGoods alone; callers reset those themselves.
void QD_ShopMystery::clearSlot(int slot)
{
    setMysteryText(m_pName[slot], "");
    setMysteryText(m_pCost[slot], "");
    if (m_pMoneyIcon[slot]) m_pMoneyIcon[slot]->setVisible(false);
    if (m_pBuy[slot]) m_pBuy[slot]->setEnabled(false);
    // An empty card has no goods to detail.
    if (m_pDetail[slot]) m_pDetail[slot]->setEnabled(false);
}

void QD_ShopMystery::tick(float dt)
{
    QD_LayerWindow::tick(dt);
    tickFresh();
}

void QD_ShopMystery::tickFresh()
{
    // Ticks may arrive while the shop model does not exist; the label then keeps its text.
    if (!m_pRefreshTime || !QD_ShopManager::hasInstance()) return;
    QD_MysterShopInfo* shop = QD_ShopManager::getInstance()->getMysteryShop();
    if (!shop) return;
    // Both times are widened to signed before subtracting, so a restock moment already past gives
    // a negative number instead of wrapping. A restock at 100 with server time 105 gives -5, shown
    // as 0.
    long long secs = static_cast<long long>(shop->getRefreshsec()) -
                     static_cast<long long>(SocketClient::getInstance()->getServerTime());
    if (secs < 0) secs = 0;
    if (secs == m_nShownSecs) return;  // no allocation while the shown second holds
    m_nShownSecs = secs;
    setMysteryText(m_pRefreshTime, NSGameHelper::formatTimeStringHMS(secs).c_str());
}

void QD_ShopMystery::onBuyClicked(engine::CCObject* sender, unsigned int)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    auto* button = dynamic_cast<engine::extension::CCControlButton*>(sender);
    if (!button) return;
    // Disabled before the request goes out, so a second tap cannot send the purchase twice. The
    // button comes back when onResetWnd() redraws the card.
    button->setEnabled(false);
    const int slot = button->getTag();
    if (slot < 0 || slot >= kSlots) return;
    // One piece is bought per tap. The goods number is the one recorded at the last redraw, so the
    // request matches what the card shows.
    QD_ShopManager::getInstance()->cs_shop_buy(QD_ShopManager::kMysteryShopID, m_nGoods[slot], 1);
}

void QD_ShopMystery::onQuickFreeClick(engine::CCObject*, unsigned int)
{
    // The stock is taken from the label's text; a missing label or one without a number counts as
    // 0.
    const long stock = m_pFreshCount ? std::atol(m_pFreshCount->getString()) : 0;
    QD_RoleData* role = QD_RoleData::getInstance();
    // Widened before adding, so two large balances cannot overflow the sum.
    const long long diamonds = static_cast<long long>(role->getGold()) + role->getGoldBoune();
    // Both must be short to refuse: no stock and 9 diamonds stops here, while no stock and 10
    // diamonds, or one in stock and no diamonds, goes on.
    if (stock < 1 && diamonds <= kRefreshFloor) {
        QD_Message::sharedQD_Message()->showMessage("钻石和黑市货币都不足");
        return;
    }
    QD_Message::sharedQD_Message()->showMessage("", kRefreshWait);
    QD_ShopManager::getInstance()->cs_shop_refresh();
}

void QD_ShopMystery::onDetailIconClicked(engine::CCObject* sender)
{
    auto* node = dynamic_cast<engine::CCNode*>(sender);
    if (!node) return;
    const int slot = node->getTag();
    if (slot < 0 || slot >= kSlots) return;
    // An empty card holds 0 and gives no reward, so no detail opens.
    QD_ShopGoodsReward* reward = firstMysteryReward(m_nGoods[slot]);
    if (!reward) return;
    // The first argument is true for item cards and false for general cards, matching the split
    // used when the cards are drawn.
    shopdetail::openRewardDetail(slot >= kGeneralSlots, static_cast<unsigned short>(reward->getRewardValue()));
}

void QD_ShopMystery::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    // An empty reply is dropped before its id is read, and the cards stay as they are.
    if (!reply || !reply->getData()) return;
    const uint16_t id = playermsg::openReply(reply->getData());
    // Each registered reply redraws all cards from the model, whatever its id, so the model must
    // already hold the new stock when this runs.
    onResetWnd();
    if (id != kMysteryBuyReply) tickFresh();
}
