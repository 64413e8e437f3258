/*
 * Shows the level race's ranking as a table under a countdown. init draws what the store already
 * holds and then asks for fresh data; the reply reaches onServerMsgRecv, and onResetWnd takes the
 * new row count and reloads the table. Rows are made when the table asks for them, each from its
 * index alone. The countdown runs on its own one-second tick until the stop time.
 */
#include "features/activities/QD_LayerLevelMatch.h"

#include <cstdio>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "model/base/CCFunctionDataSource.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/activities/QD_LevelMatchManager.h"
#include "features/activities/QD_NodeLevelMatch.h"
#include "ui/widgets/detail/TaskReplies.h"

QD_LayerLevelMatch* QD_LayerLevelMatch::create(int unused)
{
    auto* panel = new QD_LayerLevelMatch();
    if (!panel->init(unused)) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

QD_LayerLevelMatch::~QD_LayerLevelMatch()
{
    if (SocketClient::isAlive())
        SocketClient::getInstance()->unregisterResponseObject(QD_LevelMatchManager::kRefreshReply, this);
    releaseMember(m_pTimeCount);
}

bool QD_LayerLevelMatch::init(int)
{
    if (!QD_LayerWindow::init()) return false;
    // A reload reads the store's array, so the store has to take in the reply before this panel
    // does.
    QD_LevelMatchManager* races = QD_LevelMatchManager::getInstance();  // registered before the panel
    SocketClient::getInstance()->registerResponseObject(
        QD_LevelMatchManager::kRefreshReply, static_cast<engine::NodeDataSelector>(&QD_LayerLevelMatch::onServerMsgRecv),
        this);
    m_nRowCount = races->getArray()->count();
    // The sample is never added to the tree; it just lends its size. Size and row count must both
    // be set before reloadData, when the table asks for them.
    if (QD_NodeLevelMatch* sample = QD_NodeLevelMatch::create(-1)) m_rowSize = sample->getUnitSize();
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    setContentSize(root->getContentSize());
    if (m_pNodeScroller) {
        NSGameHelper::adjustScrollNode(m_pNodeScroller);
        m_pTable = engine::extension::CCTableView::create(this, m_pNodeScroller->getContentSize());
        if (m_pTable) {
            m_pTable->setSwaller(false);
            m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
            m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
            m_pTable->setDelegate(this);
            m_pNodeScroller->addChild(m_pTable);
            m_pTable->setTouchEnabled(true);
            m_pTable->reloadData();
        }
    }
    // Scheduled before the first call, so that timeTick can cancel the schedule at once if the
    // race is already over. The direct call also fills the label without a second's delay.
    schedule(static_cast<engine::ScheduleSelector>(&QD_LayerLevelMatch::timeTick), 1.0f);
    timeTick(0);
    races->cs_activity_levelRank_refresh();
    return true;
}

void QD_LayerLevelMatch::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    // Taken again before the reload, as the new ranking can have another length.
    m_nRowCount = QD_LevelMatchManager::getInstance()->getArray()->count();
    if (m_pTable) m_pTable->reloadData();
}

std::string QD_LayerLevelMatch::countdownText(long long s)
{
    if (s <= 0) return "活动已结束";
    char text[64];
    // For 90061 seconds: 1 day, 3661 seconds remain, so hour 1, then 61 seconds, so minute 1 plus
    // 1, giving "1天01时02分". The minutes run from 1 to 60, so a race with one second left does not
    // read as zero.
    std::snprintf(text, sizeof text, "%d天%02d时%02d分", static_cast<int>(s / 86400), static_cast<int>(s % 86400 / 3600),
                  static_cast<int>(s % 3600 / 60 + 1));
    return text;
}

void QD_LayerLevelMatch::timeTick(float)
{
    // Both times are widened to a signed type first, so a stop in the past gives a negative number
    // instead of wrapping round.
    const long long left = static_cast<long long>(QD_LevelMatchManager::getInstance()->getStopTime()) -
                           static_cast<long long>(SocketClient::getInstance()->getServerTime());
    if (m_pTimeCount) m_pTimeCount->setString(countdownText(left).c_str());
    if (left <= 0) unschedule(static_cast<engine::ScheduleSelector>(&QD_LayerLevelMatch::timeTick));
}

void QD_LayerLevelMatch::onServerMsgRecv(engine::CCNode*, void* response)
{
    int id = 0;
    SerBuffer* buf = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), id, buf)) return;
    if (id == QD_LevelMatchManager::kRefreshReply) onResetWnd();
}

engine::extension::CCTableViewCell* QD_LayerLevelMatch::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                         unsigned int idx)
{
    engine::extension::CCTableViewCell* cell = taskreplies::emptyCell(table);
    if (QD_NodeLevelMatch* row = QD_NodeLevelMatch::create(static_cast<int>(idx))) {
        // Places the row at the middle of a cell of the sample's size.
        row->setPosition(engine::CCPoint(m_rowSize.width / 2, m_rowSize.height / 2));
        cell->addChild(row);
    }
    return cell;
}

bool QD_LayerLevelMatch::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "m_pTimeCount", node, m_pTimeCount) ||
           QD_LayerEventDetail::onAssignCCBMemberVariable(target, name, node);
}
