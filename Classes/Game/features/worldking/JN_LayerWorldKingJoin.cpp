/*
 * Shows what signing up requires and how long it stays possible, and sends the sign-up once the
 * player confirms. init keeps the record, loads the layout and paints it through onResetWnd, after
 * which tick refreshes only the countdown. The sign button leads from onSignClicked through a
 * message box to goJoin, which sends the request by way of the interface. The answer comes back to
 * sc_alien_sign, which marks the shared record as signed and repaints the window.
 */
#include "features/worldking/JN_LayerWorldKingJoin.h"

#include <algorithm>
#include <cstring>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "cocoa/CCString.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/player/QD_RoleData.h"
#include "features/worldking/JN_WorldKingInterface.h"
#include "model/worldking/JN_WorldKingSignInfo.h"

namespace {

// Used for registering, unregistering and filtering, so all three stay in step.
constexpr int kJoinSignReply = 13622;
/// The top-up feature and the world window.
constexpr int kChargeFunction = 112;
constexpr int kJoinWorldFunction = 402;

/// A two-button box titled "提示" on the running scene; "取消" only closes it.
void askOnRunningScene(const char* text, const char* ok, engine::CCObject* target, engine::CallFuncOSelector onOk)
{
    QD_Message::sharedQD_Message()->showMessage("提示", text, ok, "取消", target, onOk, nullptr);
}

}  // namespace

JN_LayerWorldKingJoin::JN_LayerWorldKingJoin()
{
    SocketClient::getInstance()->registerResponseObject(
            kJoinSignReply, static_cast<engine::NodeDataSelector>(&JN_LayerWorldKingJoin::onServerMsgRecv), this);
}

JN_LayerWorldKingJoin::~JN_LayerWorldKingJoin()
{
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kJoinSignReply, this);
    releaseMember(m_pTimetitle);
    releaseMember(m_pTime);
    releaseMember(m_pSigned);
    releaseMember(m_pBtn_sign);
    releaseMember(m_pViplimit);
    releaseMember(m_pLevellimit);
}

void JN_LayerWorldKingJoin::onResetWnd()
{
    // Each label is tested before use because a name that the layout does not bind leaves its
    // member null.
    if (!m_pSignInfo) return;
    const bool signedUp = m_pSignInfo->getIsSign();
    if (m_pSigned) m_pSigned->setString(signedUp ? "已报名" : "未报名");
    if (m_pViplimit)
        m_pViplimit->setString(engine::CCString::createWithFormat("Vip%d", m_pSignInfo->getNeedVipLevel())->getCString());
    if (m_pLevellimit)
        m_pLevellimit->setString(engine::CCString::createWithFormat("%d", m_pSignInfo->getNeedLevel())->getCString());
    if (m_pBtn_sign) {
        m_pBtn_sign->setEnabled(!signedUp);
        // The title is set for all states because the disabled button shows the title of its
        // disabled state, which would otherwise keep the old text.
        NSGameHelper::setControlButtonTitleAllState(m_pBtn_sign, signedUp ? "已报名" : "报名");
    }
    showTimeLeft();
}

void JN_LayerWorldKingJoin::tick(float dt)
{
    CCFunctionWnd::tick(dt);
    if (!m_pSignInfo) return;
    m_fElapsed += dt;
    if (m_fElapsed < kTimeStep) return;
    // The surplus is dropped: frames of 0.4 seconds redraw at 1.2, and the extra 0.2 is lost. The
    // shown time does not drift, since showTimeLeft works it out from the server clock.
    m_fElapsed = 0;
    showTimeLeft();
}

void JN_LayerWorldKingJoin::showTimeLeft()
{
    if (!m_pTime || !m_pSignInfo) return;
    const long long now = SocketClient::getInstance()->getServerTime();
    // Widened before subtracting, and clamped for a deadline already passed: an end of 1000 at
    // time 1300 gives 0 rather than -300. With 3725 seconds left the label reads 01:02:05.
    const long long left = std::max(0LL, static_cast<long long>(m_pSignInfo->getSignEndTimestamp()) - now);
    m_pTime->setString(NSGameHelper::formatTimeStringHMS_colon(left).c_str());
}

bool JN_LayerWorldKingJoin::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pTimetitle", node, m_pTimetitle) || bindMember(name, "m_pTime", node, m_pTime) ||
           bindMember(name, "m_pSigned", node, m_pSigned) || bindMember(name, "m_pBtn_sign", node, m_pBtn_sign) ||
           bindMember(name, "m_pViplimit", node, m_pViplimit) ||
           bindMember(name, "m_pLevellimit", node, m_pLevellimit);
}

bool JN_LayerWorldKingJoin::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // Any other kind of source becomes null here, and goJoin then sends nothing.
    m_pInterface = dynamic_cast<JN_WorldKingInterface*>(source);
    holdDataSource(m_pInterface);
    return m_pInterface != nullptr;
}

bool JN_LayerWorldKingJoin::init(JN_WorldKingSignInfo* signInfo)
{
    // A null record is turned away before the base class is initialised.
    if (!signInfo || !QD_LayerWindow::init()) return false;
    m_pSignInfo = signInfo;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // Has to follow loadResource, which binds the labels and the button that this fills.
    onResetWnd();
    return true;
}

engine::CallFuncOSelector JN_LayerWorldKingJoin::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerWorldKingJoin::onCloseClick);
    return nullptr;
}

// The sign button is a control, whose handler also takes an event, so it is resolved here and not
// with the menu item that closes the window.
engine::ControlSelector JN_LayerWorldKingJoin::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                             const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onSignClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerWorldKingJoin::onSignClicked);
    return nullptr;
}

void JN_LayerWorldKingJoin::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    // The null test belongs here because sc_alien_sign uses the buffer without checking it.
    if (messageId == kJoinSignReply && buffer) sc_alien_sign(buffer);
}

void JN_LayerWorldKingJoin::sc_alien_sign(SerBuffer* buf)
{
    uint8_t result = 0;
    if (!buf->ReadUINT8(&result)) return;
    switch (result) {
        case 0:
            QD_Message::toast("成功");
            // Setting the flag on the record makes the repaint disable the button. A refusal
            // leaves the record alone, so the player can try again.
            if (m_pSignInfo) m_pSignInfo->setIsSign(true);
            onResetWnd();
            break;
        case 1: QD_Message::toast("等级不足"); break;
        case 2: QD_Message::toast("vip不足"); break;
        case 3: QD_Message::toast("不在报名时间内"); break;
        case 4: QD_Message::toast("已报名"); break;
        default: break;
    }
}

void JN_LayerWorldKingJoin::onCloseClick(engine::CCObject* sender)
{
    JN_FunctionManager::getInstance()->goFunction(kJoinWorldFunction, sender);
}

void JN_LayerWorldKingJoin::onSignClicked(engine::CCObject*, unsigned int)
{
    if (!m_pSignInfo) return;
    QD_RoleData* role = QD_RoleData::getInstance();
    // Reaching the required level is enough: VIP 6 passes a need of 6. The VIP test comes first,
    // so a player short of both is offered the top-up and not told about the role level.
    if (role->getVipLevel() < m_pSignInfo->getNeedVipLevel()) {
        // The box names VIP 6 whatever level the server asks for.
        askOnRunningScene("vip6以上玩家才能参加异星战场，是否前往充值", "前往", this,
                          static_cast<engine::CallFuncOSelector>(&JN_LayerWorldKingJoin::goCharge));
        return;
    }
    if (role->getLevel() < m_pSignInfo->getNeedLevel()) {
        QD_Message::toast("等级不足");
        return;
    }
    askOnRunningScene("确定以当前阵容参加异星战场，报名后只有使用战术重置才能将最新阵容同步到异星战场", "确定", this,
                      static_cast<engine::CallFuncOSelector>(&JN_LayerWorldKingJoin::goJoin));
}

void JN_LayerWorldKingJoin::goCharge(engine::CCObject* sender)
{
    // Stays null unless the manager finds the feature, and is used only after the query reports
    // success.
    NSGameFunction::CCFunctionInterface* charge = nullptr;
    if (JN_FunctionManager::getInstance()->queryFunctionByType(kChargeFunction, &charge)) charge->onEntryClicked(sender);
}

void JN_LayerWorldKingJoin::goJoin(engine::CCObject*)
{
    // Nothing is marked as signed yet; that waits for result 0 in sc_alien_sign.
    if (m_pInterface) m_pInterface->cs_alien_sign();
}
