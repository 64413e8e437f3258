/*
 * Drives the battlefield window: four tabbed pages (the ladder, the rankings, all records and the
 * player's own records) plus countdowns and the reset, purchase, guess and attack actions. init
 * builds the pages and fighter cells once, and changePage then attaches or shows the one chosen
 * and requests its data. Answers arrive in onMsgDeliver, which repaints from m_pInfo or passes the
 * buffer to the matching sc_ method. m_bTopFive decides which fighter list upFighters reads, and
 * the rank start and step members carry paging from a click to its answer. Set the data source
 * before init, because the child windows receive it there.
 */
#include "features/worldking/JN_LayerWorldKingMain.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "model/arena/QD_DataPVPManager.h"
#include "model/arena/QD_DataPVPRank.h"
#include "model/battle/QD_NetStructFight.h"
#include "features/battle/QD_SceneGame.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/PopupTags.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "ui/nav/JN_FunctionManager.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "platform/CCCommon.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/WireReader.h"
#include "features/worldking/JN_LayerWorldKingBuyTimes.h"
#include "features/worldking/JN_LayerWorldKingRank.h"
#include "features/worldking/JN_LayerWorldKingRecord.h"
#include "features/worldking/JN_LayerWorldKingRule.h"
#include "features/worldking/JN_NodeWorldKingFighter.h"
#include "model/worldking/JN_WorldKingFighter.h"
#include "model/worldking/JN_WorldKingInfo.h"
#include "features/worldking/JN_WorldKingInterface.h"
#include "model/worldking/JN_WorldKingTopFive.h"
#include "ui/widgets/NodeText.h"

// These ids match the cases of onMsgDeliver one for one. A case added there without an entry here
// would not be registered for.
const int JN_LayerWorldKingMain::kReplies[12] = {13605, 13602, 13618, 13620, 13608, 13611,
                                                 13634, 13629, 13614, 13636, 13641, 13643};

namespace {

/// The world menu, which the close button returns to.
constexpr int kWorldMenuFunction = 402;
/// Seconds between two redraws of the countdowns.
constexpr float kCountdownStep = 1.0f;

void waitFor(float seconds) { QD_Message::sharedQD_Message()->showMessage("", seconds); }
void stopWaiting() { QD_Message::sharedQD_Message()->removeALLMessage(); }

// Deadlines are server timestamps, so they are compared with the server's clock and not the
// device's.
long long kingMainServerNow() { return SocketClient::getInstance()->getServerTime(); }


/// The text of refusal 1, 2 or 3 of an answer as a toast; other codes show nothing.
void toastRefusal(uint8_t result, const std::array<const char*, 3>& texts)
{
    // Result 2 picks texts[1]. The range test keeps the index inside the array for codes such as 0
    // or 0xFF.
    if (result >= 1 && result <= 3) QD_Message::toast(texts[result - 1]);
}

/// The low 8 bits of a page start, as the request carries it.
signed char wireStart(int start) { return static_cast<signed char>(start & 0xFF); }

}  // namespace

JN_LayerWorldKingMain::JN_LayerWorldKingMain() : m_pTarget(QD_DataPVPRank::create())
{
    // create returns an autoreleased object, so it is retained here and released in the
    // destructor. AlienFight refills this one record for each attack instead of replacing it.
    m_pTarget->retain();
    for (int id : kReplies)
        SocketClient::getInstance()->registerResponseObject(
                id, static_cast<engine::NodeDataSelector>(&JN_LayerWorldKingMain::onServerMsgRecv), this);
}

JN_LayerWorldKingMain::~JN_LayerWorldKingMain()
{
    // Tells the server that the player has left the battlefield, through the current interface
    // when this window was never given one.
    if (JN_WorldKingInterface* king = m_pInterface ? m_pInterface : JN_WorldKingInterface::current())
        king->cs_alien_leave();
    if (SocketClient::isAlive())
        for (int id : kReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    m_pTarget->release();
    // The pages are made with new and owned by this window, whether or not a container holds them
    // at the moment.
    releaseMember(m_pRankWnd);
    for (auto*& page : m_pRecordWnds) releaseMember(page);
    releaseMember(m_pSessionttf);
    releaseMember(m_pEndTimettf);
    releaseMember(m_pEndTimeTitlettf);
    releaseMember(m_pListContainer);
    for (auto*& tab : m_pTabs) releaseMember(tab);
    releaseMember(m_pNodeMailNum);
    releaseMember(m_pMailNum);
    releaseMember(m_pFighterContainer);
    releaseMember(m_pRecordContainer);
    for (auto*& place : m_pNodePos) releaseMember(place);
    releaseMember(m_pNodeRank);
    releaseMember(m_pListContainerL);
    releaseMember(m_pListContainerR);
    releaseMember(m_pTopFiveBtn);
    releaseMember(m_pResetBtn);
    releaseMember(m_pBuyBtn);
    releaseMember(m_pLeftPreBtn);
    releaseMember(m_pRightPreBtn);
    releaseMember(m_pRestoreTimesTtf);
    releaseMember(m_pLeftTimesTtf);
    releaseMember(m_pRestoreTimesTtfD);
    releaseMember(m_pLeftTimesTtfD);
}

bool JN_LayerWorldKingMain::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    m_pInterface = dynamic_cast<JN_WorldKingInterface*>(source);
    holdDataSource(m_pInterface);
    return m_pInterface != nullptr;
}

bool JN_LayerWorldKingMain::init(JN_WorldKingInfo* info)
{
    if (!info || !QD_LayerWindow::init()) return false;
    m_pInfo = info;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    // Has to run before createPages, which copies the content sizes of these containers into the
    // pages.
    NSGameHelper::adjustScrollNode(m_pListContainerL);
    NSGameHelper::adjustScrollNode(m_pListContainerR);
    NSGameHelper::adjustScrollNode(m_pListContainer);
    addChild(root);
    for (engine::CCMenuItemImage* tab : m_pTabs)
        if (tab) tab->setIsScale(false);
    // Pages and cells must exist before changePage shows the first page. The cells stay hidden
    // until the answer to that page's request reaches upFighters.
    createPages();
    createFighters();
    changePage(kWorldKingLadderPage);
    onResetWnd();
    return true;
}

void JN_LayerWorldKingMain::createPages()
{
    // The reference from new stays with the window, so changePage can detach the page and attach
    // it again without it being destroyed.
    m_pRankWnd = new JN_LayerWorldKingRank();
    if (m_pRankWnd->setDataSource(m_pInterface) && m_pRankWnd->init()) {
        if (m_pListContainerL) m_pRankWnd->setScrollSizeL(m_pListContainerL->getContentSize());
        if (m_pListContainerR) m_pRankWnd->setScrollSizeR(m_pListContainerR->getContentSize());
    } else {
        // A page that fails to initialise is given up and left null; changePage and attach both
        // skip null pages, so the rest of the window still works.
        m_pRankWnd->release();
        m_pRankWnd = nullptr;
    }
    // The type doubles as the index into m_pRecordWnds, so the two constants have to remain within
    // the 0 and 1 that getRecordWindow accepts.
    for (int type : {JN_LayerWorldKingRecord::kGlobal, JN_LayerWorldKingRecord::kOwn}) {
        auto* page = new JN_LayerWorldKingRecord();
        if (!page->setDataSource(m_pInterface) || !page->init(type)) {
            page->release();
            continue;
        }
        if (m_pListContainer) page->setScrollSize(m_pListContainer->getContentSize());
        m_pRecordWnds[type] = page;
    }
}

void JN_LayerWorldKingMain::attach(engine::CCNode* page, engine::CCNode* container)
{
    // A node may have only one parent, so a page that is already attached is left where it is.
    if (page && container && !page->getParent()) container->addChild(page);
}

JN_LayerWorldKingRecord* JN_LayerWorldKingMain::getRecordWindow(int type) const
{
    return type == 0 || type == 1 ? m_pRecordWnds[type] : nullptr;
}

// Builds a cell for a fighter, or an empty one for null, to be filled later by setNewData. The
// result is autoreleased, so the caller has to add it to a node to keep it.
JN_NodeWorldKingFighter* JN_LayerWorldKingMain::createFighter(JN_WorldKingFighter* fighter)
{
    auto* cell = new JN_NodeWorldKingFighter();
    if (!cell->setDataSource(m_pInterface) || !cell->init(fighter)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

void JN_LayerWorldKingMain::createFighters()
{
    for (int i = 0; i < kCells; ++i) {
        // Cell i belongs to place i. When the layout has no such place the slot stays null and
        // upFighters skips it, so the other fighters do not shift.
        m_pCells[i] = nullptr;
        if (!m_pNodePos[i]) continue;
        // Clears whatever the place holds, so calling this again does not stack cells on each
        // other.
        m_pNodePos[i]->removeAllChildrenWithCleanup(true);
        m_pCells[i] = createFighter(nullptr);
        if (!m_pCells[i]) continue;
        m_pCells[i]->setVisible(false);
        m_pNodePos[i]->addChild(m_pCells[i]);
    }
}

JN_NodeWorldKingFighter* JN_LayerWorldKingMain::getCell(int index) const
{
    return index >= 0 && index < kCells ? m_pCells[index] : nullptr;
}

engine::CCMenuItemImage* JN_LayerWorldKingMain::getTab(int index) const
{
    return index >= 0 && index < kPages ? m_pTabs[index] : nullptr;
}

// ---- Pages ---------------------------------------------------------------

void JN_LayerWorldKingMain::changePage(int page)
{
    // All tabs are reset first; then the chosen one is disabled and shown as selected, so the open
    // page cannot be requested again through its own tab.
    for (engine::CCMenuItemImage* tab : m_pTabs) {
        if (!tab) continue;
        tab->setEnabled(true);
        tab->unselected();
    }
    // Without cleanup the page keeps its actions and scheduled callbacks, which it needs when it
    // is attached again.
    if (m_pRankWnd) m_pRankWnd->removeFromParentAndCleanup(false);
    for (JN_LayerWorldKingRecord* records : m_pRecordWnds)
        if (records) records->removeFromParentAndCleanup(false);
    nodetext::show(m_pFighterContainer, false);
    nodetext::show(m_pRecordContainer, false);
    nodetext::show(m_pNodeRank, false);
    // Stored before the range test: an index out of range leaves every page hidden and no tab
    // selected.
    m_nPage = page;
    if (page < 0 || page >= kPages) return;
    if (m_pTabs[page]) {
        m_pTabs[page]->setEnabled(false);
        m_pTabs[page]->selected();
    }
    switch (page) {
    case kWorldKingLadderPage: goFighterPage(); break;
    case kWorldKingRankPage: goRankPage(); break;
    case kWorldKingRecordPage: goRecordPage(); break;
    // The range test leaves just the player's own records for this branch.
    default: goSelfRecordPage(); break;
    }
}

void JN_LayerWorldKingMain::goFighterPage()
{
    waitFor(JN_WorldKingInterface::kWaitSeconds);
    nodetext::show(m_pFighterContainer, true);
    // Stays disabled until upFighters has the list, so the view cannot be switched while a request
    // is open.
    if (m_pTopFiveBtn) m_pTopFiveBtn->setEnabled(false);
    if (!m_pInterface) return;
    // A player who has signed up sees the own ladder; anyone else gets the top five. m_bTopFive
    // records which list was asked for, because upFighters does not learn it from the answer.
    if (m_pInfo->getIsSign()) {
        m_pInterface->cs_alien_info(kWorldKingRefresh);
        m_bTopFive = false;
    } else {
        m_pInterface->cs_alien_first_five();
        m_bTopFive = true;
    }
}

void JN_LayerWorldKingMain::goRankPage()
{
    waitFor(kRankWaitSeconds);
    // Opening the page starts both rankings from the top, which also disables both previous-page
    // buttons.
    m_nKillRankStart = 0;
    m_nContinuousRankStart = 0;
    showPreviousPageButtons();
    if (m_pInterface) {
        // The two rankings are separate requests, answered by 13611 and 13608, and each is paged
        // on its own.
        m_pInterface->cs_alien_kill_continuous_rank(0, kRankRows);
        m_pInterface->cs_alien_kill_num_rank(0, kRankRows);
    }
    nodetext::show(m_pNodeRank, true);
    // One window holds both lists, with a size for each side set in createPages, so it is attached
    // only once.
    attach(m_pRankWnd, m_pListContainerL);
}

void JN_LayerWorldKingMain::goRecordPage()
{
    waitFor(JN_WorldKingInterface::kWaitSeconds);
    nodetext::show(m_pRecordContainer, true);
    attach(m_pRecordWnds[JN_LayerWorldKingRecord::kGlobal], m_pListContainer);
    if (m_pInterface) m_pInterface->cs_alien_record(0, kRecordRows);
}

void JN_LayerWorldKingMain::goSelfRecordPage()
{
    waitFor(JN_WorldKingInterface::kWaitSeconds);
    // Opening the page counts as reading the new records; the repaint that follows hides the
    // number badge.
    m_pInfo->setNewSelfRecord(0);
    onResetWnd();
    nodetext::show(m_pRecordContainer, true);
    attach(m_pRecordWnds[JN_LayerWorldKingRecord::kOwn], m_pListContainer);
    if (m_pInterface) m_pInterface->cs_alien_self_record(0, kRecordRows);
}

// Fills the cells from the list that m_bTopFive selects and brings the buttons into line with it.
// It reads the stored lists, so those must be up to date before the call.
void JN_LayerWorldKingMain::upFighters()
{
    stopWaiting();
    engine::CCArray* list = nullptr;
    if (m_bTopFive) list = m_pInterface ? m_pInterface->getTopFive()->getFighters() : nullptr;
    else list = m_pInfo->getFighters();
    // Hidden first so that a shorter list does not leave fighters of the previous one standing.
    for (JN_NodeWorldKingFighter* cell : m_pCells) nodetext::show(cell, false);
    const unsigned int count = list ? list->count() : 0;
    // A seventh fighter and beyond have no place on the ladder.
    for (unsigned int i = 0; i < count && i < static_cast<unsigned int>(kCells); ++i) {
        auto* fighter = dynamic_cast<JN_WorldKingFighter*>(list->objectAtIndex(i));
        // An entry of another type ends the fill, and the cells after it stay hidden.
        if (!fighter) break;
        JN_NodeWorldKingFighter* cell = m_pCells[i];
        if (!cell) continue;
        cell->setNewData(fighter);
        // Cells react to presses only on the player's own ladder, not in the top five view.
        cell->setEnabled(!m_bTopFive);
        cell->setVisible(true);
    }
    const bool signedUp = m_pInfo->getIsSign();
    if (m_pTopFiveBtn) {
        // Undoes the disabling done when the list was requested. The title names the view that the
        // next press leads to.
        m_pTopFiveBtn->setEnabled(true);
        NSGameHelper::setControlButtonTitleAllState(m_pTopFiveBtn, m_bTopFive ? "返回战场" : "战场前五");
    }
    // A player who has not signed up has no ladder to return to, so the toggle is hidden along
    // with the reset and purchase buttons.
    nodetext::show(m_pTopFiveBtn, signedUp);
    nodetext::show(m_pResetBtn, signedUp);
    nodetext::show(m_pBuyBtn, signedUp);
}

// ---- Refresh and countdowns ---------------------------------------------

void JN_LayerWorldKingMain::onResetWnd()
{
    if (!m_pInfo) return;
    const bool signedUp = m_pInfo->getIsSign();
    // Without a sign-up there is no group to name, so the title shows battlefield 1.
    nodetext::setPrinted(m_pSessionttf, "第%d战场", signedUp ? static_cast<int>(m_pInfo->getGroupID()) : 1);
    nodetext::setPrinted(m_pLeftTimesTtf, "%d/%d", static_cast<int>(m_pInfo->getLeftTimes()),
                 static_cast<int>(m_pInfo->getTotalTimes()));
    nodetext::setPrinted(m_pMailNum, "%d", m_pInfo->getNewSelfRecord());
    nodetext::show(m_pNodeMailNum, m_pInfo->getNewSelfRecord() > 0);
    nodetext::show(m_pBuyBtn, signedUp);
    nodetext::show(m_pLeftTimesTtf, signedUp);
    nodetext::show(m_pRestoreTimesTtf, signedUp);
    nodetext::show(m_pLeftTimesTtfD, signedUp);
    nodetext::show(m_pRestoreTimesTtfD, signedUp);
    nodetext::show(m_pEndTimeTitlettf, true);
    // Fills the clocks at once instead of leaving them stale until the next step of tick.
    showCountdowns();
}

void JN_LayerWorldKingMain::tick(float dt)
{
    JN_FunctionMainWnd::tick(dt);
    m_fElapsed += dt;
    if (m_fElapsed < kCountdownStep) return;
    // Dropping the surplus only shifts the moment of the next redraw; the clocks are worked out
    // anew from timestamps and do not drift.
    m_fElapsed = 0;
    showCountdowns();
}

void JN_LayerWorldKingMain::showCountdowns()
{
    if (!m_pInfo) return;
    const long long now = kingMainServerNow();
    if (m_pEndTimettf) {
        // An end already passed shows as zero and not as a negative time.
        const long long left = std::max(0LL, static_cast<long long>(m_pInfo->getEndTimestamp()) - now);
        m_pEndTimettf->setString(NSGameHelper::formatTimeStringHMS_colon(left).c_str());
    }
    if (m_pRestoreTimesTtf) {
        const long long left = std::max(0LL, static_cast<long long>(m_pInfo->getRestoreTimes()) - now);
        m_pRestoreTimesTtf->setString(NSGameHelper::formatTimeStringHMS_colon(left).c_str());
    }
    if (m_pResetBtn) {
        // Not clamped, because the value also picks the title. With a reset time of 5000 and a
        // clock of 4940 the button shows 60 seconds; from 5000 on it shows the action.
        // onResetClicked uses the same limit of 1, so title and behaviour agree.
        const long long left = static_cast<long long>(m_pInfo->getResetTimestamp()) - now;
        NSGameHelper::setControlButtonTitleAllState(
                m_pResetBtn, left >= 1 ? NSGameHelper::formatTimeStringHMS_colon(left).c_str() : "战术重置");
    }
}

// ---- Layout binding ------------------------------------------------------

bool JN_LayerWorldKingMain::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                      engine::CCNode* node)
{
    if (JN_FunctionMainWnd::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    // The order gives the page index: changePage uses a page number directly as an index into
    // m_pTabs.
    static const char* const kTabNames[kPages] = {"shopBtn0", "shopBtn1", "shopBtn2", "shopBtn3"};
    static const char* const kPlaceNames[kCells] = {"nodePos0", "nodePos1", "nodePos2",
                                                    "nodePos3", "nodePos4", "nodePos5"};
    for (int i = 0; i < kPages; ++i)
        if (bindMember(name, kTabNames[i], node, m_pTabs[i])) return true;
    // Place i receives entry i of the fighter list, so the order of these names fixes who stands
    // where.
    for (int i = 0; i < kCells; ++i)
        if (bindMember(name, kPlaceNames[i], node, m_pNodePos[i])) return true;
    return bindMember(name, "m_pSessionttf", node, m_pSessionttf) ||
           bindMember(name, "m_pEndTimettf", node, m_pEndTimettf) ||
           bindMember(name, "m_pEndTimeTitlettf", node, m_pEndTimeTitlettf) ||
           bindMember(name, "m_pListContainer", node, m_pListContainer) ||
           bindMember(name, "m_pNodeMailNum", node, m_pNodeMailNum) || bindMember(name, "m_pMailNum", node, m_pMailNum) ||
           bindMember(name, "m_pFighterContainer", node, m_pFighterContainer) ||
           bindMember(name, "m_pRecordContainer", node, m_pRecordContainer) ||
           bindMember(name, "m_pNodeRank", node, m_pNodeRank) ||
           bindMember(name, "m_pListContainerL", node, m_pListContainerL) ||
           bindMember(name, "m_pListContainerR", node, m_pListContainerR) ||
           bindMember(name, "m_pTopFiveBtn", node, m_pTopFiveBtn) || bindMember(name, "m_pResetBtn", node, m_pResetBtn) ||
           bindMember(name, "m_pBuyBtn", node, m_pBuyBtn) || bindMember(name, "m_pLeftPreBtn", node, m_pLeftPreBtn) ||
           bindMember(name, "m_pRightPreBtn", node, m_pRightPreBtn) ||
           bindMember(name, "m_pRestoreTimesTtf", node, m_pRestoreTimesTtf) ||
           bindMember(name, "m_pLeftTimesTtf", node, m_pLeftTimesTtf) ||
           bindMember(name, "m_pRestoreTimesTtfD", node, m_pRestoreTimesTtfD) ||
           bindMember(name, "m_pLeftTimesTtfD", node, m_pLeftTimesTtfD);
}

// Serves the menu items, which are the tabs and the close button. The control buttons have a
// different handler type and are resolved in the method below.
engine::CallFuncOSelector JN_LayerWorldKingMain::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                const char* name)
{
    if (target != this || !name) return nullptr;
    using S = engine::CallFuncOSelector;
    if (std::strcmp(name, "onPage0Clicked") == 0) return static_cast<S>(&JN_LayerWorldKingMain::onPage0Clicked);
    if (std::strcmp(name, "onPage1Clicked") == 0) return static_cast<S>(&JN_LayerWorldKingMain::onPage1Clicked);
    if (std::strcmp(name, "onPage2Clicked") == 0) return static_cast<S>(&JN_LayerWorldKingMain::onPage2Clicked);
    if (std::strcmp(name, "onPage3Clicked") == 0) return static_cast<S>(&JN_LayerWorldKingMain::onPage3Clicked);
    if (std::strcmp(name, "onCloseClick") == 0) return static_cast<S>(&JN_LayerWorldKingMain::onCloseClick);
    return nullptr;
}

engine::ControlSelector JN_LayerWorldKingMain::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                             const char* name)
{
    if (target != this || !name) return nullptr;
    using S = engine::ControlSelector;
    if (std::strcmp(name, "onRuleClicked") == 0) return static_cast<S>(&JN_LayerWorldKingMain::onRuleClicked);
    if (std::strcmp(name, "onTop5Clicked") == 0) return static_cast<S>(&JN_LayerWorldKingMain::onTop5Clicked);
    if (std::strcmp(name, "onGuessClicked") == 0) return static_cast<S>(&JN_LayerWorldKingMain::onGuessClicked);
    if (std::strcmp(name, "onResetClicked") == 0) return static_cast<S>(&JN_LayerWorldKingMain::onResetClicked);
    // Compared with strcmp, so each name must match the layout's callback exactly, case included.
    if (std::strcmp(name, "onLeftNextClicked") == 0)
        return static_cast<S>(&JN_LayerWorldKingMain::onLeftNextClicked);
    if (std::strcmp(name, "onLeftPreClicked") == 0) return static_cast<S>(&JN_LayerWorldKingMain::onLeftPreClicked);
    if (std::strcmp(name, "onRightNextClicked") == 0)
        return static_cast<S>(&JN_LayerWorldKingMain::onRightNextClicked);
    if (std::strcmp(name, "onRightPreClicked") == 0)
        return static_cast<S>(&JN_LayerWorldKingMain::onRightPreClicked);
    if (std::strcmp(name, "onBuyClicked") == 0) return static_cast<S>(&JN_LayerWorldKingMain::onBuyClicked);
    return nullptr;
}

// ---- Buttons -------------------------------------------------------------

void JN_LayerWorldKingMain::onPage0Clicked(engine::CCObject*) { changePage(kWorldKingLadderPage); }
void JN_LayerWorldKingMain::onPage1Clicked(engine::CCObject*) { changePage(kWorldKingRankPage); }
void JN_LayerWorldKingMain::onPage2Clicked(engine::CCObject*) { changePage(kWorldKingRecordPage); }
void JN_LayerWorldKingMain::onPage3Clicked(engine::CCObject*) { changePage(kWorldKingSelfRecordPage); }

void JN_LayerWorldKingMain::onCloseClick(engine::CCObject* sender)
{
    JN_FunctionManager::getInstance()->goFunction(kWorldMenuFunction, sender);
}

void JN_LayerWorldKingMain::onRuleClicked(engine::CCObject*, unsigned int)
{
    if (JN_LayerWorldKingRule* rules = JN_LayerWorldKingRule::create()) pushLayer(rules, false);
}

void JN_LayerWorldKingMain::onTop5Clicked(engine::CCObject*, unsigned int)
{
    waitFor(JN_WorldKingInterface::kWaitSeconds);
    if (m_pTopFiveBtn) m_pTopFiveBtn->setEnabled(false);
    if (m_pInterface) {
        // The flag still holds the view on screen, so the request asks for the other one.
        if (m_bTopFive) m_pInterface->cs_alien_info(kWorldKingRefresh);
        else m_pInterface->cs_alien_first_five();
    }
    // Flipped only after the request has been chosen, so that upFighters reads the list that was
    // asked for.
    m_bTopFive = !m_bTopFive;
}

void JN_LayerWorldKingMain::onGuessClicked(engine::CCObject*, unsigned int)
{
    waitFor(JN_WorldKingInterface::kWaitSeconds);
    // Nothing opens yet: the dialog is created when 13614 arrives in onMsgDeliver.
    if (m_pInterface) m_pInterface->cs_alien_guess_info();
}

void JN_LayerWorldKingMain::onResetClicked(engine::CCObject*, unsigned int)
{
    if (!m_pInfo) return;
    const long long left = static_cast<long long>(m_pInfo->getResetTimestamp()) - kingMainServerNow();
    // Less than a second left counts as ready; before that the toast tells how long to wait.
    if (left >= 1) {
        const std::string text = NSGameHelper::formatTimeStringHMS(left) + "后才可以战术重置";
        QD_Message::toast(text.c_str());
        return;
    }
    QD_Message* popups = QD_Message::sharedQD_Message();
    QD_RoleData* role = QD_RoleData::getInstance();
    // Both balances count towards the price, and widening the first keeps the sum from overflowing
    // an int. Balances of 30 and 25 cover a price of 50.
    const long long diamonds = static_cast<long long>(role->getGold()) + role->getGoldBoune();
    QD_LayerWindow* box = nullptr;
    if (diamonds < m_pInfo->getResetNeedGold()) {
        // This box calls back the role object for the top-up, while the confirmation box below
        // calls this window.
        box = popups->createMessageBox2("提示", "钻石不足，是否充值？", "充值", "取消", role,
                                        static_cast<engine::CallFuncOSelector>(&QD_RoleData::onGoCharge), nullptr);
    } else {
        // In UTF-8 the sentence takes under 120 bytes even with the longest int, so it fits. The
        // doubled percent sign prints a single one.
        char text[256];
        std::snprintf(text, sizeof text, "战术重置将同步您当前阵容到战场，并100%%回满生命值，该操作需要消耗%d钻石。",
                      static_cast<int>(m_pInfo->getResetNeedGold()));
        box = popups->createMessageBox2("提示", text, "确认", "取消", this,
                                        static_cast<engine::CallFuncOSelector>(&JN_LayerWorldKingMain::confirmReset),
                                        nullptr);
    }
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (!box || !scene) return;
    // The toast's tag: the next toast takes the box's place.
    box->setTag(popup::kToastTag);
    scene->addChild(box, box->getZOrder(), popup::kToastTag);
}

void JN_LayerWorldKingMain::confirmReset(engine::CCObject*)
{
    // The answer is 13618, which sc_alien_reset applies; no local state changes before it.
    if (m_pInterface) m_pInterface->cs_alien_reset();
}

void JN_LayerWorldKingMain::onLeftNextClicked(engine::CCObject*, unsigned int)
{
    if (!m_pInterface) return;
    // Only the step is noted here. The start moves in pageAnswered once rows have come back, so
    // asking beyond the last page leaves the position where it was.
    m_nKillRankStep = kRankRows;
    m_pInterface->cs_alien_kill_num_rank(wireStart(m_nKillRankStart + kRankRows), kRankRows);
}

void JN_LayerWorldKingMain::onLeftPreClicked(engine::CCObject*, unsigned int)
{
    // The first page has no predecessor, and a negative start must not be sent.
    if (!m_pInterface || m_nKillRankStart <= 0) return;
    m_nKillRankStep = -kRankRows;
    m_pInterface->cs_alien_kill_num_rank(wireStart(m_nKillRankStart - kRankRows), kRankRows);
}

void JN_LayerWorldKingMain::onRightNextClicked(engine::CCObject*, unsigned int)
{
    if (!m_pInterface) return;
    // The right list keeps its own start and step, so paging it does not disturb the left one.
    m_nContinuousRankStep = kRankRows;
    m_pInterface->cs_alien_kill_continuous_rank(wireStart(m_nContinuousRankStart + kRankRows), kRankRows);
}

void JN_LayerWorldKingMain::onRightPreClicked(engine::CCObject*, unsigned int)
{
    if (!m_pInterface || m_nContinuousRankStart <= 0) return;
    // A negative step makes pageAnswered move the start back by one page.
    m_nContinuousRankStep = -kRankRows;
    m_pInterface->cs_alien_kill_continuous_rank(wireStart(m_nContinuousRankStart - kRankRows), kRankRows);
}

void JN_LayerWorldKingMain::onBuyClicked(engine::CCObject*, unsigned int)
{
    if (JN_LayerWorldKingBuyTimes* dialog = JN_LayerWorldKingBuyTimes::create()) pushLayer(dialog, false);
}

// ---- Answers -------------------------------------------------------------

void JN_LayerWorldKingMain::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    // Answers handled without the buffer rely on the shared record being updated already; the
    // others are read by the method called.
    switch (messageId) {
    case 13602:
    case 13605:
    case 13634: upFighters(); break;
    // Start and step go by reference, so one method can page either ranking.
    case 13608: pageAnswered(buffer, m_nKillRankStart, m_nKillRankStep); break;
    case 13611: pageAnswered(buffer, m_nContinuousRankStart, m_nContinuousRankStep); break;
    case 13614:
        stopWaiting();
        if (m_pInterface)
            if (QD_LayerWindow* guess = m_pInterface->createGuessDialog()) pushLayer(guess, false);
        break;
    case 13618: sc_alien_reset(buffer); break;
    case 13620: sc_alien_fight(buffer); break;
    case 13629:
    case 13636:
    case 13643: onResetWnd(); break;
    case 13641: sc_alien_buy_times(buffer); break;
    default: break;
    }
}

// Completes a page request: the start moves only if the answer holds rows. From start 20 with a
// step of 10, an answer of 7 rows moves it to 30, while an empty one leaves 20 and shows the
// toast.
void JN_LayerWorldKingMain::pageAnswered(SerBuffer* buffer, int& start, int& step)
{
    stopWaiting();
    // Stays 0 if the count cannot be read, so a cut answer is treated like an empty page.
    uint16_t rows = 0;
    playermsg::WireReader(buffer).u16(rows);
    if (rows != 0) start += step;
    else QD_Message::toast("没有更多排名");
    // goRankPage sends its requests without setting a step, so a leftover one would push the start
    // away from 0.
    step = 0;
    showPreviousPageButtons();
}

void JN_LayerWorldKingMain::showPreviousPageButtons()
{
    if (m_pLeftPreBtn) m_pLeftPreBtn->setEnabled(m_nKillRankStart > 0);
    if (m_pRightPreBtn) m_pRightPreBtn->setEnabled(m_nContinuousRankStart > 0);
}

void JN_LayerWorldKingMain::sc_alien_reset(SerBuffer* buffer)
{
    stopWaiting();
    playermsg::WireReader in(buffer);
    uint8_t result = 0xFF;
    // An answer without a result byte ends the wait and changes nothing.
    if (!in.u8(result)) return;
    switch (result) {
    case 0: {
        QD_Message::toast("战术重置成功");
        uint32_t resetTime = 0;
        if (!in.u32(resetTime)) {
            engine::CCLog("[Error]:world king reset 13618 cut short");
            return;
        }
        m_pInfo->setResetTimestamp(static_cast<int>(resetTime));
        // The fighter list is optional. It is read from the point where the reset time ended, so
        // the order of these reads must follow the message.
        if (buffer->remaining() > 0) m_pInfo->readFightersOnly(buffer);
        upFighters();
        // Puts the new waiting time on the reset button at once.
        showCountdowns();
        break;
    }
    default: toastRefusal(result, {"钻石不足", "活动未开启", "未参战"}); break;
    }
}

void JN_LayerWorldKingMain::sc_alien_buy_times(SerBuffer* buffer)
{
    stopWaiting();
    playermsg::WireReader in(buffer);
    uint8_t result = 0xFF;
    if (!in.u8(result)) return;
    switch (result) {
    case 0: {
        QD_Message::toast("购买成功");
        uint8_t left = 0;
        // The answer carries the new number of attempts itself, not the amount bought, so it
        // replaces the stored value. If it is cut short the old number stays.
        if (in.u8(left)) m_pInfo->setLeftTimes(left);
        else engine::CCLog("[Error]:world king purchase 13641 cut short");
        onResetWnd();
        break;
    }
    default: toastRefusal(result, {"钻石不足", "功能未开放", "次数超过存储上限"}); break;
    }
}

void JN_LayerWorldKingMain::sc_alien_fight(SerBuffer* buffer)
{
    stopWaiting();
    playermsg::WireReader in(buffer);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    // Success is 1 in this answer, unlike the reset and purchase answers, where it is 0.
    if (result != 1) {
        QD_Message::toast(JN_WorldKingInterface::errorstr(result));
        return;
    }
    uint16_t fights = 0;
    // An answer without a fight record ends here, with no battle and no change of rank.
    if (!in.u16(fights) || fights == 0) return;
    QD_NetStructFight reader;
    sc_fight* fight = reader.sc_fight_request(buffer);
    uint16_t newRank = 0;
    uint32_t reputation = 0;
    // Reading goes on where the fight record stopped: first the new rank, then the reputation.
    // Both have to be present before any state is touched.
    playermsg::WireReader after(buffer);
    if (!fight || !after.u16(newRank) || !after.u32(reputation)) {
        // A record the reader refuses, or an answer cut before the rank change:
        // no battle and no change.
        engine::CCLog("[Error]:world king fight 13620 cut short; no battle");
        // No battle scene takes over the record on this path, so it has to be freed here.
        QD_SceneGame::releaseFightData(fight);
        return;
    }
    fight->kind = 8;
    auto* outcome = new p_result_ranking();
    // Taken before setMyRank overwrites it, so the result can show the change. Moving from 12 to 9
    // gives an old rank of 12 and a new one of 9.
    outcome->oldRank = static_cast<uint16_t>(m_pInfo->getMyRank());
    outcome->target = m_pTarget;
    outcome->win = fight->result;
    // The name AlienFight noted when the attack was sent.
    m_pTarget->m_sRoleName = m_sTargetName;
    // Whatever follows the reputation is the refreshed ladder, which upFighters then shows.
    if (buffer->remaining() > 0) m_pInfo->readFightersOnly(buffer);
    outcome->reputation = static_cast<int32_t>(reputation);
    upFighters();
    if (m_pInfo->getMyRank() != newRank) {
        QD_Message::toast("排名已经产生变化");
        m_pInfo->setMyRank(newRank);
    }
    outcome->newRank = newRank;
    engine::CCScene* battle = QD_SceneGame::scene(fight, outcome, kBattleMap);
    // Pushed and not replaced, so this window's scene waits underneath and returns when the battle
    // is popped.
    if (battle) engine::CCDirector::sharedDirector()->pushScene(battle);
}

// ---- Attack --------------------------------------------------------------

void JN_LayerWorldKingMain::AlienFight(QD_DataPVPRank* target)
{
    if (!target) return;
    // The fields are copied because the answer comes later, and by then the caller's record may
    // have been changed or released.
    m_pTarget->setRoleID(target->getRoleID());
    m_pTarget->setIsMale(target->getIsMale());
    m_pTarget->setRoleLevel(target->getRoleLevel());
    m_pTarget->setRoleTitle(target->getRoleTitle());
    m_pTarget->setRoleFightPower(target->getRoleFightPower());
    m_pTarget->setRoleRank(target->getRoleRank());
    m_pTarget->setHead(target->getHead());
    m_pTarget->setCanFight(target->getCanFight());
    m_pTarget->m_sRoleName = target->m_sRoleName;
    m_sTargetName = target->m_sRoleName;
    JN_WorldKingInterface* king = m_pInterface ? m_pInterface : JN_WorldKingInterface::current();
    // The request carries the rank as a short, so it has to stay within 32767. The answer is
    // handled in sc_alien_fight.
    if (king)
        king->cs_alien_fight(static_cast<int>(m_pTarget->getRoleID()), static_cast<short>(m_pTarget->getRoleRank()));
}
