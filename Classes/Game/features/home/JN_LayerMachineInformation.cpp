/*
 * Shows one machine of a stead with its seed, its expected yield and the bonuses of pet and
 * charge, for the own base as well as a friend's. setDataSource has to come before showMachine,
 * since the machine widget and the seed's yield come from the interface. showMachine stores stead,
 * number and machine, and onResetWnd then draws the parts in an order that matters: updateSeed
 * leaves the base yield in m_nBaseProduct and updateMonster computes the total from it. Afterwards
 * the replies 20224 and 20212 refresh single parts, while tick runs the charge cooldown.
 */
#include "features/home/JN_LayerMachineInformation.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "model/home/JN_HomeLandConfigure.h"
#include "features/home/JN_HomeLandInterface.h"
#include "model/home/JN_HomeSteadData.h"
#include "model/home/JN_HomeSteadInformation.h"
#include "model/home/JN_HomeSteadMachine.h"
#include "model/home/JN_HomelandProduct.h"
#include "features/home/JN_LayerHomeLandMain.h"
#include "features/home/JN_NodeHomeLandMachine.h"
#include "features/home/detail/Ancestor.h"
#include "features/home/detail/ShieldedWindow.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/QD_RoleData.h"
#include "model/social/QD_FriendManager.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "ui/widgets/NodeText.h"

namespace {

constexpr int kMachineUprooted = 20212;
constexpr int kCharged = 20224;
constexpr int kAnswers[] = {kCharged, kMachineUprooted};

// Labels that the layout did not bind are skipped. The buffer holds any int in the formats used
// here: the longest, "-2147483648%", takes 12 characters and the terminator.
void setMachineText(engine::CCLabelTTF* label, const char* format, int value)
{
    if (!label) return;
    char text[24];
    std::snprintf(text, sizeof text, format, value);
    label->setString(text);
}

}  // namespace

// Registration and removal both loop over kAnswers, so the two stay in step when an id is added.
JN_LayerMachineInformation::JN_LayerMachineInformation()
{
    SocketClient* socket = SocketClient::getInstance();
    for (int id : kAnswers)
        socket->registerResponseObject(
                id, static_cast<engine::NodeDataSelector>(&JN_LayerMachineInformation::onServerMsgRecv), this);
}

JN_LayerMachineInformation::~JN_LayerMachineInformation()
{
    if (SocketClient::isAlive()) {
        for (int id : kAnswers) SocketClient::getInstance()->unregisterResponseObject(id, this);
    }
    // Each member bound in onAssignCCBMemberVariable has its release in this list; a new binding
    // needs a line in both places.
    releaseMember(m_pNodeMachine);
    releaseMember(m_pSeedIcon);
    releaseMember(m_pItemFrame);
    releaseMember(m_pItemName);
    releaseMember(m_pProductIcon);
    releaseMember(m_pProductItemIcon);
    releaseMember(m_pItemProduct);
    releaseMember(m_pNodeMonster);
    releaseMember(m_pMonsterAddPersents);
    releaseMember(m_pEngeryAddPersents);
    releaseMember(m_pTotalProduct);
    releaseMember(m_pCountDownText);
    releaseMember(m_pBtnRootUp);
    releaseMember(m_pBtnAddEngery);
    releaseMember(m_pNodeUnAddEngery);
    releaseMember(m_pCoolDownText);
    releaseMember(m_pNodeProtected);
}

bool JN_LayerMachineInformation::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    m_pInterface = dynamic_cast<JN_HomeLandInterface*>(source);
    holdDataSource(m_pInterface);
    return m_pInterface != nullptr;
}

bool JN_LayerMachineInformation::init()
{
    if (!QD_LayerWindow::init()) return false;
    if (!homewindow::addLayoutOverShield(this, kLayout)) return false;
    return true;
}

void JN_LayerMachineInformation::showMachine(JN_HomeSteadData* stead, uint16_t number)
{
    // A number above the highest unlocked one changes nothing: with 3 unlocked, a call for 4
    // returns and the window keeps what it showed before.
    if (!stead || stead->getMaxMunberUnlocked() < number) return;
    m_pStead = stead;
    m_nNumber = number;
    // The result may be null; the update methods test m_pMachine before they read it.
    m_pMachine = stead->queryHomeSteadMachineByNumber(static_cast<uint8_t>(number));
    onResetWnd();
}

void JN_LayerMachineInformation::onResetWnd()
{
    // updateSeed has to run before updateMonster, or the total would be worked out from the base
    // yield of the machine shown earlier.
    updateMachine();
    updateSeed();
    updateMonster();
    updateButton();
}

void JN_LayerMachineInformation::updateMachine()
{
    if (!m_pStead || !m_pInterface) return;
    // The holder is emptied first, so repeated resets do not stack widgets. If no new widget can
    // be made, it stays empty.
    if (m_pNodeMachine) m_pNodeMachine->removeAllChildrenWithCleanup(true);
    auto* widget =
            dynamic_cast<JN_NodeHomeLandMachine*>(m_pInterface->createMachineByNumber(static_cast<uint16_t>(m_nNumber)));
    if (!widget) return;
    // The widget is switched to display only before it receives its machine.
    widget->setDisplayOnly(true);
    widget->activateMachine(m_pMachine);
    // Only a friend's stead passes a role id; for the own base the widget keeps its default.
    if (!m_pStead->isOwenData()) widget->setFriendID(m_pStead->getRoleID());
    // This window never writes the countdown label itself; it hands the label to the widget.
    widget->setTimeTextProxy(m_pCountDownText);
    if (m_pMachine) widget->activateMachine(m_pMachine);
    updateButton();
    if (m_pNodeMachine) m_pNodeMachine->addChild(widget);
}

void JN_LayerMachineInformation::updateSeed()
{
    if (!m_pStead || !m_pMachine) return;
    const uint16_t seed = m_pMachine->getSeedItemID();
    NSGameHelper::setItemIconDetailByTid(seed, 0, m_pSeedIcon, m_pItemName, m_pItemFrame);
    JN_HomeLandConfigure* configure = m_pInterface ? m_pInterface->getConfigure() : nullptr;
    if (!configure) return;
    // Loads the sheet's frames into the shared cache before the two product icons are set.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("pic_1.plist");
    if (m_pProductItemIcon) configure->setSeedMaturePicById(m_pProductItemIcon, seed);
    if (m_pProductIcon) configure->setSeedMaturePicById(m_pProductIcon, seed);

    // The yield depends on the level of the stead's owner: the player's own level at home, the
    // friend's level, looked up by role id, during a visit.
    const int level = m_pStead->isOwenData() ? QD_RoleData::getInstance()->getLevel()
                                             : QD_FriendManager::getInstance()->getFriendLevel(m_pStead->getRoleID());
    JN_HomelandProduct* product = configure->getBaseProduct(level);
    if (!product) return;
    // Kept in a member because updateMonster needs it again, also when a charge reply comes
    // without a new updateSeed.
    m_nBaseProduct = product->getRealProduct(seed, static_cast<uint8_t>(configure->getSeedTypeByTID(seed)));
    setMachineText(m_pItemProduct, "%d", m_nBaseProduct);
}

// Adds up the percentages and shows the total yield. The own pet is looked up by its uid, while a
// friend's pet is drawn from the type id and quality held in the stead's information. Without a
// pet the card is hidden and the pet bonus is 0.
void JN_LayerMachineInformation::updateMonster()
{
    if (!m_pStead) return;
    JN_HomeLandConfigure* configure = m_pInterface ? m_pInterface->getConfigure() : nullptr;
    JN_HomeSteadInformation* info = m_pStead->m_pInformation;
    int petBonus = 0;
    if (m_pStead->hasMonster() && info) {
        if (m_pStead->isOwenData()) {
            NSGameHelper::setMonsterCardDetailByUid(info->getMonsterUID(), m_pNodeMonster, nullptr, nullptr, nullptr);
            petBonus = configure ? configure->getMonsterAddPersentByUID(info->getMonsterUID()) : 0;
        } else {
            NSGameHelper::setMonsterCardDetailByTid(info->getMonsterTypeId(), info->getMonsterQuality(), m_pNodeMonster,
                                                    nullptr, nullptr, nullptr);
            petBonus = configure ? configure->getMonsterAddPersentByTID(info->getMonsterTypeId()) : 0;
        }
        // The mating bonus counts only while a pet stands in the base, and it is shown as part of
        // the pet's percentage.
        petBonus += info->getMatingAdd();
        nodetext::show(m_pNodeMonster, true);
    } else {
        nodetext::show(m_pNodeMonster, false);
    }
    setMachineText(m_pMonsterAddPersents, "%d%%", petBonus);
    const int chargeBonus = m_pMachine ? static_cast<int>(m_pMachine->getAddEnergy()) : 0;
    setMachineText(m_pEngeryAddPersents, "%d%%", chargeBonus);
    // The two percentages are added and applied once, not one on top of the other, and the integer
    // division drops the fraction. A base of 250 with 15% and 10% gives 250 * 25 / 100 = 62, so
    // 312 is shown.
    setMachineText(m_pTotalProduct, "%d", m_nBaseProduct + m_nBaseProduct * (petBonus + chargeBonus) / 100);
}

// The own base offers uprooting and hides both charge nodes. A friend's base hides uprooting and
// shows exactly one of the two: the charge button when the machine can take a charge, else the
// cooldown node, which is also the choice when there is no machine.
void JN_LayerMachineInformation::updateButton()
{
    if (!m_pStead) return;
    const bool own = m_pStead->isOwenData();
    nodetext::show(m_pBtnRootUp, own);
    if (own) {
        nodetext::show(m_pBtnAddEngery, false);
        nodetext::show(m_pNodeUnAddEngery, false);
        return;
    }
    const bool chargeable = m_pMachine && m_pMachine->canAddEnergy();
    nodetext::show(m_pBtnAddEngery, chargeable);
    nodetext::show(m_pNodeUnAddEngery, !chargeable);
}

void JN_LayerMachineInformation::tick(float dt)
{
    JN_FunctionMainWnd::tick(dt);
    // The cooldown node's visibility serves as the running flag. updateButton hides it in the own
    // base and while a charge is possible, so no countdown runs then.
    if (!m_pNodeUnAddEngery || !m_pNodeUnAddEngery->isVisible() || !m_pMachine) return;
    // The cast makes the difference signed, so a stop time that has passed comes out negative:
    // stop 1000 gives 60 at server time 940 and -1 at 1001. Exactly 0 still counts as running and
    // is displayed.
    const auto left = static_cast<int32_t>(m_pMachine->getAddEnergyStopTime() - SocketClient::getInstance()->getServerTime());
    if (left >= 0) {
        if (m_pCoolDownText) m_pCoolDownText->setString(NSGameHelper::formatTimeStringHMS(left).c_str());
        return;
    }
    // Cleared before updateButton asks canAddEnergy again. Once that answers true, the cooldown
    // node is hidden and the next tick returns early.
    m_pMachine->setAddEnergyStopTime(0);
    if (m_pCoolDownText) m_pCoolDownText->setString("00时00分00秒");
    updateButton();
}

void JN_LayerMachineInformation::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    if (!buffer) return;
    // Takes down the message that onAddEngeryClicked put up while waiting for the reply.
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (messageId == kMachineUprooted) {
        uint8_t number = 0;
        // The button is disabled only when the reply names the machine on show: with machine 3
        // open, a 3 disables it and a 5 enables it. If the number can't be read, the button stays
        // as it is.
        if (buffer->ReadUINT8(&number) && m_pBtnRootUp) m_pBtnRootUp->setEnabled(number != m_nNumber);
    } else if (messageId == kCharged) {
        // The reply's content is not read here; both calls work from m_pMachine, which must
        // already carry the new charge. The base yield is unchanged, so updateSeed is not needed.
        updateButton();
        updateMonster();
    }
}

void JN_LayerMachineInformation::onRootUpClicked(engine::CCObject*, unsigned int)
{
    // Uprooting is left to the main window above this one; without such an ancestor the tap does
    // nothing.
    if (auto* main = homewindow::nearestAncestor<JN_LayerHomeLandMain>(this))
        main->onTryUpRoot(static_cast<uint8_t>(m_nNumber));
}

void JN_LayerMachineInformation::onAddEngeryClicked(engine::CCObject*, unsigned int)
{
    // Only a friend's machine can be charged from here, so the own base sends no request.
    if (!m_pStead || m_pStead->isOwenData()) return;
    QD_Message::sharedQD_Message()->showMessage("", 15.0f);
    JN_HomeLandInterface::cs_homestead_addenergy(m_pStead->getRoleID(), static_cast<uint8_t>(m_nNumber));
}

void JN_LayerMachineInformation::onCloseClicked(engine::CCObject*) { popLayer(false); }

bool JN_LayerMachineInformation::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                           engine::CCNode* node)
{
    if (target != this) return false;
    // Each name must match the layout's spelling exactly. The chain stops at the first match, and
    // names unknown here go to the base class.
    return bindMember(name, "m_pNodeMachine", node, m_pNodeMachine) ||
           bindMember(name, "m_pSeedIcon", node, m_pSeedIcon) || bindMember(name, "m_pItemFrame", node, m_pItemFrame) ||
           bindMember(name, "m_pItemName", node, m_pItemName) ||
           bindMember(name, "m_pProductIcon", node, m_pProductIcon) ||
           bindMember(name, "m_pProductItemIcon", node, m_pProductItemIcon) ||
           bindMember(name, "m_pItemProduct", node, m_pItemProduct) ||
           bindMember(name, "m_pNodeMonster", node, m_pNodeMonster) ||
           bindMember(name, "m_pMonsterAddPersents", node, m_pMonsterAddPersents) ||
           bindMember(name, "m_pEngeryAddPersents", node, m_pEngeryAddPersents) ||
           bindMember(name, "m_pTotalProduct", node, m_pTotalProduct) ||
           bindMember(name, "m_pCountDownText", node, m_pCountDownText) ||
           bindMember(name, "m_pBtnRootUp", node, m_pBtnRootUp) ||
           bindMember(name, "m_pBtnAddEngery", node, m_pBtnAddEngery) ||
           bindMember(name, "m_pNodeUnAddEngery", node, m_pNodeUnAddEngery) ||
           bindMember(name, "m_pCoolDownText", node, m_pCoolDownText) ||
           bindMember(name, "m_pNodeProtected", node, m_pNodeProtected) ||
           JN_FunctionMainWnd::onAssignCCBMemberVariable(target, name, node);
}

// Looks up a bound node by its layout name. The table is built on each call, so it returns the
// current pointers; it covers only part of the bound members, and the seed and product icons, for
// example, give null like an unknown name. The name itself must not be null.
engine::CCNode* JN_LayerMachineInformation::getMember(const char* name) const
{
    const std::pair<const char*, engine::CCNode*> members[] = {
            {"m_pNodeMachine", m_pNodeMachine},
            {"m_pItemProduct", m_pItemProduct},
            {"m_pNodeMonster", m_pNodeMonster},
            {"m_pMonsterAddPersents", m_pMonsterAddPersents},
            {"m_pEngeryAddPersents", m_pEngeryAddPersents},
            {"m_pTotalProduct", m_pTotalProduct},
            {"m_pCountDownText", m_pCountDownText},
            {"m_pBtnRootUp", m_pBtnRootUp},
            {"m_pBtnAddEngery", m_pBtnAddEngery},
            {"m_pNodeUnAddEngery", m_pNodeUnAddEngery},
            {"m_pCoolDownText", m_pCoolDownText},
    };
    for (const auto& member : members)
        if (std::strcmp(name, member.first) == 0) return member.second;
    return nullptr;
}

engine::CallFuncOSelector JN_LayerMachineInformation::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                     const char* name)
{
    // The close item is a menu item and is resolved here, while the two buttons are controls and
    // go through onResolveCCBCCControlSelector.
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerMachineInformation::onCloseClicked);
    return nullptr;
}

engine::ControlSelector JN_LayerMachineInformation::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                                  const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onRootUpClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerMachineInformation::onRootUpClicked);
    if (std::strcmp(name, "onAddEngeryClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerMachineInformation::onAddEngeryClicked);
    return nullptr;
}
