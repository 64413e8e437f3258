/*
 * Builds a layer whose menu swallows touches in a band, and raises the controls that must work
 * above it. Both create functions go through initWithBand() and differ only in the lift, which
 * decides how high the band sits. A window on the shield then calls setTouchPriorityOfTree() with
 * a value below kTouchPriority for its own controls.
 */
#include "ui/frame/JN_LayerShielding.h"

#include "CCDirector.h"
#include "GUI/CCControlExtension/CCControl.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "cocoa/CCArray.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemSprite.h"

using engine::CCPoint;

JN_LayerShielding* JN_LayerShielding::create(float width, float height)
{
    const float windowHeight = engine::CCDirector::sharedDirector()->getWinSize().height;
    auto* shield = new JN_LayerShielding();
    // For a window 960 high and a band of 700 the lift is 260 + 350 = 610. The menu starts at
    // mid-height, 480, so the band's top is at 1090 and its bottom at 390.
    if (!shield->initWithBand(width, height, (windowHeight - height) + height / 2)) {
        shield->release();
        return nullptr;
    }
    shield->autorelease();
    return shield;
}

void JN_LayerShielding::setTouchPriorityOfTree(engine::CCNode* root, int priority)
{
    if (!root) return;
    // All three types derive from CCLayer, which carries the touch priority, so one cast serves
    // them.
    if (dynamic_cast<engine::CCMenu*>(root) || dynamic_cast<engine::extension::CCControl*>(root) ||
        dynamic_cast<engine::extension::CCScrollView*>(root))
        static_cast<engine::CCLayer*>(root)->setTouchPriority(priority);
    // The walk goes on below a matched node too, so buttons inside a scroll view are reached.
    // Controls added after the call keep their own priority.
    if (engine::CCArray* children = root->getChildren())
        for (unsigned int i = 0; i < children->count(); ++i)
            setTouchPriorityOfTree(static_cast<engine::CCNode*>(children->objectAtIndex(i)), priority);
}

JN_LayerShielding* JN_LayerShielding::createExceptRoleInfoAndCommand(float width, float height)
{
    auto* shield = new JN_LayerShielding();
    // Half the band's height centres it: at 960 and 700 the top is 480 + 350 = 830 and the bottom
    // 130, leaving 130 free at each end.
    if (!shield->initWithBand(width, height, height / 2)) {
        shield->release();
        return nullptr;
    }
    shield->autorelease();
    return shield;
}

bool JN_LayerShielding::initWithBand(float width, float height, float lift)
{
    if (!engine::CCLayer::init()) return false;
    engine::CCLayer* normal = engine::CCLayer::create();
    engine::CCLayer* selected = engine::CCLayer::create();
    if (!normal || !selected) return false;
    // The item takes its touch area from these layers, which draw nothing; without a size there
    // would be no band.
    normal->setContentSize(engine::CCSize(width, height));
    selected->setContentSize(engine::CCSize(width, height));
    normal->setPosition(CCPoint(0, 0));
    selected->setPosition(CCPoint(0, 0));
    engine::CCMenuItemSprite* item = engine::CCMenuItemSprite::create(normal, selected);
    if (!item) return false;
    // Anchored at its top edge, the item hangs down from the menu's position, so the lift places
    // the top of the band.
    item->setAnchorPoint(CCPoint(0.5f, 1.0f));
    engine::CCMenu* menu = engine::CCMenu::create(item, nullptr);
    if (!menu) return false;
    menu->setAnchorPoint(CCPoint(0.5f, 1.0f));
    menu->setSwallowsTouches(true);
    menu->setTouchPriority(kTouchPriority);
    addChild(menu);
    // Added to the y the menu already has, so the lift counts from the menu's default place.
    menu->setPositionY(lift + menu->getPosition().y);
    return true;
}
