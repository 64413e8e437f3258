/*
 * Covers the whole screen with a titled, nearly opaque panel added to the window base; init()
 * stops if the base fails.
 */
#include "social/QD_LayerSettingMain.h"

#include "frame/LayoutReading.h"
#include "main/detail/PlaceholderPanel.h"

QD_LayerSettingMain* QD_LayerSettingMain::create() { return createWithInit<QD_LayerSettingMain>(); }

bool QD_LayerSettingMain::init()
{
    if (!QD_LayerWindow::init()) return false;
    placeholder::addPanel(this, placeholder::screenSize(), engine::ccColor4B{40, 40, 48, 235}, "设置");
    return true;
}
