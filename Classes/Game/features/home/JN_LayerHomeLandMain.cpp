/*
 * Runs the window of one stead, the player's own or a friend's, and keeps its machines, monster,
 * counters and buttons in step with the server. setDataSource must come before init, which loads
 * the layout, builds the widgets from m_pStead and redraws them. A tap that needs the server
 * raises the waiting indicator and sends a request through the interface; the reply is handled in
 * onMsgDeliver, which closes the indicator and redraws the parts concerned. Moving back from a
 * friend swaps m_pStead and rebuilds the widgets inside the same window.
 */
#include "features/home/JN_LayerHomeLandMain.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "ui/nav/JN_LayerChangeAni.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "features/home/JN_HomeLandInterface.h"
#include "model/home/JN_HomeSteadData.h"
#include "model/home/JN_HomeSteadError.h"
#include "model/home/JN_HomeSteadInformation.h"
#include "model/home/JN_HomeSteadLog.h"
#include "model/home/JN_HomeSteadMachine.h"
#include "features/home/JN_LayerHomeLandRule.h"
#include "features/home/JN_NodeHomeLandMachine.h"
#include "features/home/JN_LayerHomelandPetList.h"
#include "features/home/JN_NodeHomeLandPet.h"
#include "model/home/detail/Wire.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/player/JN_RewardView.h"
#include "model/player/QD_RoleData.h"
#include "model/player/RewardTempleteValue.h"
#include "ui/widgets/NodeText.h"

namespace {

constexpr int kError = 20204;
constexpr int kLandUnlocked = 20210;
constexpr int kLandUprooted = 20212;
constexpr int kLandHarvested = 20214;
constexpr int kLandSeeded = 20216;
constexpr int kLandMachinePush = 20217;
constexpr int kLandPetChanged = 20219;
constexpr int kLandMated = 20221;
constexpr int kLandMatingPush = 20222;
constexpr int kLandEnergyAdded = 20224;
constexpr int kLandAddEnergyPush = 20225;
constexpr int kLandFriendLogs = 20229;
// The bodies of these three currency pushes are not read here; they only make the window redraw
// its numbers from QD_RoleData.
constexpr int kLandGoldPush = 10109;
constexpr int kLandCoinPush = 10110;
constexpr int kLandReputationPush = 10111;
constexpr int kHomeFunction = 301;
/// The currency items a harvest pays.
constexpr uint16_t kReputationItem = 20006;
constexpr uint16_t kCoinItem = 20007;
constexpr const char* kOwnName = "我的炼金工厂";
constexpr const char* kFriendSuffix = "的炼金工厂";

// The constructor and registerPetChange share this cast, so both register the same member
// function.
engine::NodeDataSelector homeLandMainReplyHandler()
{
    return static_cast<engine::NodeDataSelector>(&JN_LayerHomeLandMain::onServerMsgRecv);
}

void setLandNumber(engine::CCLabelTTF* label, int value)
{
    if (!label) return;
    // Sixteen bytes hold any 32-bit int: the longest, -2147483648, takes 11 characters and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    label->setString(text);
}

}  // namespace

// 20219 is left out on purpose of this list, since registerPetChange adds it only while a pet
// change is pending. The array size must match the entries: with fewer than 14 the rest would be
// zero and id 0 would be registered.
const int JN_LayerHomeLandMain::kReplies[14] = {
        kLandSeeded,     kLandUnlocked,    kLandHarvested,     kLandUprooted, kLandMachinePush, kLandMated,
        kLandMatingPush, kLandEnergyAdded, kLandAddEnergyPush, kError,        kLandFriendLogs,  kLandCoinPush,
        kLandReputationPush, kLandGoldPush,
};

JN_LayerHomeLandMain::JN_LayerHomeLandMain()
{
    SocketClient* socket = SocketClient::getInstance();
    // The window is registered before init has given it a stead, so a message may arrive early;
    // onMsgDeliver drops it while m_pStead is null.
    for (int id : kReplies) socket->registerResponseObject(id, homeLandMainReplyHandler(), this);
}

JN_LayerHomeLandMain::~JN_LayerHomeLandMain()
{
    // The socket client is asked for only while it is alive, as it may be gone before the window.
    // Leaving a registration behind would keep a pointer to a destroyed window.
    if (SocketClient::isAlive()) {
        SocketClient* socket = SocketClient::getInstance();
        for (int id : kReplies) socket->unregisterResponseObject(id, this);
        // The flag is set only between a pet change request and its reply, so this id is removed
        // only when it was added.
        if (m_bPetChangePending) socket->unregisterResponseObject(kLandPetChanged, this);
    }
    releaseMember(m_pMonster);
    for (JN_NodeHomeLandMachine*& slot : m_pMachine) releaseMember(slot);
    releaseMember(ttf_xunoutimes);
    releaseMember(ttf_energy);
    releaseMember(ttf_coin);
    releaseMember(ttf_goldNum);
    releaseMember(ttf_reputation);
    releaseMember(ttf_homename);
    for (engine::CCNode*& holder : node_machine) releaseMember(holder);
    releaseMember(btn_addmonster);
    releaseMember(btn_moveback);
    releaseMember(btn_record);
    releaseMember(node_monster);
}

bool JN_LayerHomeLandMain::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    m_pInterface = dynamic_cast<JN_HomeLandInterface*>(source);
    holdDataSource(m_pInterface);
    return m_pInterface != nullptr;
}

bool JN_LayerHomeLandMain::init(JN_HomeSteadData* stead)
{
    // The builders below use both the stead and the interface without checking them, so init
    // refuses to go on without either.
    if (!stead || !m_pInterface || !QD_LayerWindow::init()) return false;
    // Loading the layout binds the holders, labels and buttons that the build steps fill, so
    // building has to follow it.
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    m_pStead = stead;
    addChild(root);
    buildMonster();
    buildMachines();
    onResetWnd();
    return true;
}

// Before init there is no stead and the answer is false, the same as at a friend's base.
bool JN_LayerHomeLandMain::isOwnBase() const { return m_pStead && m_pStead->isOwenData(); }

// ---- Building and redrawing ----------------------------------------------

void JN_LayerHomeLandMain::buildMachines()
{
    for (int i = 0; i < kSlots; ++i) {
        if (node_machine[i]) node_machine[i]->removeAllChildrenWithCleanup(true);
        releaseMember(m_pMachine[i]);
        // Slots count from 0 and machines from 1: slot 0 shows machine 1, slot 2 shows machine 3.
        const auto number = static_cast<uint8_t>(i + 1);
        auto* widget = dynamic_cast<JN_NodeHomeLandMachine*>(m_pInterface->createMachineByNumber(number));
        if (!widget || !node_machine[i]) continue;
        node_machine[i]->addChild(widget);
        // The slot holds its own reference beside the holder's, so the pointer stays valid even
        // when the holder drops its children; releaseMember gives it back.
        widget->retain();
        m_pMachine[i] = widget;
        if (!isOwnBase()) widget->setFriendID(m_pStead->getRoleID());
        // A machine without a record leaves its widget without data; updateMachine attaches the
        // record once the stead has one.
        if (JN_HomeSteadMachine* machine = m_pStead->queryHomeSteadMachineByNumber(number))
            widget->activateMachine(machine);
    }
}

engine::CCNode* JN_LayerHomeLandMain::createMonster()
{
    auto* pet = new JN_NodeHomeLandPet();
    // A pet that cannot be set up is released at once, and the null result makes buildMonster show
    // the add button. On success autorelease hands off the reference from new, so the caller must
    // retain the widget to keep it.
    if (!pet->setDataSource(m_pInterface) || !pet->init(m_pStead->m_pInformation, m_pStead->isOwenData())) {
        pet->release();
        return nullptr;
    }
    pet->autorelease();
    return pet;
}

void JN_LayerHomeLandMain::buildMonster()
{
    if (node_monster) node_monster->removeAllChildrenWithCleanup(true);
    releaseMember(m_pMonster);
    m_pMonster = createMonster();
    if (m_pMonster) {
        m_pMonster->retain();
        if (node_monster) node_monster->addChild(m_pMonster);
    }
    nodetext::show(btn_addmonster, m_pMonster == nullptr);
}

void JN_LayerHomeLandMain::onResetWnd()
{
    // updateButton has to come last: updateMonster may show the add button without asking whose
    // base it is, and updateButton then hides it at a friend's.
    for (uint8_t i = 0; i < kSlots; ++i) updateMachine(i);
    updateMonster();
    updateHomeLandBaseInfo();
    updateButton();
}

void JN_LayerHomeLandMain::updateMachine(uint8_t index)
{
    // An index past the last slot, or a slot without a widget, is ignored. The unlock reply relies
    // on this, because for the last machine it also asks for the slot after it.
    if (index >= kSlots || !m_pMachine[index]) return;
    JN_NodeHomeLandMachine* widget = m_pMachine[index];
    const uint8_t highest = m_pStead->getMaxMunberUnlocked();
    widget->onResetWnd();
    widget->setMaxUnlockNumber(highest);
    // Only a widget that has no record yet is given one; an attached record is changed in place by
    // updateMachineData.
    if (!widget->getMachine()) {
        if (JN_HomeSteadMachine* machine = m_pStead->queryHomeSteadMachineByNumber(static_cast<uint8_t>(index + 1)))
            widget->activateMachine(machine);
    }
}

uint8_t JN_LayerHomeLandMain::updateMachineData(const JN_HomeSteadMachine& machine)
{
    // The result is the machine's number, or 0 when there is no stead or the stead has no such
    // machine; callers take 0 as nothing updated.
    JN_HomeSteadMachine* shown = m_pStead ? m_pStead->queryHomeSteadMachineByNumber(machine.getNumber()) : nullptr;
    if (!shown) return 0;
    // The stead's record is overwritten rather than replaced, so a widget attached to it shows the
    // new values on its next redraw. The address test avoids assigning the record to itself when
    // the caller passes the stead's own object.
    if (shown != &machine) *shown = machine;
    updateMachine(static_cast<uint8_t>(machine.getNumber() - 1));
    return machine.getNumber();
}

uint8_t JN_LayerHomeLandMain::updateMachineWithSerBuffer(SerBuffer* buf)
{
    // A temporary record receives the message and is released after its values have gone into the
    // stead. A failed read returns 0 and leaves the stead as it was.
    auto* machine = new JN_HomeSteadMachine();
    const uint8_t number = machine->read(buf) ? updateMachineData(*machine) : 0;
    machine->release();
    return number;
}

void JN_LayerHomeLandMain::updateMonster()
{
    // There are three cases. Without a widget a build is tried; with a monster uid the existing
    // widget redraws itself from the changed information; with uid 0 the widget is taken away and
    // the add button shown.
    if (!m_pMonster) {
        buildMonster();
        return;
    }
    if (m_pStead->m_pInformation->getMonsterUID() != 0) {
        if (auto* window = dynamic_cast<QD_LayerWindow*>(m_pMonster)) window->onResetWnd();
        return;
    }
    if (node_monster) node_monster->removeAllChildrenWithCleanup(true);
    releaseMember(m_pMonster);
    nodetext::show(btn_addmonster, true);
}

void JN_LayerHomeLandMain::updateHomeLandBaseInfo()
{
    // The counters and currencies are the player's own even at a friend's base; only the title
    // below follows the stead on show.
    JN_HomeSteadInformation* own = m_pInterface->getSelfHomeLandInfo();
    setLandNumber(ttf_xunoutimes, own->getMatingTimes());
    setLandNumber(ttf_energy, own->getEnergyTimes());
    QD_RoleData* role = QD_RoleData::getInstance();
    if (ttf_coin) NSGameHelper::LabelFormatNumber(ttf_coin, role->getCoin(), false, "");
    // Two gold balances appear as one figure: 120 and 30 show as 150. The cast stands before the
    // addition so that the sum is made in long long.
    if (ttf_goldNum)
        NSGameHelper::LabelFormatNumber(ttf_goldNum, static_cast<long long>(role->getGold()) + role->getGoldBoune(),
                                        false, "");
    setLandNumber(ttf_reputation, role->getReputation());
    if (ttf_homename) {
        if (isOwnBase())
            ttf_homename->setString(kOwnName);
        else
            ttf_homename->setString((m_pStead->m_pInformation->getRoleName() + kFriendSuffix).c_str());
    }
}

void JN_LayerHomeLandMain::updateButton()
{
    const bool own = isOwnBase();
    nodetext::show(btn_moveback, !own);
    nodetext::show(btn_record, true);
    nodetext::show(btn_addmonster, own && m_pStead->m_pInformation->getMonsterUID() == 0);
}

// ---- Calls from the widgets and pop-ups ------------------------------------

void JN_LayerHomeLandMain::waitForReply()
{
    // The empty text serves as the waiting indicator. It goes when onMsgDeliver handles the next
    // message, or after the time limit if no reply comes.
    QD_Message::sharedQD_Message()->showMessage("", JN_HomeLandInterface::kWaitSeconds);
}

void JN_LayerHomeLandMain::onMachineSeeding(uint8_t number)
{
    // Nothing is sent yet: the seed window calls onSelectedSeed with the pick, and the request
    // leaves from there.
    if (isOwnBase()) pushLayer(m_pInterface->createChooseSeedDialog(number), false);
}

void JN_LayerHomeLandMain::onSelectedSeed(uint16_t seedItemId, uint16_t number)
{
    if (!isOwnBase()) return;
    waitForReply();
    // The number started as a uint8_t in onMachineSeeding and was only widened by the seed window,
    // so narrowing it loses nothing.
    JN_HomeLandInterface::cs_homestead_seeding(static_cast<uint8_t>(number), seedItemId);
}

void JN_LayerHomeLandMain::onTryUnlockMachine(uint8_t number)
{
    if (isOwnBase()) pushLayer(m_pInterface->createUnlockMachineRemindDialog(number), false);
}

void JN_LayerHomeLandMain::onUnlockMachineConform(uint8_t number)
{
    if (!isOwnBase()) return;
    waitForReply();
    JN_HomeLandInterface::cs_homestead_unlock_machine(number);
}

void JN_LayerHomeLandMain::onTryUpRoot(uint8_t number)
{
    // The message box hands its callback only a sender, so the number waits in this member until
    // onUpRoot reads it. Cancelling has no callback and sends nothing.
    m_nUpRootNumber = number;
    QD_Message::sharedQD_Message()->showMessage("提示：", "主人，终止合成会让所有原料报废，请问是否继续", "确定", "取消",
                                                this,
                                                static_cast<engine::CallFuncOSelector>(&JN_LayerHomeLandMain::onUpRoot),
                                                nullptr);
}

void JN_LayerHomeLandMain::onUpRoot(engine::CCObject*)
{
    waitForReply();
    JN_HomeLandInterface::cs_homestead_uproot_seed(m_nUpRootNumber);
}

void JN_LayerHomeLandMain::onTryCollect(uint8_t number)
{
    if (!isOwnBase()) return;
    waitForReply();
    JN_HomeLandInterface::cs_homestead_harvest(number);
}

void JN_LayerHomeLandMain::onViewMachineInfo(uint8_t number)
{
    pushLayer(m_pInterface->createMachineInfoByNumber(m_pStead, number), false);
}

void JN_LayerHomeLandMain::onTryMating() { pushLayer(m_pInterface->createMattingRemindDialog(), false); }

void JN_LayerHomeLandMain::onMattingConform()
{
    // The test is the reverse of the one for sowing or harvesting: mating is requested at a
    // friend's base, never at the player's own.
    if (isOwnBase()) return;
    waitForReply();
    JN_HomeLandInterface::cs_homestead_mating(m_pStead->getRoleID());
}

void JN_LayerHomeLandMain::registerPetChange()
{
    // The flag keeps repeated choices from registering twice before the reply arrives, and tells
    // the destructor whether there is something to remove.
    if (!m_bPetChangePending)
        SocketClient::getInstance()->registerResponseObject(kLandPetChanged, homeLandMainReplyHandler(), this);
    m_bPetChangePending = true;
}

void JN_LayerHomeLandMain::onSelectedMonster(uint64_t uid)
{
    // Uid 0 and the monster already in place send nothing. Otherwise the registration goes before
    // the request, so that the reply finds this window listening.
    if (!isOwnBase() || uid == 0 || uid == m_pStead->m_pInformation->getMonsterUID()) return;
    registerPetChange();
    waitForReply();
    JN_HomeLandInterface::cs_homestead_change_ger(uid);
}

void JN_LayerHomeLandMain::onCancelSelectedMonster(uint64_t uid)
{
    // The uid only has to be nonzero, showing that there is something to cancel; the request
    // itself carries 0, the value that stands for no monster.
    if (!isOwnBase() || uid == 0) return;
    registerPetChange();
    waitForReply();
    JN_HomeLandInterface::cs_homestead_change_ger(0);
}

// ---- Buttons ----------------------------------------------------------------

void JN_LayerHomeLandMain::onTurnRightClicked(engine::CCObject*, unsigned int)
{
    JN_LayerChangeAni::change2Target(kHomeFunction);
}

void JN_LayerHomeLandMain::onRuleClicked(engine::CCObject*, unsigned int)
{
    pushLayer(JN_LayerHomeLandRule::create(), false);
}

void JN_LayerHomeLandMain::onRecordLogClicked(engine::CCObject*, unsigned int)
{
    // The player's own logs are already held by the interface and open at once. A friend's have to
    // be requested, and sc_friend_logs opens the window when 20229 arrives.
    if (isOwnBase()) {
        pushLayer(m_pInterface->craeteRecordLogDialog(m_pInterface->getLogs()), false);
        return;
    }
    if (m_pStead->getRoleID() == 0) return;
    waitForReply();
    JN_HomeLandInterface::cs_homestead_get_friend_log(m_pStead->getRoleID());
}

void JN_LayerHomeLandMain::onMoveBackClicked(engine::CCObject*, unsigned int)
{
    // The stead is switched first because both builders read it. Redrawing alone would not do: the
    // pet widget was initialised with the friend's information, and the machine widgets carry the
    // friend's role id and records.
    m_pStead = m_pInterface->getSelfStead();
    buildMonster();
    buildMachines();
    onResetWnd();
}

void JN_LayerHomeLandMain::onSelectMonsterClicked(engine::CCObject*, unsigned int)
{
    if (isOwnBase()) {
        QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
        // A running tutorial step is completed by the tap itself, before the list is built and
        // even if the list then cannot be created.
        if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
        JN_LayerHomelandPetList* list = JN_LayerHomelandPetList::create(
                JN_LayerHomelandPetList::choosableGenerals(), m_pStead->m_pInformation->getMonsterUID());
        if (list == nullptr) return;
        list->setTitle(JN_LayerHomelandPetList::kTitle);
        pushLayer(list, false);
        return;
    }
    // At a friend's base the same button requests mating, provided the friend's information allows
    // it.
    if (!m_pStead->m_pInformation->getCanMating()) return;
    waitForReply();
    JN_HomeLandInterface::cs_homestead_mating(m_pStead->getRoleID());
}

// ---- Replies ------------------------------------------------------------------

void JN_LayerHomeLandMain::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    if (!buffer || !m_pStead) return;
    // Open messages are cleared before the switch, which ends the waiting indicator. Done after
    // it, this would also wipe out the error text that a case has just shown.
    QD_Message::sharedQD_Message()->removeALLMessage();
    const bool own = isOwnBase();
    switch (messageId) {
        case kError: {
            uint8_t code = 0;
            if (buffer->ReadUINT8(&code))
                QD_Message::sharedQD_Message()->showMessage(getHomeSteadError(code));
            break;
        }
        case kLandUnlocked:
            if (!own) break;
            // The machine's own slot has already been redrawn, so the number is used here as an
            // index to reach the next one. Unlocking machine 3 redraws index 2 and then index 3,
            // which is machine 4, so that its widget learns the new highest unlocked number.
            if (uint8_t number = updateMachineWithSerBuffer(buffer)) updateMachine(number);
            updateHomeLandBaseInfo();
            break;
        case kLandUprooted: {
            uint8_t number = 0;
            if (!own || !buffer->ReadUINT8(&number)) break;
            // The reply brings only a number, so the record is reset locally. For number 3 the
            // slot redrawn is index 2; an unknown number changes nothing.
            if (JN_HomeSteadMachine* machine = m_pStead->queryHomeSteadMachineByNumber(number)) {
                machine->reset();
                updateMachine(static_cast<uint8_t>(number - 1));
            }
            break;
        }
        case kLandHarvested:
            if (!own) break;
            sc_harvest(buffer);
            updateHomeLandBaseInfo();
            break;
        case kLandSeeded:
            if (!own) break;
            updateMachineWithSerBuffer(buffer);
            updateHomeLandBaseInfo();
            break;
        case kLandMachinePush: updateMachineWithSerBuffer(buffer); break;
        case kLandPetChanged:
            // The registration lasts for one reply. Clearing the flag lets the next pet change
            // register again.
            if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kLandPetChanged, this);
            m_bPetChangePending = false;
            updateMonster();
            break;
        case kLandMated: {
            uint8_t timesLeft = 0;
            // The leading byte must be read to bring the buffer to the reward list. Its value is
            // not used further, since the counters are redrawn from the interface's records.
            if (buffer->ReadUINT8(&timesLeft)) JN_RewardView::showRewardMoreWithSerbuffer(buffer, this);
            updateMonster();
            updateHomeLandBaseInfo();
            break;
        }
        case kLandMatingPush:
            updateMonster();
            updateHomeLandBaseInfo();
            break;
        case kLandEnergyAdded: {
            updateMonster();
            // The friend, the machine, the own charges left, the machine's
            // added output and stop second (the interface has stored them),
            // then the reward list; a cut body shows no reward.
            uint32_t friendId = 0, addEnergy = 0, stop = 0;
            uint8_t number = 0, timesLeft = 0;
            const bool whole = buffer->ReadUINT32(&friendId) && buffer->ReadUINT8(&number) &&
                               buffer->ReadUINT8(&timesLeft) && buffer->ReadUINT32(&addEnergy) &&
                               buffer->ReadUINT32(&stop);
            if (whole) JN_RewardView::showRewardMoreWithSerbuffer(buffer, this);
            // This does not depend on the whole body: a message cut off after the machine number
            // still redraws that machine. Number 0 means none was read.
            if (number > 0) updateMachine(static_cast<uint8_t>(number - 1));
            updateHomeLandBaseInfo();
            break;
        }
        case kLandAddEnergyPush: {
            uint8_t number = 0;
            if (buffer->ReadUINT8(&number) && number > 0) updateMachine(static_cast<uint8_t>(number - 1));
            updateMonster();
            updateHomeLandBaseInfo();
            break;
        }
        case kLandFriendLogs: sc_friend_logs(buffer); break;
        case kLandGoldPush:
        case kLandCoinPush:
        case kLandReputationPush: updateHomeLandBaseInfo(); break;
        default: break;
    }
}

void JN_LayerHomeLandMain::sc_harvest(SerBuffer* buf)
{
    // The machine has to be read first, because the reward follows it in the same buffer.
    const uint8_t number = updateMachineWithSerBuffer(buf);
    auto* value = new RewardTempleteValue();
    JN_RewardView::readRewardTemplateValue(value, buf);
    // Machine 3 uses slot 2. Number 0, from a failed read or an unknown machine, or a number
    // beyond the slots gives no widget, and then no reward is shown.
    JN_NodeHomeLandMachine* widget = number > 0 && number <= kSlots ? m_pMachine[number - 1] : nullptr;
    if (widget && value->getValueID() == kReputationItem) widget->rewardReputation(value->getNumber());
    if (widget && value->getValueID() == kCoinItem) widget->rewardCoin(value->getNumber());
    value->release();
}

void JN_LayerHomeLandMain::sc_friend_logs(SerBuffer* buf)
{
    uint32_t roleId = 0;
    // The reply can arrive after the player has moved back or while another friend's base is
    // shown; it is dropped unless it belongs to the stead on show.
    if (!buf->ReadUINT32(&roleId) || isOwnBase() || roleId != m_pStead->getRoleID()) return;
    // The count starts at 0, so an unreadable one gives an empty list, and the log window is still
    // requested. It is also just an upper limit: if 5 logs are announced but the data ends after
    // 2, the list holds 2.
    uint16_t count = 0;
    buf->ReadUINT16(&count);
    auto* logs = engine::CCArray::create();
    const std::string& name = m_pStead->m_pInformation->getRoleName();
    for (uint16_t i = 0; i < count && homewire::hasString(buf); ++i) {
        JN_HomeSteadLog* log = JN_HomeSteadLog::create();
        log->read(buf);
        // The friend's name is filled in from the stead for each log after it is read.
        log->setTarget(name);
        logs->addObject(log);
    }
    pushLayer(m_pInterface->craeteRecordLogDialog(logs), false);
}

// ---- Layout binding -------------------------------------------------------------

bool JN_LayerHomeLandMain::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class goes first, and before the target test, so it also sees members meant for
    // other targets.
    if (JN_FunctionMainWnd::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    // The chain stops at the first name that matches, so each node is bound to one member; the
    // numbered machine holders share a single call.
    return bindMember(name, "ttf_xunoutimes", node, ttf_xunoutimes) || bindMember(name, "ttf_energy", node, ttf_energy) ||
           bindMember(name, "ttf_coin", node, ttf_coin) || bindMember(name, "ttf_goldNum", node, ttf_goldNum) ||
           bindMember(name, "ttf_reputation", node, ttf_reputation) ||
           bindMember(name, "ttf_homename", node, ttf_homename) ||
           bindNumbered(name, "node_machine", node, node_machine) ||
           bindMember(name, "btn_addmonster", node, btn_addmonster) ||
           bindMember(name, "btn_moveback", node, btn_moveback) || bindMember(name, "btn_record", node, btn_record) ||
           bindMember(name, "node_monster", node, node_monster);
}

engine::ControlSelector JN_LayerHomeLandMain::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    struct Entry {
        const char* name;
        void (JN_LayerHomeLandMain::*handler)(engine::CCObject*, unsigned int);
    };
    // A button of the layout works only if its handler name stands here with exactly the same
    // spelling; other names resolve to null. The cast to the general selector type is sound
    // because the target is known to be this window.
    static const Entry kHandlers[] = {
            {"onTurnRightClicked", &JN_LayerHomeLandMain::onTurnRightClicked},
            {"onRuleClicked", &JN_LayerHomeLandMain::onRuleClicked},
            {"onRecordLogClicked", &JN_LayerHomeLandMain::onRecordLogClicked},
            {"onMoveBackClicked", &JN_LayerHomeLandMain::onMoveBackClicked},
            {"onSelectMonsterClicked", &JN_LayerHomeLandMain::onSelectMonsterClicked},
    };
    for (const Entry& entry : kHandlers)
        if (std::strcmp(name, entry.name) == 0) return static_cast<engine::ControlSelector>(entry.handler);
    return nullptr;
}

engine::CCLabelTTF* JN_LayerHomeLandMain::getLabel(const char* member) const
{
    // The table is built on each call because it copies the current pointers; a static one would
    // keep those of the first call. Null means either an unknown name or a label not bound yet.
    // The name itself must not be null, since strcmp reads it.
    const std::pair<const char*, engine::CCLabelTTF*> labels[] = {
            {"ttf_xunoutimes", ttf_xunoutimes}, {"ttf_energy", ttf_energy},         {"ttf_coin", ttf_coin},
            {"ttf_goldNum", ttf_goldNum},       {"ttf_reputation", ttf_reputation}, {"ttf_homename", ttf_homename},
    };
    for (const auto& label : labels)
        if (std::strcmp(member, label.first) == 0) return label.second;
    return nullptr;
}

engine::extension::CCControlButton* JN_LayerHomeLandMain::getButton(const char* member) const
{
    if (std::strcmp(member, "btn_addmonster") == 0) return btn_addmonster;
    if (std::strcmp(member, "btn_moveback") == 0) return btn_moveback;
    if (std::strcmp(member, "btn_record") == 0) return btn_record;
    return nullptr;
}
