/*
 * Helpers that turn a player's record into text, check limits and start actions on other players.
 * They keep no state and ask the role, team, socket and home-land objects afresh on each call;
 * refusals are shown through toast.
 */
#include "features/social/detail/FriendRows.h"

#include "Common/SocketClient.h"
#include "cocoa/CCArray.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "model/player/QD_RoleData.h"
#include "model/home/JN_HomeLandConfigure.h"
#include "features/home/JN_HomeLandInterface.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/player/QD_VipConfig.h"
#include "model/player/QD_TeamData.h"
#include "model/social/QD_DataFriend.h"
#include "ui/widgets/NodeText.h"

namespace friendrows {

std::string nameWithLocation(const QD_DataFriend& player)
{
    // "Ann" with location "Rome" gives "Ann[Rome]".
    if (player.getLocation().empty()) return player.getName();
    return player.getName() + "[" + player.getLocation() + "]";
}

int friendLimit()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    // Stays 0 when there are no rows or none has the role's VIP level; with duplicate levels the
    // last row wins.
    int limit = 0;
    engine::CCArray* rows = role->getVipConfigs();
    for (unsigned int i = 0; rows && i < rows->count(); ++i) {
        auto* row = static_cast<QD_VipConfig*>(rows->objectAtIndex(i));
        if (row->getlevel() == role->getVipLevel()) limit = row->getMaxFriendNum();
    }
    return limit;
}

std::string sinceLogout(const QD_DataFriend& player)
{
    // A logout time of 0 marks a player who is online.
    if (player.getLogoutTime() == 0) return "当前在线";
    const long long now = SocketClient::getInstance()->getServerTime();
    // Measured against the server's time, so a wrong device clock does not distort it.
    return NSGameHelper::convertDeltaTime2Data(now - static_cast<long long>(player.getLogoutTime()));
}

void compareLineUp(uint32_t roleId)
{
    if (static_cast<uint32_t>(QD_RoleData::getInstance()->getUID()) == roleId) {
        toast("不能对比自己");
        return;
    }
    QD_TeamData::getInstance()->cs_ger_view_other(roleId, 0);
}

bool canTakeEnergy()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    // Energy at or above the maximum is refused.
    if (role->getEnergy() < role->getEnergyMax()) return true;
    toast("体力已满,无法领取");
    return false;
}

namespace {

JN_HomeLandInterface* homeLand()
{
    // Lets callers treat a missing manager like a missing home land: both give null.
    if (!JN_FunctionManager::hasInstance()) return nullptr;
    return JN_FunctionManager::getInstance()->queryFunctionByType<JN_HomeLandInterface>(JN_HomeLandInterface::kType);
}

}  // namespace

bool homeLandShown(int level)
{
    JN_HomeLandInterface* home = homeLand();
    // The tests run from left to right, so the configuration is read only once it is known to
    // exist. With a limit of 20, level 19 gives false and level 20 true.
    return home && home->isOpened() && home->getConfigure() && level >= home->getConfigure()->getLimitLevel();
}

void visitHomeLand(uint32_t roleId)
{
    if (JN_HomeLandInterface* home = homeLand()) home->goFriendStead(roleId);
}

void toast(const char* text) { QD_Message::sharedQD_Message()->showMessage(text); }

void wait(float seconds) { QD_Message::sharedQD_Message()->showMessage("", seconds); }

}  // namespace friendrows
