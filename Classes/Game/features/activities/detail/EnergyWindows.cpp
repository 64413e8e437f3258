/*
 * Works out two hints for the activity entrances from the activities manager, the role data and
 * the saved click flags, and keeps no state of its own.
 */
#include "features/activities/detail/EnergyWindows.h"

#include "model/player/QD_RoleData.h"
#include "support/CCUserDefault.h"
#include "model/activities/QD_MoneyEevntManager.h"
#include "model/activities/QD_MoneyEventEnergy.h"

namespace energywindows {

namespace {

bool open(const QD_MoneyEventEnergy* window, long long now)
{
    return window->getStartTime() <= now && now < window->getEnTime();
}

}  // namespace

bool claimWaiting(long long now)
{
    // Tested first, so that getInstance() is reached only when the manager already exists.
    if (!QD_MoneyEevntManager::hasInstance()) return false;
    QD_MoneyEevntManager* events = QD_MoneyEevntManager::getInstance();
    const QD_MoneyEventEnergy* noon = events->getEventEnergyByIndex(0);
    const QD_MoneyEventEnergy* evening = events->getEventEnergyByIndex(1);
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    // While the noon window is open it decides alone: a claimed or clicked noon gives false
    // without looking at the evening. An isGet of 2 counts as claimed.
    if (open(noon, now)) return noon->getIsGet() != 2 && !defaults->getBoolForKey("isClickEnergy1_2", false);
    if (open(evening, now)) return !defaults->getBoolForKey("isClickEnergy2_2", false) && evening->getIsGet() != 2;
    return false;
}

int coinPurchasesLeft()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    return role->getNowBuyLimit(kBuyTimes_Coin) - role->getCoinBuyTimes();
}

}  // namespace energywindows
