/*
 * Hosts one shop page at a time under a row of tabs, with a pack badge beside them. The current
 * page number drives everything: go2Page() and a tab click store it and then call onResetWnd(),
 * which marks the tabs, recounts the badge and replaces the page in the container. Reading the
 * layout in init() binds the tabs, badge and container, so the first fill comes after it. Server
 * replies touch the badge alone and leave the shown page to handle its own.
 */
#include "features/shop/QD_ShopMain.h"

#include <cstdio>
#include <cstring>

#include "Common/SocketClient.h"
#include "cocoa/CCString.h"
#include "model/base/QD_Message.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/JN_FunctionItem.h"
#include "model/player/QD_RoleData.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "features/shop/JN_NormalShopInterface.h"
#include "features/shop/JN_ShopIngots.h"
#include "features/shop/JN_ShopPageBase.h"
#include "features/shop/JN_ShopPay.h"
#include "features/shop/JN_ShopPoints.h"
#include "features/shop/QD_ShopMystery.h"
#include "features/shop/detail/PageTabs.h"
#include "features/shop/JN_ChargeInterface.h"
#include "features/shop/JN_VipPackInterface.h"

namespace {

constexpr uint16_t kShopBuyReply = 10705;
constexpr uint16_t kVipPush = 10113;
constexpr uint16_t kShopDrawReply = 12004;
constexpr uint16_t kShopReplies[] = {kShopBuyReply, kVipPush, kShopDrawReply};
constexpr int kShopHomeFunction = 301;
/// The shop's own function, whose level opens the mystery page.
constexpr unsigned short kShopFunction = 109;
/// The shop's entry in the tutorial's blocking table: its class name.
constexpr const char* kTutorialBlockingName = "QD_ShopMain";

/// A new page of `number`, initialised, autoreleased and reset; null for a
/// number without a page or a page that fails.
QD_LayerWindow* buildShopPage(int number)
{
    // A page whose setup fails comes back null, like an unknown number, so the caller has one case
    // to handle.
    switch (number) {
    case kShopPageMystery: return shopdetail::readyPage(new QD_ShopMystery());
    case kShopPagePoints: return shopdetail::readyPage(new JN_ShopPoints());
    case kShopPageIngots: return shopdetail::readyPage(new JN_ShopIngots());
    case kShopPagePay: return shopdetail::readyPage(new JN_ShopPay());
    default: return nullptr;
    }
}

}  // namespace

QD_ShopMain::QD_ShopMain()
{
    m_bShowRoleInfoPanel = true;
    SocketClient* socket = SocketClient::getInstance();
    // The destructor walks this same list, which keeps each registration paired with its removal.
    for (uint16_t id : kShopReplies)
        socket->registerResponseObject(id, static_cast<engine::NodeDataSelector>(&QD_ShopMain::onServerMsgRecv), this);
}

QD_ShopMain::~QD_ShopMain()
{
    // The socket client may be gone before this window at shutdown, so it is reached only while it
    // is alive.
    if (SocketClient::isAlive())
        for (uint16_t id : kShopReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    for (auto*& button : m_pPageButtons) releaseMember(button);
    releaseMember(m_pNodeNum);
    releaseMember(m_pNum);
    releaseMember(m_pContainer);
    releaseMember(m_pPayDouble);
}

bool QD_ShopMain::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // The shop, the VIP packs and the top-up open this same window.
    if (!dynamic_cast<JN_NormalShopInterface*>(source) && !dynamic_cast<JN_VipPackInterface*>(source) &&
        !dynamic_cast<JN_ChargeInterface*>(source))
        return false;
    holdDataSource(source);
    return true;
}

bool QD_ShopMain::init()
{
    if (!JN_FunctionMainWnd::init()) return false;
    engine::CCNode* root = readLayout(kLayout, this);
    if (!root) return false;
    addChild(root);
    // The buttons were bound while the layout was read; a tab the layout lacks is still null here.
    for (engine::CCMenuItemImage* button : m_pPageButtons)
        if (button) button->setIsScale(false);
    // The first fill calls the two steps directly, so the base refresh does not run during init().
    changePage();
    swapPage();
    return true;
}

bool QD_ShopMain::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base gets the first claim on a name; a name it takes never reaches this window's
    // members.
    if (JN_FunctionMainWnd::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    if (shopdetail::bindTab(name, node, m_pPageButtons)) return true;
    if (bindMember(name, "payDouble", node, m_pPayDouble)) {
        // Decided once, when the layout is read.
        m_pPayDouble->setVisible(JN_ShopPay::hasFirstPayDouble());
        return true;
    }
    return bindMember(name, "m_pNodeNum", node, m_pNodeNum) || bindMember(name, "Num", node, m_pNum) ||
           bindMember(name, "m_pContainer", node, m_pContainer);
}

engine::CallFuncOSelector QD_ShopMain::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (shopdetail::isPageHandler(name, kPages))
        return static_cast<engine::CallFuncOSelector>(&QD_ShopMain::onPageClicked);
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_ShopMain::onCloseClicked);
    return nullptr;
}

void QD_ShopMain::onResetWnd()
{
    JN_FunctionMainWnd::onResetWnd();
    changePage();
    swapPage();
}

void QD_ShopMain::onEnter()
{
    JN_FunctionMainWnd::onEnter();
    // Set and cleared under the same name in onEnter() and onExit(), so the two calls must stay
    // paired or the tutorial stays blocked after the window leaves.
    QD_TutorialManager::getInstance()->setPopupFlag(kTutorialBlockingName, true);
}

void QD_ShopMain::onExit()
{
    QD_TutorialManager::getInstance()->setPopupFlag(kTutorialBlockingName, false);
    JN_FunctionMainWnd::onExit();
}

void QD_ShopMain::go2Page(int page)
{
    // The number is not range-checked: anything outside 0 to 3 leaves the container empty, because
    // no page is built for it.
    m_nCurrentPage = page;
    onResetWnd();
}

void QD_ShopMain::onPageClicked(engine::CCObject* sender)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // The tutorial step completes before the tag and level checks, so a tap the level gate refuses
    // still counts for it.
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    auto* node = dynamic_cast<engine::CCNode*>(sender);
    if (!node) return;
    // The top-up and VIP-pack entrances open this window below the shop's
    // own level: its mystery page stays behind the shop's level gate.
    if (node->getTag() == kShopPageMystery && shopLocked()) return;
    m_nCurrentPage = node->getTag();
    onResetWnd();
}

bool QD_ShopMain::shopLocked()
{
    const JN_FunctionItem* item = JN_FunctionConfigure::getInstance()->queryFunctionItemByType(kShopFunction);
    // A function without a configured item counts as open. With a needed level of 20, level 19
    // gets the toast and level 20 passes.
    if (!item || QD_RoleData::getInstance()->getLevel() >= item->getNeedLevel()) return false;
    engine::CCString* text = engine::CCString::createWithFormat("训练师，此功能%d级开放", item->getNeedLevel());
    QD_Message::sharedQD_Message()->showMessage(text->getCString());
    return true;
}

void QD_ShopMain::onCloseClicked(engine::CCObject*)
{
    JN_FunctionManager::getInstance()->goFunction(kShopHomeFunction, this);
}

void QD_ShopMain::onMsgDeliver(int messageId, SerBuffer*)
{
    // 12004 is registered but matches neither id, so it changes nothing here.
    if (messageId == kShopBuyReply || messageId == kVipPush) recountBadge();
}

engine::CCNode* QD_ShopMain::getPage() const { return shopdetail::shownPage(m_pContainer); }

void QD_ShopMain::changePage()
{
    shopdetail::markTabs(m_pPageButtons, m_nCurrentPage);
    recountBadge();
}

int QD_ShopMain::countBuyablePacks()
{
    const JN_ShopIngots::PackStock stock = JN_ShopIngots::packStock();
    // Zero and -1 differ for recountBadge(): 0 hides the badge, while -1 leaves it untouched.
    return stock.listed ? stock.buyable : -1;
}

void QD_ShopMain::recountBadge()
{
    const int count = countBuyablePacks();
    if (count < 0) return;  // no badge shop: the badge stays as it is
    // At 0 the node is hidden, yet the label is still written, so it never keeps an old count.
    if (m_pNodeNum) m_pNodeNum->setVisible(count > 0);
    if (m_pNum) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", count);
        m_pNum->setString(text);
    }
}

void QD_ShopMain::swapPage()
{
    if (!m_pContainer) return;
    // The old page leaves before the new one is built, so no two pages are in the container
    // together. Scroll position and other page state do not survive a refresh, and a pointer taken
    // earlier from getPage() must not be kept across one.
    m_pContainer->removeAllChildrenWithCleanup(true);
    if (QD_LayerWindow* page = buildShopPage(m_nCurrentPage)) m_pContainer->addChild(page);
}
