/*
 * Makes a one-button window that leads to one PVP mode: the type picks the picture, is kept once
 * the button stands, and goes to the running main scene on a tap.
 */
#include "features/arena/JN_PvpModeEntrance.h"

#include <string>

#include "ui/frame/MainSceneNavigator.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemSprite.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

JN_PvpModeEntrance* JN_PvpModeEntrance::create(int type)
{
    auto* entrance = new JN_PvpModeEntrance();
    if (!entrance->initWithType(type)) {
        entrance->release();
        return nullptr;
    }
    entrance->autorelease();
    return entrance;
}

bool JN_PvpModeEntrance::initWithType(int type)
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    const std::string name = "fn_pvp_" + std::to_string(type) + ".png";
    // Loads the sheet only when the frame cache lacks the picture; for type 17 the name looked up
    // is "fn_pvp_17.png".
    if (!frames->spriteFrameByName(name.c_str())) frames->addSpriteFramesWithFile(kSheet);
    engine::CCSprite* normal = engine::CCSprite::createWithSpriteFrameName(name.c_str());
    // Each state needs a sprite of its own, since a node can have only one parent; the pressed one
    // is darkened to 180 of 255 per channel.
    engine::CCSprite* selected = engine::CCSprite::createWithSpriteFrameName(name.c_str());
    if (!normal || !selected) return false;
    selected->setColor(engine::ccColor3B{180, 180, 180});
    engine::CCMenuItemSprite* button = engine::CCMenuItemSprite::create(
        normal, selected, this, static_cast<engine::CallFuncOSelector>(&JN_PvpModeEntrance::onEntranceClicked));
    if (!button) return false;
    engine::CCMenu* menu = engine::CCMenu::create(button, nullptr);
    if (!menu) return false;
    // The menu's origin is the slot's middle, where the button stands.
    menu->setPosition(engine::CCPoint(0, 0));
    addChild(menu);
    m_nType = type;
    return true;
}

void JN_PvpModeEntrance::onEntranceClicked(engine::CCObject*)
{
    // Without a running main scene the tap does nothing.
    if (MainSceneNavigator* main = MainSceneNavigator::running()) main->enterPvpHub(m_nType);
}
