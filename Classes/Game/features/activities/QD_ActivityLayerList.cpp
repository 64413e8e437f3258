/*
 * Builds the gift-money column from the store's rebate list and keeps its countdown running.
 * init() measures the head and one sample row, sizes the layer to hold them all, then tags each
 * row with its activity id. reset() finds rows again by that tag, so it redraws existing rows but
 * adds and removes none. A one-second tick reads the time left from the store and ends the
 * activity once it turns negative.
 */
#include "features/activities/QD_ActivityLayerList.h"

#include <cstdio>

#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "model/activities/QD_DataRebateItem.h"
#include "features/activities/QD_GiftMoneyActivityUint.h"
#include "model/activities/QD_GiftMoneyManager.h"
#include "features/activities/QD_NodeActivityDescribe.h"

QD_ActivityLayerList* QD_ActivityLayerList::create() { return createWithInit<QD_ActivityLayerList>(); }

QD_ActivityLayerList::~QD_ActivityLayerList()
{
    if (m_pDescribe) m_pDescribe->release();
}

bool QD_ActivityLayerList::init()
{
    QD_GiftMoneyManager* gifts = QD_GiftMoneyManager::getInstance();
    engine::CCArray* list = gifts->getRebateList();
    if (!engine::CCLayer::init() || list->count() == 0) return false;
    m_pDescribe = QD_NodeActivityDescribe::create();
    QD_GiftMoneyActivityUint* sample = QD_GiftMoneyActivityUint::create();
    if (!m_pDescribe || !sample) return false;
    m_pDescribe->retain();
    const engine::CCSize head = m_pDescribe->getNodeSize();
    const engine::CCSize row = sample->getSize();
    const unsigned int n = list->count();
    const float height = head.height + row.height * n;
    setContentSize(engine::CCSize(head.width, height));
    m_pDescribe->setDiscribe(gifts->getDescribe().c_str());
    m_pDescribe->setPosition(engine::CCPoint(head.width / 2, height - head.height / 2));
    addChild(m_pDescribe);
    for (unsigned int k = 0; k < n; ++k) {
        const auto* activity = static_cast<QD_DataRebateItem*>(list->objectAtIndex(k));
        // The row made for measuring becomes row 0; a later row that fails to build leaves its
        // slot blank.
        QD_GiftMoneyActivityUint* unit = k == 0 ? sample : QD_GiftMoneyActivityUint::create();
        if (!unit) continue;
        unit->setActivityID(activity->getRebateID());
        // Centres count down from the top: with 3 rows of 200 they lie at 500, 300 and 100, below
        // the head.
        unit->setPosition(engine::CCPoint(head.width / 2, row.height * n - row.height / 2 - k * row.height));
        addChild(unit, 0, activity->getRebateID());
    }
    setAnchorPoint(engine::CCPoint(0, 1));
    schedule(static_cast<engine::ScheduleSelector>(&QD_ActivityLayerList::onTick), 1.0f);
    // Fills in the countdown at once instead of a second later.
    onTick(0);
    return true;
}

void QD_ActivityLayerList::reset()
{
    engine::CCArray* list = QD_GiftMoneyManager::getInstance()->getRebateList();
    for (unsigned int k = 0; k < list->count(); ++k) {
        const auto* activity = static_cast<QD_DataRebateItem*>(list->objectAtIndex(k));
        if (auto* unit = dynamic_cast<QD_GiftMoneyActivityUint*>(getChildByTag(activity->getRebateID())))
            unit->setActivityID(activity->getRebateID());
    }
}

std::string QD_ActivityLayerList::timeLeftText(long long left)
{
    char text[96];
    // For example, 93784 seconds give 01, 02, 03 and 04 for days, hours, minutes and seconds.
    std::snprintf(text, sizeof text, "%02ld天%02ld时%02ld分%02ld秒", static_cast<long>(left / 86400),
                  static_cast<long>(left % 86400 / 3600), static_cast<long>(left % 3600 / 60),
                  static_cast<long>(left % 60));
    return text;
}

void QD_ActivityLayerList::onTick(float)
{
    QD_GiftMoneyManager* gifts = QD_GiftMoneyManager::getInstance();
    const long long left = gifts->getTimeLeft();
    // Zero is still shown as time left; unscheduling first keeps later ticks from ending the
    // activity again.
    if (left < 0) {
        unschedule(static_cast<engine::ScheduleSelector>(&QD_ActivityLayerList::onTick));
        gifts->exitActivity();
        return;
    }
    if (m_pDescribe) m_pDescribe->setTimeLeft(timeLeftText(left).c_str());
}
