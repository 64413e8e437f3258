/*
 * Keeps the daily reward's badge in step with the item store's day list. The reply to a draw only
 * marks the entrance dirty, and the badge is worked out in onResetWnd, after the base has drawn
 * its own look.
 */
#include "features/tasks/JN_DailyEntry.h"

#include "Common/SocketClient.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/DailyRewardValue.h"
#include "model/player/ItemManager.h"
#include "features/tasks/JN_DailyInterface.h"
#include "features/tasks/QD_LayerDailyReward.h"

JN_DailyEntry::JN_DailyEntry()
{
    SocketClient::getInstance()->registerResponseObject(
        QD_LayerDailyReward::kDrawReply, static_cast<engine::NodeDataSelector>(&JN_DailyEntry::onServerMsgRecv), this);
}

JN_DailyEntry::~JN_DailyEntry()
{
    // The entrance can outlive the socket client, and then there is nothing to unregister from.
    if (SocketClient::isAlive())
        SocketClient::getInstance()->unregisterResponseObject(QD_LayerDailyReward::kDrawReply, this);
}

bool JN_DailyEntry::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    if (!dynamic_cast<JN_DailyInterface*>(source)) return false;
    return JN_NodeHoverEntry::setDataSource(source);
}

void JN_DailyEntry::onResetWnd()
{
    JN_NodeHoverEntry::onResetWnd();
    engine::CCArray* days = ItemManager::getInstance()->m_pDailyStateArray;
    // No day list has arrived yet: only the event mark is hidden and the base's flags stay.
    if (!days || days->count() == 0) {
        if (getNodeEvent()) getNodeEvent()->setVisible(false);
        return;
    }
    const DailyRewardValue* today = QD_LayerDailyReward::todayEntry();
    // A list without an entry for today leaves the base's look as it is.
    if (!today) return;
    if (today->getIsGet() == QD_LayerDailyReward::kCollectable) {
        if (getNodeEvent()) getNodeEvent()->setVisible(false);
        if (getNodeFlag1()) getNodeFlag1()->setVisible(false);
        if (getNodeFlag2()) getNodeFlag2()->setVisible(true);
        // At most one reward waits per day, so the count is fixed.
        if (getTxtFlag2()) getTxtFlag2()->setString("1");
    } else {
        if (getNodeFlag1()) getNodeFlag1()->setVisible(false);
        if (getNodeFlag2()) getNodeFlag2()->setVisible(false);
    }
}

void JN_DailyEntry::onMsgDeliver(int, SerBuffer*) { dirty(); }
