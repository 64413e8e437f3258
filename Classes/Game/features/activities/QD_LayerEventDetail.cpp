/*
 * Builds an activity page as a table whose data source is the page itself. init measures a row,
 * counts the entries and creates the table, which then calls back into tableCellAtIndex for each
 * row it needs. Rows are rebuilt from the manager's current record, found by the stored id, so
 * nothing here holds a pointer to a record that may be removed meanwhile.
 */
#include "features/activities/QD_LayerEventDetail.h"

#include "Common/SocketClient.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"
#include "features/activities/QD_LayerEventDiscription.h"
#include "features/activities/QD_LayerEventUnit.h"
#include "model/activities/QD_MoneyEevntData.h"
#include "model/activities/QD_MoneyEevntManager.h"
#include "model/activities/QD_MoneyEevntUnit.h"
#include "ui/widgets/detail/TaskReplies.h"

QD_LayerEventDetail* QD_LayerEventDetail::create(int activityID)
{
    auto* page = new QD_LayerEventDetail();
    if (!page->init(activityID)) {
        // A failed init may already have bound members; deleting the page runs the destructor,
        // which releases them.
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

QD_LayerEventDetail::~QD_LayerEventDetail()
{
    releaseMember(m_pEventName);
    releaseMember(m_pNode);
    releaseMember(m_pNodeScroller);
}

bool QD_LayerEventDetail::init(int activityID)
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // Comes before the table is created, because the table takes its view size from this node's
    // content size.
    if (m_pNodeScroller) NSGameHelper::adjustScrollNode(m_pNodeScroller);
    const QD_MoneyEevntData* activity =
        QD_MoneyEevntManager::getInstance()->getEventDataByActivityID(static_cast<unsigned short>(activityID));
    if (!activity) return false;
    // One row more than there are entries, for the description: 4 entries give 5 rows. The count,
    // the row size and the id must be set before the table exists, since its callbacks read them.
    m_nRowCount = activity->getUnitList()->count() + 1;
    // This row is made only to be measured. Its size serves for all rows, the description
    // included, whatever the activity's type.
    if (QD_LayerEventUnit* sample = QD_LayerEventUnit::create(2)) m_rowSize = sample->getUnitSize();
    m_nEventID = activityID;
    if (m_pEventName) m_pEventName->setString(activity->getName().c_str());
    // Without a scroll node the page still succeeds and shows just the name.
    if (!m_pNodeScroller) return true;
    m_pTable = engine::extension::CCTableView::create(this, m_pNodeScroller->getContentSize());
    if (!m_pTable) return true;
    m_pTable->setSwaller(false);
    m_pTable->setDelegate(this);
    m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    // The table view fills from the bottom by default; this order puts row 0, the description, at
    // the top.
    m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
    m_pNodeScroller->addChild(m_pTable);
    m_pTable->reloadData();
    return true;
}

engine::extension::CCTableViewCell* QD_LayerEventDetail::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                          unsigned int idx)
{
    engine::extension::CCTableViewCell* cell = taskreplies::emptyCell(table);
    const QD_MoneyEevntData* activity =
        QD_MoneyEevntManager::getInstance()->getEventDataByActivityID(static_cast<unsigned short>(m_nEventID));
    if (!activity) return cell;
    const engine::CCPoint centre(m_rowSize.width / 2, m_rowSize.height / 2);
    // The countdown may drop the activity at once: nothing reads the record after it starts.
    const long long stop = activity->getStopTime();
    // A stop time below 1 means no end, so the row stays visible. With a stop time of 1000 the row
    // is visible at server time 1000 and hidden from 1001. Setting it both ways also restores a
    // cell that was hidden earlier.
    cell->setVisible(!(stop >= 1 && stop < static_cast<long long>(SocketClient::getInstance()->getServerTime())));
    if (idx == 0) {
        if (QD_LayerEventDiscription* row = QD_LayerEventDiscription::create()) {
            row->setPosition(centre);
            // The id must be set before setClostTime, whose first tick may already remove the
            // activity by this id.
            row->setActivyID(m_nEventID);
            cell->addChild(row);
            row->setDiscription(activity->getDescription().c_str());
            row->setNomCount(activity->getType(), activity->getTypeValue());
            row->setClostTime(static_cast<int>(stop));
        }
    } else if (idx - 1 < activity->getUnitList()->count()) {
        // Table row 1 is entry 0. The bound is checked against the current list because the row
        // count was fixed in init and the list may have become shorter.
        auto* unit = static_cast<QD_MoneyEevntUnit*>(activity->getUnitList()->objectAtIndex(idx - 1));
        if (QD_LayerEventUnit* row = QD_LayerEventUnit::create(activity->getType())) {
            row->setPosition(centre);
            cell->addChild(row);
            row->setActivityAndUnit(m_nEventID, unit->getDrawID());
        }
    }
    return cell;
}

bool QD_LayerEventDetail::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "m_pEventName", node, m_pEventName) || bindMember(name, "m_pNode", node, m_pNode) ||
           bindMember(name, "m_pNodeScroller", node, m_pNodeScroller) ||
           QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}
