/*
 * Shows the button's effect while an energy claim waits, judged by server time rather than the
 * device clock. The base hides the effect in init(), and tick() looks again whenever the shared
 * accumulator reaches a second.
 */
#include "features/activities/JN_NodeRecoveryEnergyEntry.h"

#include "Common/SocketClient.h"
#include "features/activities/JN_RecoveryEnergyInterface.h"
#include "features/activities/detail/EnergyWindows.h"

namespace {

float g_recoveryEntryElapsed = 0;

}  // namespace

bool JN_NodeRecoveryEnergyEntry::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    if (!dynamic_cast<JN_RecoveryEnergyInterface*>(source)) return false;
    return JN_NodeSubActivatyEntry::setDataSource(source);
}

void JN_NodeRecoveryEnergyEntry::resetAccumulator() { g_recoveryEntryElapsed = 0; }

void JN_NodeRecoveryEnergyEntry::tick(float dt)
{
    JN_NodeSubActivatyEntry::tick(dt);
    g_recoveryEntryElapsed += dt;
    if (g_recoveryEntryElapsed < 1.0f) return;
    // Set to zero instead of reduced by a second, so the excess is dropped: 0.98 + 0.05 gives
    // 1.03, then 0.
    g_recoveryEntryElapsed = 0;
    if (!m_pNodeEffect) return;
    m_pNodeEffect->setVisible(energywindows::claimWaiting(SocketClient::getInstance()->getServerTime()));
}
