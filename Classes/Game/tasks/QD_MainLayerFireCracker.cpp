/*
 * Builds the event page as a fixed 600 by 600 panel with a title, added only after the base window
 * has initialised.
 */
#include "tasks/QD_MainLayerFireCracker.h"

#include "frame/LayoutReading.h"
#include "main/detail/PlaceholderPanel.h"

QD_MainLayerFireCracker* QD_MainLayerFireCracker::create() { return createWithInit<QD_MainLayerFireCracker>(); }

bool QD_MainLayerFireCracker::init()
{
    if (!QD_LayerWindow::init()) return false;
    placeholder::addPanel(this, engine::CCSize(600, 600), engine::ccColor4B{60, 48, 24, 235}, "爆竹活动");
    return true;
}
