/*
 * Draws the entrance from one stock reading: its availability shows or hides the whole node, its
 * buyable count picks the badge.
 */
#include "features/shop/JN_VipPackEntry.h"

#include <cstdio>

#include "label_nodes/CCLabelTTF.h"
#include "features/shop/JN_ShopIngots.h"
#include "features/shop/JN_VipPackInterface.h"

bool JN_VipPackEntry::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    if (!dynamic_cast<JN_VipPackInterface*>(source)) return false;
    return JN_NodeHoverEntry::setDataSource(source);
}

void JN_VipPackEntry::onResetWnd()
{
    // The base refresh goes first, so the visibility set below has the last word.
    JN_NodeHoverEntry::onResetWnd();
    const JN_ShopIngots::PackStock stock = JN_ShopIngots::packStock();
    setVisible(stock.available);
    // With 3 buyable packs, flag 2 reads "3"; with 0, both flags and the event node are hidden.
    if (stock.buyable > 0) {
        if (getNodeEvent()) getNodeEvent()->setVisible(false);
        if (getNodeFlag2()) getNodeFlag2()->setVisible(true);
        if (getTxtFlag2()) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", stock.buyable);
            getTxtFlag2()->setString(text);
        }
    } else {
        if (getNodeFlag1()) getNodeFlag1()->setVisible(false);
        if (getNodeFlag2()) getNodeFlag2()->setVisible(false);
        if (getNodeEvent()) getNodeEvent()->setVisible(false);
    }
}
