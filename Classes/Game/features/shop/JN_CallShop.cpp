/*
 * Runs the summon shop window: three tabs over a container that holds one page at a time. Tab
 * clicks and outside callers meet in go2Page, which sets m_nCurrentPage and calls onResetWnd; that
 * compares it with m_nShownPage and swaps the page only when they differ. The layout reader fills
 * the member pointers during init, and since a layout may lack a node, they are tested before use.
 * The two hint marks follow the shop model, both on a page change and on the draw reply.
 */
#include "features/shop/JN_CallShop.h"

#include <cstdio>
#include <cstring>

#include "CCBReader/CCBAnimationManager.h"
#include "Common/SocketClient.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "ui/nav/JN_FunctionManager.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "features/shop/JN_CallShopInterface.h"
#include "features/shop/JN_ShopCallElf.h"
#include "features/shop/JN_ShopCallEquipment.h"
#include "features/shop/JN_ShopPay.h"
#include "model/shop/QD_ShopManager.h"
#include "features/shop/detail/PageTabs.h"

namespace {

constexpr uint16_t kCallShopDrawReply = 12004;
constexpr int kCallShopHomeFunction = 301;
constexpr const char* kHintTimeline = "Default Timeline";

/// A new page of `number`, initialised, autoreleased and reset; null for a
/// number without a page or a page that fails.
QD_LayerWindow* buildCallShopPage(int number)
{
    switch (number) {
    case JN_CallShop::kPageGeneral: return shopdetail::readyPage(new JN_ShopCallElf());
    case JN_CallShop::kPageEquipment: return shopdetail::readyPage(new JN_ShopCallEquipment());
    case JN_CallShop::kPagePay: return shopdetail::readyPage(new JN_ShopPay());  // plays the top-up voice on entering
    default: return nullptr;
    }
}

}  // namespace

JN_CallShop::JN_CallShop()
{
    m_bShowRoleInfoPanel = true;
    // Registered here rather than in init, so the destructor's unregistering has its counterpart
    // even when init fails.
    SocketClient::getInstance()->registerResponseObject(
        kCallShopDrawReply, static_cast<engine::NodeDataSelector>(&JN_CallShop::onServerMsgRecv), this);
}

JN_CallShop::~JN_CallShop()
{
    // The socket client can be gone before the last window at shutdown, so it is asked for only
    // while alive.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kCallShopDrawReply, this);
    for (auto*& button : m_pPageButtons) releaseMember(button);
    releaseMember(m_pContainer);
    releaseMember(m_pAniCallGer);
    releaseMember(m_pAniCallItem);
    if (m_pTimelines) m_pTimelines->release();
}

bool JN_CallShop::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // A refused source leaves the one already held in place.
    if (!dynamic_cast<JN_CallShopInterface*>(source)) return false;
    holdDataSource(source);
    return true;
}

bool JN_CallShop::init()
{
    if (!JN_FunctionMainWnd::init()) return false;
    engine::CCNode* root = readLayout(kLayout, this, &m_pTimelines);
    if (!root) return false;
    addChild(root);
    // m_nShownPage still holds kPages (3), which no tab uses, so the onResetWnd below sees 0
    // against 3 and builds the first page.
    m_nCurrentPage = kPageGeneral;
    for (engine::CCMenuItemImage* button : m_pPageButtons)
        if (button) button->setIsScale(false);
    onResetWnd();
    return true;
}

bool JN_CallShop::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base binds its own names first; only what it leaves is matched here, and only for nodes
    // addressed to this window.
    if (JN_FunctionMainWnd::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    if (shopdetail::bindTab(name, node, m_pPageButtons)) return true;
    if (std::strcmp(name, "payDouble") == 0) {
        node->setVisible(JN_ShopPay::hasFirstPayDouble());  // decided once, when the layout is read
        return true;
    }
    return bindMember(name, "m_pContainer", node, m_pContainer) ||
           bindMember(name, "m_pAniCallGer", node, m_pAniCallGer) ||
           bindMember(name, "m_pAniCallItem", node, m_pAniCallItem);
}

engine::CallFuncOSelector JN_CallShop::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    // The page handler names all resolve to one selector, which tells the tabs apart by the
    // sender's tag.
    if (shopdetail::isPageHandler(name, kPages))
        return static_cast<engine::CallFuncOSelector>(&JN_CallShop::onPageClicked);
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_CallShop::onCloseClicked);
    return nullptr;
}

void JN_CallShop::onResetWnd()
{
    // The tabs are marked before the early return, so a click on the tab already open redraws them
    // while its page is kept as it is.
    shopdetail::markTabs(m_pPageButtons, m_nCurrentPage);
    if (m_nCurrentPage == m_nShownPage) return;
    if (m_pContainer) {
        m_pContainer->removeAllChildrenWithCleanup(true);
        if (QD_LayerWindow* page = buildCallShopPage(m_nCurrentPage)) m_pContainer->addChild(page);
    }
    // Recorded even when no page could be built, so later resets do not try again until another
    // page is asked for.
    m_nShownPage = m_nCurrentPage;
    showHints();
}

void JN_CallShop::showHints()
{
    QD_ShopManager* model = QD_ShopManager::getInstance();
    const bool ball = model->hasBall();
    const bool stone = model->hasStone();
    if (m_pAniCallGer) m_pAniCallGer->setVisible(ball);
    if (m_pAniCallItem) m_pAniCallItem->setVisible(stone);
    // The timeline starts only when a mark is visible, and starts over at every page change.
    if ((ball || stone) && m_pTimelines) m_pTimelines->runAnimationsForSequenceNamed(kHintTimeline);
}

void JN_CallShop::onExit()
{
    // The interface makes a new window at every opening, so the whole tree can go here; the bound
    // members are let go later, in the destructor.
    removeAllChildrenWithCleanup(true);
    JN_FunctionMainWnd::onExit();
}

void JN_CallShop::go2Page(int page)
{
    // Expects 0 to 2: another number gets no page from buildCallShopPage and leaves the container
    // empty.
    m_nCurrentPage = page;
    onResetWnd();
}

void JN_CallShop::onPageClicked(engine::CCObject* sender)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // An open tutorial step is completed before the sender is checked, so even a click that turns
    // no page counts for it.
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    auto* node = dynamic_cast<engine::CCNode*>(sender);
    // The tag is the page number: 2 opens the top-up page, while 3 or the engine's default of -1
    // is ignored.
    if (!node || node->getTag() < 0 || node->getTag() >= kPages) return;
    go2Page(node->getTag());
}

void JN_CallShop::onCloseClicked(engine::CCObject*)
{
    JN_FunctionManager::getInstance()->goFunction(kCallShopHomeFunction, this);
}

void JN_CallShop::onMsgDeliver(int messageId, SerBuffer*)
{
    if (messageId != kCallShopDrawReply) return;
    QD_ShopManager* model = QD_ShopManager::getInstance();
    // The reply's buffer is not read; the model is asked again. Only visibility changes here, the
    // timeline is not restarted.
    if (m_pAniCallGer) m_pAniCallGer->setVisible(model->hasBall());
    if (m_pAniCallItem) m_pAniCallItem->setVisible(model->hasStone());
}

engine::CCNode* JN_CallShop::getPage() const { return shopdetail::shownPage(m_pContainer); }
