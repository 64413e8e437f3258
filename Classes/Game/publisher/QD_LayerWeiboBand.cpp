/*
 * Shows a window with two login buttons and a close button. init puts up a touch shield, loads the
 * layout with its handlers bound by name, then raises the layout's touches. Both login handlers
 * start a binding in WeiboManager and then take the window down.
 */
#include "publisher/QD_LayerWeiboBand.h"

#include "frame/LayoutReading.h"
#include "publisher/WeiboManager.h"
#include "social/detail/TouchShield.h"

QD_LayerWeiboBand* QD_LayerWeiboBand::create() { return createWithInit<QD_LayerWeiboBand>(); }

bool QD_LayerWeiboBand::init()
{
    if (!QD_LayerWindow::init()) return false;
    // Over the invitation window, below the pop-ups.
    constexpr int kLevel = socialui::kInviteListLevel + 1;
    socialui::addTouchShield(this, kLevel);
    // The names on the left must match those in the layout file.
    engine::CCNode* root = initWithLayout(
        kLayout,
        {{"onSinaClick", static_cast<engine::ControlSelector>(&QD_LayerWeiboBand::onSinaClick)},
         {"onTCClick", static_cast<engine::ControlSelector>(&QD_LayerWeiboBand::onTCClick)}},
        {{"onCloseClick", static_cast<engine::CallFuncOSelector>(&QD_LayerWeiboBand::onCloseClick)}});
    if (!root) return false;
    socialui::raiseTouches(root, kLevel);
    return true;
}

void QD_LayerWeiboBand::setString(const char* title, const char* text)
{
    setLabel("m_pTitle", title ? title : "");
    setLabel("m_pText", text ? text : "");
}

void QD_LayerWeiboBand::onSinaClick(engine::CCObject*, unsigned int)
{
    WeiboManager::getInstance()->sinaLogin();
    // Kept last, because removal may destroy this object.
    removeFromParentAndCleanup(true);
}

void QD_LayerWeiboBand::onTCClick(engine::CCObject*, unsigned int)
{
    WeiboManager::getInstance()->tcLogin();
    removeFromParentAndCleanup(true);
}

void QD_LayerWeiboBand::onCloseClick(engine::CCObject*) { removeFromParentAndCleanup(true); }
