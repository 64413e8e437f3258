/*
 * Runs the client side of the home-land feature: it owns the configuration, the player's own
 * stead, the one friend stead being visited and the log list, and builds the windows that show
 * them. The cs_ methods send a request and name the reply it awaits; onMsgDeliver routes an
 * incoming id to the sc_ method that reads the body into those shared objects. Fields are read
 * strictly in wire order, so a read cannot be moved or dropped. A friend visit runs from
 * goFriendStead to sc_friend_stead or sc_visit_refused, and both end the wait first.
 */
#include "features/home/JN_HomeLandInterface.h"

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "ui/frame/QD_LayerWindow.h"
#include "model/base/QD_Message.h"
#include "model/home/JN_HomeLandConfigure.h"
#include "model/home/JN_HomeSteadData.h"
#include "model/home/JN_HomeSteadError.h"
#include "model/home/JN_HomeSteadFriendData.h"
#include "model/home/JN_HomeSteadInformation.h"
#include "model/home/JN_HomeSteadLog.h"
#include "model/home/JN_HomeSteadMachine.h"
#include "features/home/JN_LayerHomeLandMain.h"
#include "features/home/JN_LayerHomeLandChooseSeed.h"
#include "features/home/JN_LayerHomeLandRecord.h"
#include "features/home/JN_LayerMachineInformation.h"
#include "features/home/JN_LayerMatingRemind.h"
#include "features/home/JN_LayerUnLockMachineRemind.h"
#include "features/home/JN_NodeHomeLandEntry.h"
#include "features/home/JN_NodeHomeLandMachine.h"
#include "model/home/detail/Wire.h"
#include "ui/nav/JN_FunctionManager.h"
#include "features/player/JN_RewardView.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"

namespace {

constexpr const char* kConfigureFile = "xml/homeland.xml";

// Requests and the replies they await.
constexpr uint16_t kGetInfo = 20205;
constexpr uint16_t kSelfStead = 20206;
constexpr uint16_t kGetFriendInfo = 20207;
constexpr uint16_t kFriendStead = 20208;
constexpr uint16_t kUnlock = 20209;
constexpr uint16_t kUnlocked = 20210;
constexpr uint16_t kUproot = 20211;
// Named as the reply a request awaits, but not listed in kReplies, so the constructor does not
// register for it; the same holds for kHarvested, kSeeded and kFriendLogs.
constexpr uint16_t kUprooted = 20212;
constexpr uint16_t kHarvest = 20213;
constexpr uint16_t kHarvested = 20214;
constexpr uint16_t kSeeding = 20215;
constexpr uint16_t kSeeded = 20216;
// Arrives without a request, like kMatingPush and kAddEnergyPush: no cs_ method awaits these ids.
constexpr uint16_t kMachinePush = 20217;
constexpr uint16_t kChangePet = 20218;
constexpr uint16_t kPetChanged = 20219;
constexpr uint16_t kMating = 20220;
constexpr uint16_t kMated = 20221;
constexpr uint16_t kMatingPush = 20222;
constexpr uint16_t kAddEnergy = 20223;
constexpr uint16_t kEnergyAdded = 20224;
constexpr uint16_t kAddEnergyPush = 20225;
constexpr uint16_t kGetLog = 20226;
constexpr uint16_t kLogs = 20227;
constexpr uint16_t kGetFriendLog = 20228;
// The server's refusal, sent in place of the awaited reply.
constexpr uint16_t kRefused = 20204;
constexpr uint16_t kFriendLogs = 20229;

engine::NodeDataSelector homeLandReplyHandler()
{
    return static_cast<engine::NodeDataSelector>(&JN_HomeLandInterface::onServerMsgRecv);
}

}  // namespace

// Registered in this order: 20206, 20208, 20221, 20222, 20224, 20225, 20227,
// 20219, 20210, 20217.
const int JN_HomeLandInterface::kReplies[10] = {
        kSelfStead, kFriendStead, kMated, kMatingPush, kEnergyAdded, kAddEnergyPush, kLogs, kPetChanged, kUnlocked,
        kMachinePush,
};

JN_HomeLandInterface::JN_HomeLandInterface()
    : m_pConfigure(new JN_HomeLandConfigure()),
      m_pSelfStead(new JN_HomeSteadData()),
      m_pFriendStead(new JN_HomeSteadFriendData()),
      m_pLogs(new engine::CCArray())
{
    m_pLogs->init();
    m_pConfigure->init(kConfigureFile);
    SocketClient* socket = SocketClient::getInstance();
    // Registration comes last, so the objects a reply is read into already exist.
    for (int id : kReplies) socket->registerResponseObject(id, homeLandReplyHandler(), this);
}

JN_HomeLandInterface::~JN_HomeLandInterface()
{
    // Unregistering comes before the releases so that no reply is read into freed data; a socket
    // already gone is not touched.
    if (SocketClient::isAlive()) {
        for (int id : kReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    }
    m_pConfigure->release();
    m_pSelfStead->release();
    m_pFriendStead->release();
    m_pLogs->release();
}

QD_LayerWindow* JN_HomeLandInterface::createEntryDialog() { return JN_NodeHomeLandEntry::create(this); }

QD_LayerWindow* JN_HomeLandInterface::createFunctionDialog() { return createHomeStead(m_pSelfStead); }

// Below the opening level the tap only shows the level needed, for instance "30级开启" for a limit of
// 30, and the function manager is not asked.
void JN_HomeLandInterface::onEntryClicked(engine::CCObject*)
{
    if (!isOpened()) {
        engine::CCString* text = engine::CCString::createWithFormat("%d级开启", m_pConfigure->getLimitLevel());
        QD_Message::sharedQD_Message()->showMessage(text->getCString());
        return;
    }
    JN_FunctionManager::getInstance()->goFunction(kType, this);
}

// Serves both the own and the friend's stead. The data source is set before init, and a false from
// it skips init. On failure the release gives up the reference from new; on success autorelease
// hands the window over, so a caller that keeps it must retain it.
QD_LayerWindow* JN_HomeLandInterface::createHomeStead(JN_HomeSteadData* stead)
{
    auto* window = new JN_LayerHomeLandMain();
    if (!window->setDataSource(this) || !window->init(stead)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

// The pop-ups are not built yet: their factories open nothing.
QD_LayerWindow* JN_HomeLandInterface::createChooseSeedDialog(uint8_t number)
{
    auto* window = new JN_LayerHomeLandChooseSeed();
    if (!window->setDataSource(this) || !window->init(number)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}
QD_LayerWindow* JN_HomeLandInterface::createUnlockMachineRemindDialog(uint8_t number)
{
    auto* window = new JN_LayerUnLockMachineRemind();
    if (!window->setDataSource(this) || !window->init(number)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}
QD_LayerWindow* JN_HomeLandInterface::createMattingRemindDialog()
{
    auto* remind = new JN_LayerMatingRemind();
    // Falls back to 0 mating times when the own stead has no information; this window takes just
    // that number and no data source.
    const JN_HomeSteadInformation* own = m_pSelfStead ? m_pSelfStead->m_pInformation : nullptr;
    if (!remind->init(own ? own->getMatingTimes() : 0)) {
        remind->release();
        return nullptr;
    }
    remind->autorelease();
    return remind;
}
QD_LayerWindow* JN_HomeLandInterface::createMachineInfoByNumber(JN_HomeSteadData* stead, uint16_t number)
{
    auto* window = new JN_LayerMachineInformation();
    if (!window->setDataSource(this) || !window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    window->showMachine(stead, number);
    return window;
}

QD_LayerWindow* JN_HomeLandInterface::craeteRecordLogDialog(engine::CCArray* logs)
{
    auto* window = new JN_LayerHomeLandRecord();
    if (!window->setDataSource(this) || !window->init(logs)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

engine::CCNode* JN_HomeLandInterface::createMachineByData(JN_HomeLandMachineCfg* row, bool tutorial)
{
    auto* widget = new JN_NodeHomeLandMachine();
    if (!widget->setDataSource(this) || !widget->init(row, tutorial)) {
        widget->release();
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

engine::CCNode* JN_HomeLandInterface::createMachineByNumber(uint16_t number)
{
    JN_HomeLandMachineCfg* row = nullptr;
    if (!m_pConfigure->queryMchineByNumber(number, &row)) return nullptr;
    // Only machine 1 is built with the tutorial flag; a number the configuration lacks has already
    // returned null.
    return createMachineByData(row, number == 1);
}

void JN_HomeLandInterface::onLoadingScene()
{
    cs_homestead_get_info();
    cs_homestead_get_log();
}

JN_HomeSteadInformation* JN_HomeLandInterface::getSelfHomeLandInfo() const { return m_pSelfStead->m_pInformation; }

// The limit itself counts as open: with a limit of 30, level 30 passes and 29 does not.
bool JN_HomeLandInterface::isOpened() const
{
    return m_pConfigure->getLimitLevel() <= QD_RoleData::getInstance()->getLevel();
}

void JN_HomeLandInterface::goFriendStead(uint32_t roleId)
{
    QD_Message::sharedQD_Message()->showMessage("", kWaitSeconds);
    SocketClient* socket = SocketClient::getInstance();
    // Both handlers are registered before the request goes out. kFriendStead is registered again
    // although the constructor did so, because endVisitWait unregisters it after each visit;
    // kRefused is not in kReplies and is registered for the visit alone.
    socket->registerResponseObject(kFriendStead, homeLandReplyHandler(), this);
    socket->registerResponseObject(kRefused, homeLandReplyHandler(), this);
    cs_homestead_get_friend_info(roleId);
}

// Closes what goFriendStead opened, for either outcome. The messages are removed even when the
// socket is gone; only the unregistering needs it alive.
void JN_HomeLandInterface::endVisitWait()
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (!SocketClient::isAlive()) return;
    SocketClient::getInstance()->unregisterResponseObject(kFriendStead, this);
    SocketClient::getInstance()->unregisterResponseObject(kRefused, this);
}

// ---- Requests ------------------------------------------------------------

void JN_HomeLandInterface::cs_homestead_get_info() { playermsg::send(kGetInfo, kSelfStead); }

void JN_HomeLandInterface::cs_homestead_get_friend_info(uint32_t roleId)
{
    // The lambda holds roleId by reference, as the other writers here do with their arguments, so
    // it must run before this method returns.
    playermsg::send(kGetFriendInfo, kFriendStead, [&](SerBuffer& body) { body.WriteUINT32(roleId); });
}

void JN_HomeLandInterface::cs_homestead_unlock_machine(uint8_t number)
{
    playermsg::send(kUnlock, kUnlocked, [&](SerBuffer& body) { body.WriteUINT8(number); });
}

void JN_HomeLandInterface::cs_homestead_uproot_seed(uint8_t number)
{
    playermsg::send(kUproot, kUprooted, [&](SerBuffer& body) { body.WriteUINT8(number); });
}

void JN_HomeLandInterface::cs_homestead_harvest(uint8_t number)
{
    playermsg::send(kHarvest, kHarvested, [&](SerBuffer& body) { body.WriteUINT8(number); });
}

void JN_HomeLandInterface::cs_homestead_seeding(uint8_t number, uint16_t seedItemId)
{
    // Three bytes in all: one of machine number, then two of item id.
    playermsg::send(kSeeding, kSeeded, [&](SerBuffer& body) {
        body.WriteUINT8(number);
        body.WriteUINT16(seedItemId);
    });
}

void JN_HomeLandInterface::cs_homestead_change_ger(uint64_t gerUid)
{
    playermsg::send(kChangePet, kPetChanged, [&](SerBuffer& body) { body.WriteUINT64(gerUid); });
}

void JN_HomeLandInterface::cs_homestead_mating(uint32_t roleId)
{
    playermsg::send(kMating, kMated, [&](SerBuffer& body) { body.WriteUINT32(roleId); });
}

void JN_HomeLandInterface::cs_homestead_addenergy(uint32_t roleId, uint8_t number)
{
    playermsg::send(kAddEnergy, kEnergyAdded, [&](SerBuffer& body) {
        body.WriteUINT32(roleId);
        body.WriteUINT8(number);
    });
}

void JN_HomeLandInterface::cs_homestead_get_log() { playermsg::send(kGetLog, kLogs); }

void JN_HomeLandInterface::cs_homestead_get_friend_log(uint32_t roleId)
{
    playermsg::send(kGetFriendLog, kFriendLogs, [&](SerBuffer& body) { body.WriteUINT32(roleId); });
}

// ---- Replies and pushes --------------------------------------------------

void JN_HomeLandInterface::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    // The sc_ methods use the buffer without a null check and rely on this test.
    if (!buffer) return;
    switch (messageId) {
        case kSelfStead: sc_self_stead(buffer); break;
        case kFriendStead: sc_friend_stead(buffer); break;
        case kUnlocked: sc_unlock(buffer); break;
        case kMachinePush: sc_machine_push(buffer); break;
        case kPetChanged: sc_change_pet(buffer); break;
        case kMated: sc_mating(buffer); break;
        case kMatingPush: sc_mating_push(buffer); break;
        case kEnergyAdded: sc_add_energy(buffer); break;
        case kAddEnergyPush: sc_add_energy_push(buffer); break;
        case kLogs: sc_logs(buffer); break;
        case kRefused: sc_visit_refused(buffer); break;
        default: break;
    }
}

// Uid 0 stands for no general: 0 to 7 only marks 7, 7 to 0 only clears 7, and 7 to 9 does both,
// clearing first.
void JN_HomeLandInterface::moveHomeLandMark(uint64_t oldUid, uint64_t newUid)
{
    QD_GerManager* generals = QD_GerManager::getInstance();
    if (oldUid != 0) generals->setGerInHomeLand(oldUid, false);
    if (newUid != 0) generals->setGerInHomeLand(newUid, true);
}

void JN_HomeLandInterface::sc_self_stead(SerBuffer* buf)
{
    // The old uid has to be saved before the read that may change it, and the information is
    // fetched again afterwards rather than held across the read. An unchanged uid leaves the marks
    // alone.
    const uint64_t before = m_pSelfStead->m_pInformation->getMonsterUID();
    m_pSelfStead->read(buf);
    const uint64_t after = m_pSelfStead->m_pInformation->getMonsterUID();
    if (after != before) moveHomeLandMark(before, after);
}

void JN_HomeLandInterface::sc_friend_stead(SerBuffer* buf)
{
    endVisitWait();
    // Each visit reads into the same friend stead object, and does so before the new window is
    // built on it.
    m_pFriendStead->read(buf);
    if (QD_LayerWindow* window = createHomeStead(m_pFriendStead)) replaceMainSceneLayer(window);
}

void JN_HomeLandInterface::sc_visit_refused(SerBuffer* buf)
{
    // The refusal is the visit's answer: no stead comes. The toast replaces
    // the one an open main window shows for the same push.
    endVisitWait();
    if (SocketClient::isAlive()) SocketClient::getInstance()->settleAnsweredInPlace(kFriendStead);
    uint8_t code = 0;
    if (buf->ReadUINT8(&code)) QD_Message::sharedQD_Message()->showMessage(getHomeSteadError(code));
}

void JN_HomeLandInterface::sc_unlock(SerBuffer* buf)
{
    // A reply without even the machine's number adds no machine.
    if (buf->remaining() == 0) return;
    auto* machine = new JN_HomeSteadMachine();
    machine->read(buf);
    m_pSelfStead->m_pMachines->addObject(machine);
    // The array retains the machine, so this release leaves it the sole owner.
    machine->release();
}

void JN_HomeLandInterface::sc_machine_push(SerBuffer* buf)
{
    uint8_t number = 0;
    if (!buf->ReadUINT8(&number)) return;
    // The number is consumed here and update reads on from the byte after it. A number the own
    // stead lacks is ignored.
    if (JN_HomeSteadMachine* machine = m_pSelfStead->queryHomeSteadMachineByNumber(number)) machine->update(buf);
}

void JN_HomeLandInterface::sc_change_pet(SerBuffer* buf)
{
    JN_HomeSteadInformation* information = m_pSelfStead->m_pInformation;
    uint64_t uid = 0;
    if (!buf->ReadUINT64(&uid)) return;
    // The mark moves before setMonsterUID, while the information still holds the old uid to clear.
    if (uid != information->getMonsterUID()) moveHomeLandMark(information->getMonsterUID(), uid);
    information->setMonsterUID(uid);
}

// Updates two steads: the own one gets the mating times, the friend's the cool-down and the bonus.
// Each value starts from its current one and is stored only if its read succeeds, so a failed read
// leaves it unchanged.
void JN_HomeLandInterface::sc_mating(SerBuffer* buf)
{
    JN_HomeSteadInformation* own = m_pSelfStead->m_pInformation;
    uint8_t times = own->getMatingTimes();
    if (buf->ReadUINT8(&times)) own->setMatingTimes(times);
    // The reads below continue where this call leaves the buffer, so it must stay between the
    // times and the friend id.
    JN_RewardView::skipRepeatedSerbuffer(buf);
    uint32_t friendId = 0;
    buf->ReadUINT32(&friendId);  // not compared with the visited friend
    JN_HomeSteadInformation* other = m_pFriendStead->m_pInformation;
    uint32_t cool = other->getMatingCoolSecond();
    if (buf->ReadUINT32(&cool)) other->setMatingCoolSecond(cool);
    uint8_t add = other->getMatingAdd();
    if (buf->ReadUINT8(&add)) other->setMatingAdd(add);
}

// The log entry leads the body and must be consumed first. Unlike in sc_mating, the cool-down and
// bonus that follow belong to the own stead.
void JN_HomeLandInterface::sc_mating_push(SerBuffer* buf)
{
    addLog(buf);
    JN_HomeSteadInformation* own = m_pSelfStead->m_pInformation;
    uint32_t cool = own->getMatingCoolSecond();
    if (buf->ReadUINT32(&cool)) own->setMatingCoolSecond(cool);
    uint8_t add = own->getMatingAdd();
    if (buf->ReadUINT8(&add)) own->setMatingAdd(add);
}

void JN_HomeLandInterface::sc_add_energy(SerBuffer* buf)
{
    uint32_t roleId = 0;
    // A reply for a role other than the friend stead's is dropped whole, so even the own energy
    // times stay as they are.
    if (!buf->ReadUINT32(&roleId) || roleId != m_pFriendStead->getRoleID()) return;
    uint8_t number = 0;
    buf->ReadUINT8(&number);
    JN_HomeSteadInformation* own = m_pSelfStead->m_pInformation;
    uint8_t times = own->getEnergyTimes();
    if (buf->ReadUINT8(&times)) own->setEnergyTimes(times);
    JN_HomeSteadMachine* machine = m_pFriendStead->queryHomeSteadMachineByNumber(number);
    if (!machine) return;
    uint32_t energy = machine->getAddEnergy();
    if (buf->ReadUINT32(&energy)) machine->setAddEnergy(energy);
    uint32_t stop = machine->getAddEnergyStopTime();
    if (buf->ReadUINT32(&stop)) machine->setAddEnergyStopTime(stop);
}

void JN_HomeLandInterface::sc_add_energy_push(SerBuffer* buf)
{
    uint8_t number = 0;
    buf->ReadUINT8(&number);
    // Adding the log before the machine lookup keeps it even when the number matches no machine,
    // and moves the buffer on to the stop time.
    addLog(buf);
    JN_HomeSteadMachine* machine = m_pSelfStead->queryHomeSteadMachineByNumber(number);
    if (!machine) return;
    // The owner's push carries the stop time before the energy.
    uint32_t stop = machine->getAddEnergyStopTime();
    if (buf->ReadUINT32(&stop)) machine->setAddEnergyStopTime(stop);
    uint32_t energy = machine->getAddEnergy();
    if (buf->ReadUINT32(&energy)) machine->setAddEnergy(energy);
}

void JN_HomeLandInterface::sc_logs(SerBuffer* buf)
{
    uint16_t count = 0;
    buf->ReadUINT16(&count);
    // A count larger than the body stops at the first log without its name.
    for (uint16_t i = 0; i < count && homewire::hasString(buf); ++i) addLog(buf);
}

void JN_HomeLandInterface::addLog(SerBuffer* buf)
{
    JN_HomeSteadLog* log = JN_HomeSteadLog::create();
    log->read(buf);
    m_pLogs->addObject(log);
    // Trims once the count reaches the limit, not once it exceeds it: were kLogLimit 50, the
    // fiftieth log would push out the first one added and leave 49.
    if (m_pLogs->count() >= kLogLimit) m_pLogs->removeObjectAtIndex(0);
}
