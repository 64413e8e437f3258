/*
 * Runs two switches that are confirmed differently. The lock screen is local: a click stores it,
 * swaps the buttons and tells the platform at once. The night mute belongs to the role: a click
 * only sends the request and puts up the waiting indicator, and the buttons change when
 * onServerMsgRecv handles the reply.
 */
#include "features/social/QD_NodeUnitLock.h"

#include "Common/SocketClient.h"
#include "OCandCppHelper.h"
#include "model/base/LayoutReading.h"
#include "model/base/QD_Message.h"
#include "model/player/QD_RoleData.h"
#include "support/CCUserDefault.h"

namespace {
constexpr unsigned short kPushSettingReply = 10151;
/// The role's push setting that mutes the night reminders.
constexpr uint8_t kNightMuteSetting = 2;
}  // namespace

QD_NodeUnitLock* QD_NodeUnitLock::create() { return createWithInit<QD_NodeUnitLock>(); }

QD_NodeUnitLock::QD_NodeUnitLock()
{
    // Registered for the row's whole life; the destructor undoes it with the same id and object.
    SocketClient::getInstance()->registerResponseObject(
        kPushSettingReply, static_cast<engine::NodeDataSelector>(&QD_NodeUnitLock::onServerMsgRecv), this);
}

QD_NodeUnitLock::~QD_NodeUnitLock()
{
    // The row may outlive the socket client, so the client is asked for only while it is alive.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kPushSettingReply, this);
}

bool QD_NodeUnitLock::init()
{
    if (!initWithLayout(kLayout, {{"onTimeTipOpenClick", static_cast<engine::ControlSelector>(&QD_NodeUnitLock::onTimeTipOpenClick)},
                                  {"onTimeTipCloseClick", static_cast<engine::ControlSelector>(&QD_NodeUnitLock::onTimeTipCloseClick)},
                                  {"onLockScreenOpenClick", static_cast<engine::ControlSelector>(&QD_NodeUnitLock::onLockScreenOpenClick)},
                                  {"onLockScreenCloseClick", static_cast<engine::ControlSelector>(&QD_NodeUnitLock::onLockScreenCloseClick)}}))
        return false;
    showNightMute(QD_RoleData::getInstance()->getisPushNightMute());
    // A key that was not stored yet reads as false, so the switch starts as off.
    showLockScreen(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("LockScreen"));
    return true;
}

void QD_NodeUnitLock::showNightMute(bool muted)
{
    // Exactly one of the two is shown: with muted false it is TimeTipOpen, with muted true
    // TimeTipClose.
    showMember("TimeTipOpen", !muted);
    showMember("TimeTipClose", muted);
}

void QD_NodeUnitLock::showLockScreen(bool on)
{
    showMember("m_pLockScreenOpen", !on);
    showMember("m_pLockScreenClose", on);
}

void QD_NodeUnitLock::onTimeTipOpenClick(engine::CCObject*, unsigned int)
{
    QD_Message::sharedQD_Message()->showMessage("", kWaitSeconds);
    // The value 1 asks for the mute and 0 in the method below lifts it. The buttons stay as they
    // are until the reply.
    QD_RoleData::getInstance()->cs_role_push_setting(kNightMuteSetting, 1);
}

void QD_NodeUnitLock::onTimeTipCloseClick(engine::CCObject*, unsigned int)
{
    QD_Message::sharedQD_Message()->showMessage("", kWaitSeconds);
    QD_RoleData::getInstance()->cs_role_push_setting(kNightMuteSetting, 0);
}

void QD_NodeUnitLock::onLockScreenOpenClick(engine::CCObject*, unsigned int)
{
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("LockScreen", true);
    showLockScreen(true);
    OCandCppHelper::setLockSceen(true);
}

void QD_NodeUnitLock::onLockScreenCloseClick(engine::CCObject*, unsigned int)
{
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("LockScreen", false);
    showLockScreen(false);
    OCandCppHelper::setLockSceen(false);
}

void QD_NodeUnitLock::onServerMsgRecv(engine::CCNode*, void*)
{
    // The role record has read the reply first.
    QD_Message::sharedQD_Message()->removeALLMessage();
    // Read from the role record and not from the response, so the buttons show the state the
    // record holds whatever was asked for.
    showNightMute(QD_RoleData::getInstance()->getisPushNightMute());
}
