/*
 * Shows the state of the microblog binding and passes the buttons on to WeiboManager. The row
 * registers itself as the manager's delegate on construction, and onResetWnd redraws it from the
 * manager's current state, first from init and later whenever it is called back. The click
 * handlers change no node themselves.
 */
#include "features/social/QD_NodeUnitWeibo.h"

#include "model/base/LayoutReading.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/publisher/WeiboManager.h"

QD_NodeUnitWeibo* QD_NodeUnitWeibo::create() { return createWithInit<QD_NodeUnitWeibo>(); }

// The manager has a single delegate, so a newer row takes the place of an older one.
QD_NodeUnitWeibo::QD_NodeUnitWeibo() { WeiboManager::getInstance()->setDelegate(this); }

QD_NodeUnitWeibo::~QD_NodeUnitWeibo()
{
    WeiboManager* weibo = WeiboManager::getInstance();
    // Cleared only if it is still this row; otherwise an old row destroyed late would cut off the
    // newer one.
    if (weibo->getDelegate() == this) weibo->setDelegate(nullptr);
}

bool QD_NodeUnitWeibo::init()
{
    if (!initWithLayout(kLayout, {{"onSinaLoginClick", static_cast<engine::ControlSelector>(&QD_NodeUnitWeibo::onSinaLoginClick)},
                                  {"onTCLoginClick", static_cast<engine::ControlSelector>(&QD_NodeUnitWeibo::onTCLoginClick)},
                                  {"onLogOutClick", static_cast<engine::ControlSelector>(&QD_NodeUnitWeibo::onLogOutClick)},
                                  {"onSinaReLoginClick", static_cast<engine::ControlSelector>(&QD_NodeUnitWeibo::onSinaReLoginClick)},
                                  {"onTCReLoginClick", static_cast<engine::ControlSelector>(&QD_NodeUnitWeibo::onTCReLoginClick)}}))
        return false;
    onResetWnd();
    return true;
}

void QD_NodeUnitWeibo::onResetWnd()
{
    WeiboManager* weibo = WeiboManager::getInstance();
    const int kind = weibo->getWeiboType();
    // Only the login of the chosen service counts: with kind 1, a Tencent login alone leaves this
    // false.
    const bool loggedIn = (kind == 1 && weibo->isSinaLogin()) || (kind == 2 && weibo->isTCLogin());
    if (loggedIn) {
        // Here kind can only be 1 or 2, so the second branch means 2.
        const bool expired = kind == 1 ? weibo->isSinaAuthorizeExpired() : weibo->isTCAuthorizeExpired();
        showMember("m_pNodeOutDate", expired);
        // An expired binding shows the login node together with the out-of-date one, so the player
        // can bind again.
        showMember("m_pNodeNotLogin", expired);
        showMember("m_pNodeHasLogin", !expired);
        if (!expired)
            if (engine::CCLabelTTF* text = labelMember("m_pTextLock"))
                text->setString(kind == 1 ? "已经绑定了 新浪微博。" : "已经绑定了 腾讯微博。");
        return;
    }
    // A kind outside 0 to 2 leaves the nodes as they were.
    if (kind == 0 || kind == 1 || kind == 2) {
        showMember("m_pNodeNotLogin", true);
        showMember("m_pNodeOutDate", false);
        showMember("m_pNodeHasLogin", false);
    }
}

void QD_NodeUnitWeibo::onSinaLoginClick(engine::CCObject*, unsigned int) { WeiboManager::getInstance()->sinaLogin(); }

void QD_NodeUnitWeibo::onTCLoginClick(engine::CCObject*, unsigned int) { WeiboManager::getInstance()->tcLogin(); }

void QD_NodeUnitWeibo::onSinaReLoginClick(engine::CCObject*, unsigned int)
{
    WeiboManager::getInstance()->sinaLogin();
}

void QD_NodeUnitWeibo::onTCReLoginClick(engine::CCObject*, unsigned int) { WeiboManager::getInstance()->tcLogin(); }

void QD_NodeUnitWeibo::onLogOutClick(engine::CCObject*, unsigned int)
{
    WeiboManager* weibo = WeiboManager::getInstance();
    const int kind = weibo->getWeiboType();
    // With a kind other than 1 or 2 there is nothing to log out of, and the click does nothing.
    if (kind == 2)
        weibo->tcLogout();
    else if (kind == 1)
        weibo->sinaLogout();
}
