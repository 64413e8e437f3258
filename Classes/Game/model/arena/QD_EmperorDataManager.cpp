/*
 * Keeps one shared object holding the emperor tournament's state and carries its socket traffic in
 * both directions. The cs_ methods write requests through playermsg::send; replies registered in
 * the constructor arrive at onServerMsgRecv, which picks a handler by message id. The state reply
 * fills the fields and the player list, while the bet replies at most change IsBet or report a
 * refusal. A replay needs setNowData before its reply arrives, because the battle takes its names
 * and replay id from that kept fight. Requests that put up the waiting indicator rely on their
 * reply's handling to take it down.
 */
#include "model/arena/QD_EmperorDataManager.h"

#include <string>

#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/arena/QD_EmperorData.h"
#include "model/battle/QD_NetStructFight.h"
#include "cocoa/CCArray.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCTransitionSlideInR.h"
#include "platform/CCCommon.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"

namespace {

QD_EmperorDataManager* g_emperorDataManager = nullptr;

// The constructor registers and the destructor unregisters from this one list, so the two cannot
// drift apart. A new reply needs an entry here and a case in onServerMsgRecv.
constexpr uint16_t kEmperorReplyIds[] = {
        QD_EmperorDataManager::kOpenTimeReply,    QD_EmperorDataManager::kStateReply,
        QD_EmperorDataManager::kLiveFightPush,    QD_EmperorDataManager::kReplayListReply,
        QD_EmperorDataManager::kGuessListReply,   QD_EmperorDataManager::kBetReply,
        QD_EmperorDataManager::kOfferReply,       QD_EmperorDataManager::kReplayReply};

void showEmperorWaiting() { QD_Message::sharedQD_Message()->showMessage("", QD_EmperorDataManager::kWaitSeconds); }
void removeWaiting() { QD_Message::sharedQD_Message()->removeALLMessage(); }

}  // namespace

QD_EmperorDataManager* QD_EmperorDataManager::getInstance()
{
    if (!g_emperorDataManager) g_emperorDataManager = new QD_EmperorDataManager();
    return g_emperorDataManager;
}

bool QD_EmperorDataManager::hasInstance() { return g_emperorDataManager != nullptr; }

void QD_EmperorDataManager::destoryInstance()
{
    // Drops the reference that new gave in getInstance. If something else still retains the
    // object, it lives on with its handlers registered until that holder lets go.
    if (g_emperorDataManager) g_emperorDataManager->release();
    g_emperorDataManager = nullptr;
}

QD_EmperorDataManager::QD_EmperorDataManager()
{
    m_pPlayerList = new engine::CCArray();
    m_pPlayerList->init();
    SocketClient* socket = SocketClient::getInstance();
    // One selector serves every id, so onServerMsgRecv has to keep the (CCNode*, void*) signature
    // this cast expects.
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_EmperorDataManager::onServerMsgRecv);
    for (uint16_t id : kEmperorReplyIds) socket->registerResponseObject(id, handler, this);
}

QD_EmperorDataManager::~QD_EmperorDataManager()
{
    // isAlive is asked first so that teardown does not reach for a socket client that is already
    // gone. Unregistering matters because each registration names this object as its target.
    if (SocketClient::isAlive())
        for (uint16_t id : kEmperorReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    setNowData(nullptr);
    m_pPlayerList->removeAllObjects();
    m_pPlayerList->release();
}

void QD_EmperorDataManager::setNowData(QD_EmperorLiveData* fight)
{
    // Retaining before releasing keeps the object alive when the fight passed in is the one
    // already held.
    if (fight) fight->retain();
    if (m_pNowData) m_pNowData->release();
    m_pNowData = fight;
}

int64_t QD_EmperorDataManager::secondsLeft(uint32_t now) const
{
    // Both sides are widened to 64 bits, so the subtraction cannot wrap, and a target already
    // passed gives a negative result. A stored 0x100000064 keeps 100 from its low half, which at
    // now = 40 leaves 60; a low half of 0xFFFFFFFF reads as -1, and at now = 10 gives -11.
    return static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(m_nNextFIghtTime))) -
           static_cast<int64_t>(now);
}

void QD_EmperorDataManager::cs_emperor_get_open_time() { playermsg::send(kOpenTimeRequest, kOpenTimeReply); }

void QD_EmperorDataManager::cs_emperor_enter() { playermsg::send(kEnterRequest, kStateReply); }

void QD_EmperorDataManager::cs_emperor_replay(uint8_t pos)
{
    showEmperorWaiting();
    playermsg::send(kReplayListRequest, kReplayListReply, [pos](SerBuffer& out) { out.WriteUINT8(pos); });
}

void QD_EmperorDataManager::cs_emperor_quit() { playermsg::send(kQuitRequest, kQuitRequest); }

void QD_EmperorDataManager::cs_emperor_get_bet_info() { playermsg::send(kGuessListRequest, kGuessListReply); }

void QD_EmperorDataManager::cs_emperor_role_bet(uint8_t pos, uint8_t coinId, uint32_t roleId)
{
    showEmperorWaiting();
    playermsg::send(kBetRequest, kBetReply, [=](SerBuffer& out) {
        out.WriteUINT8(pos);
        out.WriteUINT8(coinId);
        out.WriteUINT32(roleId);
    });
}

void QD_EmperorDataManager::cs_emperor_bet_info(uint8_t pos)
{
    showEmperorWaiting();
    // sc_emperor_bet_info stores no position, so it is recorded here, at asking time.
    setNowBetPos(pos);
    playermsg::send(kOfferRequest, kOfferReply, [pos](SerBuffer& out) { out.WriteUINT8(pos); });
}

void QD_EmperorDataManager::cs_emperor_get_replay(uint64_t replayId)
{
    playermsg::send(kReplayRequest, kReplayReply, [replayId](SerBuffer& out) { out.WriteUINT64(replayId); });
}

void QD_EmperorDataManager::sc_emperor_enter(SerBuffer* buffer)
{
    playermsg::WireReader in(buffer);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    // Only result 1 goes on to the state. The other codes return before any field or the player
    // list is touched.
    if (result != 1) {
        if (result == 2) QD_Message::toast("尚未开启");
        else if (result == 3) QD_Message::toast("未知错误");
        else engine::CCLog("sc_emperor_enter errorcode %d", static_cast<int>(result));
        return;
    }
    uint8_t session = 0, round = 0, lround = 0;
    uint16_t isBet = 0, count = 0;
    uint32_t money = 0, betRole = 0, emperor = 0;
    uint64_t next = 0;
    // Each field whole is stored; the first one the body lacks ends the read.
    if (in.u8(session)) setSession(session);
    if (in.u8(round)) setRound(round);
    if (in.u8(lround)) setLround(lround);
    if (in.u16(isBet)) setIsBet(isBet);
    if (in.u32(money)) setBetMoney(money);
    if (in.u32(betRole)) setBetRoleID(betRole);
    if (in.u32(emperor)) setemperorID(emperor);
    // Emptied before the count is read, so unlike the single fields, the old bracket does not
    // survive a body that ends early.
    m_pPlayerList->removeAllObjects();
    if (in.u16(count)) {
        // Only players read whole join the bracket: a list announcing more
        // than it carries stops at the cut.
        for (uint16_t i = 0; i < count; ++i) {
            uint32_t roleId = 0;
            std::string name;
            uint8_t title = 0, roundNum = 0, sex = 0;
            in.u32(roleId);
            in.text(name);
            in.u8(title);
            in.u8(roundNum);
            // Checking the last field is enough, since a failed read makes the later ones fail
            // too. With a count of 8 and a body ending inside the sixth player, five are added,
            // and the next fight time below also fails to read and keeps its old value.
            if (!in.u8(sex)) break;
            QD_EmperorData* player = QD_EmperorData::create();
            player->setRoleID(roleId);
            player->name = std::move(name);
            player->setTitle(title);
            player->setRoundNum(roundNum);
            player->setSex(sex);
            m_pPlayerList->addObject(player);
        }
    }
    if (in.u64(next)) setNextFIghtTime(next);
}

// Shared by the three bet replies, which use the same codes. Codes other than 2 and 3 reach only
// the log and raise no toast.
void QD_EmperorDataManager::refusal(uint8_t result)
{
    if (result == 2) QD_Message::toast("该位置不存在");
    else if (result == 3) QD_Message::toast("已下过注");
    else engine::CCLog("betinfo error code %d", static_cast<int>(result));
}

void QD_EmperorDataManager::sc_emperor_role_bet(SerBuffer* buffer)
{
    // Comes before the read so that a body without a result byte still clears the indicator, and
    // before refusal so that its toast is raised after the clearing.
    removeWaiting();
    uint8_t result = 0;
    if (!playermsg::WireReader(buffer).u8(result)) return;
    // A low byte of 1 makes betOpen() false at once, without waiting for the next state reply.
    if (result == 1) setIsBet(1);
    else refusal(result);
}

void QD_EmperorDataManager::sc_emperor_bet_info(SerBuffer* buffer)
{
    removeWaiting();
    uint8_t result = 0;
    if (!playermsg::WireReader(buffer).u8(result)) return;
    if (result != 1) refusal(result);
}

void QD_EmperorDataManager::sc_emperor_get_bet_info(SerBuffer* buffer)
{
    // No indicator is removed here, since cs_emperor_get_bet_info puts none up.
    uint8_t result = 0;
    if (!playermsg::WireReader(buffer).u8(result)) return;
    if (result != 1) refusal(result);
}

void QD_EmperorDataManager::sc_emperor_get_replay(SerBuffer* buffer)
{
    removeWaiting();
    QD_NetStructFight reader;
    sc_fight* fight = reader.sc_fight_request(buffer);
    if (!fight) {
        engine::CCLog("[Error]:emperor replay 12818 cut short; no battle");
        return;
    }
    if (!m_pNowData) {
        // No fight was chosen: the record has no names to play under.
        freeFightRecord(fight);
        return;
    }
    fight->kind = kReplayKind;
    engine::CCScene* battle = QD_NetStructFight::replayScene(fight, m_pNowData->nameB.c_str(), m_pNowData->nameA.c_str(),
                                                  m_pNowData->getFightReplayUID(), 0, kReplayType);
    if (!battle) return;
    // If no transition can be made, the battle is pushed directly, so the replay still opens, only
    // without the slide.
    if (engine::CCScene* slide = engine::CCTransitionSlideInR::create(kReplaySlideSeconds, battle))
        engine::CCDirector::sharedDirector()->pushScene(slide);
    else
        engine::CCDirector::sharedDirector()->pushScene(battle);
}

void QD_EmperorDataManager::onServerMsgRecv(engine::CCNode*, void* response)
{
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    switch (playermsg::openReply(data)) {
    case kOpenTimeReply: {
        uint64_t first = 0;
        if (playermsg::WireReader(data).u64(first)) setFirstStartTime(first);
        break;
    }
    case kStateReply: sc_emperor_enter(data); break;
    // Only the indicator from cs_emperor_replay is cleared; the list in the body is not read here.
    case kReplayListReply: removeWaiting(); break;
    case kGuessListReply: sc_emperor_get_bet_info(data); break;
    case kBetReply: sc_emperor_role_bet(data); break;
    case kOfferReply: sc_emperor_bet_info(data); break;
    case kReplayReply: sc_emperor_get_replay(data); break;
    default: break;
    }
}
