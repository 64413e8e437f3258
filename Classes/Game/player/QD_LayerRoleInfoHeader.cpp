/*
 * Builds a bar 80 high and as wide as the screen, with the role's name in it, and moves it to the
 * top. The name is read once in init(), so a later rename does not reach the bar by itself.
 */
#include "player/QD_LayerRoleInfoHeader.h"

#include "frame/LayoutReading.h"
#include "main/detail/PlaceholderPanel.h"
#include "player/QD_RoleData.h"

QD_LayerRoleInfoHeader* QD_LayerRoleInfoHeader::create() { return createWithInit<QD_LayerRoleInfoHeader>(); }

bool QD_LayerRoleInfoHeader::init()
{
    if (!QD_LayerWindow::init()) return false;
    const engine::CCSize screen = placeholder::screenSize();
    const engine::CCSize bar(screen.width, 80);
    engine::CCLabelTTF* name =
        placeholder::addPanel(this, bar, engine::ccColor4B{20, 28, 52, 255}, QD_RoleData::getInstance()->getName());
    if (name) name->setPosition(engine::CCPoint(bar.width / 4, bar.height / 2));
    // On a screen 640 high this puts the layer at y = 560.
    setPosition(engine::CCPoint(0, screen.height - bar.height));
    return true;
}
