/*
 * Shows the number of coin purchases left on the strip button. The badge is filled once the layout
 * is loaded and again on each purchase reply, for which the button is registered from construction
 * to destruction.
 */
#include "features/activities/JN_NodeChangeCoinEntry.h"

#include <string>

#include "Common/SocketClient.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/activities/JN_ChangeCoinInterface.h"
#include "features/activities/detail/EnergyWindows.h"

namespace {

constexpr int kChangeCoinBuyReply = 10106;

}  // namespace

JN_NodeChangeCoinEntry::JN_NodeChangeCoinEntry()
{
    SocketClient::getInstance()->registerResponseObject(
        kChangeCoinBuyReply, static_cast<engine::NodeDataSelector>(&JN_NodeChangeCoinEntry::onServerMsgRecv), this);
}

JN_NodeChangeCoinEntry::~JN_NodeChangeCoinEntry()
{
    // The client may be gone before the last button at shutdown, so it is asked for only while
    // alive.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kChangeCoinBuyReply, this);
}

bool JN_NodeChangeCoinEntry::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // Checked before the base is called, because the base would accept any activity interface.
    if (!dynamic_cast<JN_ChangeCoinInterface*>(source)) return false;
    return JN_NodeSubActivatyEntry::setDataSource(source);
}

bool JN_NodeChangeCoinEntry::init()
{
    if (!JN_NodeSubActivatyEntry::init()) return false;
    updateBadge();
    return true;
}

void JN_NodeChangeCoinEntry::onServerMsgRecv(engine::CCNode*, void*) { updateBadge(); }

void JN_NodeChangeCoinEntry::updateBadge()
{
    // Null before init() has read the layout, or when the layout has no badge; a reply can arrive
    // in either state.
    if (!m_pNodeTre) return;
    const int left = energywindows::coinPurchasesLeft();
    m_pNodeTre->setVisible(left >= 1);
    // With 3 left the badge shows "3"; with 0 it is hidden and the old text stays unseen.
    if (left >= 1 && m_pTreNumber) m_pTreNumber->setString(std::to_string(left).c_str());
}
