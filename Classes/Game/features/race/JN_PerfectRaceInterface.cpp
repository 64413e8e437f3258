/*
 * Keeps the client's picture of the race and opens the windows that show it. The cs_ methods send
 * requests; the replies named in kReplies come back through onMsgDeliver, which hands them to the
 * sc_ readers that update the step, finalists, group lists and match records. The race info is the
 * central reply: it replaces the bracket, clears old caches when the session changes and may open
 * or rebuild a window. Windows receive this object as their data source and read the shared state
 * through its queries.
 */
#include "features/race/JN_PerfectRaceInterface.h"
#include "features/race/detail/RaceMessages.h"

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "features/race/JN_LayerGroupHistoryRecord.h"
#include "features/race/JN_LayerGroupPlayerList.h"
#include "features/race/JN_LayerGroupRecordLive.h"
#include "features/race/JN_LayerPerfectRaceApply.h"
#include "features/race/JN_LayerPerfectRaceMain.h"
#include "features/race/JN_LayerPerfectRaceRule.h"
#include "features/race/JN_LayerRaceGuess.h"
#include "features/race/JN_LayerSelfRaceRecord.h"
#include "features/race/JN_PerfectRaceEntrance.h"
#include "features/race/JN_PerfectRaceProtocol.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "model/base/QD_Message.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/JN_FunctionItem.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/base/JN_RoleSoundSystem.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"

namespace {

constexpr int kRaceGroups = 8;
constexpr int kRaceSignUpStep = 1;
// Steps 2 to 17 belong to the eight groups, two steps each: group g has 2g and 2g+1, so group 8
// ends at 17 and the finals start at 18.
constexpr int kRaceFinalStartStep = 18;

// One selector serves the whole of kReplies; onMsgDeliver tells the replies apart by message id.
engine::NodeDataSelector raceHandler()
{
    return static_cast<engine::NodeDataSelector>(&JN_PerfectRaceInterface::onServerMsgRecv);
}

// The array comes back with one reference that the caller owns. It is not autoreleased, so the
// destructor has to release it.
engine::CCArray* newRaceArray()
{
    auto* array = new engine::CCArray();
    array->init();
    return array;
}

// Covers the time until an answer arrives. sc_race_info and sc_race_pos_history take the message
// down again.
void wait() { QD_Message::sharedQD_Message()->showMessage("", JN_PerfectRaceInterface::kWaitSeconds); }

/// Reads up to `count` records of `Record` into `list`, keeping each whose
/// read succeeds; a count larger than the body stops at the first record the
/// body cannot hold whole.
template <typename Record>
void readRecords(SerBuffer* buf, engine::CCArray* list)
{
    uint16_t count = 0;
    if (!buf->ReadUINT16(&count)) return;
    // Testing the remaining bytes as well keeps a wrong count, say 65535 on an empty body, from
    // building thousands of useless records.
    for (uint16_t i = 0; i < count && buf->remaining() > 0; ++i) {
        auto* record = new Record();
        if (record->read(buf)) list->addObject(record);
        // The list holds its own reference to a record it accepted, so this release leaves the
        // list as owner and destroys a record that could not be read.
        record->release();
    }
}

}  // namespace

// A new reply needs an entry here, which registers and unregisters it, as well as a case in
// onMsgDeliver.
const int JN_PerfectRaceInterface::kReplies[9] = {
        racemsg::kInfoReply,     racemsg::kFightListReply, racemsg::kPosHistoryReply,
        racemsg::kNewFirstPush,  racemsg::kNewStatusPush,  racemsg::kIsOpenReply,
        racemsg::kAutoSignReply, racemsg::kAutoUnsignReply, racemsg::kSelfRecordReply,
};

// These three arrays live as long as the interface, so the code below uses them without null
// checks. The group lists are created when their first reply arrives.
JN_PerfectRaceInterface::JN_PerfectRaceInterface()
    : m_pFinalPlayers(newRaceArray()), m_pPosRecords(newRaceArray()), m_pSelfRecords(newRaceArray())
{
    SocketClient* socket = SocketClient::getInstance();
    for (int id : kReplies) socket->registerResponseObject(id, raceHandler(), this);
}

JN_PerfectRaceInterface::~JN_PerfectRaceInterface()
{
    // At shutdown the socket may already be gone, and then there is nothing left to unregister
    // from.
    if (SocketClient::isAlive()) {
        for (int id : kReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    }
    m_pFinalPlayers->release();
    m_pPosRecords->release();
    m_pSelfRecords->release();
    // Going through a reference lets the loop clear the slot itself. A group whose list was never
    // received is still null here.
    for (engine::CCArray*& group : m_pGroupFighters) {
        if (group) group->release();
        group = nullptr;
    }
}

JN_PerfectRaceInterface* JN_PerfectRaceInterface::current()
{
    // Without a function manager there is no interface to find, so callers have to expect null.
    if (!JN_FunctionManager::hasInstance()) return nullptr;
    return JN_FunctionManager::getInstance()->queryFunctionByType<JN_PerfectRaceInterface>(kType);
}

// ---- Windows ---------------------------------------------------------------

namespace {

/// Allocates a window, gives it the interface and runs `init`; the window
/// autoreleased, or null (released) when either step fails.
template <typename Window, typename Init>
QD_LayerWindow* makeWindow(NSGameFunction::CCFunctionDataSource* source, Init init)
{
    auto* window = new Window();
    // The source is set before init so that init can already read the race state. If the source is
    // refused, init does not run.
    if (!window->setDataSource(source) || !init(window)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

}  // namespace

QD_LayerWindow* JN_PerfectRaceInterface::createEntryDialog() { return JN_PerfectRaceEntrance::create(this); }

QD_LayerWindow* JN_PerfectRaceInterface::createFunctionDialog()
{
    return makeWindow<JN_LayerPerfectRaceMain>(this, [](JN_LayerPerfectRaceMain* w) { return w->init(); });
}

QD_LayerWindow* JN_PerfectRaceInterface::createRuleDialog() { return JN_LayerPerfectRaceRule::create(); }

QD_LayerWindow* JN_PerfectRaceInterface::createGroupPlayerDialog(int group)
{
    return makeWindow<JN_LayerGroupPlayerList>(this, [group](JN_LayerGroupPlayerList* w) { return w->init(group); });
}

QD_LayerWindow* JN_PerfectRaceInterface::createApplyDialog()
{
    return makeWindow<JN_LayerPerfectRaceApply>(this, [](JN_LayerPerfectRaceApply* w) { return w->init(); });
}

// Without a chosen group the records open at group 1.
QD_LayerWindow* JN_PerfectRaceInterface::createGroupRecordDialog() { return createGroupRecordDialogByGroupID(1); }

QD_LayerWindow* JN_PerfectRaceInterface::createGroupRecordDialogByGroupID(int group)
{
    return makeWindow<JN_LayerGroupHistoryRecord>(this,
                                                  [group](JN_LayerGroupHistoryRecord* w) { return w->init(group); });
}

QD_LayerWindow* JN_PerfectRaceInterface::createFinalRecordDialog(JN_RaceRecord* record)
{
    return makeWindow<JN_LayerFinalHistoryRecord>(this,
                                                  [record](JN_LayerFinalHistoryRecord* w) { return w->init(record); });
}

QD_LayerWindow* JN_PerfectRaceInterface::createFinalLivingDialog()
{
    return makeWindow<JN_LayerFinalRecordLive>(this, [](JN_LayerFinalRecordLive* w) { return w->init(); });
}

QD_LayerWindow* JN_PerfectRaceInterface::createGroupLivingDialog()
{
    return makeWindow<JN_LayerGroupRecordLive>(this, [](JN_LayerGroupRecordLive* w) { return w->init(); });
}

QD_LayerWindow* JN_PerfectRaceInterface::createSelfRaceRecordDialog()
{
    return makeWindow<JN_LayerSelfRaceRecord>(this, [](JN_LayerSelfRaceRecord* w) { return w->init(); });
}

QD_LayerWindow* JN_PerfectRaceInterface::createGuessDialog()
{
    return makeWindow<JN_LayerRaceGuess>(this, [](JN_LayerRaceGuess* w) { return w->init(); });
}

void JN_PerfectRaceInterface::show(QD_LayerWindow* window)
{
    // The create methods return null when a window cannot be built; the current window then stays
    // in place.
    if (window) replaceMainSceneSubLayer(window);
}

// ---- Entering and navigation -----------------------------------------------

bool JN_PerfectRaceInterface::checkEnableFunction()
{
    const JN_FunctionItem* item = JN_FunctionConfigure::getInstance()->queryFunctionItemByType(kType);
    // A function without a configured item needs level 0, so the level check lets the player
    // through.
    const int needLevel = item ? item->getNeedLevel() : 0;
    if (QD_RoleData::getInstance()->getLevel() < needLevel) {
        QD_Message::toast(engine::CCString::createWithFormat("%d级以上才能参加", needLevel)->getCString());
        return false;
    }
    // The value comes from the reply to cs_race_is_open, which onLoadingScene requests.
    if (m_nCanEnter == 0) {
        QD_Message::toast("彩曜大赛还未开始报名");
        return false;
    }
    return true;
}

void JN_PerfectRaceInterface::onEntryClicked(engine::CCObject* sender)
{
    if (!checkEnableFunction()) return;
    // A sender that is one of the race's own windows goes straight to the window for the known
    // step, without a request. A null sender matches no cast and takes the path through the
    // server.
    const bool fromRaceWindow =
            dynamic_cast<JN_LayerPerfectRaceRule*>(sender) || dynamic_cast<JN_LayerGroupPlayerList*>(sender) ||
            dynamic_cast<JN_LayerGroupHistoryRecord*>(sender) || dynamic_cast<JN_LayerFinalHistoryRecord*>(sender) ||
            dynamic_cast<JN_LayerGroupRecordLive*>(sender) || dynamic_cast<JN_LayerPerfectRaceApply*>(sender);
    if (fromRaceWindow) {
        m_nEntryMode = 0;
        goNormalLayer();
        return;
    }
    // Mode 1 alone does not open a window when the info arrives; this flag is needed too, and only
    // a tap on the banner sets it.
    if (dynamic_cast<JN_PerfectRaceEntrance*>(sender)) m_bOpenNewWnd = true;
    m_nEntryMode = 1;
    wait();
    cs_race_info();
}

void JN_PerfectRaceInterface::goNormalLayer()
{
    // Step 1 leads to the sign-up window and any other step, 0 included, to the main one.
    QD_LayerWindow* window = m_nStep == kRaceSignUpStep ? createApplyDialog() : createFunctionDialog();
    if (!window) return;
    replaceMainSceneSubLayer(window);
    // The sound follows a successful change of window, so a failed one stays silent.
    JN_RoleSoundSystem::getInstance()->playRoleSound(kRoleSound);
}

void JN_PerfectRaceInterface::onRuleClicked(engine::CCObject*) { show(createRuleDialog()); }

void JN_PerfectRaceInterface::onGroupRecordClicked(engine::CCObject*) { show(createGroupRecordDialog()); }

void JN_PerfectRaceInterface::onOpenGroup(int group) { show(createGroupPlayerDialog(group)); }

void JN_PerfectRaceInterface::goGroupRecordLayer(int group) { show(createGroupRecordDialogByGroupID(group)); }

void JN_PerfectRaceInterface::goLiving(engine::CCObject*)
{
    // Step 0 shows the finals as steps from 18 on do; steps 1 to 17 show the groups.
    if (m_nStep == 0 || m_nStep >= kRaceFinalStartStep) show(createFinalLivingDialog());
    else show(createGroupLivingDialog());
}

void JN_PerfectRaceInterface::onLiveingClicked(engine::CCObject* sender) { goLiving(sender); }

void JN_PerfectRaceInterface::onFinalRecordClicked(int pos)
{
    // Positions 9 to 15 are the places that match winners take, so each stands for one match.
    // Positions 1 to 8 are starting places and have no match behind them.
    if (pos < 9 || pos > 15) return;
    // A cached match opens at once without asking the server again.
    if (JN_RaceRecordWithPos* record = queryFinalRecordByPos(static_cast<uint8_t>(pos))) {
        show(createFinalRecordDialog(record));
        return;
    }
    // The reader of the answer compares against this position, so it is set before the request
    // goes out.
    m_nPendingPos = static_cast<uint32_t>(pos);
    wait();
    cs_race_pos_history(static_cast<uint8_t>(pos));
}

void JN_PerfectRaceInterface::onPreRecordClicked(engine::CCObject*) { QD_Message::toast("本功能暂时未开放"); }

void JN_PerfectRaceInterface::onLoadingScene()
{
    // Asking for both here fills the entry flag and the race state without waiting for a tap on
    // the banner.
    cs_race_is_open();
    cs_race_info();
}

// ---- Queries ---------------------------------------------------------------

JN_RacePos* JN_PerfectRaceInterface::queryFinalPlayerByPos(int pos) const
{
    // Null means that no player is known for the position, which isFinalistStillIn reads as a
    // match not yet decided.
    for (unsigned int i = 0; i < m_pFinalPlayers->count(); ++i) {
        auto* player = static_cast<JN_RacePos*>(m_pFinalPlayers->objectAtIndex(i));
        if (player->getPos() == pos) return player;
    }
    return nullptr;
}

JN_RacePos* JN_PerfectRaceInterface::queryFinalPlayerByRoleID(uint32_t roleId, uint16_t maxPos) const
{
    for (unsigned int i = 0; i < m_pFinalPlayers->count(); ++i) {
        auto* player = static_cast<JN_RacePos*>(m_pFinalPlayers->objectAtIndex(i));
        // A winner is listed again at the position won, so one role can have several entries. A
        // maxPos of 8 limits the search to the starting places.
        if (player->getRoleId() == roleId && player->getPos() <= maxPos) return player;
    }
    return nullptr;
}

bool JN_PerfectRaceInterface::isFinalistStillIn(int pos) const
{
    if (pos < 1 || pos > 8) return false;
    const JN_RacePos* finalist = queryFinalPlayerByPos(pos);
    if (!finalist) return false;
    // The position each match's winner takes: 1, 2 -> 9 ... 7, 8 -> 12;
    // 9, 11 -> 13; 10, 12 -> 14; 13, 14 -> 15.
    static const int kNext[16] = {0, 9, 9, 10, 10, 11, 11, 12, 12, 13, 14, 13, 14, 15, 15, 0};
    // Follows the places the finalist would have to win. From 3 these are 10, 14 and 15: an empty
    // 10 means still in, another role there means out, and the same role moves the check on to 14.
    // Each entry is higher than its index or 0, so the walk ends, and a finalist who also holds 15
    // leaves the loop as still in.
    for (int at = kNext[pos]; at != 0; at = kNext[at]) {
        const JN_RacePos* winner = queryFinalPlayerByPos(at);
        if (!winner) return true;  // that match is still to come
        if (winner->getRoleId() != finalist->getRoleId()) return false;
    }
    return true;
}

JN_RaceRecordWithPos* JN_PerfectRaceInterface::queryFinalRecordByPos(uint8_t pos) const
{
    // sc_race_pos_history adds a record only when this search finds none, so a position has at
    // most one. The pointer is borrowed, and forgetEdition may drop the record.
    for (unsigned int i = 0; i < m_pPosRecords->count(); ++i) {
        auto* record = static_cast<JN_RaceRecordWithPos*>(m_pPosRecords->objectAtIndex(i));
        if (record->getPos() == pos) return record;
    }
    return nullptr;
}

engine::CCArray* JN_PerfectRaceInterface::queryFightPlayerListByGroupId(int group) const
{
    if (group < 1 || group > kRaceGroups) return nullptr;
    // Also null while the group's list has not arrived. Later replies refill the same array, so a
    // caller that kept it sees the new fighters.
    return m_pGroupFighters[group - 1];
}

// From step 3 on the odd steps count as live. Step 1 is odd too, but it is the sign-up.
bool JN_PerfectRaceInterface::getIsLiving() const { return m_nStep >= 3 && m_nStep % 2 == 1; }

int JN_PerfectRaceInterface::getGroupRaceStatus(int group) const
{
    // Group g changes status at steps 2g and 2g+1. For group 3, steps 2 to 6 give 1, step 7 gives
    // 2 and later steps give 3; below step 2 the result is 4 for any group.
    if (group < 1 || group > 9) return 4;
    const int step = m_nStep;
    if (step < 2) return 4;
    if (step > 17) return 3;
    if (step == 2 * group) return 1;
    if (step == 2 * group + 1) return 2;
    if (step > 2 * group + 1) return 3;
    // Reached only when the step is still below 2 * group.
    return 1;
}

// ---- Requests --------------------------------------------------------------

void JN_PerfectRaceInterface::cs_race_is_open() { playermsg::send(racemsg::kIsOpen, racemsg::kIsOpenReply); }

void JN_PerfectRaceInterface::cs_race_info() { playermsg::send(racemsg::kInfo, racemsg::kInfoReply); }

void JN_PerfectRaceInterface::cs_race_history(uint8_t kind, uint8_t group, uint16_t start, uint16_t count)
{
    // The order of the writes is the layout of the message body, so it must not be changed on this
    // side alone.
    playermsg::send(racemsg::kHistory, racemsg::kHistoryReply, [&](SerBuffer& body) {
        body.WriteUINT8(kind);
        body.WriteUINT8(group);
        body.WriteUINT16(start);
        body.WriteUINT16(count);
    });
}

void JN_PerfectRaceInterface::cs_race_replay(uint64_t replayId)
{
    playermsg::send(racemsg::kReplay, racemsg::kReplayReply, [&](SerBuffer& body) { body.WriteUINT64(replayId); });
}

void JN_PerfectRaceInterface::cs_race_fight_list(uint8_t group)
{
    playermsg::send(racemsg::kFightList, racemsg::kFightListReply, [&](SerBuffer& body) { body.WriteUINT8(group); });
}

void JN_PerfectRaceInterface::cs_race_sign() { playermsg::send(racemsg::kSign, racemsg::kSignReply); }

// Entering and leaving pass their own id twice instead of naming a separate reply.
void JN_PerfectRaceInterface::cs_race_enter() { playermsg::send(racemsg::kEnter, racemsg::kEnter); }

void JN_PerfectRaceInterface::cs_race_leave() { playermsg::send(racemsg::kLeave, racemsg::kLeave); }

void JN_PerfectRaceInterface::cs_race_pos_history(uint8_t pos)
{
    playermsg::send(racemsg::kPosHistory, racemsg::kPosHistoryReply, [&](SerBuffer& body) { body.WriteUINT8(pos); });
}

void JN_PerfectRaceInterface::cs_race_guess_info() { playermsg::send(racemsg::kGuessInfo, racemsg::kGuessInfoReply); }

void JN_PerfectRaceInterface::cs_race_guess(uint32_t roleId, uint32_t coin)
{
    playermsg::send(racemsg::kGuess, racemsg::kGuessReply, [&](SerBuffer& body) {
        // The coin goes before the role in the body, the reverse of the parameter order.
        body.WriteUINT32(coin);
        body.WriteUINT32(roleId);
    });
}

void JN_PerfectRaceInterface::cs_race_self_record()
{
    playermsg::send(racemsg::kSelfRecord, racemsg::kSelfRecordReply);
}

void JN_PerfectRaceInterface::cs_race_auto_sign() { playermsg::send(racemsg::kAutoSign, racemsg::kAutoSignReply); }

void JN_PerfectRaceInterface::cs_race_auto_unsign()
{
    playermsg::send(racemsg::kAutoUnsign, racemsg::kAutoUnsignReply);
}

// ---- Replies and pushes ----------------------------------------------------

void JN_PerfectRaceInterface::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    // The readers below use the buffer without checking it again.
    if (!buffer) return;
    switch (messageId) {
        case racemsg::kInfoReply: sc_race_info(buffer); break;
        case racemsg::kFightListReply: sc_race_fight_list(buffer); break;
        case racemsg::kPosHistoryReply: sc_race_pos_history(buffer); break;
        case racemsg::kNewFirstPush: sc_race_new_first(buffer); break;
        case racemsg::kNewStatusPush: sc_race_new_status(buffer); break;
        case racemsg::kIsOpenReply: buffer->ReadUINT8(&m_nCanEnter); break;
        case racemsg::kAutoSignReply:
        case racemsg::kAutoUnsignReply: {
            uint8_t result = 0;
            // Result 0 confirms the change, and the message id tells whether it was switched on or
            // off. Another result leaves the known setting as it is.
            if (buffer->ReadUINT8(&result) && result == 0) m_nAutoSign = messageId == racemsg::kAutoSignReply ? 1 : 0;
            break;
        }
        case racemsg::kSelfRecordReply: sc_race_self_record(buffer); break;
        default: break;
    }
}

// Empties the arrays but keeps them for the next replies. The finalists are not touched here
// because sc_race_info replaces them itself.
void JN_PerfectRaceInterface::forgetEdition()
{
    m_pPosRecords->removeAllObjects();
    for (engine::CCArray* group : m_pGroupFighters)
        if (group) group->removeAllObjects();
}

void JN_PerfectRaceInterface::sc_race_info(SerBuffer* buf)
{
    // The fields are read in the order of the message: step, time, session, sign-up flag,
    // finalists, king's name, group and automatic sign-up. A read added or moved shifts those
    // after it.
    buf->ReadUINT8(&m_nStep);
    buf->ReadUINT32(&m_nTimeStap);
    uint16_t session = 0;
    if (buf->ReadUINT16(&session)) {
        // A new edition: its bracket starts empty, and so do its groups.
        if (m_bSessionKnown && session != m_nSessionId) forgetEdition();
        m_nSessionId = session;
        m_bSessionKnown = true;
    }
    uint8_t isSign = 0;
    if (buf->ReadUINT8(&isSign)) m_bIsSign = isSign != 0;
    uint16_t count = 0;
    if (buf->ReadUINT16(&count)) {
        // Clearing waits until the count has been read, so a body that ends before it keeps the
        // bracket already known.
        m_pFinalPlayers->removeAllObjects();
        for (uint16_t i = 0; i < count && buf->remaining() > 0; ++i) {
            auto* player = new JN_RacePos();
            if (player->read(buf)) m_pFinalPlayers->addObject(player);
            player->release();
        }
    }
    uint16_t length = 0;
    const uint32_t nameAt = buf->m_nReadPos;
    // The name is its length in two bytes and then its characters. It is copied straight from the
    // buffer's storage, so the length must fit the remaining bytes, and the read position is moved
    // on by hand.
    if (buf->ReadUINT16(&length) && buf->remaining() >= length) {
        m_szKingName.assign(reinterpret_cast<const char*>(buf->m_vecData.data()) + buf->m_nReadPos, length);
        buf->m_nReadPos += length;
    } else {
        buf->m_nReadPos = nameAt;
    }
    buf->ReadUINT8(&m_nGroupId);
    buf->ReadUINT8(&m_nAutoSign);
    // The waiting message goes before a window opens.
    QD_Message::sharedQD_Message()->removeALLMessage();
    // An open main or sign-up window is replaced, because the new step may call for the other one.
    if (getOpenRaceMainOrRaceApply()) {
        goNormalLayer();
    } else if (m_nEntryMode == 1 && m_bOpenNewWnd) {
        goNormalLayer();
        // Cleared after use so that later race infos do not open the window again.
        m_bOpenNewWnd = false;
    }
}

void JN_PerfectRaceInterface::sc_race_fight_list(SerBuffer* buf)
{
    uint8_t group = 0;
    // The group becomes an array index, so it is checked first: group 3 uses slot 2, and 0 or 9
    // would fall outside.
    if (!buf->ReadUINT8(&group) || group < 1 || group > kRaceGroups) return;
    // A reference, so that a newly created array is stored in the member itself.
    engine::CCArray*& list = m_pGroupFighters[group - 1];
    if (!list) list = newRaceArray();
    list->removeAllObjects();
    readRecords<JN_RaceFighter>(buf, list);
}

void JN_PerfectRaceInterface::sc_race_pos_history(SerBuffer* buf)
{
    uint8_t pos = 0;
    if (!buf->ReadUINT8(&pos)) return;
    // A position already cached keeps its record, and the rest of the answer is not read.
    JN_RaceRecordWithPos* record = queryFinalRecordByPos(pos);
    if (!record) {
        auto* read = new JN_RaceRecordWithPos(pos);
        // Only a match read whole is cached; a later answer may bring it.
        if (read->read(buf)) {
            m_pPosRecords->addObject(read);
            record = read;
        }
        // After a good read the cache still holds the record, so the pointer used below stays
        // valid.
        read->release();
    }
    // An answer for another position than the one last asked for by a tap fills the cache without
    // opening a window.
    if (pos != m_nPendingPos) return;
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (record) show(createFinalRecordDialog(record));
}

void JN_PerfectRaceInterface::sc_race_new_first(SerBuffer* buf)
{
    auto* player = new JN_RacePos();
    // One player is added to the bracket; the list as a whole is replaced only by sc_race_info.
    if (player->read(buf)) m_pFinalPlayers->addObject(player);
    player->release();
}

void JN_PerfectRaceInterface::sc_race_new_status(SerBuffer* buf)
{
    // Read into a local first, so a body without a step leaves m_nStep unchanged.
    uint8_t step = 0;
    if (!buf->ReadUINT8(&step)) return;
    m_nStep = step;
    buf->ReadUINT32(&m_nTimeStap);
    // After the final, the quarter-final and the semi-final the bracket is reloaded.
    if (step == 0 || step == 20 || step == 22) cs_race_info();
}

void JN_PerfectRaceInterface::sc_race_self_record(SerBuffer* buf)
{
    uint16_t peek = 0;
    // A body too short for the count keeps the old records, while a count of 0 empties the list.
    if (buf->remaining() < sizeof peek) return;
    m_pSelfRecords->removeAllObjects();
    readRecords<JN_RaceRecord>(buf, m_pSelfRecords);
}
