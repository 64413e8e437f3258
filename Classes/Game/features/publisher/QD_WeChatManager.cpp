/*
 * Builds share requests for the messaging app and deals with their outcome. Both send methods
 * check that the app is installed, fill a request, note the scene in m_nScene and hand the request
 * to MessagingAppClient. The card variant first draws a node off screen, saves it, and reloads and
 * recompresses the picture before encoding it. onSendSuccess and onSendFailed end a share by
 * setting m_nScene back to -1.
 */
#include "features/publisher/QD_WeChatManager.h"

#include <string>
#include <vector>

#include "CCDirector.h"
#include "Common/SocketClient.h"
#include "MessagingAppClient.h"
#include "model/base/CheckedFormat.h"
#include "model/base/QD_Message.h"
#include "model/login/QD_ServerList.h"
#include "misc_nodes/CCRenderTexture.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "features/publisher/QD_LayerWebChatInvite.h"
#include "model/publisher/ShareImage.h"

namespace {
constexpr const char* kNoApp = "还未安装微信或还未登录微信";
// The card passes through JPEG at this quality before it is encoded as PNG, so the loss shows in
// the picture sent and in its thumbnail.
constexpr float kJpegQuality = 0.3f;
constexpr unsigned kThumbnailSide = 64;

/// Renders the card at the window size and saves it; false when it cannot be saved.
bool renderCard(QD_LayerWebChatInvite* card, const std::string& path)
{
    const engine::CCSize size = engine::CCDirector::sharedDirector()->getWinSize();
    engine::CCRenderTexture* texture =
        engine::CCRenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    // Without a texture nothing has begun yet, so there is no end call to balance.
    if (texture == nullptr) return false;
    texture->begin();
    // Visiting between begin and end draws the card into the texture, so it need not be added to a
    // scene.
    card->visit();
    texture->end();
    return texture->saveToFile(path.c_str());
}
}  // namespace

QD_WeChatManager* QD_WeChatManager::getInstance()
{
    static QD_WeChatManager manager;
    return &manager;
}

void QD_WeChatManager::sendText(const char* text, int scene)
{
    if (!MessagingAppClient::isAppInstalled()) {
        QD_Message::sharedQD_Message()->showMessage(kNoApp);
        return;
    }
    MessagingAppRequest request;
    request.textOnly = true;
    request.text = text ? text : "";
    request.scene = scene;
    // The scene is stored before sending, so that if the failure callback runs inside sendRequest,
    // its reset to -1 is not overwritten afterwards.
    m_nScene = scene;
    MessagingAppClient::sendRequest(request, [] { getInstance()->onSendFailed(); });
}

void QD_WeChatManager::sendTextAndImage(const char* text, const char* inviteCode, int scene)
{
    if (!MessagingAppClient::isAppInstalled()) {
        QD_Message::sharedQD_Message()->showMessage(kNoApp);
        return;
    }
    // This extra check applies to the picture share only; sendText does without it.
    if (!MessagingAppClient::isAppSupportApi()) {
        QD_Message::sharedQD_Message()->showMessage("微信版本过低");
        return;
    }
    QD_LayerWebChatInvite* card = QD_LayerWebChatInvite::create();
    if (card == nullptr) return;
    card->setInviteCode(inviteCode);
    card->setTextDetail(inviteDetail().c_str());
    const std::string path = engine::CCFileUtils::sharedFileUtils()->getWritablePath() + kCardFile;
    // A card that cannot be saved ends the share without a word.
    if (!renderCard(card, path)) return;
    shareimage::Picture saved;
    shareimage::Picture picture;
    // `saved` is the file as read and `picture` the copy after the JPEG pass; only the copy is
    // used from here on.
    if (!shareimage::loadFile(path, &saved) || !shareimage::jpegRoundTrip(saved, kJpegQuality, &picture)) return;

    MessagingAppRequest request;
    request.textOnly = false;
    request.title = text ? text : "";
    request.description = request.title;
    // A failed encoding returns before m_nScene is touched, so the scene of an earlier share still
    // awaiting its answer survives.
    if (!shareimage::encodePng(shareimage::thumbnail(picture, kThumbnailSide), &request.thumbnail) ||
        !shareimage::encodePng(picture, &request.image))
        return;
    request.scene = scene;
    m_nScene = scene;
    MessagingAppClient::sendRequest(request, [] { getInstance()->onSendFailed(); });
}

std::string QD_WeChatManager::inviteDetail()
{
    QD_ServerList* servers = QD_ServerList::getInstance();
    // Server 3 named "abc" gives "我在[3区abc ]等你！", with the space before the bracket coming from
    // the format.
    return checkedformat::format("我在[%d区%s ]等你！", {checkedformat::Arg::number(servers->getNowServerID()),
                                                      checkedformat::Arg::text(servers->getNowServerName())});
}

void QD_WeChatManager::onSendFailed()
{
    QD_Message::sharedQD_Message()->showMessage("分享失败");
    m_nScene = -1;
}

void QD_WeChatManager::onSendSuccess()
{
    // The scene is read here, before the reset below. A share to scene 0 sends nothing to the
    // server, yet still gets the toast and the recorded time.
    if (m_nScene == 1) playermsg::send(kShareDoneRequest, kShareDoneRequest);
    QD_Message::sharedQD_Message()->showMessage("分享成功");
    // The time comes from the socket client's server time, not from the device clock.
    QD_RoleData::getInstance()->setLastWeiXinShareSec(SocketClient::getInstance()->getServerTime());
    m_nScene = -1;
}
