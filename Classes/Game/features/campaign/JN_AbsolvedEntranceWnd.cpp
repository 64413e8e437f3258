/*
 * Draws the campaign's command entrance and keeps its energy figure current. The constructor
 * registers for three role replies, the destructor takes the registrations back, and a followed
 * reply that reaches onMsgDeliver() redraws the entrance through onResetWnd(). The figure is read
 * from the role record at that moment and not from the message.
 */
#include "features/campaign/JN_AbsolvedEntranceWnd.h"

#include <cstdio>

#include "Common/SocketClient.h"
#include "features/campaign/JN_AbsolvedInterface.h"
#include "ui/frame/detail/FeatureWindow.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/QD_RoleData.h"

const int JN_AbsolvedEntranceWnd::kReplyIds[3] = {10107, 10106, 10114};

JN_AbsolvedEntranceWnd* JN_AbsolvedEntranceWnd::create(JN_AbsolvedInterface* function)
{
    return campaignwnd::make<JN_AbsolvedEntranceWnd>(function);
}

JN_AbsolvedEntranceWnd::JN_AbsolvedEntranceWnd()
{
    // Registered after the role record (made before any window), so the
    // record has stored a push before this entrance redraws from it.
    SocketClient* socket = SocketClient::getInstance();
    for (int id : kReplyIds)
        socket->registerResponseObject(id, static_cast<engine::NodeDataSelector>(&JN_AbsolvedEntranceWnd::onServerMsgRecv),
                                       this);
}

JN_AbsolvedEntranceWnd::~JN_AbsolvedEntranceWnd()
{
    // Undoes the constructor's registrations, but only while the socket client exists, since it
    // may be gone first at shutdown.
    if (SocketClient::isAlive())
        for (int id : kReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    releaseMember(m_pEnergy);
}

bool JN_AbsolvedEntranceWnd::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // A null source fails the cast as well, so it is refused like one of the wrong type and the
    // base sees neither.
    if (!dynamic_cast<JN_AbsolvedInterface*>(source)) return false;
    return JN_NodeCommandEntrance::setDataSource(source);
}

bool JN_AbsolvedEntranceWnd::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                       engine::CCNode* node)
{
    // The base keeps "flag_2" too (it clears it); this entrance writes it.
    if (target == this) bindMember(name, "flag_2", node, m_pEnergy);
    // Runs even when the binding above took the node, and its answer alone is returned.
    return JN_NodeCommandEntrance::onAssignCCBMemberVariable(target, name, node);
}

void JN_AbsolvedEntranceWnd::onResetWnd()
{
    // The base refresh must come first because it clears "flag_2". With no energy the early return
    // then leaves the flag as the base set it.
    JN_NodeCommandEntrance::onResetWnd();
    const unsigned energy = QD_RoleData::getInstance()->getEnergy();
    if (energy == 0) return;
    if (engine::CCNode* flag = getFlagNode2()) flag->setVisible(true);
    setFlagCaption2("体力");
    if (m_pEnergy) {
        // A 32-bit unsigned value has at most 10 digits, so 16 bytes are enough.
        char text[16];
        std::snprintf(text, sizeof text, "%u", energy);
        m_pEnergy->setString(text);
    }
}

void JN_AbsolvedEntranceWnd::onMsgDeliver(int messageId, SerBuffer*)
{
    // The ids differ from one another, so one message causes at most one redraw.
    for (int id : kReplyIds)
        if (id == messageId) onResetWnd();
}
