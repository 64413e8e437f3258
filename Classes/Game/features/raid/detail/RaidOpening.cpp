/*
 * Opens a raid window in the main scene if the function's configuration row exists and the
 * player's level is high enough; otherwise it shows the needed level, or does nothing without a
 * row.
 */
#include "features/raid/detail/RaidOpening.h"

#include <cstdio>

#include "ui/nav/CCFunctionInterface.h"
#include "model/base/QD_Message.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/JN_FunctionItem.h"
#include "model/player/QD_RoleData.h"

namespace boss_detail {

void openRaid(int functionType, const std::function<QD_LayerWindow*()>& make)
{
    JN_FunctionItem* row =
            JN_FunctionConfigure::getInstance()->queryFunctionItemByType(static_cast<unsigned short>(functionType));
    if (!row) return;
    const int need = row->getNeedLevel();
    // The needed level itself is enough: with 30, level 29 gets the message and level 30 goes on.
    if (QD_RoleData::getInstance()->getLevel() < need) {
        char text[64];
        std::snprintf(text, sizeof text, "训练师，此功能%d级开放", need);
        QD_Message::sharedQD_Message()->showMessage(text);
        return;
    }
    // make is called only here, so no window is built for a refused player.
    NSGameFunction::CCFunctionInterface::replaceMainSceneSubLayer(make());
}

}  // namespace boss_detail
