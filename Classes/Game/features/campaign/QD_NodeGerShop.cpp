/*
 * Shows one explore shop's goods as generals for sale and carries out the player's buy, detail and
 * refresh clicks. init loads the layout, which binds the slot widgets, and either fills them at
 * once or first asks the server for the purchase counts. onResetWnd rebuilds the displayed list
 * and the widgets from the shop, and click handlers look goods up by slot in that same list.
 * Replies come back through onServerMsgRecv, which re-prices the slots after a purchase and marks
 * the panel dirty for a later rebuild in the other cases.
 */
#include "features/campaign/QD_NodeGerShop.h"

#include <cstdio>
#include <cstring>

#include "CCDirector.h"
#include "Common/QD_GameInfo.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "model/campaign/QD_ExplorerManager.h"
#include "model/campaign/QD_ExplorerShop.h"
#include "model/campaign/QD_ExplorerShopItemData.h"
#include "features/campaign/detail/ExplorePanels.h"
#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_GerManager.h"
#include "features/player/QD_LayerGerDetail.h"
#include "ui/widgets/QD_NodeGerCard.h"
#include "model/player/QD_RoleData.h"
#include "model/shop/QD_ShopGoodsItem.h"
#include "model/shop/QD_ShopGoodsReward.h"
#include "model/shop/QD_ShopManager.h"
#include "sprite_nodes/CCSprite.h"

namespace {

constexpr uint16_t kBuyNumReply = 10702;
constexpr uint16_t kGerShopBuyReply = 10705;
constexpr uint16_t kGerShopRefreshReply = 10721;
constexpr uint16_t kAutoRefreshPush = 10730;
constexpr const char* kCurrencyTable = "currency.xml";
constexpr float kGerShopShortWait = 60.0f;
constexpr float kGerShopLongWait = 600.0f;
const engine::ccColor3B kUnaffordable = {128, 0, 0};

/// The goods row of a good, or null when the goods tables do not know it.
QD_ShopGoodsItem* goodsOf(const QD_ExplorerShopItemData* good)
{
    // The lookup goes by sell ID on each call, so a null result covers both a null good and an ID
    // without a goods row; callers have to test for it.
    return good ? QD_ShopManager::getInstance()->getShopGoodsItemByID(good->getSellID()) : nullptr;
}

/// The general a goods row sells (its first reward's value), 0 without rewards.
unsigned int generalOf(const QD_ShopGoodsItem* goods)
{
    // A null row, a null reward list and an empty one all give 0, which the callers treat as
    // "sells no general". Rewards after the first are ignored.
    engine::CCArray* rewards = goods ? goods->getRewards() : nullptr;
    if (!rewards || rewards->count() == 0) return 0;
    return static_cast<QD_ShopGoodsReward*>(rewards->objectAtIndex(0))->getRewardValue();
}

// Both diamond balances count together. The first is widened before the addition, so the sum is
// made in 64 bits and two large balances cannot overflow a 32-bit integer.
int64_t gerShopDiamonds()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    return static_cast<int64_t>(role->getGold()) + role->getGoldBoune();
}

}  // namespace

QD_NodeGerShop* QD_NodeGerShop::create(QD_ExplorerShop* shop)
{
    if (!shop) return nullptr;
    auto* panel = new QD_NodeGerShop();
    // A failed init leaves the panel with its single reference from new, so release() destroys it
    // and the destructor undoes the registrations and any partial setup.
    if (!panel->init(shop)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

// Three of the four message ids are listened to for the panel's whole life. The purchase reply is
// left out because cs_shop_buy registers it for each purchase and its reply removes it again.
QD_NodeGerShop::QD_NodeGerShop()
{
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_NodeGerShop::onServerMsgRecv);
    socket->registerResponseObject(kBuyNumReply, handler, this);
    socket->registerResponseObject(kGerShopRefreshReply, handler, this);
    socket->registerResponseObject(kAutoRefreshPush, handler, this);
}

QD_NodeGerShop::~QD_NodeGerShop()
{
    // The panel may be destroyed after the socket client at shutdown, so the client is asked for
    // only while it is alive. The purchase reply is in the list as well, since the panel can close
    // while a purchase is still unanswered.
    if (SocketClient::isAlive()) {
        SocketClient* socket = SocketClient::getInstance();
        for (uint16_t id : {kGerShopBuyReply, kBuyNumReply, kGerShopRefreshReply, kAutoRefreshPush})
            socket->unregisterResponseObject(id, this);
    }
    for (int i = 0; i < kSlots; ++i) {
        releaseMember(m_pCollect[i]);
        releaseMember(m_pNode[i]);
        releaseMember(m_pGerNode[i]);
        releaseMember(m_pGerName[i]);
        releaseMember(m_pCost[i]);
        releaseMember(m_pMoneyIcon[i]);
    }
    releaseMember(m_pRefreshTime);
    releaseMember(m_pFreshCount);
    if (m_pShop) m_pShop->release();
}

bool QD_NodeGerShop::init(QD_ExplorerShop* shop)
{
    if (!shop || !QD_LayerWindow::init()) return false;
    // The retain is matched by the destructor through m_pShop, so the pair also balances when the
    // layout fails to load below.
    shop->retain();
    m_pShop = shop;
    m_pRoot = loadResource(kLayout);
    if (!m_pRoot) return false;
    addChild(m_pRoot);
    // The layout's own price colour has to be saved before fillPrice first paints a label dark
    // red; otherwise an affordable price could not get it back. Without a first label the default
    // white stays.
    if (m_pCost[0]) m_normalColour = m_pCost[0]->getColor();
    // A shop that is not initialised yet stays hidden behind the waiting indicator. The 10702
    // reply then marks the panel dirty, and the rebuild makes the root visible again.
    if (m_pShop->getIsInit()) {
        onResetWnd();
    } else {
        m_pRoot->setVisible(false);
        QD_Message::sharedQD_Message()->showMessage(" ", kGerShopShortWait);
        QD_ExplorerManager::getInstance()->cs_shop_buy_num();
    }
    return true;
}

// Rebuilds everything from the shop's current goods and can run any number of times: the list is
// cleared, old cards are removed and the countdown is restarted.
void QD_NodeGerShop::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    if (!m_pRoot) return;
    m_pRoot->setVisible(true);
    m_displayed.clear();
    engine::CCArray* goods = m_pShop->getShopItems();
    // The loop ends at the end of the goods or once eight are displayed, whichever comes first;
    // goods beyond the eighth displayable one are not shown.
    for (unsigned int i = 0; goods && i < goods->count() && m_displayed.size() < kSlots; ++i) {
        auto* good = static_cast<QD_ExplorerShopItemData*>(goods->objectAtIndex(i));
        QD_ShopGoodsItem* row = goodsOf(good);
        const unsigned int general = generalOf(row);
        // Goods without a row or a general take no slot, so the shown ones close up. With goods A,
        // B, C where B has no row, A gets slot 0 and C slot 1, and m_displayed holds A and C.
        if (!row || general == 0) continue;
        const int slot = static_cast<int>(m_displayed.size());
        m_displayed.push_back(good);
        const auto type = static_cast<unsigned short>(general);
        if (m_pGerNode[slot]) {
            // Cards are added as children, so without this removal each rebuild would stack a new
            // card over the previous one.
            m_pGerNode[slot]->removeAllChildrenWithCleanup(true);
            if (QD_NodeGerCard* card = QD_NodeGerCard::create(static_cast<short>(type), 0))
                m_pGerNode[slot]->addChild(card);
        }
        if (m_pGerName[slot]) {
            m_pGerName[slot]->setString(QD_GerManager::getInstance()->getGerRealName(type, 0).c_str());
            if (GerTemplete* templete = QD_GerManager::getInstance()->getGerTempleteByID(type))
                NSGameHelper::setQualityColor(m_pGerName[slot], templete->getGerStar());
        }
        if (m_pCost[slot]) m_pCost[slot]->setString(std::to_string(row->getPrice()).c_str());
        fillPrice(slot, good);
    }
    // Slots without a good are hidden; their buttons act on nothing.
    for (int i = 0; i < kSlots; ++i) {
        if (m_pNode[i]) m_pNode[i]->setVisible(i < static_cast<int>(m_displayed.size()));
        // A rebuild can show fewer goods than the one before; clearing the flag keeps an earlier
        // good's affordability from lingering on a slot that is now hidden.
        if (i >= static_cast<int>(m_displayed.size())) m_bAffordable[i] = false;
    }
    if (m_pFreshCount)
        m_pFreshCount->setString(std::to_string(ItemManager::getInstance()->getItemEntityCount(kRefreshTicket)).c_str());
    const auto selector = static_cast<engine::ScheduleSelector>(&QD_NodeGerShop::tickFresh);
    // Stopping the old timer first keeps a single countdown across rebuilds. The direct call then
    // fills the label at once instead of after a second, and the timer starts again only when the
    // close time has not passed.
    unschedule(selector);
    tickFresh(0);
    if (m_pShop->getCloseTime() - explorepanel::serverTime() >= 0) schedule(selector, 1.0f);
}

// Also used alone after a purchase, when card, name and price text stay the same but affordability
// and the remaining purchases may have changed.
void QD_NodeGerShop::fillPrice(int index, QD_ExplorerShopItemData* good)
{
    QD_ShopGoodsItem* row = goodsOf(good);
    if (!row || index < 0 || index >= kSlots) return;
    // The result is stored as well as shown: onGerBuyClick decides by this flag and does not
    // compare the balance again, so it must be refreshed whenever the role's money changes here.
    m_bAffordable[index] = QD_ExplorerManager::getInstance()->isEngouCost(row->getCoinType(), row->getPrice());
    if (m_pCost[index]) m_pCost[index]->setColor(m_bAffordable[index] ? m_normalColour : kUnaffordable);
    if (m_pMoneyIcon[index]) {
        const std::string icon = QD_GameInfo::GetConfigValue(kCurrencyTable, row->getCoinType(), "Icon");
        ItemManager::getInstance()->setSpriteFrame(m_pMoneyIcon[index], icon);
    }
    // Only the purchase limit disables the button. With a limit of 3, two purchases leave it
    // enabled and the third disables it. An unaffordable good keeps its button, so that a click
    // can name the missing currency.
    if (m_pCollect[index]) {
        // A negative limit in the goods table means no limit.
        const bool left = row->getBuyNum() < 0 || good->getBuyTimes() < row->getBuyNum();
        m_pCollect[index]->setEnabled(left);
    }
}

void QD_NodeGerShop::tickFresh(float)
{
    const int64_t secs = static_cast<int64_t>(m_pShop->getCloseTime()) - explorepanel::serverTime();
    // Zero still counts as time left: the label shows the formatted zero for one more tick, and
    // only a negative remainder starts the wait for new goods.
    if (secs >= 0) {
        if (m_pRefreshTime) m_pRefreshTime->setString(NSGameHelper::formatTimeStringHMS_colon(secs).c_str());
        return;
    }
    if (m_pRefreshTime) m_pRefreshTime->setString("00:00:00");
    // The server's refresh push (10730) rebuilds the panel.
    QD_Message::sharedQD_Message()->showMessage(" ", kGerShopShortWait);
    // Without this the timer would raise the waiting indicator again every second until the push
    // arrives. The rebuild schedules it anew.
    unschedule(static_cast<engine::ScheduleSelector>(&QD_NodeGerShop::tickFresh));
}

// This and the following slot getters return null for an index outside 0..7, and also when the
// layout bound no widget for that slot.
engine::CCNode* QD_NodeGerShop::getSlot(int index) const { return index >= 0 && index < kSlots ? m_pNode[index] : nullptr; }
engine::extension::CCControlButton* QD_NodeGerShop::getBuyButton(int index) const
{
    return index >= 0 && index < kSlots ? m_pCollect[index] : nullptr;
}
engine::CCNode* QD_NodeGerShop::getGerNode(int index) const
{
    return index >= 0 && index < kSlots ? m_pGerNode[index] : nullptr;
}
engine::CCLabelTTF* QD_NodeGerShop::getGerName(int index) const
{
    return index >= 0 && index < kSlots ? m_pGerName[index] : nullptr;
}
engine::CCLabelTTF* QD_NodeGerShop::getCost(int index) const { return index >= 0 && index < kSlots ? m_pCost[index] : nullptr; }
engine::CCSprite* QD_NodeGerShop::getMoneyIcon(int index) const
{
    return index >= 0 && index < kSlots ? m_pMoneyIcon[index] : nullptr;
}

bool QD_NodeGerShop::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The layout carries no tutorial anchors: only the panel's own members bind.
    if (target != this) return false;
    return bindNumbered(name, "m_pCollect", node, m_pCollect) || bindNumbered(name, "m_pNode", node, m_pNode)
           || bindNumbered(name, "gerNode", node, m_pGerNode) || bindNumbered(name, "gerName", node, m_pGerName)
           || bindNumbered(name, "cost", node, m_pCost) || bindNumbered(name, "moneyicon", node, m_pMoneyIcon)
           || bindMember(name, "m_pRefreshTime", node, m_pRefreshTime)
           || bindMember(name, "m_pFreshCount", node, m_pFreshCount);
}

engine::CallFuncOSelector QD_NodeGerShop::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    // The table must stay in slot order, because the layout's names count from 1 and the table
    // from 0: "onGer3DetailClick" matches at i = 2 and returns details[2], which opens slot 2.
    static const engine::CallFuncOSelector details[kSlots] = {
        static_cast<engine::CallFuncOSelector>(&QD_NodeGerShop::onGer1DetailClick),
        static_cast<engine::CallFuncOSelector>(&QD_NodeGerShop::onGer2DetailClick),
        static_cast<engine::CallFuncOSelector>(&QD_NodeGerShop::onGer3DetailClick),
        static_cast<engine::CallFuncOSelector>(&QD_NodeGerShop::onGer4DetailClick),
        static_cast<engine::CallFuncOSelector>(&QD_NodeGerShop::onGer5DetailClick),
        static_cast<engine::CallFuncOSelector>(&QD_NodeGerShop::onGer6DetailClick),
        static_cast<engine::CallFuncOSelector>(&QD_NodeGerShop::onGer7DetailClick),
        static_cast<engine::CallFuncOSelector>(&QD_NodeGerShop::onGer8DetailClick),
    };
    char expected[32];
    for (int i = 0; i < kSlots; ++i) {
        std::snprintf(expected, sizeof expected, "onGer%dDetailClick", i + 1);
        if (std::strcmp(name, expected) == 0) return details[i];
    }
    return nullptr;
}

engine::ControlSelector QD_NodeGerShop::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    static const engine::ControlSelector buys[kSlots] = {
        static_cast<engine::ControlSelector>(&QD_NodeGerShop::onGer1Clicked),
        static_cast<engine::ControlSelector>(&QD_NodeGerShop::onGer2Clicked),
        static_cast<engine::ControlSelector>(&QD_NodeGerShop::onGer3Clicked),
        static_cast<engine::ControlSelector>(&QD_NodeGerShop::onGer4Clicked),
        static_cast<engine::ControlSelector>(&QD_NodeGerShop::onGer5Clicked),
        static_cast<engine::ControlSelector>(&QD_NodeGerShop::onGer6Clicked),
        static_cast<engine::ControlSelector>(&QD_NodeGerShop::onGer7Clicked),
        static_cast<engine::ControlSelector>(&QD_NodeGerShop::onGer8Clicked),
    };
    char expected[32];
    // Numbered buy names are tried first, with the same shift by one as for the detail buttons;
    // the two unnumbered buttons follow, and an unknown name resolves to null.
    for (int i = 0; i < kSlots; ++i) {
        std::snprintf(expected, sizeof expected, "onGer%dClicked", i + 1);
        if (std::strcmp(name, expected) == 0) return buys[i];
    }
    if (std::strcmp(name, "onCloseClick") == 0) return static_cast<engine::ControlSelector>(&QD_NodeGerShop::onCloseClick);
    if (std::strcmp(name, "onQuickFreeClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_NodeGerShop::onQuickFreeClick);
    return nullptr;
}

void QD_NodeGerShop::onGerBuyClick(int index)
{
    // The bound is the number of displayed goods, not kSlots, so with five goods shown the
    // handlers of slots 5 to 7 return here without reading past the list.
    if (index < 0 || index >= static_cast<int>(m_displayed.size())) return;
    QD_ExplorerShopItemData* good = m_displayed[index];
    QD_ShopGoodsItem* row = goodsOf(good);
    if (!row) return;
    if (m_bAffordable[index]) {
        cs_shop_buy(static_cast<uint16_t>(m_pShop->getShop()), good->getSellID(), 1);
        return;
    }
    const std::string currency = QD_GameInfo::GetConfigValue(kCurrencyTable, row->getCoinType(), "Name");
    char text[128];
    std::snprintf(text, sizeof text, "%s不足", currency.c_str());
    QD_Message::sharedQD_Message()->showMessage(text);
}

void QD_NodeGerShop::onDetailClick(int index)
{
    if (index < 0 || index >= static_cast<int>(m_displayed.size())) return;
    const unsigned int general = generalOf(goodsOf(m_displayed[index]));
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (general == 0 || !scene) return;
    // The detail layer goes on the running scene at z-order 4, not into this panel, so it is not a
    // child that leaves with the panel.
    if (QD_LayerGerDetail* detail = QD_LayerGerDetail::create(static_cast<int>(general), 1)) scene->addChild(detail, 4);
}

void QD_NodeGerShop::onCloseClick(engine::CCObject*, unsigned int) { explorepanel::leaveContainer(this); }

void QD_NodeGerShop::onQuickFreeClick(engine::CCObject*, unsigned int)
{
    QD_Message* message = QD_Message::sharedQD_Message();
    // A refresh needs one ticket or at least 10 diamonds. With no ticket, 9 diamonds are refused
    // and 10 go through; with a ticket the diamonds do not matter.
    if (ItemManager::getInstance()->getItemEntityCount(kRefreshTicket) < 1 && gerShopDiamonds() <= 9) {
        message->showMessage("钻石和黑市货币都不足");
        return;
    }
    message->showMessage(" ", kGerShopShortWait);
    QD_ExplorerManager::getInstance()->cs_shop_refresh(static_cast<uint16_t>(m_pShop->getShop()));
    // The countdown stops while the request is open, so that it cannot run out and raise a second
    // waiting indicator. The rebuild after a successful reply restarts it.
    unschedule(static_cast<engine::ScheduleSelector>(&QD_NodeGerShop::tickFresh));
}

void QD_NodeGerShop::cs_shop_buy(uint16_t shopId, uint16_t sellId, uint8_t count)
{
    // The handler is registered before the request goes out, so the reply finds it in place.
    SocketClient::getInstance()->registerResponseObject(
        kGerShopBuyReply, static_cast<engine::NodeDataSelector>(&QD_NodeGerShop::onServerMsgRecv), this);
    QD_Message::sharedQD_Message()->showMessage("", kGerShopLongWait);
    QD_ExplorerManager::getInstance()->cs_shop_buy(shopId, sellId, count);
}

void QD_NodeGerShop::onServerMsgRecv(engine::CCNode*, void* response)
{
    uint16_t id = 0;
    SerBuffer* data = explorepanel::openReply(response, &id);
    if (!data) return;
    QD_Message* message = QD_Message::sharedQD_Message();
    switch (id) {
    case kGerShopBuyReply: {
        // The one-shot registration ends before the result is read, so a refused purchase drops it
        // too.
        SocketClient::getInstance()->unregisterResponseObject(kGerShopBuyReply, this);
        uint8_t result = 0;
        if (!data->ReadUINT8(&result) || result != 1) return;
        // All displayed slots are priced again, not just the bought one, because the money spent
        // may put other goods out of reach.
        for (size_t i = 0; i < m_displayed.size(); ++i) fillPrice(static_cast<int>(i), m_displayed[i]);
        // The order matters: clearing the messages after showing the success text would remove
        // that text along with the waiting indicator.
        message->removeALLMessage();
        message->showMessage("购买成功");
        break;
    }
    case kGerShopRefreshReply: {
        uint8_t result = 0;
        if (!data->ReadUINT8(&result) || result != 1) return;
        dirty();
        message->removeALLMessage();
        break;
    }
    case kAutoRefreshPush: {
        uint16_t shop = 0;
        // The push names the shop it belongs to; one for a different shop leaves this panel and
        // its messages untouched.
        if (!data->ReadUINT16(&shop) || shop != static_cast<uint16_t>(m_pShop->getShop())) return;
        message->removeALLMessage();
        dirty();
        break;
    }
    case kBuyNumReply:
        message->removeALLMessage();
        dirty();
        break;
    default: break;
    }
}
