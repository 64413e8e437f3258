/*
 * Offers two account logins and takes over the touches while it is open. init sets up touch
 * handling, loads the layout with its click handlers and then enters the layout's layers in
 * m_touches, to which the touch callbacks pass what they receive. Each click handler ends by
 * removing the window from its parent.
 */
#include "features/publisher/QD_LayerWeiboBand.h"

#include "model/base/LayoutReading.h"
#include "features/publisher/WeiboManager.h"

QD_LayerWeiboBand* QD_LayerWeiboBand::create() { return createWithInit<QD_LayerWeiboBand>(); }

bool QD_LayerWeiboBand::init()
{
    if (!QD_LayerWindow::init()) return false;
    // Priority and mode are set before touches are enabled, so that the layer registers with its
    // final values.
    setTouchPriority(kTouchPriority);
    setTouchMode(engine::kCCTouchesOneByOne);
    setTouchEnabled(true);
    if (!initWithLayout(kLayout,
                        {{"onSinaClick", static_cast<engine::ControlSelector>(&QD_LayerWeiboBand::onSinaClick)},
                         {"onTcClick", static_cast<engine::ControlSelector>(&QD_LayerWeiboBand::onTcClick)}},
                        {{"onCloseClick", static_cast<engine::CallFuncOSelector>(&QD_LayerWeiboBand::onCloseClick)}}))
        return false;
    // Has to follow initWithLayout, which makes the named nodes available. The flag is false for
    // the buttons, which take touches only while visible, and true for the close menu.
    m_touches.add(dynamic_cast<engine::CCLayer*>(member("m_onOk")), false);
    m_touches.add(dynamic_cast<engine::CCLayer*>(member("m_onCancel")), false);
    m_touches.add(dynamic_cast<engine::CCLayer*>(member("m_pMenu")), true);
    return true;
}

void QD_LayerWeiboBand::setString(const char* title, const char* text)
{
    // A null title or text is shown as an empty label.
    setLabel("m_title", title ? title : "");
    setLabel("text_message", text ? text : "");
    m_touches.clearFlags();
}

void QD_LayerWeiboBand::onSinaClick(engine::CCObject*, unsigned int)
{
    // The login starts before the removal, which may drop the last reference held by the scene;
    // nothing after it may use the window.
    WeiboManager::getInstance()->sinaLogin();
    removeFromParentAndCleanup(true);
}

void QD_LayerWeiboBand::onTcClick(engine::CCObject*, unsigned int)
{
    WeiboManager::getInstance()->tcLogin();
    removeFromParentAndCleanup(true);
}

void QD_LayerWeiboBand::onCloseClick(engine::CCObject*) { removeFromParentAndCleanup(true); }

bool QD_LayerWeiboBand::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event)
{
    m_touches.began(touch, event);
    // Claims the touch whether or not a button lies under it; in one-by-one mode a false here
    // would stop the moved and ended calls.
    return true;
}

void QD_LayerWeiboBand::ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) { m_touches.moved(touch, event); }

void QD_LayerWeiboBand::ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event)
{
    // A button removes the window: it lives until the touch is handed out.
    retain();
    // Hands the extra reference to the pool, which drops it after this call has returned, so no
    // release follows.
    autorelease();
    m_touches.ended(touch, event);
}
