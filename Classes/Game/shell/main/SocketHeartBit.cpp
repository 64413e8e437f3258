/*
 * Keeps the connection alive with periodic beats and brings the player back after it drops. A
 * per-frame tick advances the clock, sends beats through the socket client and raises the
 * disconnect prompt. Replies arrive in one handler, which clears the miss count, corrects the
 * clock and finishes a pending reconnect by changing the scene. Both ways of reconnecting share
 * one start routine, which sets the reconnect state before sending its beat. The flags and
 * counters have no lock, so these steps must stay on the main thread.
 */
#include "shell/main/SocketHeartBit.h"

#include <cstdint>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "shell/login/QD_SceneLoading.h"
#include "features/login/QD_SceneLoginBackground.h"
#include "features/login/QD_SceneReconnect.h"
#include "model/base/LoginMusic.h"

SocketHeartBit* SocketHeartBit::s_pCurrent = nullptr;

SocketClientHeartbeat* SocketHeartBit::create() { return new SocketHeartBit(); }

SocketHeartBit* SocketHeartBit::current() { return s_pCurrent; }

SocketRequest* SocketHeartBit::buildBeatRequest() {
    auto* request = new SocketRequest();
    SerBuffer* data = request->getData();
    data->WriteBegin();
    data->WriteUINT8(0);
    data->WriteUINT16(kBeatId);
    data->WriteEnd();
    request->setReplyId(kBeatReplyId);
    return request;
}

SocketHeartBit::SocketHeartBit() {
    s_pCurrent = this;
    engine::CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        static_cast<engine::ScheduleSelector>(&SocketHeartBit::Tick), this, 0, false);
}

SocketHeartBit::~SocketHeartBit() { stop(); }

void SocketHeartBit::stop() {
    // The constructor of a newer heartbeat may already have taken this pointer, so only its
    // present holder clears it.
    if (s_pCurrent == this) s_pCurrent = nullptr;
    // The client stops its heartbeat while it is being torn down; it still
    // counts as alive then, and its table is dropped right after anyway.
    if (SocketClient::isAlive()) {
        SocketClient* client = SocketClient::getInstance();
        client->unregisterResponseObject(kBeatReplyId, this);
        client->unregisterResponseObject(kForcedOfflineId, this);
        m_bForcedOfflineRegistered = false;
    }
    // The scheduler holds this object while Tick is scheduled: without this,
    // a heartbeat whose client is gone would beat for the next client.
    if (engine::CCDirector::hasSharedDirector())
        engine::CCDirector::sharedDirector()->getScheduler()->unscheduleAllForTarget(this);
}

void SocketHeartBit::Tick(float dt) {
    m_fBeatTimer += dt;
    m_fSecondFraction += dt;
    // Moves whole seconds to the clock and keeps the rest: 2.4 adds 2 and leaves 0.4. This runs
    // before the client check, so the clock advances without a client too.
    if (m_fSecondFraction > 1.0f) {
        const float whole = static_cast<float>(static_cast<unsigned int>(m_fSecondFraction));
        m_uServerTime += static_cast<unsigned int>(whole);
        m_fSecondFraction -= whole;
    }
    if (!SocketClient::isAlive()) return;
    SocketClient* client = SocketClient::getInstance();
    if (m_fBeatTimer > kBeatInterval && client->isConnected()) {
        // Reset rather than reduced by the interval, so a long frame leads to one beat, not a
        // burst.
        m_fBeatTimer = 0;
        cs_account_heart();
    }
    // A reconnect whose connection could not be made ends with its send thread.
    if (m_bReconnecting && client->getSendThreadEndCount() != m_uSendEndsAtReconnect) m_bReconnecting = false;

    // The shown flag keeps the prompt from being rebuilt every frame while the connection stays
    // down.
    if (!m_bReconnecting && !m_bPromptShown && client->getCanAutoConnect() >= 1 && !client->isConnected()) {
        QD_Message* message = QD_Message::sharedQD_Message();
        message->removeALLMessage();
        message->showMessage("", "服务器断开,请重新连接", "确定", this,
                             static_cast<engine::CallFuncOSelector>(&SocketHeartBit::onReconnectClicked));
        m_bPromptShown = true;
        m_bReconnectedSincePrompt = false;
    }
}

bool SocketHeartBit::cs_account_heart() {
    SocketClient* client = SocketClient::getInstance();
    // Each beat adds one and a reply resets the count, so after 30 unanswered beats the 31st call
    // lands here, about 300 seconds after the first.
    if (m_nHeartBitCount >= kMissLimit) {
        // Declared lost: both threads end now; sending would open a new
        // connection, so this beat is not sent.
        client->closeConnection();
        return true;
    }
    ++m_nHeartBitCount;
    const auto handler = static_cast<engine::NodeDataSelector>(&SocketHeartBit::onServerMsgRecv);
    // Registered again for each beat because the reply handler removes it; the forced-offline
    // registration below stays until the table is emptied.
    client->registerResponseObject(kBeatReplyId, handler, this);
    if (!m_bForcedOfflineRegistered) {
        client->registerResponseObject(kForcedOfflineId, handler, this);
        m_bForcedOfflineRegistered = true;
    }
    SocketRequest* request = buildBeatRequest();
    client->Send(request);
    request->release();
    return true;
}

void SocketHeartBit::startReconnect() {
    SocketClient* client = SocketClient::getInstance();
    m_bReconnecting = true;
    // Must be read before the beat goes out, or Tick could miss the end of this attempt's send
    // thread.
    m_uSendEndsAtReconnect = client->getSendThreadEndCount();
    if (m_bPromptShown) m_bReconnectedSincePrompt = true;
    client->removeAllResponseObjects();
    // The forced-offline entry went with the table; with the flag left set, the next beat would
    // not register it again.
    m_bForcedOfflineRegistered = false;
    cs_account_heart();
}

bool SocketHeartBit::cs_autoconnect() {
    startReconnect();
    return true;
}

void SocketHeartBit::onReconnectClicked(engine::CCObject*) {
    QD_Message::sharedQD_Message()->showMessage("", 30.0f);
    startReconnect();
}

void SocketHeartBit::onServerMsgRecv(engine::CCNode*, void* data) {
    auto* response = static_cast<SocketResponse*>(data);
    if (!response) return;
    SerBuffer* buffer = response->getData();
    buffer->m_nReadPos = 0;
    buffer->SkipUINT16();
    buffer->SkipUINT8();
    uint16_t id = 0;
    if (!buffer->ReadUINT16(&id)) return;

    if (id == kForcedOfflineId) {
        // Stays 0 if the byte cannot be read, which selects the unknown-reason text.
        uint8_t reason = 0;
        buffer->ReadUINT8(&reason);
        const char* text = reason == 1   ? "帐号异地登录强制下线"
                           : reason == 2 ? "帐号被封禁强制下线"
                                         : "帐号强制下线，未知原因";
        QD_Message::sharedQD_Message()->showMessage(text);
        return;
    }
    if (id != kBeatReplyId) return;

    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kBeatReplyId, this);
    m_nHeartBitCount = 0;
    uint32_t serverTime = 0;
    // A missing or zero time leaves the locally advanced clock running.
    if (buffer->ReadUINT32(&serverTime) && serverTime != 0) {
        m_fSecondFraction = 0;
        m_uServerTime = serverTime;
    }
    if (m_bReconnecting) {
        m_bReconnecting = false;
        resumeAfterReconnect();
    }
    // A loss after a successful reconnect is prompted for again.
    if (m_bReconnectedSincePrompt) {
        m_bPromptShown = false;
        m_bReconnectedSincePrompt = false;
    }
}

void SocketHeartBit::resumeAfterReconnect() {
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    // Level 1 is enough for the prompt, but only 2 or more leads to the reconnect scene; lower
    // levels go to the login background.
    if (SocketClient::getInstance()->getCanAutoConnect() >= 2) {
        // Pushed scenes are unwound first because replaceScene swaps only the top one.
        director->popToRootScene();
        engine::CCScene* scene = QD_SceneReconnect::scene();
        if (!scene) return;
        if (QD_SceneLoading* loading = QD_SceneLoading::create()) scene->addChild(loading);
        director->replaceScene(scene);
        return;
    }
    engine::CCScene* scene = QD_SceneLoginBackground::scene();
    director->popToRootScene();
    if (scene) director->replaceScene(scene);
    LoginMusic::play();
}
