/*
 * Keeps the feedback feature's state and its traffic with the server. While the game loads it asks
 * whether feedback is open, and the reply sets the flag that allowShow reads. A tap on the
 * entrance puts the feedback window on the running scene; that window asks canFeedBack and then
 * sends through cs_role_suggest. An accepted suggestion stores the server time on the device,
 * which starts the next waiting interval.
 */
#include "features/social/JN_FeedBackInterface.h"

#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "ui/frame/WindowStacking.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "features/social/JN_FeedBackEntrance.h"
#include "features/social/JN_LayerFeedBackMain.h"
#include "support/CCUserDefault.h"

JN_FeedBackInterface::JN_FeedBackInterface()
{
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&JN_FeedBackInterface::onServerMsgRecv);
    socket->registerResponseObject(kOpenReply, handler, this);
    socket->registerResponseObject(kSuggestReply, handler, this);
}

JN_FeedBackInterface::~JN_FeedBackInterface()
{
    // This object may outlive the socket at shutdown, so the socket is touched only while it is
    // alive.
    if (!SocketClient::isAlive()) return;
    SocketClient::getInstance()->unregisterResponseObject(kOpenReply, this);
    SocketClient::getInstance()->unregisterResponseObject(kSuggestReply, this);
}

QD_LayerWindow* JN_FeedBackInterface::createEntryDialog() { return JN_FeedBackEntrance::create(this); }

QD_LayerWindow* JN_FeedBackInterface::createFunctionDialog() { return JN_LayerFeedBackMain::create(this); }

void JN_FeedBackInterface::onEntryClicked(engine::CCObject* sender)
{
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (!scene) return;
    // Over the window whose entrance opened it (the chat window).
    const int zOrder = windowstacking::zOrderAbove(dynamic_cast<engine::CCNode*>(sender), kZOrder);
    if (QD_LayerWindow* window = createFunctionDialog()) scene->addChild(window, zOrder);
}

void JN_FeedBackInterface::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    playermsg::WireReader in(buffer);
    uint8_t value = 0;
    // Both replies start with one byte; if it cannot be read, the flag and the stored time stay as
    // they are.
    if (!in.u8(value)) return;
    if (messageId == kOpenReply) m_nIsOpen = value;
    // Only result 0 starts the interval, so a refused text can be sent again at once.
    if (messageId == kSuggestReply && value == 0) {
        engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
        defaults->setIntegerForKey(kTimeKey, static_cast<int>(SocketClient::getInstance()->getServerTime()));
        defaults->flush();
    }
}

bool JN_FeedBackInterface::canFeedBack() const
{
    const auto last = static_cast<unsigned int>(engine::CCUserDefault::sharedUserDefault()->getIntegerForKey(kTimeKey));
    // The comparison is strict: with 1000 stored, server time 1600 is still refused and 1601
    // passes.
    return last == 0 || SocketClient::getInstance()->getServerTime() - last > kInterval;
}

void JN_FeedBackInterface::cs_role_suggest_open() { playermsg::send(kOpenRequest, kOpenReply); }

void JN_FeedBackInterface::cs_role_suggest(const std::string& title, const std::string& content)
{
    playermsg::send(kSuggestRequest, kSuggestReply, [&](SerBuffer& data) {
        data.Write(title.data(), static_cast<uint32_t>(title.size()));
        data.Write(content.data(), static_cast<uint32_t>(content.size()));
    });
}
