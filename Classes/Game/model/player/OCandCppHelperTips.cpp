/*
 * Turns a delay in seconds into a fire time on the device clock and passes the reminder to the
 * local notification store, reached through inWritableFolder() on each call. The only state held
 * here is the replaceable clock.
 */
#include "model/player/OCandCppHelperTips.h"

#include <ctime>

#include "Common/platform/linux/LocalNotificationStore.h"
#include "model/player/QD_RoleData.h"

namespace {

std::time_t (*g_reminderDeviceClock)() = nullptr;

std::time_t reminderDeviceNow() { return g_reminderDeviceClock ? g_reminderDeviceClock() : std::time(nullptr); }

}  // namespace

void OCandCppHelperTips::setDeviceClock(std::time_t (*clock)()) { g_reminderDeviceClock = clock; }

bool OCandCppHelperTips::setLocalTips(const char* text, float seconds, const char* name, unsigned int)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative delays.
    if (!(seconds > 0) || !name) return false;
    // The cast drops the fraction, so 0.9 seconds gives a fire time of now.
    const std::time_t fire = reminderDeviceNow() + static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&fire, &local);
    // Whole hours are compared: 22:59 still passes, 23:00 and 7:59 do not.
    if (QD_RoleData::getInstance()->getisPushNightMute() == 1 && (local.tm_hour < 8 || local.tm_hour > 22))
        return false;  // dropped, not moved
    LocalNotification notification;
    notification.fireTime = static_cast<long long>(fire);
    notification.timeZone = local.tm_zone ? local.tm_zone : "";
    notification.body = text ? text : "";
    notification.key = name;
    LocalNotificationStore::inWritableFolder().schedule(notification);
    return true;
}

void OCandCppHelperTips::cancelLocalTips(const char* name)
{
    if (name) LocalNotificationStore::inWritableFolder().cancelByKey(name);
}

void OCandCppHelperTips::removeAllMessage() { LocalNotificationStore::inWritableFolder().cancelAll(); }
