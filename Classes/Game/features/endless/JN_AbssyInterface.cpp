/*
 * Turns a tap on the banner into an open lobby in two steps joined by the server's reply.
 * onEntryClicked registers for the state replies and sends the request; onMsgDeliver builds the
 * lobby, puts it into the main scene and stops listening.
 */
#include "features/endless/JN_AbssyInterface.h"

#include "Common/SocketClient.h"
#include "features/endless/JN_NodeAbssyEntry.h"
#include "features/endless/QD_LayerHuaRong.h"
#include "cocoa/CCString.h"
#include "model/raid/QD_EventManager.h"
#include "model/base/QD_Message.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/JN_FunctionItem.h"
#include "model/player/QD_RoleData.h"

namespace {

/// Waiting-indicator limit of the state request, seconds.
constexpr float kStateWait = 15;

}  // namespace

JN_AbssyInterface::~JN_AbssyInterface() { listen(false); }

void JN_AbssyInterface::listen(bool on)
{
    // The destructor also comes through here, possibly after the socket client has gone; there is
    // then nothing to unregister from.
    if (!on && !SocketClient::isAlive()) return;
    SocketClient* socket = SocketClient::getInstance();
    for (uint16_t id : kStateReplies) {
        if (on)
            socket->registerResponseObject(
                    id, static_cast<engine::NodeDataSelector>(&JN_AbssyInterface::onServerMsgRecv), this);
        else socket->unregisterResponseObject(id, this);
    }
}

QD_LayerWindow* JN_AbssyInterface::createEntryDialog() { return JN_NodeAbssyEntry::create(); }

QD_LayerWindow* JN_AbssyInterface::createFunctionDialog()
{
    auto* lobby = new QD_LayerHuaRong();
    // The data source goes in before init, and either step may refuse. The release then drops the
    // one reference from new, and the lobby's destructor takes back the reply registrations its
    // constructor made.
    if (!lobby->setDataSource(this) || !lobby->init()) {
        lobby->release();
        return nullptr;
    }
    lobby->autorelease();
    return lobby;
}

void JN_AbssyInterface::onEntryClicked(engine::CCObject*)
{
    const JN_FunctionItem* row =
            JN_FunctionConfigure::getInstance()->queryFunctionItemByType(static_cast<unsigned short>(kType));
    // With a needed level of 30, level 29 gets the message and sends nothing, while level 30 goes
    // on.
    if (row && QD_RoleData::getInstance()->getLevel() < row->getNeedLevel()) {
        engine::CCString* text = engine::CCString::createWithFormat("训练师，此功能%d级开放", row->getNeedLevel());
        QD_Message::sharedQD_Message()->showMessage(text->getCString());
        return;
    }
    // Registered before the request goes out, so that its reply finds a listener.
    listen(true);
    QD_EventManager::getInstence()->cs_hron_info();
    QD_Message::sharedQD_Message()->showMessage("", kStateWait);
}

void JN_AbssyInterface::onMsgDeliver(int messageId, SerBuffer*)
{
    if (messageId != 11302 && messageId != 11303 && messageId != 11305) return;
    QD_Message::sharedQD_Message()->removeALLMessage();
    // Listening ends even when no lobby could be built; the next tap registers again.
    if (QD_LayerWindow* lobby = createFunctionDialog()) replaceMainSceneSubLayer(lobby);
    listen(false);
}
