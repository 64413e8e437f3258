#include "features/activities/JN_NodeActivatyEntry.h"

#include "Common/SocketClient.h"
#include "model/base/LayoutReading.h"
#include "features/activities/JN_CommandActivaty.h"
#include "features/activities/detail/EnergyWindows.h"

namespace {

float g_activityEntryElapsed = 0;

}  // namespace

JN_NodeActivatyEntry* JN_NodeActivatyEntry::create()
{
    JN_NodeActivatyEntry* entry = createWithInit<JN_NodeActivatyEntry>();
    if (entry) entry->setType(JN_CommandActivaty::kType);
    return entry;
}

void JN_NodeActivatyEntry::resetAccumulator() { g_activityEntryElapsed = 0; }

void JN_NodeActivatyEntry::tick(float dt)
{
    JN_NodeHoverEntry::tick(dt);
    g_activityEntryElapsed += dt;
    if (g_activityEntryElapsed < kInterval) return;
    const long long now = SocketClient::getInstance()->getServerTime();
    const bool mark = energywindows::claimWaiting(now) || energywindows::coinPurchasesLeft() >= 1;
    if (getNodeEvent()) getNodeEvent()->setVisible(mark);
    g_activityEntryElapsed = 0;
}
