/*
 * Builds the page as a layer window with one titled 600 by 600 panel, added only after the base
 * init has succeeded.
 */
#include "boss/QD_LayerEventKingTreasure.h"

#include "frame/LayoutReading.h"
#include "main/detail/PlaceholderPanel.h"

QD_LayerEventKingTreasure* QD_LayerEventKingTreasure::create() { return createWithInit<QD_LayerEventKingTreasure>(); }

bool QD_LayerEventKingTreasure::init()
{
    if (!QD_LayerWindow::init()) return false;
    placeholder::addPanel(this, engine::CCSize(600, 600), engine::ccColor4B{60, 48, 24, 235}, "宝库活动");
    return true;
}
