/*
 * Builds the PVP command page on the PVE menu's slots, with its own list layout, the arena in the
 * first slot and an entrance button for a hub mode in those after it.
 */
#include "features/arena/JN_FunctionPvpMain.h"

#include "features/arena/JN_PvpModeEntrance.h"
#include "features/arena/QD_LayerPVP.h"
#include "model/base/LayoutReading.h"

JN_FunctionPvpMain* JN_FunctionPvpMain::create() { return createWithInit<JN_FunctionPvpMain>(); }

bool JN_FunctionPvpMain::init() { return initWithList("ccbfiles/obj_command_list_pvp.ccbi"); }

void JN_FunctionPvpMain::initFunctions()
{
    fillSlot(0, 204);
    // Slots 2 to 5: the hub's other modes, each opening the hub on its type.
    const int modes[] = {QD_LayerPVP::kTreasureRob, QD_LayerPVP::kKing, QD_LayerPVP::kEmperor,
                         QD_LayerPVP::kChampionship};
    int index = 1;
    for (int type : modes) {
        engine::CCNode* slot = getSlot(index);
        if (slot) {
            slot->removeAllChildrenWithCleanup(true);
            if (JN_PvpModeEntrance* entrance = JN_PvpModeEntrance::create(type)) slot->addChild(entrance, 0, index);
        }
        // Advances even when the slot is missing or the entrance fails, so later modes keep their
        // own places.
        ++index;
    }
}
