/*
 * Shows an activity's remaining time, description and progress, and ends the activity when its
 * time is up. The owner sets the activity id first and the stop time last, because setClostTime
 * ticks at once and can already remove the activity. After that tickTime runs every second, while
 * a server push refreshes the progress line through setNomCount. Expiry is passed on by a flag in
 * the manager and by marking the hub found among the row's ancestors.
 */
#include "features/activities/QD_LayerEventDiscription.h"

#include <cstdio>

#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/activities/JN_ActivatyMainLayer.h"
#include "model/activities/QD_MoneyEevntData.h"
#include "model/activities/QD_MoneyEevntManager.h"

namespace {

/// The progress line of an activity type; false for types without one.
bool progressLine(int type, unsigned int value, char* out, size_t size)
{
    switch (type) {
    // The value is in tenths of a yuan and the division drops the rest: 125 is shown as 12.
    case 2: std::snprintf(out, size, "活动期间，已经累计充值%u元", value / 10); return true;
    case 4: std::snprintf(out, size, "活动期间，已经累计充值%u天", value); return true;
    case 6: std::snprintf(out, size, "活动期间，已经累计消费%u钻石", value); return true;
    default: return false;
    }
}

}  // namespace

QD_LayerEventDiscription* QD_LayerEventDiscription::create() { return createWithInit<QD_LayerEventDiscription>(); }

QD_LayerEventDiscription::QD_LayerEventDiscription()
{
    QD_MoneyEevntManager::getInstance();  // registered before the row
    SocketClient::getInstance()->registerResponseObject(
        QD_MoneyEevntManager::kTypeValuePush,
        static_cast<engine::NodeDataSelector>(&QD_LayerEventDiscription::onServerMsgRecv), this);
}

QD_LayerEventDiscription::~QD_LayerEventDiscription()
{
    // The push must not reach a deleted row; the check covers shutdown, when the client may be
    // gone first.
    if (SocketClient::isAlive())
        SocketClient::getInstance()->unregisterResponseObject(QD_MoneyEevntManager::kTypeValuePush, this);
    releaseMember(m_pTimeCount);
    releaseMember(m_pDiscription);
    releaseMember(m_pDetail);
}

bool QD_LayerEventDiscription::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // Hidden until setNomCount has a line to show. onServerMsgRecv also takes this visibility as
    // the sign that the activity has a progress line.
    if (m_pDetail) m_pDetail->setVisible(false);
    return true;
}

void QD_LayerEventDiscription::setClostTime(int stopTime)
{
    m_nCloseTime = stopTime;
    if (stopTime < 1) {
        if (m_pTimeCount) m_pTimeCount->setString("永久");
        return;
    }
    // Fills the label now instead of a second later. If the time has already passed, this call
    // sets m_nCloseTime to 0, and the test below then starts no timer.
    tickTime(0);
    if (m_nCloseTime > 0)
        schedule(static_cast<engine::ScheduleSelector>(&QD_LayerEventDiscription::tickTime), 1.0f);
}

void QD_LayerEventDiscription::setDiscription(const char* text)
{
    if (text && m_pDiscription) m_pDiscription->setString(text);
}

void QD_LayerEventDiscription::setNomCount(int type, unsigned int value)
{
    char text[96];
    // Types without a progress line leave the label as it was, which is hidden for a new row.
    if (!m_pDetail || !progressLine(type, value, text, sizeof text)) return;
    m_pDetail->setString(text);
    m_pDetail->setVisible(true);
}

void QD_LayerEventDiscription::tickTime(float)
{
    // Server time is used, so the device clock has no influence on the countdown.
    const long long s = static_cast<long long>(m_nCloseTime) - SocketClient::getInstance()->getServerTime();
    if (m_pTimeCount) {
        char text[64];
        // Each unit is the remainder of the next larger one: 93784 seconds give 1 day, 02 hours,
        // 03 minutes and 04 seconds.
        std::snprintf(text, sizeof text, "%lld天%02lld时%02lld分%02lld秒", s / 86400, (s % 86400) / 3600,
                      (s % 3600) / 60, s % 60);
        m_pTimeCount->setString(text);
    }
    if (s >= 1) return;
    // Over: the activity leaves the list and the hub around the row rebuilds.
    m_nCloseTime = 0;
    unschedule(static_cast<engine::ScheduleSelector>(&QD_LayerEventDiscription::tickTime));
    QD_MoneyEevntManager* events = QD_MoneyEevntManager::getInstance();
    events->removeEventData(static_cast<unsigned short>(m_nActivityID));
    events->sethasChange(true);
    // The row keeps no pointer to the hub, so it climbs from parent to parent and marks the first
    // hub it meets. With no hub above it, only the manager's change flag records the removal.
    for (engine::CCNode* node = getParent(); node; node = node->getParent())
        if (auto* hub = dynamic_cast<JN_ActivatyMainLayer*>(node)) {
            hub->dirty();
            break;
        }
}

void QD_LayerEventDiscription::onServerMsgRecv(engine::CCNode*, void* response)
{
    int id = 0;
    SerBuffer* buf = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), id, buf)) return;
    if (id != QD_MoneyEevntManager::kTypeValuePush || !m_pDetail || !m_pDetail->isVisible()) return;
    const QD_MoneyEevntData* activity =
        QD_MoneyEevntManager::getInstance()->getEventDataByActivityID(static_cast<unsigned short>(m_nActivityID));
    // The activity may have left the list since the row was built; the old text then stays.
    if (activity) setNomCount(activity->getType(), activity->getTypeValue());
}

bool QD_LayerEventDiscription::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                         engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "m_pTimeCount", node, m_pTimeCount) ||
           bindMember(name, "m_pDiscription", node, m_pDiscription) || bindMember(name, "m_pDetail", node, m_pDetail) ||
           QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}
