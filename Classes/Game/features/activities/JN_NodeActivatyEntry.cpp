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
    if (entry) {
        entry->setType(JN_CommandActivaty::kType);
        // A home built between two looks shows the mark as it stands, not
        // the layout's hidden one until the shared second is full.
        entry->showMark();
    }
    return entry;
}

void JN_NodeActivatyEntry::showMark()
{
    if (!getNodeEvent()) return;
    const long long now = SocketClient::getInstance()->getServerTime();
    getNodeEvent()->setVisible(energywindows::claimWaiting(now) || energywindows::coinPurchasesLeft() >= 1);
}

void JN_NodeActivatyEntry::resetAccumulator() { g_activityEntryElapsed = 0; }

void JN_NodeActivatyEntry::tick(float dt)
{
    JN_NodeHoverEntry::tick(dt);
    g_activityEntryElapsed += dt;
    if (g_activityEntryElapsed < kInterval) return;
    showMark();
    g_activityEntryElapsed = 0;
}
