/*
 * Draws one ladder fighter as a cell and turns a touch on it into a comparison, an attack or a
 * purchase dialog. init builds the cell from the layout, setNewData swaps the fighter, and both
 * end in onResetWnd, which redraws everything and runs tick once for the countdown. A touch enters
 * at onFightClick; an attack continues in buyFightTimes, which hands a copy of the fighter to the
 * main window found among the cell's parents. Requests need setDataSource to have succeeded, while
 * drawing works without it.
 */
#include "features/worldking/JN_NodeWorldKingFighter.h"

#include <cstdio>
#include <cstring>

#include "Common/SocketClient.h"
#include "cocoa/CCString.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelAtlas.h"
#include "label_nodes/CCLabelTTF.h"
#include "misc_nodes/CCProgressTimer.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSprite.h"
#include "model/arena/QD_DataPVPRank.h"
#include "features/worldking/JN_LayerWorldKingMain.h"
#include "model/worldking/JN_WorldKingFighter.h"
#include "model/worldking/JN_WorldKingInfo.h"
#include "features/worldking/JN_WorldKingInterface.h"
#include "ui/widgets/NodeText.h"

namespace {

// Protection ends are compared with the server's clock, so a wrong clock on the device does not
// shift the countdown or the checks.
long long fighterServerNow() { return SocketClient::getInstance()->getServerTime(); }

/// The nearest main window above `node`, or null.
JN_LayerWorldKingMain* mainWindowAbove(engine::CCNode* node)
{
    // Starts at the parent, so `node` itself is not tested. A cell outside a main window gets
    // null, and its callers then do nothing.
    for (engine::CCNode* up = node ? node->getParent() : nullptr; up; up = up->getParent())
        if (auto* window = dynamic_cast<JN_LayerWorldKingMain*>(up)) return window;
    return nullptr;
}

}  // namespace

JN_NodeWorldKingFighter::~JN_NodeWorldKingFighter()
{
    // Balances the retain in init or setNewData. The HP bar and countdown label are children and
    // go with their parents.
    if (m_pFighter) m_pFighter->release();
    releaseMember(m_pCellSize);
    releaseMember(m_pRoleIcon);
    releaseMember(m_pSprite_hp);
    releaseMember(m_pRoleName);
    releaseMember(m_pRoleRank);
    releaseMember(m_pFightPower);
    releaseMember(m_pRoleLevel);
    releaseMember(m_pNodeCD);
    releaseMember(m_pSelfEffectNode);
    releaseMember(m_pOtherEffectNode);
}

bool JN_NodeWorldKingFighter::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    m_pInterface = dynamic_cast<JN_WorldKingInterface*>(source);
    holdDataSource(m_pInterface);
    return m_pInterface != nullptr;
}

bool JN_NodeWorldKingFighter::init(JN_WorldKingFighter* fighter)
{
    if (!QD_LayerWindow::init()) return false;
    // Retained before the layout is loaded, so the destructor's release is balanced even when init
    // returns false.
    if (fighter) fighter->retain();
    m_pFighter = fighter;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);

    // The bar grows from the left over the place and width of the layout's picture.
    if (m_pSprite_hp && m_pSprite_hp->getParent()) {
        // Parent, position and scale are read first, because removal clears the parent and the bar
        // has to take over the picture's place.
        engine::CCNode* parent = m_pSprite_hp->getParent();
        const engine::CCPoint position = m_pSprite_hp->getPosition();
        const float scaleX = m_pSprite_hp->getScaleX();
        // The picture outlives its removal because the binding holds a reference to it.
        m_pSprite_hp->removeFromParentAndCleanup(false);
        m_pHpBar = engine::CCProgressTimer::create(m_pSprite_hp);
        if (m_pHpBar) {
            m_pHpBar->setType(engine::kCCProgressTimerTypeBar);
            // A midpoint at x = 0 with a change rate along x alone fixes the left edge: at 40
            // percent the left 40 percent of the picture shows.
            m_pHpBar->setMidpoint(engine::CCPoint(0, 1));
            m_pHpBar->setBarChangeRate(engine::CCPoint(1, 0));
            m_pHpBar->setAnchorPoint(m_pSprite_hp->getAnchorPoint());
            m_pHpBar->setPosition(position);
            m_pHpBar->setScaleX(scaleX);
            m_pHpBar->setPercentage(0);
            parent->addChild(m_pHpBar);
        }
    }
    showSelfMarks();
    if (m_pNodeCD) {
        // The font picture is cut into tiles of 46 by 48 starting at the character '0'.
        m_pCountdown = engine::CCLabelAtlas::create("0", kDigits, kDigitWidth, kDigitHeight, '0');
        if (m_pCountdown) {
            // Stays hidden until tick finds protection time left.
            m_pCountdown->setVisible(false);
            m_pNodeCD->addChild(m_pCountdown);
        }
    }
    onResetWnd();
    return true;
}

void JN_NodeWorldKingFighter::setNewData(JN_WorldKingFighter* fighter)
{
    // The new fighter is retained before the old one is released, so passing the fighter already
    // shown cannot destroy it in between.
    if (fighter) fighter->retain();
    if (m_pFighter) m_pFighter->release();
    m_pFighter = fighter;
    // A visible countdown is positive, so -1 never equals it and the new fighter's seconds are
    // written at once.
    m_nShownSeconds = -1;
    showSelfMarks();
    onResetWnd();
}

bool JN_NodeWorldKingFighter::isSelf() const
{
    // The player's id is compared as an unsigned 32-bit value. A cell without a fighter is not the
    // player's own.
    return m_pFighter && m_pFighter->getRoleID() == static_cast<uint32_t>(QD_RoleData::getInstance()->getUID());
}

void JN_NodeWorldKingFighter::showSelfMarks()
{
    if (!m_pFighter) return;
    const bool self = isSelf();
    // Exactly one of the two marks is visible once a fighter is set.
    if (m_pSelfEffectNode) m_pSelfEffectNode->setVisible(self);
    if (m_pOtherEffectNode) m_pOtherEffectNode->setVisible(!self);
}

engine::ccColor3B JN_NodeWorldKingFighter::hpColour(int percent)
{
    // Tested from the top down, so each line needs only its lower bound: 50 is blue, 49 and 10 are
    // yellow, 9 is red.
    if (percent >= 50) return engine::ccBLUE;
    if (percent >= 10) return engine::ccYELLOW;
    return engine::ccRED;
}

void JN_NodeWorldKingFighter::onResetWnd()
{
    if (!m_pFighter) return;
    nodetext::setText(m_pRoleName, engine::CCString::createWithFormat("[%d区]%s", m_pFighter->getServerID(),
                                                            m_pFighter->getRoleName().c_str())
                                 ->getCString());
    nodetext::setText(m_pRoleRank, engine::CCString::createWithFormat("%d", m_pFighter->getRank())->getCString());
    nodetext::setText(m_pRoleLevel, engine::CCString::createWithFormat("%d", m_pFighter->getLevel())->getCString());
    // The cast makes the argument match %lld, since a variadic call does not convert it.
    nodetext::setText(m_pFightPower, engine::CCString::createWithFormat(
                                   "%lld", static_cast<long long>(m_pFighter->getFightPower()))
                                   ->getCString());
    if (m_pHpBar) {
        const int hp = m_pFighter->getHpPercent();
        m_pHpBar->setColor(hpColour(hp));
        m_pHpBar->setPercentage(static_cast<float>(hp));
    }
    if (m_pRoleIcon)
        NSGameHelper::setRoleIcon(m_pRoleIcon, m_pFighter->getIsMale(), m_pFighter->getHead(),
                                  static_cast<unsigned char>(m_pFighter->getTitle()));
    // Brings the countdown up to date now instead of on the next frame.
    tick(0);
}

void JN_NodeWorldKingFighter::tick(float dt)
{
    JN_FunctionMainWnd::tick(dt);
    if (!m_pCountdown || !m_pFighter) return;
    // Widened before subtracting so that a past end gives a negative number: end 100 at time 130
    // is -30, not a huge unsigned value.
    const long long remaining = static_cast<long long>(m_pFighter->getCanBeAtkTime()) - fighterServerNow();
    m_pCountdown->setVisible(remaining > 0);
    // With an end of 1000, time 995 writes "5" and later frames of that second stop here; 996
    // writes "4". At 1000 the label has just been hidden, so no text is needed.
    if (remaining == 0 || remaining == m_nShownSeconds) return;
    // Redrawn only when the second changes: no text is built on the other frames.
    m_nShownSeconds = remaining;
    // The longest 64-bit value takes 20 characters with its sign, plus the terminator.
    char text[24];
    std::snprintf(text, sizeof text, "%lld", remaining);
    m_pCountdown->setString(text);
    // Measured after setString, since the width follows the digits: "120" is 3 * 46 = 138 wide and
    // goes to (-69, -24), centred on the holder's origin.
    const engine::CCSize size = m_pCountdown->getContentSize();
    m_pCountdown->setPosition(engine::CCPoint(-size.width / 2, -size.height / 2));
}

bool JN_NodeWorldKingFighter::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                        engine::CCNode* node)
{
    // The base class is asked first. In the chain below, the first bindMember that accepts the
    // name ends the search.
    if (JN_FunctionMainWnd::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pCellSize", node, m_pCellSize) || bindMember(name, "m_pRoleIcon", node, m_pRoleIcon) ||
           bindMember(name, "m_pSprite_hp", node, m_pSprite_hp) || bindMember(name, "m_pRoleName", node, m_pRoleName) ||
           bindMember(name, "m_pRoleRank", node, m_pRoleRank) ||
           bindMember(name, "m_pFightPower", node, m_pFightPower) ||
           bindMember(name, "m_pRoleLevel", node, m_pRoleLevel) || bindMember(name, "m_pNodeCD", node, m_pNodeCD) ||
           bindMember(name, "m_pSelfEffectNode", node, m_pSelfEffectNode) ||
           bindMember(name, "m_pOtherEffectNode", node, m_pOtherEffectNode);
}

engine::CallFuncOSelector JN_NodeWorldKingFighter::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                  const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onFightClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeWorldKingFighter::onFightClick);
    return nullptr;
}

void JN_NodeWorldKingFighter::onFightClick(engine::CCObject* sender)
{
    if (!m_pFighter || !m_pInterface) return;
    // A disabled cell still reacts to touches: it compares teams and never reaches the attack
    // checks.
    if (!m_bEnabled) {
        if (isSelf()) QD_Message::toast("不能对比自己");
        else m_pInterface->cs_alien_view_other(static_cast<int>(m_pFighter->getRoleID()));
        return;
    }
    if (isSelf()) {
        QD_Message::toast("不能与自己战斗");
        return;
    }
    // Zero attempts left leads to the main window's purchase dialog; any other count goes on to
    // the protection checks.
    if (m_pInterface->getInfo()->getLeftTimes() != 0) {
        buyFightTimes(sender);
        return;
    }
    if (JN_LayerWorldKingMain* window = mainWindowAbove(this)) window->onBuyClicked(sender, 0);
}

void JN_NodeWorldKingFighter::buyFightTimes(engine::CCObject*)
{
    // Repeated from onFightClick because this method is public and can be called on its own.
    if (!m_pFighter || !m_pInterface) return;
    const long long now = fighterServerNow();
    // The player's own protection is checked before the target's, so its message wins when both
    // are protected.
    if (m_pInterface->getInfo()->getCanAtkTime() - now >= 1) {
        QD_Message::toast("您处于保护状态，无法攻击其他玩家，请稍后再试。");
        return;
    }
    // Refused while a whole second remains: an end of 1000 blocks at 999 and allows at 1000, the
    // moment tick hides the countdown.
    if (m_pFighter->getCanBeAtkTime() - now >= 1) {
        QD_Message::toast("该玩家处于保护状态，无法被攻击，请稍后再试。");
        return;
    }
    // Looked up before the waiting indicator appears, so a cell without a main window does not
    // leave it up with no attack sent.
    JN_LayerWorldKingMain* window = mainWindowAbove(this);
    if (!window) return;
    // The window gets a separate record holding the values of this moment, so a later setNewData
    // on the cell does not alter the opponent passed on.
    QD_DataPVPRank* copy = QD_DataPVPRank::create();
    copy->setRoleID(m_pFighter->getRoleID());
    copy->m_sRoleName = m_pFighter->getRoleName();
    copy->setIsMale(m_pFighter->getIsMale() ? 1 : 0);
    // The casts narrow to the record's field sizes: level and title fit up to 255, rank up to
    // 65535.
    copy->setRoleLevel(static_cast<uint8_t>(m_pFighter->getLevel()));
    copy->setRoleRank(static_cast<uint16_t>(m_pFighter->getRank()));
    copy->setRoleTitle(static_cast<uint8_t>(m_pFighter->getTitle()));
    copy->setHead(m_pFighter->getHead());
    // Shown before the attack is handed over, so the wait is already visible when the request
    // starts.
    QD_Message::sharedQD_Message()->showMessage("", JN_WorldKingInterface::kWaitSeconds);
    window->AlienFight(copy);
}
