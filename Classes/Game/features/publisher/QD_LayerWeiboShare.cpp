/*
 * Runs one share from the confirm button to the reward. The constructor takes the WeiboManager
 * delegate slot and registers for the server's reply, and the destructor gives both up. A
 * confirmed post is answered through onSuccess or onFail. Failure closes the window, while success
 * sends the reward request and leaves the window open until onServerMsgRecv gets the matching
 * reply. Touches are claimed here and forwarded to the two button layers held in m_touches.
 */
#include "features/publisher/QD_LayerWeiboShare.h"

#include "CCDirector.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/base/LayoutReading.h"
#include "model/base/QD_Message.h"
#include "platform/CCCommon.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "features/publisher/QD_LayerWeiboBand.h"
#include "features/publisher/WeiboManager.h"

QD_LayerWeiboShare* QD_LayerWeiboShare::create() { return createWithInit<QD_LayerWeiboShare>(); }

QD_LayerWeiboShare::QD_LayerWeiboShare()
{
    WeiboManager::getInstance()->setDelegate(this);
    SocketClient::getInstance()->registerResponseObject(
        kRewardReply, static_cast<engine::NodeDataSelector>(&QD_LayerWeiboShare::onServerMsgRecv), this);
}

QD_LayerWeiboShare::~QD_LayerWeiboShare()
{
    // Asking isAlive first keeps a window destroyed after the socket client from calling
    // getInstance during teardown.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kRewardReply, this);
    WeiboManager::getInstance()->setDelegate(nullptr);
}

bool QD_LayerWeiboShare::init()
{
    if (!QD_LayerWindow::init()) return false;
    setTouchPriority(kTouchPriority);
    // One-by-one mode makes the dispatcher call the single-touch ccTouchBegan, ccTouchMoved and
    // ccTouchEnded overridden below, instead of the set-based callbacks.
    setTouchMode(engine::kCCTouchesOneByOne);
    setTouchEnabled(true);
    if (!initWithLayout(kLayout,
                        {{"onConfirmClicked", static_cast<engine::ControlSelector>(&QD_LayerWeiboShare::onConfirmClicked)},
                         {"onBackClicked", static_cast<engine::ControlSelector>(&QD_LayerWeiboShare::onBackClicked)}}))
        return false;
    m_touches.add(dynamic_cast<engine::CCLayer*>(member("m_onOk")), false);
    m_touches.add(dynamic_cast<engine::CCLayer*>(member("m_onCancel")), false);
    // A count of zero hides the reward part of the window. setString may still fill text_money
    // afterwards.
    if (QD_RoleData::getInstance()->getWeiboCount() == 0) {
        showMember("m_pShareDis", false);
        showMember("text_money", false);
    }
    return true;
}

void QD_LayerWeiboShare::setString(const char* text, const char* amount)
{
    if (text != nullptr) {
        setLabel("text_message", text);
        // A null amount counts as empty, so "50" gives "50金币" and null gives just "金币".
        setLabel("text_money", std::string(amount ? amount : "") + "金币");
    }
    m_touches.clearFlags();
}

void QD_LayerWeiboShare::onConfirmClicked(engine::CCObject*, unsigned int)
{
    WeiboManager* weibo = WeiboManager::getInstance();
    engine::CCLabelTTF* message = labelMember("text_message");
    // A missing label gives an empty text, and the post still goes ahead with it.
    const std::string text = message ? message->getString() : "";
    const int kind = weibo->getWeiboType();
    // The stored kind alone is not enough, because it outlives the client. Without a client the
    // expiry test answers false, so isTCLogin is what stops the post. If any test fails, control
    // falls through both branches to the binding window.
    if (kind == 2 && weibo->isTCLogin() && !weibo->isTCAuthorizeExpired()) {
        weibo->postWithStringAndImageTC(text.c_str(), nullptr);
        return;
    }
    if (kind == 1 && weibo->isSinaLogin() && !weibo->isSinaAuthorizeExpired()) {
        weibo->postWithStringAndImage(text.c_str(), nullptr);
        return;
    }
    QD_LayerWeiboBand* band = QD_LayerWeiboBand::create();
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (band == nullptr || scene == nullptr) return;
    band->setString("分享", "训练师,您还没有绑定微博，绑定后分享更有海量金币奖励。");
    scene->addChild(band);
}

void QD_LayerWeiboShare::onBackClicked(engine::CCObject*, unsigned int) { popLayer(false); }

void QD_LayerWeiboShare::onSuccess()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    // Type 0 reports the role's level in place of a type: at level 35 the request carries 35,
    // while type 7 carries 7.
    const uint16_t value = m_nType == 0 ? static_cast<uint16_t>(role->getLevel()) : m_nType;
    playermsg::send(kRewardRequest, kRewardReply, [value](SerBuffer& data) { data.WriteUINT16(value); });
}

void QD_LayerWeiboShare::onFail()
{
    QD_Message::sharedQD_Message()->showMessage("分享失败");
    popLayer(false);
}

void QD_LayerWeiboShare::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (reply == nullptr) return;
    SerBuffer* data = reply->getData();
    // A null response or another message number returns before popLayer, so the window keeps
    // waiting.
    if (playermsg::openReply(data) != kRewardReply) return;
    QD_Message* messages = QD_Message::sharedQD_Message();
    messages->removeALLMessage();
    uint8_t result = 0;
    if (!playermsg::WireReader(data).u8(result)) {
        // Nothing to tell the player: the window just closes.
        engine::CCLog("weibo share: the reward reply has no result");
    } else {
        // Only 2 and 3 have texts of their own; other results, 0 and 1 included, show the success
        // text.
        messages->showMessage(result == 2 ? "不能重复分享" : result == 3 ? "没有可以分享的事件" : "分享成功");
    }
    popLayer(false);
}

bool QD_LayerWeiboShare::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event)
{
    // Returning true claims the touch whether or not a button was hit, which is what brings the
    // later moved and ended calls here.
    m_touches.began(touch, event);
    return true;
}

void QD_LayerWeiboShare::ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) { m_touches.moved(touch, event); }

void QD_LayerWeiboShare::ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event)
{
    // A button may close the window: it lives until the touch is handed out.
    retain();
    autorelease();
    m_touches.ended(touch, event);
}
