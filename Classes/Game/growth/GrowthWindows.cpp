/*
 * Closes a growth window after looking for the equipment page both among its parent nodes and down
 * its chain of logic parents.
 */
#include "growth/GrowthWindows.h"

#include "frame/QD_LayerWindow.h"
#include "team/QD_LayerGerEquipment.h"

namespace generalgrowth {

void closeToOpener(QD_LayerWindow* window)
{
    if (!window) return;
    bool insideEquipment = false;
    // The topmost node, the one without a parent, ends the walk untested.
    for (engine::CCNode* node = window->getParent(); node && node->getParent(); node = node->getParent())
        insideEquipment = insideEquipment || dynamic_cast<QD_LayerGerEquipment*>(node) != nullptr;
    for (QD_LayerWindow* below = window->getLogicParent(); below && !insideEquipment; below = below->getLogicParent())
        insideEquipment = dynamic_cast<QD_LayerGerEquipment*>(below) != nullptr;
    window->popLayer(!insideEquipment);
}

}  // namespace generalgrowth
