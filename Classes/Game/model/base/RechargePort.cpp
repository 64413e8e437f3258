/*
 * Forwards recharge requests through function pointers in one file-wide table, which install
 * replaces whole; both calls test their entry first, so they may run before install.
 */
#include "model/base/RechargePort.h"

namespace {

RechargePort::Hooks g_recharge;

}  // namespace

void RechargePort::install(const Hooks& hooks) { g_recharge = hooks; }

const RechargePort::Hooks& RechargePort::installed() { return g_recharge; }

bool RechargePort::showRechargeOffer(int kind, bool orMainScene)
{
    return g_recharge.showRechargeOffer && g_recharge.showRechargeOffer(kind, orMainScene);
}

void RechargePort::openTopUp()
{
    if (g_recharge.openTopUp) g_recharge.openTopUp();
}
