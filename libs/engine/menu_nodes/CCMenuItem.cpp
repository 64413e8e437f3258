/*
 * Builds a menu item, stores its target and selector, and turns an activation into a handler call
 * followed by a click sound. The handler and the enabled flag set by initWithTarget are what
 * activate reads later. Both sound methods share one slot and make sure it holds a MenuSd before
 * using it, so a sound name may be set before or after the first click.
 */
#include "menu_nodes/CCMenuItem.h"

#include "menu_nodes/MenuSd.h"

namespace engine {

CCMenuItem* CCMenuItem::create() { return create(nullptr, nullptr); }

CCMenuItem* CCMenuItem::create(CCObject* target, CallFuncOSelector selector) {
    auto* item = new CCMenuItem();
    if (!item->initWithTarget(target, selector)) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool CCMenuItem::initWithTarget(CCObject* target, CallFuncOSelector selector) {
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_pListener = target;
    m_pfnSelector = selector;
    m_bEnabled = true;
    m_bSelected = false;
    return true;
}

void CCMenuItem::setTarget(CCObject* target, CallFuncOSelector selector) {
    m_pListener = target;
    m_pfnSelector = selector;
}

// Uses position, content size and anchor, so the item's own scale does not enter. At (100, 50)
// with size 40 x 20 and anchor (0.5, 0.5) the rectangle starts at (80, 40).
CCRect CCMenuItem::rect() {
    const CCPoint& position = getPosition();
    const CCSize& size = getContentSize();
    const CCPoint& anchor = getAnchorPoint();
    return CCRect(position.x - size.width * anchor.x, position.y - size.height * anchor.y,
                  size.width, size.height);
}

void CCMenuItem::setSoundFile(std::string name) {
    auto* sound = dynamic_cast<MenuSd*>(m_pSoundDelegate);
    if (!sound) {
        sound = new MenuSd();
        if (m_pSoundDelegate) m_pSoundDelegate->release();
        // The new object's initial reference becomes the slot's own, so no retain is needed; a
        // delegate of another type has been released just before.
        m_pSoundDelegate = sound;
    }
    sound->setTargetSound(std::move(name));
}

void CCMenuItem::executePlaySound(CCObject* sender) {
    auto* sound = dynamic_cast<MenuSd*>(m_pSoundDelegate);
    if (!sound) {
        sound = new MenuSd();
        if (m_pSoundDelegate) m_pSoundDelegate->release();
        m_pSoundDelegate = sound;
    }
    sound->execute(sender);
}

void CCMenuItem::activate() {
    if (!m_bEnabled) return;
    // The handler may remove this item from its menu; keep it alive until
    // the click has been played.
    retain();
    if (m_pListener && m_pfnSelector) {
        CCObject* const listener = m_pListener;
        const CallFuncOSelector handler = m_pfnSelector;
        (listener->*handler)(this);
    }
    // The slot is read after the handler has run, so a sound name set by the handler already
    // applies to this click.
    executePlaySound(this);
    release();
}

}  // namespace engine
