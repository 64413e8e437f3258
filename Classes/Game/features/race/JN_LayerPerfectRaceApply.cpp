/*
 * Runs the race's sign-up window: the last king's name, the countdown, the sign-up button or
 * signed mark, and the automatic sign-up toggle. setDataSource must come before init. A tap on
 * sign-up or on the toggle puts up a wait message and sends a request through the interface;
 * onMsgDeliver takes the message down and redraws from the interface's state. The window itself
 * writes a successful sign-up back to the interface, but only reads the step and the automatic
 * setting. Once the race has left the sign-up step, an info reply makes the interface switch
 * windows.
 */
#include "features/race/JN_LayerPerfectRaceApply.h"
#include "features/race/detail/RaceMessages.h"

#include <cstring>
#include <string>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "features/race/JN_PerfectRaceInterface.h"
#include "ui/widgets/NodeText.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCString.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/widgets/detail/Shield.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "menu_nodes/CCMenuItemImage.h"

namespace {

constexpr int kRaceApplyReplies[] = {racemsg::kInfoReply, racemsg::kAutoUnsignReply, racemsg::kAutoSignReply,
                                     racemsg::kSignReply};
constexpr int kRaceApplyWorldFunction = 402;
// The countdown is shown only in this step, and an info reply with a different step moves the
// player on from this window.
constexpr int kRaceApplySignUpStep = 1;
constexpr long long kRaceApplyDay = 86400;

}  // namespace

const char* JN_LayerPerfectRaceApply::errorText(int code)
{
    // Slot 0 is a filler that keeps the index equal to the code, so code 3 gives "角色已报名". Codes
    // outside 1 to 6, success included, return null, which callers take as nothing to show.
    static const char* const kTexts[7] = {
            "", "不在报名时间内", "角色等级不够", "角色已报名", "报名名额已满", "系统错误", "获取角色信息失败",
    };
    return code >= 1 && code <= 6 ? kTexts[code] : nullptr;
}

JN_LayerPerfectRaceApply::JN_LayerPerfectRaceApply()
{
    SocketClient* socket = SocketClient::getInstance();
    // Replies can arrive from here on, before a source is set, which is why onMsgDeliver checks
    // for the interface.
    for (int id : kRaceApplyReplies)
        socket->registerResponseObject(
                id, static_cast<engine::NodeDataSelector>(&JN_LayerPerfectRaceApply::onServerMsgRecv), this);
}

JN_LayerPerfectRaceApply::~JN_LayerPerfectRaceApply()
{
    // Only a window that set the mark takes it back; one whose init failed leaves the interface's
    // mark alone.
    if (m_pInterface && m_bMarkedOpen) m_pInterface->setOpenRaceMainOrRaceApply(false);
    if (SocketClient::isAlive())
        for (int id : kRaceApplyReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    releaseMember(m_pMenuAuto);
    releaseMember(m_pTimeTitle);
    releaseMember(m_pTime);
    releaseMember(m_pSigned);
    releaseMember(m_pBtnSign);
    releaseMember(m_pLastKing);
    releaseMember(m_pLastKingName);
}

bool JN_LayerPerfectRaceApply::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    m_pInterface = dynamic_cast<JN_PerfectRaceInterface*>(source);
    holdDataSource(m_pInterface);
    return m_pInterface != nullptr;
}

bool JN_LayerPerfectRaceApply::init()
{
    // The interface is required here because it is used without a check further down.
    if (!m_pInterface || !QD_LayerWindow::init()) return false;
    // The race's windows sit under the role header.
    m_bShowRoleInfoPanel = true;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    // Added before the layout, so the layout is drawn over it.
    if (engine::CCNode* shield = NSGameHelper::createDisableTouchLayer1()) addChild(shield);
    addChild(root);
    // The window's menus and buttons take their touches before the shield.
    worldkingshield::raiseAboveShield(root);
    if (m_pMenuAuto) m_pMenuAuto->setIsScale(false);
    onResetWnd();
    // onResetWnd has already run updateTime once, so the countdown is right before the first tick.
    schedule(static_cast<engine::ScheduleSelector>(&JN_LayerPerfectRaceApply::updateTime), kTimeStep);
    // Marked only after the steps that can fail; m_bMarkedOpen lets the destructor undo it.
    m_pInterface->setOpenRaceMainOrRaceApply(true);
    m_bMarkedOpen = true;
    return true;
}

void JN_LayerPerfectRaceApply::onResetWnd()
{
    if (!m_pInterface) return;
    const std::string king = m_pInterface->getKingName();
    // Without a last king the whole node is hidden, and the name label keeps its old text unseen.
    nodetext::show(m_pLastKing, !king.empty());
    if (!king.empty() && m_pLastKingName) m_pLastKingName->setString(king.c_str());
    const bool signedUp = m_pInterface->getIsSign();
    // The signed mark and the sign-up button exclude each other, so a signed-up player has no
    // button to tap again.
    nodetext::show(m_pSigned, signedUp);
    nodetext::show(m_pBtnSign, !signedUp);
    showToggle();
    updateTime();
}

void JN_LayerPerfectRaceApply::showToggle()
{
    if (!m_pMenuAuto || !m_pInterface) return;
    // Only the value 1 counts as switched on; anything else shows the toggle off.
    if (m_pInterface->getAutoSign() == 1) m_pMenuAuto->selected();
    else m_pMenuAuto->unselected();
}

// Called by the timer and by onResetWnd. It works the time out anew from the deadline and the
// server's clock on each call, so uneven or missed ticks do not add up to an error.
void JN_LayerPerfectRaceApply::updateTime(float)
{
    if (!m_pInterface) return;
    const bool signUp = m_pInterface->getStep() == kRaceApplySignUpStep;
    nodetext::show(m_pTimeTitle, signUp);
    nodetext::show(m_pTime, signUp);
    if (!signUp || !m_pTime) return;
    // The stamp is widened before the subtraction so that a deadline already passed comes out
    // negative, and the check below shows it as zeros.
    const long long left =
            static_cast<long long>(m_pInterface->getTimeStap()) - SocketClient::getInstance()->getServerTime();
    // Under a day the time is shown as a clock, from a day on as whole days rounded down: 86399
    // seconds is still a clock, 86400 gives "1天" and 200000 gives "2天".
    if (left <= 0) m_pTime->setString("00:00:00");
    else if (left < kRaceApplyDay) m_pTime->setString(NSGameHelper::formatTimeStringHMS(left).c_str());
    else
        m_pTime->setString(
                engine::CCString::createWithFormat("%d天", static_cast<int>(left / kRaceApplyDay))->getCString());
}

bool JN_LayerPerfectRaceApply::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                         engine::CCNode* node)
{
    // Names the base class claims do not reach the bindings below, and those stop at the first
    // match.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pMenuAuto", node, m_pMenuAuto) ||
           bindMember(name, "ttf_timetitle", node, m_pTimeTitle) || bindMember(name, "ttf_time", node, m_pTime) ||
           bindMember(name, "ttf_signed", node, m_pSigned) || bindMember(name, "btn_sign", node, m_pBtnSign) ||
           bindMember(name, "node_lastking", node, m_pLastKing) ||
           bindMember(name, "ttf_lastkingname", node, m_pLastKingName);
}

engine::CallFuncOSelector JN_LayerPerfectRaceApply::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                   const char* name)
{
    // strcmp must not be given a null name. A null result means that this window has no handler
    // for the name.
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerPerfectRaceApply::onCloseClick);
    if (std::strcmp(name, "onAutoSignClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerPerfectRaceApply::onAutoSignClicked);
    return nullptr;
}

engine::ControlSelector JN_LayerPerfectRaceApply::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                                const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onPreRaceRecordClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerPerfectRaceApply::onPreRaceRecordClicked);
    if (std::strcmp(name, "onRaceRuleClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerPerfectRaceApply::onRaceRuleClicked);
    if (std::strcmp(name, "onGroupRecordClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerPerfectRaceApply::onGroupRecordClicked);
    if (std::strcmp(name, "onSignClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerPerfectRaceApply::onSignClicked);
    return nullptr;
}

void JN_LayerPerfectRaceApply::onCloseClick(engine::CCObject*)
{
    // Closing goes through the function manager, not through the interface as in the race's list
    // windows.
    JN_FunctionManager::getInstance()->goFunction(kRaceApplyWorldFunction, this);
}

void JN_LayerPerfectRaceApply::onAutoSignClicked(engine::CCObject*)
{
    if (!m_pInterface) return;
    QD_Message::sharedQD_Message()->showMessage("", JN_PerfectRaceInterface::kWaitSeconds);
    // The current setting picks the opposite request: 1 sends the unsign, anything else the sign.
    // The setting itself is not changed here.
    if (m_pInterface->getAutoSign() == 1) m_pInterface->cs_race_auto_unsign();
    else m_pInterface->cs_race_auto_sign();
    // The image item toggles its own look on a tap; the answer sets it.
    showToggle();
}

void JN_LayerPerfectRaceApply::onPreRaceRecordClicked(engine::CCObject* sender, unsigned int)
{
    // The interface gets the tapped control here, whereas the rules call below hands it this
    // window.
    if (m_pInterface) m_pInterface->onPreRecordClicked(sender);
}

void JN_LayerPerfectRaceApply::onGroupRecordClicked(engine::CCObject* sender, unsigned int)
{
    if (m_pInterface) m_pInterface->onGroupRecordClicked(sender);
}

void JN_LayerPerfectRaceApply::onRaceRuleClicked(engine::CCObject*, unsigned int)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // An open tutorial gets its completion call before the rules are opened, and does so even
    // without an interface.
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    if (m_pInterface) m_pInterface->onRuleClicked(this);
}

void JN_LayerPerfectRaceApply::onSignClicked(engine::CCObject*, unsigned int)
{
    if (!m_pInterface) return;
    QD_Message::sharedQD_Message()->showMessage("", JN_PerfectRaceInterface::kWaitSeconds);
    // Nothing is marked as signed yet; the button stays until the reply has been handled.
    m_pInterface->cs_race_sign();
}

void JN_LayerPerfectRaceApply::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    if (!buffer || !m_pInterface) return;
    uint8_t result = 0;
    switch (messageId) {
        case racemsg::kSignReply:
            QD_Message::sharedQD_Message()->removeALLMessage();
            // Result 0 is success. The flag has to be set before onResetWnd below, which swaps the
            // button for the signed mark by it. With another result the flag stays as it was.
            if (buffer->ReadUINT8(&result)) {
                if (result == 0) {
                    QD_Message::toast("已报名参加彩曜大赛");
                    m_pInterface->setIsSign(true);
                } else if (const char* text = errorText(result)) {
                    QD_Message::toast(text);
                }
            }
            // Runs whatever the result, and also when the result byte could not be read.
            onResetWnd();
            break;
        case racemsg::kInfoReply:
            // Without a parent the window is not on display, so it must not trigger a switch. The
            // switch may replace this window, so nothing touches its members afterwards.
            if (getParent() && m_pInterface->getStep() != kRaceApplySignUpStep) m_pInterface->goNormalLayer();
            break;
        case racemsg::kAutoSignReply:
        case racemsg::kAutoUnsignReply:
            QD_Message::sharedQD_Message()->removeALLMessage();
            // Puts the toggle back in line with the interface's setting, whether the request was
            // granted or refused.
            showToggle();
            // Success stays silent here, as errorText gives null for 0; the toggle's look is the
            // only confirmation.
            if (buffer->ReadUINT8(&result))
                if (const char* text = errorText(result)) QD_Message::toast(text);
            break;
        default: break;
    }
}
