/*
 * Keeps one registry of feature interfaces per login and routes work to them by function type. The
 * makers given to setCatalog must be set before the first getInstance, because init builds the
 * interfaces from them and the day timer starts straight after. Opening a feature or binding its
 * entrance looks up one interface, while level-ups, day changes and the loading scene walk the
 * inherited map in ascending type order. Reminders count from the device's local clock, but the
 * daily turn counts from server time in UTC. destroyInstance drops the registry and its companion
 * singletons, and the next getInstance starts afresh.
 */
#include "ui/nav/JN_FunctionManager.h"

#include <cstdio>
#include <string>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "Common/SocketClient.h"
#include "cocoa/CCArray.h"
#include "model/campaign/JN_SynopsisConfig.h"
#include "ui/nav/CCFunctionInterface.h"
#include "ui/frame/JN_GlobelModalDlgMsgQueue.h"
#include "ui/frame/QD_LayerWindow.h"
#include "model/main/QD_NotificationManager.h"
#include "platform/CCCommon.h"
#include "model/social/JN_SystemDataManager.h"
#include "model/worldking/JN_WorldKingConfigure.h"

using NSGameFunction::CCFunctionInterface;

namespace {

JN_FunctionManager* g_functionManager = nullptr;
std::time_t (*g_deviceClock)() = nullptr;

/// The catalog: the makers in creation order, and the teardown of the
/// singletons that live as long as one login's registry.
const JN_FunctionManager::FeatureMaker* g_makers = nullptr;
std::size_t g_makerCount = 0;
void (*g_teardown)() = nullptr;

constexpr long kDaySeconds = 86400;
/// The day turns at 16:00:04 UTC (midnight and four seconds in UTC+8): the
/// target second 15:59:59 UTC plus five.
constexpr int kDayTurnHour = 15, kDayTurnMinute = 59, kDayTurnSecond = 59, kDayTurnSlack = 5;

std::time_t deviceNow() { return g_deviceClock ? g_deviceClock() : std::time(nullptr); }

// Without a live socket client the time is 0, which the day arithmetic reads as midnight UTC on 1
// January 1970; the first day call is then 57599 + 5 = 57604 seconds away.
unsigned int serverNow() { return SocketClient::isAlive() ? SocketClient::getInstance()->getServerTime() : 0; }

/// Seconds since the epoch of 15:59:59 UTC on the UTC day of `now`.
long dayTurnTarget(unsigned int now)
{
    const std::time_t t = now;
    std::tm fields{};
    gmtime_r(&t, &fields);
    fields.tm_hour = kDayTurnHour;
    fields.tm_min = kDayTurnMinute;
    fields.tm_sec = kDayTurnSecond;
    // timegm reads the fields as UTC, matching gmtime_r above; mktime would shift the target by
    // the device's time zone.
    return static_cast<long>(timegm(&fields));
}

std::string tipText(const char* headline, const char* levelNote, const char* body)
{
    // The three fields are always joined by two tabs, so an empty level note still leaves its
    // place between them.
    return std::string(headline) + "\t" + levelNote + "\t" + body;
}

}  // namespace

JN_FunctionManager* JN_FunctionManager::getInstance()
{
    if (!g_functionManager) {
        // The pointer is set before init runs, so a maker that asks for the registry gets this one
        // instead of starting a second. The timer comes last because it may call onDayPassed at
        // once, which needs the interfaces in place.
        g_functionManager = new JN_FunctionManager();
        if (g_functionManager->init()) {
            g_functionManager->startDayTimer();
        } else {
            engine::CCLog("[Error]:init function manager");
        }
    }
    return g_functionManager;
}

bool JN_FunctionManager::hasInstance() { return g_functionManager != nullptr; }

void JN_FunctionManager::destroyInstance()
{
    if (!g_functionManager) return;
    JN_FunctionManager* registry = g_functionManager;
    // Cleared before anything is released, so hasInstance already answers false while the
    // interfaces are being torn down.
    g_functionManager = nullptr;
    // The day timer goes with the registry: an old registry answers nothing.
    if (engine::CCDirector::hasSharedDirector())
        engine::CCDirector::sharedDirector()->getScheduler()->unscheduleAllForTarget(registry);
    registry->release();
    // The singletons that live as long as one login's registry.
    JN_GlobelModalDlgMsgQueue::destroyInstance();
    if (g_teardown) g_teardown();
    JN_SynopsisConfig::destroyInstance();
    JN_SystemDataManager::destroyInstance();
    JN_WorldKingConfigure::destroyInstance();
}

void JN_FunctionManager::setCatalog(const FeatureMaker* makers, std::size_t count, void (*teardown)())
{
    // Only the pointer is kept, so the array must outlive every later init. A registry that
    // already exists keeps its interfaces until init runs again.
    g_makers = makers;
    g_makerCount = makers ? count : 0;
    g_teardown = teardown;
}

bool JN_FunctionManager::hasCatalog() { return g_makers != nullptr && g_makerCount > 0; }

void JN_FunctionManager::setDeviceClock(std::time_t (*clock)()) { g_deviceClock = clock; }

bool JN_FunctionManager::init()
{
    m_creationOrder.clear();
    for (std::size_t i = 0; i < g_makerCount; ++i) {
        const FeatureMaker& maker = g_makers[i];
        // The old interface of this type goes before its successor is made, so the map never holds
        // both.
        safeRelease(maker.type);
        CCFunctionInterface* function = maker.make();
        // This records the type the interface itself answers, while the map is keyed by the
        // maker's type. The maker must return an object, as it is used here unchecked.
        m_creationOrder.push_back(function->getFunctionType());
        store(maker.type, function);
        // make hands over one reference and store takes its own; dropping the first leaves the map
        // as the holder.
        function->release();
    }
    return true;
}

QD_LayerWindow* JN_FunctionManager::getFunctionMainWndByType(int type)
{
    CCFunctionInterface* function = nullptr;
    return queryFunctionByType(type, &function) ? function->createFunctionDialog() : nullptr;
}

bool JN_FunctionManager::goFunction(int type, engine::CCObject* sender)
{
    CCFunctionInterface* function = nullptr;
    if (!queryFunctionByType(type, &function)) return false;
    // These three types have their window put in as the main scene layer here; the others decide
    // for themselves in onEntryClicked, and true then means only that the interface was found. A
    // null window returns before the current layer is touched.
    if (type == 301 || type == 401 || type == 402) {
        QD_LayerWindow* window = function->createFunctionDialog();
        if (!window) return false;
        CCFunctionInterface::replaceMainSceneLayer(window);
        CCFunctionInterface::removeUnusedResource();
        return true;
    }
    function->onEntryClicked(sender);
    return true;
}

bool JN_FunctionManager::bindEntry2Target(int type, engine::CCNode* node)
{
    CCFunctionInterface* function = nullptr;
    // The checks run left to right, so allowShow is asked only of an interface that was found.
    if (!node || !queryFunctionByType(type, &function) || !function->allowShow()) return false;
    QD_LayerWindow* entrance = function->createEntryDialog();
    if (!entrance) return false;
    node->addChild(entrance);
    return true;
}

bool JN_FunctionManager::onRoleLevelUp(int level)
{
    // The lowest type that answers true wins, and interfaces with higher types do not hear of this
    // level-up. A hook must not remove its own map entry, since the loop still stands on it.
    for (auto& [type, function] : m_functions)
        if (function && function->onRoleLevelUp(level)) return true;
    return false;
}

engine::CCArray* JN_FunctionManager::getFunctionLevelUpTips(int level)
{
    engine::CCArray* tips = engine::CCArray::create();
    for (auto& [type, function] : m_functions)
        if (function)
            if (QD_LayerWindow* tip = function->createFunctionTipsByLevel(level)) tips->addObject(tip);
    return tips;
}

void JN_FunctionManager::onDayPassed()
{
    for (auto& [type, function] : m_functions)
        if (function) function->onDayPassed();
}

void JN_FunctionManager::onLoadingScene()
{
    for (auto& [type, function] : m_functions)
        if (function) function->onLoadingScene();
    initPushMessage();
}

int JN_FunctionManager::getSecondsWithEndtime(int hour, int minute)
{
    const std::time_t now = deviceNow();
    std::tm local{};
    localtime_r(&now, &local);
    // Plain clock arithmetic within today: at 11:05:30, 12:20 gives 3600 + 900 - 30 = 4470, and at
    // 13:00:00 it gives -3600 + 1200 = -2400.
    return (hour - local.tm_hour) * 3600 + (minute - local.tm_min) * 60 - local.tm_sec;
}

void JN_FunctionManager::initPushMessage()
{
    QD_NotificationManager* store = QD_NotificationManager::getInstence();
    // A time that has come or passed gives 0 or less and is skipped, so its reminder is set only
    // by a run of this method before that time.
    const int tower = getSecondsWithEndtime(12, 20);
    if (tower >= 1)
        store->setLocalTips(tipText("玲珑塔还有5分钟就开始了", "15级以上", "玲珑塔已经开放，快来打败塔主吧！").c_str(),
                            static_cast<float>(tower), "llt_open_tips", 3);
    const int lab = getSecondsWithEndtime(18, 20);
    if (lab >= 1)
        store->setLocalTips(tipText("研究所还有5分钟就开始了", "35级以上", "研究所已经开放，快来打败南蛮巨兽吧！").c_str(),
                            static_cast<float>(lab), "yjs_open_tips", 3);
    const int abyss = getSecondsWithEndtime(7, 58);
    if (abyss >= 1)
        store->setLocalTips(
            tipText("无尽深渊开始了", "25级以上", "主人，无尽深渊副本已经开启，快带我们去试练吧！！").c_str(),
            static_cast<float>(abyss), "abss_open_tips", 2);
    // The login reward waits from the next local midnight (mktime keeps
    // days with a daylight-saving change right).
    if (getSecondsWithEndtime(0, 0) <= -1) {
        const std::time_t now = deviceNow();
        std::tm midnight{};
        localtime_r(&now, &midnight);
        // mktime normalises a day past the month's end, so 32 January becomes 1 February. At
        // 22:00:00 on an ordinary day the wait is 7200 seconds.
        midnight.tm_mday += 1;
        midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
        midnight.tm_isdst = -1;
        const long untilMidnight = static_cast<long>(std::mktime(&midnight) - now);
        store->setLocalTips(tipText("登录奖励", "", "主人，2000钻石已经送到，快来领取吧！").c_str(),
                            static_cast<float>(untilMidnight), "login_reward", 2);
    }
}

long JN_FunctionManager::firstDayCallDelay(unsigned int now)
{
    const long d = dayTurnTarget(now) - static_cast<long>(now);
    // Zero means the turn counts as reached and the call is due now. At 15:59:53 UTC d is 6 and
    // the delay 11, landing on 16:00:04; at 15:59:54 d is 5 and the answer is 0, as it is for the
    // rest of that UTC day.
    return d > kDayTurnSlack ? d + kDayTurnSlack : 0;
}

void JN_FunctionManager::startDayTimer()
{
    if (!engine::CCDirector::hasSharedDirector()) return;
    // Read once, so both delay calculations below count from the same instant.
    const unsigned int now = serverNow();
    long delay = firstDayCallDelay(now);
    if (delay == 0) {
        onDayPassed();
        // The next turn of the day, tomorrow.
        delay = dayTurnTarget(now) + kDaySeconds + kDayTurnSlack - static_cast<long>(now);
    }
    engine::CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        static_cast<engine::ScheduleSelector>(&JN_FunctionManager::onDayTimer), this, static_cast<float>(delay), false);
}

void JN_FunctionManager::onDayTimer(float)
{
    // The first interval was the odd remainder worked out by startDayTimer, so a full day has to
    // be asked for from here on.
    onDayPassed();
    // Every later turn comes a day after the previous one.
    engine::CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        static_cast<engine::ScheduleSelector>(&JN_FunctionManager::onDayTimer), this, static_cast<float>(kDaySeconds),
        false);
}
