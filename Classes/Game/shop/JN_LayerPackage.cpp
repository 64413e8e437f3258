/*
 * Builds a 560 by 600 titled panel on top of the window base and places it at (40, 200); init()
 * stops if the base fails.
 */
#include "shop/JN_LayerPackage.h"

#include "frame/LayoutReading.h"
#include "main/detail/PlaceholderPanel.h"

JN_LayerPackage* JN_LayerPackage::create() { return createWithInit<JN_LayerPackage>(); }

bool JN_LayerPackage::init()
{
    if (!QD_LayerWindow::init()) return false;
    placeholder::addPanel(this, engine::CCSize(560, 600), engine::ccColor4B{48, 36, 20, 240}, "背包");
    setPosition(engine::CCPoint(40, 200));
    return true;
}
