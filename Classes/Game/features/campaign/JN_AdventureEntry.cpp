/*
 * Opens the exploration window for players who have reached the needed level, and supplies its
 * entrance. A click looks up the function item, checks the role's level against it and builds the
 * container and then the window. The window is pushed into the container before the container goes
 * into the main scene.
 */
#include "features/campaign/JN_AdventureEntry.h"

#include "features/campaign/JN_AdventureEntranceWnd.h"
#include "features/campaign/JN_AdventureWnd.h"
#include "features/campaign/QD_LayerMainCampaign.h"
#include "cocoa/CCString.h"
#include "model/base/QD_Message.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/JN_FunctionItem.h"
#include "model/player/QD_RoleData.h"

QD_LayerWindow* JN_AdventureEntry::createEntryDialog() { return JN_AdventureEntranceWnd::create(this); }

QD_LayerWindow* JN_AdventureEntry::createFunctionDialog() { return JN_AdventureWnd::create(this); }

void JN_AdventureEntry::onEntryClicked(engine::CCObject*)
{
    const JN_FunctionItem* item = JN_FunctionConfigure::getInstance()->queryFunctionItemByType(kType);
    if (!item) return;
    // Reaching the needed level exactly is enough: with a needed level of 20, level 19 gets the
    // message and level 20 passes.
    if (QD_RoleData::getInstance()->getLevel() < item->getNeedLevel()) {
        engine::CCString* text = engine::CCString::createWithFormat("训练师. 此功能%d级开放", item->getNeedLevel());
        QD_Message::sharedQD_Message()->showMessage(text->getCString());
        return;
    }
    QD_LayerMainCampaign* container = QD_LayerMainCampaign::create(kContainerType);
    if (!container) return;
    QD_LayerWindow* window = createFunctionDialog();
    // The main scene changes only once both objects exist, so a failure here leaves the current
    // screen in place.
    if (!window) return;
    container->pushFunctionLayer(window);
    container->setTag(kContainerTag);
    replaceMainSceneSubLayer(container);
}
