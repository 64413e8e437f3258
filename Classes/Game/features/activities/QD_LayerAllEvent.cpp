/*
 * Runs the events screen: a horizontal pager with one page per event and a row of buttons above
 * the same indices. Fixed pages come first and are built in init(); pages for the store's events
 * follow and are built when first shown. A released drag goes through scrollViewDidScroll(),
 * snapTo() and changeSubLayer(), which slides at once or first requests the event's details and
 * slides on the reply. moveTable() starts the slide and updateCell() finishes it. m_nCurIndex, the
 * container's child tags and the button cells must all use the same numbering.
 */
#include "features/activities/QD_LayerAllEvent.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "actions/CCCallFunc.h"
#include "actions/CCMoveTo.h"
#include "actions/CCSequence.h"
#include "model/treasurehouse/QD_KingTreasuresEventManager.h"
#include "features/activities/QD_LayerEventKingTreasure.h"
#include "cocoa/CCArray.h"
#include "model/base/CCFunctionDataSource.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "ui/frame/MainSceneNavigator.h"
#include "ui/frame/JN_FunctionMainWnd.h"
#include "ui/nav/CCFunctionInterface.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "model/activities/QD_FireCrackerManager.h"
#include "model/activities/QD_GiftMoneyManager.h"
#include "features/activities/QD_LayerEventBtn.h"
#include "features/activities/QD_LayerEventChangeCoin.h"
#include "features/activities/QD_LayerEventDetail.h"
#include "features/activities/QD_LayerEventEmperor.h"
#include "features/activities/QD_LayerEventRecoveryEnergy.h"
#include "features/activities/QD_LayerLevelMatch.h"
#include "model/activities/QD_LevelMatchManager.h"
#include "features/activities/QD_MainLayerFireCracker.h"
#include "features/activities/QD_MainLayerGiftMoney.h"
#include "model/activities/QD_MoneyEevntData.h"
#include "model/activities/QD_MoneyEevntManager.h"
#include "model/activities/QD_MoneySignEmperor.h"

namespace {

using engine::extension::CCScrollView;
using engine::extension::CCTableView;

// The fixed panels' buttons, in page order; rebuilt by every opening.
std::vector<std::string> g_btnFiles;
// Runs parallel to g_btnFiles: entry k of both describes fixed page k, so init() adds to the two
// in pairs.
std::vector<std::string> g_btnNames;

}  // namespace

QD_LayerAllEvent* QD_LayerAllEvent::create(int type)
{
    auto* screen = new QD_LayerAllEvent();
    if (!screen->init(type)) {
        // The destructor takes back the reply registrations that the constructor made, so a failed
        // init() leaves none behind.
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

QD_LayerAllEvent::QD_LayerAllEvent()
{
    // The reply handler below reads the store rather than the message body, so the store has to
    // take each reply in first.
    QD_MoneyEevntManager::getInstance();  // registered before the screen
    for (uint16_t id : kReplies)
        SocketClient::getInstance()->registerResponseObject(
            id, static_cast<engine::NodeDataSelector>(&QD_LayerAllEvent::onServerMsgRecv), this);
}

QD_LayerAllEvent::~QD_LayerAllEvent()
{
    if (SocketClient::isAlive())
        for (uint16_t id : kReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    // The pager does not own its delegate; should it outlive the screen, it must not call back
    // into a deleted object.
    if (m_pPager) m_pPager->setDelegate(nullptr);
    releaseMember(m_pNodeNaveigation);
    releaseMember(m_pNodeShow);
    releaseMember(m_pNodeScroller);
    releaseMember(m_pCoin);
    releaseMember(m_pGold);
    releaseMember(m_pReputation);
}

std::string QD_LayerAllEvent::getBtnFileByIndex(int index)
{
    // Indices past the fixed panels belong to the store's events and get the default button here
    // and an empty name below.
    return index >= 0 && static_cast<size_t>(index) < g_btnFiles.size() ? g_btnFiles[index] : kDefaultButton;
}

std::string QD_LayerAllEvent::getBtnNameByIndex(int index)
{
    return index >= 0 && static_cast<size_t>(index) < g_btnNames.size() ? g_btnNames[index] : "";
}

bool QD_LayerAllEvent::init(int type)
{
    if (!QD_LayerWindow::init()) return false;
    QD_Message::sharedQD_Message()->removeALLMessage();
    engine::CCNode* root = loadResource(kLayout);
    // These three nodes carry the pager, its page size and the button row, so the screen cannot
    // work without them. The gold and reputation labels may be missing; their setters check.
    if (!root || !m_pNodeShow || !m_pNodeScroller || !m_pNodeNaveigation) return false;
    addChild(root);

    QD_RoleData* role = QD_RoleData::getInstance();
    QD_MoneyEevntManager* events = QD_MoneyEevntManager::getInstance();
    const long long now = SocketClient::getInstance()->getServerTime();
    m_bWorshipShown = role->getLevel() >= role->getRoleEmperorLimit() && events->getSignEmperor()->getIsHasEmperor() == 1;
    const bool treasure = QD_KingTreasuresEventManager::getInstance()->getIsOpen() == 1;
    const bool fireCracker = QD_FireCrackerManager::getInstance()->getIsOpen() == 1;
    // The first opening makes both stores, so that the race's and the
    // rebate's pushes are heard from then on.
    const bool levelRace = now < static_cast<long long>(QD_LevelMatchManager::getInstance()->getEndTime());
    const bool giftMoney = QD_GiftMoneyManager::getInstance()->getIsOpen();
    // The 2 stands for the energy and coin pages, which are present in every case; each flag adds
    // one. With worship and gift money there are 4 fixed panels, and 3 store events make 7 panels
    // in all.
    m_nFixedCount = 2 + m_bWorshipShown + treasure + fireCracker + levelRace + giftMoney;
    m_nPanelCount = m_nFixedCount + static_cast<int>(events->getEventList()->count());

    // The button lists first: the buttons (the measuring one too) read them.
    g_btnFiles.clear();
    g_btnNames.clear();
    auto list = [](const std::string& file, const std::string& name) {
        g_btnFiles.push_back(file);
        g_btnNames.push_back(name);
    };
    // The order and conditions here must match the addPanel() calls below, and the number of
    // entries must equal m_nFixedCount. Otherwise a button would stand for a different page than
    // the one at its index.
    if (treasure) list("ccbfiles/obj_event_btn_6.ccbi", "宝库");
    if (fireCracker)
        list(QD_FireCrackerManager::getInstance()->getActivityIcon(), QD_FireCrackerManager::getInstance()->getActivityName());
    if (levelRace) list("ccbfiles/obj_event_btn_9.ccbi", "冲级赛");
    if (m_bWorshipShown) list("ccbfiles/obj_event_btn_5.ccbi", "精灵王");
    list(QD_LayerEventBtn::kEnergyButton, "体力");
    // Taken before the coin entry is added, so it is that entry's own index. With treasure and
    // level race present but no worship, energy is 2 and coin is 3.
    m_nCoinIndex = static_cast<uint16_t>(g_btnFiles.size());
    list(QD_LayerEventBtn::kCoinButton, "金币");
    if (giftMoney)
        list(QD_GiftMoneyManager::getInstance()->getActivityIcon(), QD_GiftMoneyManager::getInstance()->getActivityName());

    m_pageSize = m_pNodeShow->getContentSize();
    // A throwaway button gives the cell size; moveTable() divides by its width to work out how
    // many buttons fit.
    if (QD_LayerEventBtn* sample = QD_LayerEventBtn::create(0, m_nFixedCount)) m_btnSize = sample->getSize();
    else m_btnSize = engine::CCSize(150, 120);

    // The table asks this screen for its cells, so the panel count, the button size and the button
    // lists have to be ready by now.
    m_pButtons = CCTableView::create(this, m_pNodeNaveigation->getContentSize());
    if (!m_pButtons) return false;
    m_pButtons->setDirection(engine::extension::kCCScrollViewDirectionHorizontal);
    m_pButtons->setDelegate(this);
    m_pNodeNaveigation->addChild(m_pButtons);

    m_pPager = CCScrollView::create(m_pNodeScroller->getContentSize());
    if (!m_pPager) return false;
    m_pPager->setDirection(engine::extension::kCCScrollViewDirectionHorizontal);
    m_pPager->setDelegate(this);
    // Without bounce the first and last pages cannot be pulled past their edge.
    m_pPager->setBounceable(false);
    m_pNodeScroller->addChild(m_pPager);
    engine::CCLayer* container = engine::CCLayer::create();
    // One page width per panel, including the store's events whose pages do not exist yet: 7
    // panels of 600 make 4200.
    container->setContentSize(engine::CCSize(m_nPanelCount * m_pageSize.width, m_pageSize.height));
    m_pPager->setContainer(container);
    container->setPosition(engine::CCPoint(0, 0));

    // The fixed panels, in page order.
    if (treasure) addPanel(QD_LayerEventKingTreasure::create());
    if (fireCracker) addPanel(QD_MainLayerFireCracker::create());
    if (levelRace) addPanel(QD_LayerLevelMatch::create(0));
    if (m_bWorshipShown) {
        QD_LayerEventEmperor* worship = QD_LayerEventEmperor::create();
        if (worship) worship->showOwnClose(false);
        // A null panel is passed on deliberately, as addPanel() then fills the index with an empty
        // node.
        addPanel(worship);
    }
    addPanel(QD_LayerEventRecoveryEnergy::create());
    addPanel(QD_LayerEventChangeCoin::create());
    if (giftMoney) addPanel(QD_MainLayerGiftMoney::create());

    m_pButtons->reloadData();
    // The pager takes no touches of its own; this screen's touch handlers feed it, so that they
    // can choose between paging and scrolling an inner list.
    m_pPager->setTouchEnabled(false);
    // Run as an action, the request goes out once the screen is on stage rather than during
    // construction.
    runAction(engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&QD_LayerAllEvent::getNewList)));
    setTouchEnabled(true);
    showCoin();
    showReputation();
    showGold();

    // Opens directly on the coin page without a slide. At coin index 3 and a page width of 600 the
    // container goes to x = -1800. Only the pages and the highlight change; the button row keeps
    // its offset.
    if (type == kCoinSubLayer) {
        container->setPosition(engine::CCPoint(-m_pageSize.width * m_nCoinIndex, 0));
        m_nCurIndex = m_nCoinIndex;
        changeSelectByIndex();
    }
    return true;
}

// The index is the number of children so far, so this works only while the container holds nothing
// but fixed pages, added in order.
void QD_LayerAllEvent::addPanel(QD_LayerWindow* panel)
{
    // Every fixed panel takes its index, built or not, so the pages stay in
    // step with the buttons.
    const int index = static_cast<int>(m_pPager->getContainer()->getChildrenCount());
    if (!panel) {
        engine::CCNode* empty = engine::CCNode::create();
        m_pPager->getContainer()->addChild(empty, 0, index);
        return;
    }
    panel->setPosition(engine::CCPoint(index * m_pageSize.width, pageY()));
    m_pPager->getContainer()->addChild(panel, 0, index);
}

float QD_LayerAllEvent::pageY() const
{
    // The page area's y in the pager (whose view is the scroller node).
    return m_pNodeShow->getPositionY() - m_pNodeScroller->getPositionY();
}

engine::CCNode* QD_LayerAllEvent::getPage(int index) const
{
    // Also null for a store event whose page has not been built yet.
    return m_pPager ? m_pPager->getContainer()->getChildByTag(index) : nullptr;
}

void QD_LayerAllEvent::onEnter()
{
    QD_LayerWindow::onEnter();
    // Hidden only while this screen is on stage; onExit() must show the panel again.
    JN_FunctionMainWnd::setRoleInfoPanelVisable(false);
}

void QD_LayerAllEvent::onExit()
{
    QD_LayerWindow::onExit();
    JN_FunctionMainWnd::setRoleInfoPanelVisable(true);
}

void QD_LayerAllEvent::registerWithTouchDispatcher()
{
    // Registered without swallowing, so that the button row and the controls inside the pages can
    // receive the same touch.
    if (engine::CCDirector::hasSharedDirector())
        engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
}

void QD_LayerAllEvent::getNewList()
{
    playermsg::send(QD_MoneyEevntManager::kListRequest, QD_MoneyEevntManager::kListReply);
}

void QD_LayerAllEvent::showCoin()
{
    NSGameHelper::LabelFormatNumber(m_pCoin, QD_RoleData::getInstance()->getCoin(), false, "金币：");
}

void QD_LayerAllEvent::showGold()
{
    if (!m_pGold) return;
    QD_RoleData* role = QD_RoleData::getInstance();
    char text[32];
    // The label shows both gold balances as one sum: 120 and 30 appear as 150. That is why either
    // gold message below redraws it.
    std::snprintf(text, sizeof text, "%d", role->getGold() + role->getGoldBoune());
    m_pGold->setString(text);
}

void QD_LayerAllEvent::showReputation()
{
    if (!m_pReputation) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d", QD_RoleData::getInstance()->getReputation());
    m_pReputation->setString(text);
}

void QD_LayerAllEvent::onServerMsgRecv(engine::CCNode*, void* response)
{
    int id = 0;
    SerBuffer* buf = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), id, buf)) return;
    switch (id) {
    case 10109: showCoin(); break;
    case 10110: showReputation(); break;
    case 10111:
    case 10112: showGold(); break;
    case QD_MoneyEevntManager::kListReply:
        // An unchanged list is ignored, because the reset that dirty() asks for throws away the
        // event pages and returns to page 0.
        if (QD_MoneyEevntManager::getInstance()->gethasChange()) dirty();
        break;
    case QD_MoneyEevntManager::kInfoReply:
        QD_Message::sharedQD_Message()->removeALLMessage();
        // The details are in the store now, so the page at m_nCurIndex, set before the request was
        // sent, can be built and slid to.
        moveTable();
        break;
    case QD_MoneyEevntManager::kSignEmperorInfoReply:
        if (!getParent()) break;
        // Which fixed panels exist is decided only in init(), so changed worship data needs a
        // whole new screen. The main scene is found by walking up the parents.
        for (engine::CCNode* node = this; node; node = node->getParent()) {
            if (auto* main = dynamic_cast<MainSceneNavigator*>(node)) {
                // The new screen takes this one's place while its handler runs.
                retain();
                main->enterEvents();
                release();
                return;
            }
        }
        break;
    default: break;
    }
}

// ---- touches

bool QD_LayerAllEvent::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event)
{
    // One finger at a time: while m_pTouch is set, further touches are refused.
    if (!touch || m_pTouch || !m_pNodeShow || !m_pPager || !isVisible()) return false;
    const engine::CCPoint at = m_pNodeShow->convertToNodeSpace(touch->getLocation());
    const engine::CCSize area = m_pNodeShow->getContentSize();
    // Only touches strictly inside the page area count; the button row handles its own.
    if (!(at.x > 0 && at.x < area.width && at.y > 0 && at.y < area.height)) return false;
    m_pTouch = touch;
    // The direction is not known yet, so the pager and the inner list both see the start of the
    // touch. Without an inner list it can only be a page drag.
    m_pPager->ccTouchBegan(touch, event);
    m_bPageDrag = false;
    m_bDirectionDecided = false;
    if (m_pInnerList)
        m_pInnerList->ccTouchBegan(touch, event);
    else
        m_bPageDrag = true;
    return true;
}

void QD_LayerAllEvent::ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event)
{
    if (touch != m_pTouch) return;
    // The first move settles the direction, and it holds until the finger lifts.
    if (!m_bDirectionDecided) {
        m_bDirectionDecided = true;
        if (m_bPageDrag) {
            m_pPager->ccTouchMoved(touch, event);
            return;
        }
        const engine::CCPoint delta = touch->getDelta();
        // Compares whole points: a move of (-8, 3) turns pages, while (2, 5) scrolls the inner
        // list. A tie such as (4, 4) goes to the list as well.
        if (std::abs(static_cast<int>(delta.y)) < std::abs(static_cast<int>(delta.x))) {
            m_bPageDrag = true;
            m_pPager->ccTouchMoved(touch, event);
            // The side that lost gets an end event, or it would stay in the middle of a drag it
            // never hears about again.
            if (m_pInnerList) m_pInnerList->ccTouchEnded(touch, event);
        } else {
            m_pPager->ccTouchEnded(touch, event);
            if (m_pInnerList) m_pInnerList->ccTouchMoved(touch, event);
        }
        return;
    }
    if (m_bPageDrag)
        m_pPager->ccTouchMoved(touch, event);
    else if (m_pInnerList)
        m_pInnerList->ccTouchMoved(touch, event);
}

void QD_LayerAllEvent::ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event)
{
    if (touch != m_pTouch) return;
    // Cleared before anything else, so the next touch is accepted whichever branch follows.
    m_pTouch = nullptr;
    if (!m_bDirectionDecided) {
        // A tap that never moved. snapTo() may have left the pager without a delegate, so it is
        // put back before the release is passed on.
        m_pPager->setDelegate(this);
        m_pPager->ccTouchEnded(touch, event);
        if (!m_bPageDrag && m_pInnerList) m_pInnerList->ccTouchEnded(touch, event);
        return;
    }
    if (m_bPageDrag) {
        // Restored before the release, because the scrolling that follows has to reach
        // scrollViewDidScroll() for the page to snap.
        m_pPager->setDelegate(this);
        m_pPager->ccTouchEnded(touch, event);
    } else if (m_pInnerList) {
        m_pInnerList->ccTouchEnded(touch, event);
    }
}

void QD_LayerAllEvent::ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event)
{
    // A cancelled touch must free m_pTouch and let the page snap just as a normal release does.
    ccTouchEnded(touch, event);
}

// ---- paging

void QD_LayerAllEvent::scrollViewDidScroll(CCScrollView* view)
{
    // Acts only after the finger has lifted from a page drag. m_bMoving keeps the slide's own
    // scrolling from being taken for a new drag.
    if (view != m_pPager || !m_pPager || m_pPager->isDragging() || m_pPager->isTouchMoved() || m_bMoving ||
        !m_bPageDrag)
        return;
    const float x = m_pPager->getContainer()->getPositionX();
    const float w = m_pageSize.width;
    const int i = m_nCurIndex;
    // True while the pager still carries at least one whole point of speed from a flick.
    const bool coasting = static_cast<int>(m_pPager->getScrollDistance().x) != 0;
    int target = i;
    // Past a fifth of a page a flick turns it; a slow release needs half a page. With w = 600 and
    // page 1 current, x = -750 goes to page 2 when coasting but back to 1 otherwise, where -900 is
    // needed. Towards page 0 the limits are -480 and -300.
    if (x < -((i + 0.2f) * w))
        target = coasting || x <= -((i + 0.5f) * w) ? i + 1 : i;
    else if (x > -((i - 0.2f) * w))
        target = coasting || x >= -((i - 0.5f) * w) ? i - 1 : i;
    snapTo(target);
}

void QD_LayerAllEvent::snapTo(int target)
{
    if (target < 1) target = 0;
    // Keeps a drag on the last page there: with 7 panels, target 7 becomes 6.
    if (target >= m_nPanelCount) target = m_nPanelCount - 1;
    // Stops the pager's own coasting and any running slide, then detaches the delegate, so that
    // the position changes that follow do not call scrollViewDidScroll() again.
    m_pPager->unscheduleAllSelectors();
    m_pPager->getContainer()->stopAllActions();
    m_pPager->setDelegate(nullptr);
    changeSubLayer(target);
}

void QD_LayerAllEvent::changeSubLayer(int index)
{
    if (!m_pPager) return;
    // Not far enough to turn: the page goes straight back to its exact place, with no slide or
    // request.
    if (index == m_nCurIndex) {
        m_pPager->getContainer()->setPosition(engine::CCPoint(-(m_pageSize.width * index), 0));
        return;
    }
    if (engine::CCNode* overlay = getChildByTag(kOverlayTag)) overlay->removeFromParentAndCleanup(true);
    // Fixed pages were built in init() and need nothing from the server, so the slide starts at
    // once.
    if (index < m_nFixedCount) {
        m_nCurIndex = index;
        moveTable();
        return;
    }
    engine::CCArray* list = QD_MoneyEevntManager::getInstance()->getEventList();
    const int entry = index - m_nFixedCount;
    // With 4 fixed panels, index 6 is entry 2 of the store's list. The list may have shrunk since
    // the pages were counted.
    if (entry < 0 || static_cast<int>(list->count()) < entry + 1) {
        dirty();  // the list changed: the reset rebuilds the pages
        return;
    }
    // Set before the request, since moveTable() goes to m_nCurIndex and may not run until the
    // reply arrives.
    m_nCurIndex = index;
    cs_activity_info(static_cast<QD_MoneyEevntData*>(list->objectAtIndex(entry))->getActivityID());
}

void QD_LayerAllEvent::cs_activity_info(unsigned short activityID)
{
    const QD_MoneyEevntData* activity = QD_MoneyEevntManager::getInstance()->getEventDataByActivityID(activityID);
    // Details already in the store are shown without asking again. The slide follows m_nCurIndex,
    // not the id passed in, so the caller has to set that first.
    if (activity && activity->getUnitList()->count() > 0) {
        QD_Message::sharedQD_Message()->removeALLMessage();
        moveTable();
        return;
    }
    // The page stays where it is until the reply; the message covers the wait.
    QD_Message::sharedQD_Message()->showMessage(" ", kDetailWaitSeconds);
    playermsg::send(QD_MoneyEevntManager::kInfoRequest, QD_MoneyEevntManager::kInfoReply,
                    [&](SerBuffer& body) { body.WriteUINT16(activityID); });
}

void QD_LayerAllEvent::moveTable()
{
    if (!m_pPager) return;
    engine::CCNode* container = m_pPager->getContainer();
    const float w = m_pageSize.width;
    // A store event's page is built on its first visit and then found again by its tag until
    // onResetWnd() removes it.
    if (!container->getChildByTag(m_nCurIndex) && m_nCurIndex >= m_nFixedCount) {
        engine::CCArray* list = QD_MoneyEevntManager::getInstance()->getEventList();
        const unsigned int entry = static_cast<unsigned int>(m_nCurIndex - m_nFixedCount);
        const auto* activity =
            entry < list->count() ? static_cast<QD_MoneyEevntData*>(list->objectAtIndex(entry)) : nullptr;
        // Without units no page is added, so a later visit can still build it.
        if (activity && activity->getUnitList()->count() > 0) {
            engine::CCLayer* page = engine::CCLayer::create();
            page->setPosition(engine::CCPoint(m_nCurIndex * w, 0));
            container->addChild(page, 0, m_nCurIndex);
            if (QD_LayerEventDetail* detail = QD_LayerEventDetail::create(activity->getActivityID())) {
                detail->setPosition(engine::CCPoint(0, pageY()));
                // The detail has to be the wrapper's first child, because updateCell() looks for
                // it at position 0.
                page->addChild(detail);
            }
        }
    }
    m_bMoving = true;
    // During the slide no inner list is known, so a touch that begins then counts as a page drag.
    m_pInnerList = nullptr;

    // The button row keeps the current button second from the left, or
    // shows the row's end.
    const float view = m_pButtons->getViewSize().width;
    const float b = m_btnSize.width;
    // The number of whole buttons that fit; a width of 0 gives 0 rather than a division by zero.
    const int n = b > 0 ? static_cast<int>(view / b) : 0;
    const int total = m_nFixedCount + static_cast<int>(QD_MoneyEevntManager::getInstance()->getEventList()->count());
    float x = 0;
    // With 150-wide buttons, room for 4 and 9 in all, page 3 gives x = -300, so button 2 is
    // leftmost and 3 comes second. Page 7 has fewer than 4 buttons left from it on, so the row
    // stops at -750. If all buttons fit, x stays 0.
    if (total - m_nCurIndex < n)
        x = total > n ? b * (n - total) : 0;
    else
        x = m_nCurIndex < 1 ? 0 : b * (1 - m_nCurIndex);
    m_pButtons->setContentOffset(engine::CCPoint(x, 0), true);

    // Drops a slide still under way together with its pending updateCell(), so only the newest
    // target is finished.
    container->stopAllActions();
    container->runAction(engine::CCSequence::create(
        engine::CCMoveTo::create(kSlideSeconds, engine::CCPoint(-(w * m_nCurIndex), 0)),
        engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&QD_LayerAllEvent::updateCell)),
        nullptr));
    // The highlight moves as the slide starts, not when it ends.
    changeSelectByIndex();
}

void QD_LayerAllEvent::updateCell()
{
    // The slide is over, so scrolling may be judged as a drag again.
    m_bMoving = false;
    m_pPager->unscheduleAllSelectors();
    engine::CCNode* container = m_pPager->getContainer();
    container->stopAllActions();
    // Detached while the offset is set, so this final correction is not reported as scrolling; the
    // last line attaches the delegate again.
    m_pPager->setDelegate(nullptr);
    m_pPager->setContentOffset(engine::CCPoint(-(m_pageSize.width * m_nCurIndex), container->getPositionY()), false);
    m_pInnerList = nullptr;
    engine::CCNode* page = container->getChildByTag(m_nCurIndex);
    // Only the gift-money page and the event details offer an inner list. On other pages
    // m_pInnerList stays null and every drag turns pages.
    if (auto* gift = dynamic_cast<QD_MainLayerGiftMoney*>(page)) {
        m_pInnerList = gift->getScrollow();
    } else if (page && m_nCurIndex >= m_nFixedCount && page->getChildrenCount() > 0) {
        if (auto* detail = dynamic_cast<QD_LayerEventDetail*>(page->getChildren()->objectAtIndex(0)))
            m_pInnerList = detail->getTable();
    }
    m_pPager->setDelegate(this);
}

void QD_LayerAllEvent::changeSelectByIndex()
{
    auto buttonAt = [this](int index) -> QD_LayerEventBtn* {
        if (index < 0 || !m_pButtons) return nullptr;
        engine::extension::CCTableViewCell* cell = m_pButtons->cellAtIndex(static_cast<unsigned int>(index));
        // Buttons scrolled out of view have no cell to change; tableCellAtIndex() sets their
        // highlight when they come back.
        return cell ? dynamic_cast<QD_LayerEventBtn*>(cell->getChildByTag(kButtonTag)) : nullptr;
    };
    // -1 means that no button has been highlighted yet. If both indices are equal, the button is
    // switched off and on again and ends up selected.
    if (m_nPrevIndex != -1)
        if (QD_LayerEventBtn* previous = buttonAt(m_nPrevIndex)) previous->setSelect(false);
    if (QD_LayerEventBtn* current = buttonAt(m_nCurIndex)) current->setSelect(true);
    m_nPrevIndex = m_nCurIndex;
}

engine::extension::CCTableViewCell* QD_LayerAllEvent::tableCellAtIndex(CCTableView* table, unsigned int idx)
{
    engine::extension::CCTableViewCell* cell = table->dequeueCell();
    // A reused cell still holds the button of another index, so it is emptied before the new one
    // goes in.
    if (cell)
        cell->removeAllChildrenWithCleanup(true);
    else
        cell = engine::extension::CCTableViewCell::create();
    if (QD_LayerEventBtn* button = QD_LayerEventBtn::create(static_cast<int>(idx), m_nFixedCount)) {
        button->setPosition(engine::CCPoint(m_btnSize.width / 2, m_btnSize.height / 2));
        cell->addChild(button, 0, kButtonTag);
        // Takes the highlight from m_nCurIndex, which therefore has to be right before the table
        // is reloaded.
        button->setSelect(static_cast<int>(idx) == m_nCurIndex);
    }
    return cell;
}

unsigned int QD_LayerAllEvent::numberOfCellsInTableView(CCTableView*)
{
    return m_nPanelCount > 0 ? static_cast<unsigned int>(m_nPanelCount) : 0;
}

void QD_LayerAllEvent::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    if (!m_pPager) return;
    // Only the store's events are counted again; the fixed panels stay as init() chose them.
    m_nPanelCount = m_nFixedCount + static_cast<int>(QD_MoneyEevntManager::getInstance()->getEventList()->count());
    engine::CCNode* container = m_pPager->getContainer();
    // Configurable pages are rebuilt when shown; every tag past the fixed
    // panels goes, however many there were.
    std::vector<engine::CCNode*> stale;
    // Collected first and removed afterwards, since removing a child shifts the array being
    // walked.
    for (unsigned int i = 0; container->getChildren() && i < container->getChildren()->count(); ++i) {
        auto* child = static_cast<engine::CCNode*>(container->getChildren()->objectAtIndex(i));
        if (child->getTag() >= m_nFixedCount) stale.push_back(child);
    }
    for (engine::CCNode* child : stale) child->removeFromParentAndCleanup(true);
    // The inner list may belong to a page that was just removed.
    m_pInnerList = nullptr;
    m_nCurIndex = 0;
    // Reloaded after the panel count and current index are set, because the cells are built from
    // both.
    m_pButtons->reloadData();
    container->setContentSize(engine::CCSize(m_nPanelCount * m_pageSize.width, m_pageSize.height));
    container->setPosition(engine::CCPoint(0, 0));
    // Scrolls the button row back, moves the highlight to page 0 and, through updateCell(), finds
    // the inner list again.
    moveTable();
}

engine::CallFuncOSelector QD_LayerAllEvent::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    // Other selector names get null, so this screen handles only its close button.
    if (target != this || !name || std::strcmp(name, "onCloseClicked") != 0) return nullptr;
    return static_cast<engine::CallFuncOSelector>(&QD_LayerAllEvent::onCloseClicked);
}

void QD_LayerAllEvent::onCloseClicked(engine::CCObject*) { NSGameFunction::CCFunctionInterface::goFunctionHome(); }

bool QD_LayerAllEvent::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    // init() checks three of these right after loading the layout, so their names must match the
    // layout's member names exactly.
    return bindMember(name, "m_pNodeNaveigation", node, m_pNodeNaveigation) ||
           bindMember(name, "m_pNodeShow", node, m_pNodeShow) ||
           bindMember(name, "m_pNodeScroller", node, m_pNodeScroller) || bindMember(name, "m_pCoin", node, m_pCoin) ||
           bindMember(name, "m_pGold", node, m_pGold) || bindMember(name, "m_pReputation", node, m_pReputation) ||
           QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}
