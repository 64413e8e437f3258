/*
 * Logs out from one button: the click shows the waiting indicator, then calls goLogout while the
 * row holds an extra reference to itself.
 */
#include "features/social/QD_NodeUnitLogout.h"

#include "model/base/LayoutReading.h"
#include "model/base/QD_Message.h"
#include "features/login/QD_VKManager.h"

QD_NodeUnitLogout* QD_NodeUnitLogout::create() { return createWithInit<QD_NodeUnitLogout>(); }

bool QD_NodeUnitLogout::init()
{
    return initWithLayout(kLayout, {{"onUNRegistClick", static_cast<engine::ControlSelector>(&QD_NodeUnitLogout::onUNRegistClick)}});
}

void QD_NodeUnitLogout::onUNRegistClick(engine::CCObject*, unsigned int)
{
    QD_Message::sharedQD_Message()->showMessage("", kWaitSeconds);
    // The logout replaces the running scene, this row with it.
    retain();
    QD_VKManager::getInstance()->goLogout();
    // This may destroy the row, so no member may be used after it.
    release();
}
