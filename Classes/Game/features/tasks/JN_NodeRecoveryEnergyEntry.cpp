/*
 * Shows or hides the entrance's effect node about once a second, depending on whether a claim is
 * waiting at the current server time.
 */
#include "tasks/JN_NodeRecoveryEnergyEntry.h"

#include "Common/SocketClient.h"
#include "tasks/JN_RecoveryEnergyInterface.h"
#include "tasks/detail/EnergyWindows.h"

namespace {

float g_elapsed = 0;

}  // namespace

bool JN_NodeRecoveryEnergyEntry::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    if (!dynamic_cast<JN_RecoveryEnergyInterface*>(source)) return false;
    return JN_NodeSubActivatyEntry::setDataSource(source);
}

void JN_NodeRecoveryEnergyEntry::resetAccumulator() { g_elapsed = 0; }

void JN_NodeRecoveryEnergyEntry::tick(float dt)
{
    JN_NodeSubActivatyEntry::tick(dt);
    g_elapsed += dt;
    // Ticks of 0.4 pass on the third, at 1.2; the count then restarts from 0 and the extra 0.2 is
    // dropped.
    if (g_elapsed < 1.0f) return;
    g_elapsed = 0;
    if (!m_pNodeEffect) return;
    m_pNodeEffect->setVisible(energywindows::claimWaiting(SocketClient::getInstance()->getServerTime()));
}
