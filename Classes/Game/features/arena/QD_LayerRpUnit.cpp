/*
 * Builds the rows of a fight list from a record whose runtime type picks the layout: a fight gets
 * names, winner, replay button and timeline, a text line gets a single text. Loading a layout
 * calls back into the member and selector hooks, which fill the label pointers, so text is set
 * after the load has returned. tableCell wraps such a row in a table cell and reuses an old cell
 * when the table offers one. The replay button works on the fight that structData stored.
 */
#include "features/arena/QD_LayerRpUnit.h"

#include <cstring>
#include <string>

#include "CCBReader/CCBAnimationManager.h"
#include "GUI/CCControlExtension/CCControl.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "model/arena/QD_KingData.h"
#include "model/arena/QD_KingDataManager.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"

namespace {

constexpr const char* kRpUnitFightLayout = "ccbfiles/obj_king_rp_unit.ccbi";
constexpr const char* kHeaderLayout = "ccbfiles/obj_king_rp_unit2.ccbi";
constexpr const char* kChampionLayout = "ccbfiles/obj_king_rp_unit3.ccbi";
constexpr const char* kRpUnitNewFightTimeline = "Default Timeline";
/// Seconds the replay request's waiting indicator stands at most.
constexpr float kReplayWait = 60.0f;

/// The layout of a text line of `type`; null for a Type the client does not
/// know (the row stays empty).
const char* textLineLayout(uint8_t type)
{
    switch (type) {
    case QD_KingFightUnitDescrible::kStageHeader: return kHeaderLayout;
    case QD_KingFightUnitDescrible::kChampionLine: return kChampionLayout;
    default: return nullptr;
    }
}

}  // namespace

// The returned row is autoreleased, so a caller that keeps it must add it to a parent or retain
// it. Members bound before a failed load are let go by the destructor.
QD_LayerRpUnit* QD_LayerRpUnit::create(engine::CCObject* record)
{
    auto* row = new QD_LayerRpUnit();
    if (!row->init(record)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

QD_LayerRpUnit::~QD_LayerRpUnit()
{
    releaseMember(m_pFighter);
    releaseMember(m_pWiner);
    releaseMember(m_pCellSize);
    releaseMember(m_pLabelWait);
    if (m_pFight) m_pFight->release();
    if (m_pTimelines) m_pTimelines->release();
}

bool QD_LayerRpUnit::init(engine::CCObject* record)
{
    if (!QD_LayerWindow::init()) return false;
    // A row without data loads the plain fight layout so that its cellSize node can be measured;
    // m_pFight stays null, and the replay button then does nothing.
    if (!record) {
        engine::CCNode* root = loadResource(kRpUnitFightLayout);
        if (!root) return false;
        addChild(root);
        return true;
    }
    if (auto* fight = dynamic_cast<QD_KingFightUnit*>(record)) {
        engine::CCNode* root = readLayout(kRpUnitFightLayout, this, &m_pTimelines);
        if (!root) return false;
        addChild(root);
        structData(fight, m_pTimelines);
        return true;
    }
    if (auto* line = dynamic_cast<QD_KingFightUnitDescrible*>(record)) {
        const char* layout = textLineLayout(line->getType());
        // A type without a layout is not a failure: the row exists without children, and
        // getUnitSize returns zero for it.
        if (!layout) return true;
        engine::CCNode* root = loadResource(layout);
        if (!root) return false;
        addChild(root);
        if (m_pFighter) m_pFighter->setString(line->text.c_str());
    }
    return true;
}

bool QD_LayerRpUnit::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    if (std::strcmp(name, "m_pControl") == 0) {
        // Not kept; a drag that starts on the replay button still scrolls the list.
        if (auto* control = dynamic_cast<engine::extension::CCControl*>(node)) control->setSwallowsTouches(false);
        return true;
    }
    return bindMember(name, "m_pFighter", node, m_pFighter) || bindMember(name, "m_pWiner", node, m_pWiner)
           || bindMember(name, "cellSize", node, m_pCellSize) || bindMember(name, "m_pLabelWait", node, m_pLabelWait);
}

engine::ControlSelector QD_LayerRpUnit::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onClickReport") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerRpUnit::onClickReport);
    return nullptr;
}

void QD_LayerRpUnit::structData(QD_KingFightUnit* fight, engine::extension::CCBAnimationManager* timelines)
{
    // Built by concatenation: names are of any length.
    if (m_pFighter) m_pFighter->setString((fight->nameA + " 对阵 " + fight->nameB).c_str());
    if (m_pWiner) m_pWiner->setString(("胜利方: " + fight->winner()).c_str());
    // Retaining the new fight before releasing the old one keeps the object alive when both are
    // the same.
    fight->retain();
    if (m_pFight) m_pFight->release();
    m_pFight = fight;
    // The flag lives on the fight record, not on the row, so a row rebuilt after scrolling takes
    // the else branch and shows the winner at once instead of repeating the timeline.
    if (fight->getIsNew()) {
        // Only the first row built for a fight just announced plays it.
        if (timelines && timelines->getSequenceId(kRpUnitNewFightTimeline) >= 0)
            timelines->runAnimationsForSequenceNamed(kRpUnitNewFightTimeline);
        fight->setIsNew(false);
    } else {
        if (m_pLabelWait) m_pLabelWait->setVisible(false);
        if (m_pWiner) m_pWiner->setVisible(true);
    }
}

void QD_LayerRpUnit::onClickReport(engine::CCObject*, unsigned int)
{
    if (!m_pFight) return;
    QD_Message::sharedQD_Message()->showMessage(" ", kReplayWait);
    QD_KingDataManager* king = QD_KingDataManager::getInstance();
    king->cs_king_replay(m_pFight->getFightReplayUID());
    king->setNowReplayData(m_pFight);
}

engine::CCSize QD_LayerRpUnit::getUnitSize() const
{
    return m_pCellSize ? m_pCellSize->getContentSize() : engine::CCSize();
}

engine::extension::CCTableViewCell* QD_LayerRpUnit::tableCell(engine::extension::CCTableView* table,
                                                             engine::CCObject* record, const engine::CCSize& rowSize)
{
    engine::extension::CCTableViewCell* cell = table->dequeueCell();
    if (cell) {
        // A recycled cell still holds the row of its former record; without this the old and new
        // rows would be drawn on top of each other.
        cell->removeAllChildrenWithCleanup(true);
    } else {
        cell = new engine::extension::CCTableViewCell();
        cell->autorelease();
    }
    // create would turn a null record into a fight row without data, so null is caught here and
    // gives an empty cell.
    if (!record) return cell;
    if (QD_LayerRpUnit* row = create(record)) {
        // The row is placed by its middle: a rowSize of 600 by 80 puts it at (300, 40).
        row->setPosition(engine::CCPoint(rowSize.width / 2, rowSize.height / 2));
        cell->addChild(row);
    }
    return cell;
}
