/*
 * Runs the socket login as a chain of two request and reply pairs. cs_version sends the client
 * version, onServerMsgRecv routes replies by message id, and a version result of 1 starts
 * cs_account_login, whose reply picks the next screen. The chosen server id is shared through the
 * static m_nSelectServerid. Each registration is dropped when its reply is handled, and the
 * destructor drops whatever is left.
 */
#include "login/QD_SceneServerList.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "OCandCppHelper.h"
#include "campaign/QD_SceneStory.h"
#include "frame/CCFunctionDataSource.h"
#include "frame/NSGameHelper.h"
#include "frame/QD_Message.h"
#include "login/AccountProtocol.h"
#include "login/QD_SceneLoading.h"
#include "login/QD_SceneLoginBackground.h"
#include "login/QD_SceneRoleCreate.h"
#include "login/QD_ServerList.h"
#include "main/LoginMusic.h"
#include "platform/CCCommon.h"
#include "support/CCUserDefault.h"

namespace {

constexpr float kLoginWait = 15.0f;
constexpr const char* kLoggingIn = "登陆中...";

// One handler serves both registrations; onServerMsgRecv tells the replies apart by id.
engine::NodeDataSelector replyHandler() {
    return static_cast<engine::NodeDataSelector>(&QD_SceneServerList::onServerMsgRecv);
}

/// Appends a u16-length string; false when it does not fit.
bool writeText(SerBuffer* data, const std::string& text) {
    return data->Write(text.data(), static_cast<uint32_t>(text.size()));
}

// Uses up the caller's reference to the request, so the request must be complete before the call
// and not touched after it.
void sendFrame(SocketRequest* request, uint16_t replyId) {
    request->setReplyId(replyId);
    SocketClient::getInstance()->Send(request);
    request->release();
}

// Codes outside 2 to 5 share the general text, including the 0 that sc_account_login uses for an
// unreadable or short reply.
const char* accountLoginFailureText(int result) {
    switch (result) {
    case 2: return "key错误请重试.";
    case 3: return "key超时请重试.";
    case 4: return "帐号被封禁.";
    case 5: return "服务器人数已满,请稍后重试";
    default: return "服务器验证失败,请重试.";
    }
}

}  // namespace

QD_SceneServerList* QD_SceneServerList::create() {
    auto* window = new QD_SceneServerList();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

// Both registrations name this window as their target, so they go before it does; a late reply
// could otherwise reach a destroyed object.
QD_SceneServerList::~QD_SceneServerList() {
    unscheduleAllSelectors();
    if (SocketClient::isAlive()) {
        SocketClient::getInstance()->unregisterResponseObject(kVersionReply, this);
        SocketClient::getInstance()->unregisterResponseObject(kAccountLoginReply, this);
    }
}

void QD_SceneServerList::cs_version() {
    const unsigned id = QD_ServerList::m_nSelectServerid;
    const ServerListEntry* entry = QD_ServerList::getInstance()->getServerListByID(static_cast<int>(id));
    // Only a listed server in state 1 is turned away. An id that is not in the list goes on to the
    // login.
    if (entry && entry->state == 1) {
        QD_Message::sharedQD_Message()->showMessage("服务器维护中,请稍后重试");
        return;
    }
    // Registered before the request is sent, so that the reply finds its handler.
    SocketClient::getInstance()->registerResponseObject(kVersionReply, replyHandler(), this);
    QD_Message::sharedQD_Message()->showMessage(kLoggingIn, kLoginWait);
    auto* request = new SocketRequest();
    SerBuffer* data = request->getData();
    data->WriteBegin();
    data->WriteUINT8(0);
    data->WriteUINT16(kVersionRequest);
    const char* version = OCandCppHelper::getVervion();
    // A null version is sent as an empty text, which keeps the field in the frame.
    writeText(data, version ? version : "");
    data->WriteEnd();
    sendFrame(request, kVersionReply);
    http_cs_server_info(static_cast<int>(id));
}

void QD_SceneServerList::http_cs_server_info(int serverId) {
    QD_ServerList* list = QD_ServerList::getInstance();
    AccountProtocol::send(AccountProtocol::selectUrl(list->getAccountId(), static_cast<unsigned>(serverId)),
                          AccountProtocol::kTagServerChoice, "", nullptr, nullptr);
    // Kept in 16 bits, the width in which the account login writes it, so ids have to stay within
    // 0 to 65535.
    QD_ServerList::m_nSelectServerid = static_cast<uint16_t>(serverId);
    AccountProtocol::send(AccountProtocol::recordDeviceUrl(list->getAccountId()), AccountProtocol::kTagServerChoice,
                          "", nullptr, nullptr);
}

void QD_SceneServerList::cs_account_login() {
    SocketClient::getInstance()->registerResponseObject(kAccountLoginReply, replyHandler(), this);
    QD_Message::sharedQD_Message()->showMessage(kLoggingIn, kLoginWait);
    QD_ServerList* list = QD_ServerList::getInstance();
    char* mac = SocketClient::getMacAddress();
    // Copied before the buffer is freed, which is this caller's duty. A null address becomes an
    // empty text, and free accepts null.
    const std::string hardware = mac ? mac : "";
    std::free(mac);
    const char* device = OCandCppHelper::getUniString();

    auto* request = new SocketRequest();
    SerBuffer* data = request->getData();
    data->WriteBegin();
    data->WriteUINT8(0);
    data->WriteUINT16(kAccountLoginRequest);
    // The order of the writes from here on is the wire layout. The account id is held as text;
    // atoi turns one that does not start with a number into 0.
    data->WriteUINT32(static_cast<uint32_t>(std::atoi(list->getAccountId().c_str())));
    data->WriteUINT32(list->getValidTime());
    writeText(data, list->getAccount());
    writeText(data, list->getLoginTicket());
    writeText(data, hardware);
    data->WriteUINT16(QD_ServerList::m_nSelectServerid);
    writeText(data, device ? device : "");
    data->WriteUINT16(static_cast<uint16_t>(NSGameHelper::getSrcType()));
    data->WriteEnd();
    sendFrame(request, kAccountLoginReply);
}

void QD_SceneServerList::onServerMsgRecv(engine::CCNode*, void* data) {
    int messageId = 0;
    SerBuffer* body = nullptr;
    // A message whose header cannot be read is dropped without any notice to the player.
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(data), messageId, body)) return;
    if (messageId == kVersionReply)
        sc_version(body);
    else if (messageId == kAccountLoginReply)
        sc_account_login(body);
}

void QD_SceneServerList::sc_version(SerBuffer* body) {
    // Each registration serves one reply. cs_version registers again on the next attempt.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kVersionReply, this);
    uint8_t result = 0;
    // A reply too short to hold its result is an unknown result: nothing.
    if (!body || !body->ReadUINT8(&result)) return;
    // Result 2 stops the login and offers the update, 1 goes on to the account login, and any
    // other value, such as 0 or 3, does nothing.
    if (result == 2) {
        m_bUpdateRequired = true;
        QD_Message::sharedQD_Message()->showMessage(
            "系统提示", "客户端版本需要更新后才可以继续游戏！", "更新", this,
            static_cast<engine::CallFuncOSelector>(&QD_SceneServerList::goUpdate));
    } else if (result == 1) {
        cs_account_login();
    }
}

void QD_SceneServerList::sc_account_login(SerBuffer* body) {
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kAccountLoginReply, this);
    // Once an update is demanded, an account reply is ignored. The test stands before
    // removeALLMessage so that the update prompt is not cleared away.
    if (m_bUpdateRequired) return;
    QD_Message::sharedQD_Message()->removeALLMessage();
    uint16_t result = 0;
    if (!body || !body->ReadUINT16(&result)) result = 0;  // unreadable: any other value
    // Also guards the reads below: a null body has left result at 0 and returns here.
    if (result != 1) {
        QD_Message::sharedQD_Message()->showMessage(accountLoginFailureText(result));
        return;
    }
    uint8_t hasRole = 0;
    uint8_t entry = 0;
    uint8_t invite = 0;
    // An accepted login must say where it leads; a short one is refused.
    if (!body->ReadUINT8(&hasRole) || !body->ReadUINT8(&entry) || !body->ReadUINT8(&invite)) {
        engine::CCLog("socket login: the accepted reply is short");
        QD_Message::sharedQD_Message()->showMessage(accountLoginFailureText(0));
        return;
    }
    // Reached only after the whole reply has been read, so a refused or short login does not get
    // this far.
    SocketClient::getInstance()->canAutoConnect(1);
    QD_ServerList* list = QD_ServerList::getInstance();
    list->setIsShowCode(invite == 2 ? 1 : 0);
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    // hasRole 1 with entry 1 puts the loading layer on top of this window; hasRole 1 with entry 0
    // replaces the scene with the story; hasRole 0 goes to role creation whatever entry says. If
    // the target cannot be made, the current scene stays.
    if (hasRole == 1) {
        list->setisCreateRole(true);
        if (entry == 1) {
            if (QD_SceneLoading* loading = QD_SceneLoading::create()) addChild(loading);
        } else if (engine::CCScene* story = QD_SceneStory::scene(2)) {
            director->replaceScene(story);
        }
    } else {
        list->setisCreateRole(false);
        if (engine::CCScene* create = QD_SceneRoleCreate::scene()) director->replaceScene(create);
    }
}

void QD_SceneServerList::goUpdate(engine::CCObject*) {
    // Cleared before the background scene is built, so that a read of the flag during its creation
    // already gives false.
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("ischeckedupdate", false);
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    // replaceScene swaps only the top scene, so the stack is cut to its root first; otherwise
    // older scenes would stay underneath.
    director->popToRootScene();
    if (engine::CCScene* background = QD_SceneLoginBackground::scene()) director->replaceScene(background);
    LoginMusic::playEntry(0);
}
