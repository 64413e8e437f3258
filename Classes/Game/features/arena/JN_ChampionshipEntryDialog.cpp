/*
 * Keeps the arena banner in step with the server: it registers for three pushes on construction,
 * and each of them runs the same full refresh as onResetWnd(), whatever the message carries.
 */
#include "features/arena/JN_ChampionshipEntryDialog.h"

#include "Common/SocketClient.h"
#include "features/arena/JN_Championship.h"
#include "model/base/LayoutReading.h"
#include "model/player/QD_RoleData.h"

// Before C++17 the array needs this definition outside the class, because the loops below bind a
// reference to it.
constexpr uint16_t JN_ChampionshipEntryDialog::kReplyIds[3];

JN_ChampionshipEntryDialog* JN_ChampionshipEntryDialog::create()
{
    JN_ChampionshipEntryDialog* banner = createWithInit<JN_ChampionshipEntryDialog>();
    if (!banner) return nullptr;
    // The banner is its layout's size, as the lists holding it expect.
    banner->setContentSize(getUnitSize());
    banner->setType(JN_Championship::kType);
    return banner;
}

JN_ChampionshipEntryDialog::JN_ChampionshipEntryDialog()
{
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&JN_ChampionshipEntryDialog::onServerMsgRecv);
    for (uint16_t id : kReplyIds) socket->registerResponseObject(id, handler, this);
}

JN_ChampionshipEntryDialog::~JN_ChampionshipEntryDialog()
{
    // The registrations hold a raw pointer to this banner, so they must go with it, unless the
    // socket client has been destroyed first.
    if (SocketClient::isAlive())
        for (uint16_t id : kReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
}

void JN_ChampionshipEntryDialog::onResetWnd()
{
    JN_NodeBannerEntry::onResetWnd();
    // A disabled banner stops here, so m_bEffectsOn keeps its last value.
    if (!isEnabled()) return;
    m_bEffectsOn = QD_RoleData::getInstance()->getPVPTimes() != 0;
    showActivities(m_bEffectsOn);
}

void JN_ChampionshipEntryDialog::onServerMsgRecv(engine::CCNode*, void*) { onResetWnd(); }
