#include "publisher/WeiboManager.h"

#include "frame/QD_LayerWindow.h"
#include "frame/QD_Message.h"
#include "publisher/ShareLog.h"
#include "support/CCUserDefault.h"

WeiboManager* WeiboManager::getInstance() {
    static WeiboManager manager;
    return &manager;
}

void WeiboManager::lastUserCheck(const char* account) {
    engine::CCUserDefault::sharedUserDefault()->setStringForKey("LastLogin", account ? account : "");
}

int WeiboManager::getWeiboType() const {
    return engine::CCUserDefault::sharedUserDefault()->getIntegerForKey("LastWeiboType");
}

std::string WeiboManager::getRandmessage(int index, int service) const {
    auto found = m_texts.find({index, service});
    return found == m_texts.end() ? std::string(" ") : found->second;
}

void WeiboManager::setRandmessage(int index, int service, const std::string& text) {
    m_texts[{index, service}] = text;
}

void WeiboManager::postSMS(const char* text) {
    if (!m_bCanSendSMS) {
        QD_Message::sharedQD_Message()->showMessage("设备不支持短信");
        return;
    }
    sharelog::record({"sms", text ? text : "", "", 0});
}

void WeiboManager::postWithStringAndImage(const char* text, const char* imagePath) {
    sharelog::record({"sina", text ? text : "", imagePath ? imagePath : "", 0});
}

void WeiboManager::postWithStringAndImageTC(const char* text, const char* imagePath) {
    sharelog::record({"tencent", text ? text : "", imagePath ? imagePath : "", 0});
}

void WeiboManager::setSinaState(bool loggedIn, bool expired) {
    m_bSinaLogin = loggedIn;
    m_bSinaExpired = expired;
}

void WeiboManager::setTCState(bool loggedIn, bool expired) {
    m_bTCLogin = loggedIn;
    m_bTCExpired = expired;
}

void WeiboManager::completeBinding(bool succeeded) {
    const int kind = m_nPending;
    m_nPending = 0;
    if (!succeeded || kind == 0) {
        QD_Message::sharedQD_Message()->showMessage("登录失败");
        return;
    }
    if (kind == 1) setSinaState(true, false);
    else setTCState(true, false);
    QD_Message::sharedQD_Message()->showMessage("登录成功");
    engine::CCUserDefault::sharedUserDefault()->setIntegerForKey("LastWeiboType", kind);
    if (m_pDelegate) m_pDelegate->onResetWnd();
}

void WeiboManager::completeUnbinding(bool succeeded) {
    const int kind = m_nPendingLogout;
    m_nPendingLogout = 0;
    if (!succeeded || kind == 0) {
        QD_Message::sharedQD_Message()->showMessage("解除绑定失败");
        return;
    }
    if (kind == 1) setSinaState(false, false);
    else setTCState(false, false);
    QD_Message::sharedQD_Message()->showMessage("解除绑定成功");
    engine::CCUserDefault::sharedUserDefault()->setIntegerForKey("LastWeiboType", 0);
    if (m_pDelegate) m_pDelegate->onResetWnd();
}

void WeiboManager::resetForTests() {
    *this = WeiboManager();
}
