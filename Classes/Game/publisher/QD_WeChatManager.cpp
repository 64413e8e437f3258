/*
 * Turns share requests into share log entries while the app-ready flag is set; otherwise it shows
 * a message and records nothing. Null strings are stored as empty ones.
 */
#include "publisher/QD_WeChatManager.h"

#include "frame/QD_Message.h"
#include "publisher/ShareLog.h"

QD_WeChatManager* QD_WeChatManager::getInstance() {
    static QD_WeChatManager manager;
    return &manager;
}

namespace {
constexpr const char* kNoApp = "还未安装微信或还未登录微信";
}  // namespace

void QD_WeChatManager::sendText(const char* text, int scene) {
    if (!m_bAppReady) {
        QD_Message::sharedQD_Message()->showMessage(kNoApp);
        return;
    }
    sharelog::record({"wechat", text ? text : "", "", scene});
}

void QD_WeChatManager::sendTextAndImage(const char* text, const char* inviteCode, int scene) {
    if (!m_bAppReady) {
        QD_Message::sharedQD_Message()->showMessage(kNoApp);
        return;
    }
    // The invite code takes the attachment field, which sendText leaves empty.
    sharelog::record({"wechat", text ? text : "", inviteCode ? inviteCode : "", scene});
}
