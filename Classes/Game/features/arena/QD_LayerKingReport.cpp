/*
 * Shows one page of fight records for a round, with tabs for rounds 1 to 3 and a switch between
 * all fights and the player's own. reSetData() takes in a page, picks out the player's fights and
 * calls showAll(), which decides the list the table reads and reloads it. Tab presses go through
 * askRound() and pulls past an end through askPage(); both only send a request, and the display
 * changes when a page is handed to reSetData(). That method uses the table and m_pOwnList without
 * a test, so init() must have succeeded first.
 */
#include "features/arena/QD_LayerKingReport.h"

#include <cstring>
#include <string>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "model/arena/QD_KingData.h"
#include "model/arena/QD_KingDataManager.h"
#include "features/arena/QD_LayerKing.h"
#include "features/arena/QD_LayerRpUnit.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"

namespace {

constexpr const char* kKingReportLayout = "ccbfiles/gui_king_rp.ccbi";
constexpr float kKingReportRequestWait = 60.0f;
constexpr uint8_t kKingReportCurrentPeriod = 2;

engine::CCSpriteFrame* kingReportFrame(engine::CCNode* image)
{
    // A null image and an image that is not a sprite both give null, since dynamic_cast passes
    // null through.
    auto* sprite = dynamic_cast<engine::CCSprite*>(image);
    return sprite ? sprite->displayFrame() : nullptr;
}

void keepKingReportFrame(engine::CCSpriteFrame*& slot, engine::CCSpriteFrame* frame)
{
    // Retaining first keeps a frame alive when it is already in the slot. A null frame empties the
    // slot, which is how the destructor lets go of both marks.
    if (frame) frame->retain();
    if (slot) slot->release();
    slot = frame;
}

unsigned int countKingFights(engine::CCArray* list)
{
    // Only fight records are counted, because the list may hold other entries that must not count
    // towards a full page.
    unsigned int fights = 0;
    for (unsigned int i = 0; list && i < list->count(); ++i)
        fights += dynamic_cast<QD_KingFightUnit*>(list->objectAtIndex(i)) != nullptr;
    return fights;
}

}  // namespace

QD_LayerKingReport* QD_LayerKingReport::create() { return createWithInit<QD_LayerKingReport>(); }

QD_LayerKingReport::~QD_LayerKingReport()
{
    // However the window goes, the king page no longer names it.
    if (m_pOpener) m_pOpener->removeReport();
    releaseMember(m_pChapterTitle);
    releaseMember(m_pNodeSize);
    for (auto*& item : m_pStarItem) releaseMember(item);
    releaseMember(m_pSelf);
    releaseMember(m_pAll);
    if (m_pList) m_pList->release();
    if (m_pOwnList) m_pOwnList->release();
    keepKingReportFrame(m_pNormalMark, nullptr);
    keepKingReportFrame(m_pSelectedMark, nullptr);
}

bool QD_LayerKingReport::init()
{
    if (!QD_LayerWindow::init()) return false;
    // `new` leaves this window holding the one reference, which the destructor releases. The array
    // is refilled for each page rather than replaced.
    m_pOwnList = new engine::CCArray();
    m_pOwnList->init();
    engine::CCNode* root = loadResource(kKingReportLayout);
    if (!root || !m_pNodeSize) return false;
    addChild(root);
    // This row has no record and serves only to be measured; the table needs the row size as soon
    // as it loads.
    QD_LayerRpUnit* measure = QD_LayerRpUnit::create(nullptr);
    if (!measure) return false;
    m_rowSize = measure->getUnitSize();

    m_pTable = engine::extension::CCTableView::create(this, m_pNodeSize->getContentSize());
    if (!m_pTable) return false;
    m_pTable->setDelegate(this);
    m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    // Row 0 sits at the bottom, which is why the paging directions in scrollViewDidScroll() are
    // the reverse of those in the rank window.
    m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillBottomUp);
    m_pNodeSize->addChild(m_pTable);
    m_pTable->reloadData();

    if (m_pStarItem[0]) {
        // Both frames are taken from the first tab and used for all three. They are kept here
        // because reSetData() overwrites a tab's normal image, after which the original could no
        // longer be read from it.
        keepKingReportFrame(m_pNormalMark, kingReportFrame(m_pStarItem[0]->getNormalImage()));
        keepKingReportFrame(m_pSelectedMark, kingReportFrame(m_pStarItem[0]->getSelectedImage()));
    }
    return true;
}

bool QD_LayerKingReport::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pChapterTitle", node, m_pChapterTitle)
           || bindMember(name, "m_pNodeSize", node, m_pNodeSize)
           || bindMember(name, "m_pStarItem0", node, m_pStarItem[0])
           || bindMember(name, "m_pStarItem1", node, m_pStarItem[1])
           || bindMember(name, "m_pStarItem2", node, m_pStarItem[2]) || bindMember(name, "m_pSelf", node, m_pSelf)
           || bindMember(name, "m_pAll", node, m_pAll);
}

engine::CallFuncOSelector QD_LayerKingReport::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                              const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerKingReport::onCloseClick);
    if (std::strcmp(name, "onStarOneListClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerKingReport::onStarOneListClick);
    // The names are compared as the layout spells them, so "Tow" has to stay unless the layout
    // changes too.
    if (std::strcmp(name, "onStarTowListClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerKingReport::onStarTowListClick);
    if (std::strcmp(name, "onStarThreeListClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerKingReport::onStarThreeListClick);
    return nullptr;
}

engine::ControlSelector QD_LayerKingReport::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onRankAllClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerKingReport::onRankAllClick);
    if (std::strcmp(name, "onRankSelfClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerKingReport::onRankSelfClick);
    return nullptr;
}

void QD_LayerKingReport::reSetData(engine::CCArray* list, uint8_t type, uint8_t round, uint16_t start)
{
    m_nType = type;
    // The new list is retained before the old one is released, so handing in the same list again
    // does not destroy it.
    if (list) list->retain();
    if (m_pList) m_pList->release();
    m_pList = list;
    m_nStart = start;

    QD_KingDataManager* king = QD_KingDataManager::getInstance();
    // If the last period is 6, type 2 gives 7 in the title and other types give 6.
    const int period = king->getLastPeriodId() + (type == kKingReportCurrentPeriod ? 1 : 0);
    if (m_pChapterTitle) m_pChapterTitle->setString(("第" + std::to_string(period) + "届 战报").c_str());

    // The old tab gets its normal frame back before m_nSelectedTab changes, as its index is lost
    // afterwards.
    if (m_nSelectedTab >= 0 && m_pStarItem[m_nSelectedTab] && m_pNormalMark)
        m_pStarItem[m_nSelectedTab]->setNormalSpriteFrame(m_pNormalMark);
    // Rounds come from the page asked for; another number marks no tab.
    m_nSelectedTab = round >= 1 && round <= 3 ? round - 1 : -1;
    // The selected look is put in as the normal image, so the tab keeps it while it is not being
    // touched.
    if (m_nSelectedTab >= 0 && m_pStarItem[m_nSelectedTab] && m_pSelectedMark)
        m_pStarItem[m_nSelectedTab]->setNormalSpriteFrame(m_pSelectedMark);

    m_pOwnList->removeAllObjects();
    const std::string own = QD_RoleData::getInstance()->getName();
    for (unsigned int i = 0; m_pList && i < m_pList->count(); ++i) {
        engine::CCObject* entry = m_pList->objectAtIndex(i);
        auto* fight = dynamic_cast<QD_KingFightUnit*>(entry);
        // Entries that are not fights are kept as well, so the own list may hold rows without the
        // player's name. A fight counts as the player's when either side has that name.
        if (!fight || fight->nameA == own || fight->nameB == own) m_pOwnList->addObject(entry);
    }
    // A new page opens with all fights, even if the player's own were on show before.
    showAll(true);
}

void QD_LayerKingReport::showAll(bool all)
{
    m_bOwnOnly = !all;
    // m_pSelf is visible while all fights are listed and m_pAll while only the player's are, so
    // the two do not show together.
    if (m_pSelf) m_pSelf->setVisible(all);
    if (m_pAll) m_pAll->setVisible(!all);
    engine::CCArray* shown = shownList();
    // The count is updated before reloadData(), because the table asks for it through
    // numberOfCellsInTableView().
    m_nRowCount = shown ? shown->count() : 0;
    m_pTable->reloadData();
    // Offset 0 shows the bottom of the content, where row 0 is, so a list starts from its first
    // entry.
    m_pTable->setContentOffset(engine::CCPoint(0, 0), false);
}

// The caller gets a borrowed pointer, which is null in the all view until a page has been set.
engine::CCArray* QD_LayerKingReport::shownList() const { return m_bOwnOnly ? m_pOwnList : m_pList; }

void QD_LayerKingReport::onCloseClick(engine::CCObject*)
{
    if (m_pOpener) m_pOpener->removeReport();
    // Once cleared, the pointer no longer leads the destructor to call removeReport() again.
    m_pOpener = nullptr;
    popLayer(false);
}

void QD_LayerKingReport::askRound(uint8_t round)
{
    QD_Message::sharedQD_Message()->showMessage(" ", kKingReportRequestWait);
    // A round is asked for from its first page and within the period on show. The tab mark does
    // not move here but when reSetData() receives the page.
    QD_KingDataManager::getInstance()->cs_king_history(m_nType, round, 0, kPageSize);
}

void QD_LayerKingReport::onStarOneListClick(engine::CCObject*) { askRound(1); }

void QD_LayerKingReport::onStarTowListClick(engine::CCObject*)
{
    // In the current period, round 2 can be opened once getRound() is 3 or more; at 2 the notice
    // appears and nothing is sent. Other periods skip the test, and round 1 has none.
    if (m_nType == kKingReportCurrentPeriod && QD_KingDataManager::getInstance()->getRound() <= 2) {
        QD_Message::sharedQD_Message()->showMessage("本轮还未结束不能查看");
        return;
    }
    askRound(2);
}

void QD_LayerKingReport::onStarThreeListClick(engine::CCObject*)
{
    // The limit is one higher than for round 2: getRound() must be at least 4 in the current
    // period.
    if (m_nType == kKingReportCurrentPeriod && QD_KingDataManager::getInstance()->getRound() <= 3) {
        QD_Message::sharedQD_Message()->showMessage("本轮还未结束不能查看");
        return;
    }
    askRound(3);
}

void QD_LayerKingReport::onRankAllClick(engine::CCObject*, unsigned int) { showAll(true); }

void QD_LayerKingReport::onRankSelfClick(engine::CCObject*, unsigned int) { showAll(false); }

void QD_LayerKingReport::askPage(uint16_t start, float containerY)
{
    QD_Message::sharedQD_Message()->showMessage(" ", kKingReportRequestWait);
    // m_nSelectedTab counts from 0 while rounds count from 1, so tab 0 asks for round 1. When no
    // tab is marked, -1 becomes round 0.
    QD_KingDataManager::getInstance()->cs_king_history(m_nType, static_cast<uint8_t>(m_nSelectedTab + 1), start,
                                                        kPageSize);
    // The list stops coasting and stays where the pull left it until the page comes.
    m_pTable->stopAllActions();
    m_pTable->unscheduleAllSelectors();
    m_pTable->getContainer()->setPosition(engine::CCPoint(0, containerY));
}

void QD_LayerKingReport::scrollViewDidScroll(engine::extension::CCScrollView* view)
{
    // The player's own fights are a selection from the page, so their ends are not the page's ends
    // and pulling there asks for nothing.
    if (!m_pTable || view != m_pTable || m_bOwnOnly || m_pTable->isTouchMoved()) return;
    const float y = m_pTable->getContainer()->getPositionY();
    const float h = m_pTable->getViewSize().height;
    const float c = m_rowSize.height;
    const float n = static_cast<float>(m_nRowCount);
    // At y = 0 the content's bottom edge meets the view's. With rows 50 high, the pull counts
    // above 25, half a row past it.
    if (y > c * 0.5f) {
        // Row 0 is at the bottom: pulled up past it, the page before.
        if (m_nStart == 0) return;
        // A start smaller than one page goes back to 0 instead of below it. The container returns
        // to 0, with row 0 at the bottom again.
        askPage(m_nStart < kPageSize ? 0 : m_nStart - kPageSize, 0);
    } else if (y < h - c * (n + 0.5f)) {
        // A page is full when it holds kPageSize fights, whatever else is in the list; a shorter
        // one is the last. A start equal to kLastStart may still ask for the page after it.
        if (m_nStart > kLastStart || countKingFights(m_pList) < kPageSize) return;
        // This position puts the last row against the top of the view: with h 400, c 50 and n 64
        // it is -2800.
        askPage(m_nStart + kPageSize, h - c * n);
    }
}

engine::CCSize QD_LayerKingReport::cellSizeForTable(engine::extension::CCTableView*) { return m_rowSize; }

unsigned int QD_LayerKingReport::numberOfCellsInTableView(engine::extension::CCTableView*) { return m_nRowCount; }

engine::extension::CCTableViewCell* QD_LayerKingReport::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                        unsigned int idx)
{
    engine::CCArray* shown = shownList();
    // An index past the end of the list is passed on as a null entry.
    return QD_LayerRpUnit::tableCell(table, shown && idx < shown->count() ? shown->objectAtIndex(idx) : nullptr,
                                     m_rowSize);
}
