/*
 * Keeps named reminders in memory and passes them to the platform only on request. setLocalTips
 * merely records a reminder with its start time; loadTips later works out the time left and
 * schedules what qualifies. Scheduled reminders stay in the array, because removeTips needs their
 * names to cancel them. Names act as unique keys, enforced when a reminder is added.
 */
#include "model/main/QD_NotificationManager.h"

#include <string>

#include "cocoa/CCArray.h"
#include "model/player/OCandCppHelperTips.h"
#include "model/main/QD_NotificationData.h"
#include "support/CCUserDefault.h"

namespace {

QD_NotificationManager* g_notificationManager = nullptr;
// Kept outside the store, so a replaced clock survives purgeData.
std::time_t (*g_clock)() = nullptr;

std::time_t notificationDeviceNow() { return g_clock ? g_clock() : std::time(nullptr); }

}  // namespace

QD_NotificationManager* QD_NotificationManager::getInstence()
{
    if (!g_notificationManager) g_notificationManager = new QD_NotificationManager();
    return g_notificationManager;
}

void QD_NotificationManager::purgeData()
{
    delete g_notificationManager;
    g_notificationManager = nullptr;
}

void QD_NotificationManager::setDeviceClock(std::time_t (*clock)()) { g_clock = clock; }

QD_NotificationManager::QD_NotificationManager()
{
    m_pTips = new engine::CCArray();
    m_pTips->init();
}

QD_NotificationManager::~QD_NotificationManager() { m_pTips->release(); }

// The result is borrowed from the array; it must not be used after the reminder is removed unless
// the caller retains it.
QD_NotificationData* QD_NotificationManager::findTips(const char* name) const
{
    if (!name) return nullptr;
    for (unsigned int i = 0; i < m_pTips->count(); ++i) {
        auto* tip = static_cast<QD_NotificationData*>(m_pTips->objectAtIndex(i));
        if (tip->getName() == name) return tip;
    }
    return nullptr;
}

bool QD_NotificationManager::setLocalTips(const char* text, float seconds, const char* name, int type)
{
    if (!name || findTips(name)) return false;
    // The cast cuts off the fraction, so 90.7 seconds are stored as 90. A null text becomes an
    // empty one.
    auto* tip = new QD_NotificationData(text ? text : "", name, static_cast<int>(seconds),
                                        static_cast<int>(notificationDeviceNow()), type);
    m_pTips->addObject(tip);
    // The array holds its own reference, so giving up this one leaves the array as sole owner.
    tip->release();
    return true;
}

void QD_NotificationManager::removeTipsByName(const char* name)
{
    if (QD_NotificationData* tip = findTips(name)) m_pTips->removeObject(tip);
}

void QD_NotificationManager::loadTips()
{
    const long long now = static_cast<long long>(notificationDeviceNow());
    const bool exploration = engine::CCUserDefault::sharedUserDefault()->getBoolForKey("adventure");
    for (unsigned int i = 0; i < m_pTips->count();) {
        auto* tip = static_cast<QD_NotificationData*>(m_pTips->objectAtIndex(i));
        // Recorded at 1000 for 90 seconds and loaded at 1060, a reminder has 30 seconds left. The
        // sum is formed in 64 bits so that it cannot overflow an int.
        const long long left = static_cast<long long>(tip->getRecordTime()) + tip->getTime() - now;
        if (left <= 0) {
            m_pTips->removeObjectAtIndex(i);
            // The index stays put, because the next reminder has moved into the freed place.
            continue;
        }
        if (tip->getType() == 0 && exploration)
            OCandCppHelperTips::setLocalTips(tip->getText().c_str(), static_cast<float>(left), tip->getName().c_str());
        ++i;
    }
}

void QD_NotificationManager::removeTips()
{
    // Cancelling comes before emptying, since the names are read from the stored reminders.
    for (unsigned int i = 0; i < m_pTips->count(); ++i)
        OCandCppHelperTips::cancelLocalTips(static_cast<QD_NotificationData*>(m_pTips->objectAtIndex(i))->getName().c_str());
    m_pTips->removeAllObjects();
}
