/*
 * Puts a 640 by 36, mostly transparent black strip with no title on the window base, at (0, 120).
 */
#include "social/QD_LayerChatMain.h"

#include "frame/LayoutReading.h"
#include "main/detail/PlaceholderPanel.h"

QD_LayerChatMain* QD_LayerChatMain::create() { return createWithInit<QD_LayerChatMain>(); }

bool QD_LayerChatMain::init()
{
    if (!QD_LayerWindow::init()) return false;
    placeholder::addPanel(this, engine::CCSize(640, 36), engine::ccColor4B{0, 0, 0, 110}, "");
    setPosition(engine::CCPoint(0, 120));
    return true;
}
