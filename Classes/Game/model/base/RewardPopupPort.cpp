/*
 * Builds reward windows and places them through two optional function pointers, which install
 * replaces together.
 */
#include "model/base/RewardPopupPort.h"

#include "platform/CCCommon.h"

namespace {

RewardPopupPort::Hooks g_popups;

}  // namespace

void RewardPopupPort::install(const Hooks& hooks) { g_popups = hooks; }

const RewardPopupPort::Hooks& RewardPopupPort::installed() { return g_popups; }

QD_LayerWindow* RewardPopupPort::rewardPopup(engine::CCArray* values)
{
    return g_popups.rewardPopup ? g_popups.rewardPopup(values) : nullptr;
}

bool RewardPopupPort::pushOverMainWindow(QD_LayerWindow* window)
{
    if (!window) return false;
    // This is the one missing entry that gets a log line, since the finished window would
    // otherwise vanish without a trace.
    if (!g_popups.pushOverMainWindow) {
        engine::CCLog("pop-up not shown: nothing places windows over the main scene");
        return false;
    }
    return g_popups.pushOverMainWindow(window);
}
