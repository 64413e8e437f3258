/*
 * Builds a vertical table of the generals that can be fed to a trainee and marks the ones already
 * chosen. init collects the candidates and a row size, then the table calls back for count, size
 * and cells. The chosen array is shared with whoever opened the list, so marks are read from it
 * and closing hands nothing over: close asks a QD_LayerGerUpdate parent to reload and pops the
 * layer.
 */
#include "features/growth/QD_NodeUpdateGerList.h"

#include <cstring>

#include "GUI/CCScrollView/CCTableViewCell.h"
#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/growth/GeneralGrowthRules.h"
#include "features/growth/QD_LayerGerUpdate.h"
#include "model/player/GerData.h"
#include "features/growth/QD_NodeGerUnit.h"

QD_NodeUpdateGerList* QD_NodeUpdateGerList::create(engine::CCArray* chosen, unsigned long long traineeUid)
{
    auto* list = new QD_NodeUpdateGerList();
    if (!list->init(chosen, traineeUid)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

QD_NodeUpdateGerList::QD_NodeUpdateGerList() : m_pCandidates(new engine::CCArray()) {}

// m_pChosen is still null when init failed before retaining it, whereas the constructor has
// already made m_pCandidates.
QD_NodeUpdateGerList::~QD_NodeUpdateGerList()
{
    if (m_pChosen) m_pChosen->release();
    m_pCandidates->release();
    releaseMember(m_pTable);
    releaseMember(m_pListSize);
}

// The row size and the candidate count must be set before the table exists, because the table asks
// this object for both while it lays itself out. A layout without m_pListSize still succeeds, just
// with no table.
bool QD_NodeUpdateGerList::init(engine::CCArray* chosen, unsigned long long traineeUid)
{
    if (!chosen || !QD_LayerWindow::init()) return false;
    chosen->retain();
    m_pChosen = chosen;
    m_nTraineeUID = traineeUid;
    // The probe row is built only to be measured; if it cannot be created, m_cellSize keeps its
    // default.
    if (QD_NodeGerUnit* probe = QD_NodeGerUnit::create(QD_NodeGerUnit::kProbeUID, false, false))
        m_cellSize = probe->getCellSize();
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    generalgrowth::foodCandidates(traineeUid, m_pCandidates);
    m_nCount = m_pCandidates->count();
    if (m_pListSize) {
        NSGameHelper::adjustScrollNode(m_pListSize);
        m_pTable = engine::extension::CCTableView::create(this, m_pListSize->getContentSize());
        if (m_pTable) {
            m_pTable->retain();
            m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
            m_pTable->setDelegate(this);
            m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
            m_pListSize->addChild(m_pTable, 1);
            m_pTable->reloadData();
        }
    }
    return true;
}

engine::CCSize QD_NodeUpdateGerList::cellSizeForTable(engine::extension::CCTableView*) { return m_cellSize; }

unsigned int QD_NodeUpdateGerList::numberOfCellsInTableView(engine::extension::CCTableView*) { return m_nCount; }

// Makes a new cell on each call instead of reusing one. An index past the candidates, such as 5
// with five of them, gets an empty cell rather than null.
engine::extension::CCTableViewCell* QD_NodeUpdateGerList::tableCellAtIndex(engine::extension::CCTableView*,
                                                                           unsigned int index)
{
    auto* cell = new engine::extension::CCTableViewCell();
    cell->autorelease();
    if (index >= m_pCandidates->count()) return cell;
    auto* ger = static_cast<GerData*>(m_pCandidates->objectAtIndex(index));
    QD_NodeGerUnit* row = QD_NodeGerUnit::create(ger->getGerID(), false, false);
    if (!row) return cell;
    row->setIsHeadCanClick(false);
    const float width = m_pListSize ? m_pListSize->getContentSize().width : m_cellSize.width;
    // Half of each extent puts the row at the middle of its cell: 600 by 120 gives (300, 60).
    row->setPosition(engine::CCPoint(width / 2, m_cellSize.height / 2));
    row->setUnitType(kFoodMode);
    cell->addChild(row, 0, kRowTag);
    // Matches by id, not by pointer, and the break lets changeSel run at most once per row even if
    // the array holds a general twice.
    for (unsigned int i = 0; i < m_pChosen->count(); ++i) {
        if (static_cast<GerData*>(m_pChosen->objectAtIndex(i))->getGerID() == ger->getGerID()) {
            row->changeSel();
            break;
        }
    }
    return cell;
}

void QD_NodeUpdateGerList::close()
{
    // Any other parent fails the cast and is left alone; the layer is popped either way.
    if (auto* levelUp = dynamic_cast<QD_LayerGerUpdate*>(getLogicParent())) levelUp->reloadData();
    popLayer(false);
}

void QD_NodeUpdateGerList::onCloseClick(engine::CCObject*) { close(); }

void QD_NodeUpdateGerList::onSoldClick(engine::CCObject*, unsigned int) { close(); }

bool QD_NodeUpdateGerList::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || !name) return false;
    return bindMember(name, "m_pListSize", node, m_pListSize);
}

engine::CallFuncOSelector QD_NodeUpdateGerList::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                              const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_NodeUpdateGerList::onCloseClick);
    return nullptr;
}

engine::ControlSelector QD_NodeUpdateGerList::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onSoldClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_NodeUpdateGerList::onSoldClick);
    return nullptr;
}
