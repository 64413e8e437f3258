/*
 * Keeps the race's banner in step with the race interface. The constructor subscribes to the level
 * push and the race info, and either message leads to onResetWnd, which switches the effects by
 * the interface's current step.
 */
#include "features/race/JN_PerfectRaceEntrance.h"
#include "features/race/detail/RaceMessages.h"

#include "Common/SocketClient.h"
#include "features/race/JN_PerfectRaceInterface.h"

namespace {
constexpr int kLevelPush = 10107;
}  // namespace

JN_PerfectRaceEntrance* JN_PerfectRaceEntrance::create(NSGameFunction::CCFunctionDataSource* dataSource)
{
    auto* entrance = new JN_PerfectRaceEntrance();
    // The source is checked first, so a wrong one skips init. Release then runs the destructor,
    // which undoes the constructor's registrations.
    if (!entrance->setDataSource(dataSource) || !entrance->init()) {
        entrance->release();
        return nullptr;
    }
    entrance->autorelease();
    // The banner is its layout's size, as the lists holding it expect.
    entrance->setContentSize(getUnitSize());
    entrance->setType(JN_PerfectRaceInterface::kType);
    return entrance;
}

JN_PerfectRaceEntrance::JN_PerfectRaceEntrance()
{
    SocketClient* socket = SocketClient::getInstance();
    for (int id : {kLevelPush, racemsg::kInfoReply})
        socket->registerResponseObject(
                id, static_cast<engine::NodeDataSelector>(&JN_PerfectRaceEntrance::onServerMsgRecv), this);
}

JN_PerfectRaceEntrance::~JN_PerfectRaceEntrance()
{
    // The socket may be gone before the banner, so it is asked only while it is alive.
    if (SocketClient::isAlive())
        for (int id : {kLevelPush, racemsg::kInfoReply})
            SocketClient::getInstance()->unregisterResponseObject(id, this);
}

void JN_PerfectRaceEntrance::onResetWnd()
{
    JN_NodeBannerEntry::onResetWnd();
    if (m_pInterface && isEnabled()) showActivities(m_pInterface->getStep() != 0);
}

bool JN_PerfectRaceEntrance::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // A failed cast leaves m_pInterface null, which onResetWnd checks before reading the step.
    m_pInterface = dynamic_cast<JN_PerfectRaceInterface*>(source);
    if (!m_pInterface) return false;
    return JN_NodeBannerEntry::setDataSource(m_pInterface);
}

void JN_PerfectRaceEntrance::onMsgDeliver(int messageId, SerBuffer*)
{
    if (messageId == kLevelPush || messageId == racemsg::kInfoReply) onResetWnd();
}
