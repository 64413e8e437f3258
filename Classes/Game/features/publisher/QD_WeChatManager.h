#pragma once

#include <string>

#include "Common/ClientStateFiles.h"

// The messaging-app sharing glue: shares a text, or the rendered invite card
// as a picture, to a chat (scene 0) or the timeline (1), and when the app
// reports a share done, thanks the player and, for the timeline, tells the
// game server (10130). Every send remembers its own scene, so the answer that
// follows is judged by the share it answers. Main thread only; one instance.
class QD_WeChatManager {
public:
    static QD_WeChatManager* getInstance();

    /// Shares `text` when the app is installed; otherwise the toast
    /// "还未安装微信或还未登录微信".
    void sendText(const char* text, int scene);
    /// Renders the invite card with `inviteCode` into "webchat.png" in the
    /// writable folder and shares it with `text` as title and description.
    void sendTextAndImage(const char* text, const char* inviteCode, int scene);
    /// The app answered a share with success.
    void onSendSuccess();
    /// The app's peer gave no usable answer to a share: "分享失败".
    void onSendFailed();

    /// The card's line naming the player's server: "我在[<id>区<name> ]等你！".
    static std::string inviteDetail();
    /// The scene of the share awaiting its answer; -1 for none.
    int rememberedScene() const { return m_nScene; }

    /// The name of the card picture in the writable folder.
    static constexpr const char* kCardFile = ClientStateFiles::kShareCard;
    static constexpr int kShareDoneRequest = 10130;

private:
    QD_WeChatManager() = default;
    int m_nScene = -1;
};
