/*
 * Routes six kinds of request to optional function pointers kept in one file-wide table, so
 * callers need no link to the code that shows windows. All entries start null, and install
 * overwrites the whole table, so an entry left out of a later install becomes null again.
 */
#include "model/base/StorePort.h"

#include "platform/CCCommon.h"

namespace {

StorePort::Hooks g_hooks;

}  // namespace

void StorePort::install(const Hooks& hooks) { g_hooks = hooks; }

bool StorePort::showRechargeOffer(int kind, bool orMainScene)
{
    return g_hooks.showRechargeOffer && g_hooks.showRechargeOffer(kind, orMainScene);
}

void StorePort::openTopUp()
{
    if (g_hooks.openTopUp) g_hooks.openTopUp();
}

QD_LayerWindow* StorePort::rewardPopup(engine::CCArray* values)
{
    return g_hooks.rewardPopup ? g_hooks.rewardPopup(values) : nullptr;
}

bool StorePort::pushOverMainWindow(QD_LayerWindow* window)
{
    // Tested before the entry, so a null window fails without the log line.
    if (!window) return false;
    if (!g_hooks.pushOverMainWindow) {
        engine::CCLog("pop-up not shown: nothing places windows over the main scene");
        return false;
    }
    return g_hooks.pushOverMainWindow(window);
}

bool StorePort::enterMainLayer(int main, int sub) { return g_hooks.enterMainLayer && g_hooks.enterMainLayer(main, sub); }

bool StorePort::mainSceneRunning() { return g_hooks.mainSceneRunning && g_hooks.mainSceneRunning(); }
