/*
 * Ties the 3v3 banner to the server's status reply: the constructor subscribes the entrance, the
 * reply calls for a refresh, and the refresh decides from the match's open flag and the player's
 * energy whether the effects run.
 */
#include "features/team3/JN_Node3v3Entry.h"

#include "Common/SocketClient.h"
#include "model/player/QD_RoleData.h"
#include "features/team3/JN_3v3MatchInterface.h"

JN_Node3v3Entry* JN_Node3v3Entry::create()
{
    auto* entrance = new JN_Node3v3Entry();
    if (!entrance->init()) {
        entrance->release();
        return nullptr;
    }
    entrance->autorelease();
    // The banner is its layout's size, as the lists holding it expect.
    entrance->setContentSize(getUnitSize());
    entrance->setType(JN_3v3MatchInterface::kType);
    return entrance;
}

JN_Node3v3Entry::JN_Node3v3Entry()
{
    SocketClient::getInstance()->registerResponseObject(
            kStatusReply, static_cast<engine::NodeDataSelector>(&JN_Node3v3Entry::onServerMsgRecv), this);
}

JN_Node3v3Entry::~JN_Node3v3Entry()
{
    // The client may already be gone when the entrance dies, so it is asked for only while alive.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kStatusReply, this);
}

void JN_Node3v3Entry::onResetWnd()
{
    JN_NodeBannerEntry::onResetWnd();
    JN_3v3MatchInterface* match = JN_3v3MatchInterface::current();
    // Without a current match the effects stay as the base refresh left them.
    if (!match) return;
    showActivities(QD_RoleData::getInstance()->getEnergy() != 0 && match->getIsOpen());
}

void JN_Node3v3Entry::onMsgDeliver(int messageId, SerBuffer*)
{
    if (messageId == kStatusReply) onResetWnd();
}
