/*
 * Holds the king tournament's state in one shared object, sends its requests and builds the live
 * list of fights. The constructor registers for four message ids, which onServerMsgRecv routes to
 * the state, sign-up and encouragement handling. sc_king_new_fight is not routed there: its caller
 * passes the push in directly. Pushes append to the fight list and each state reply empties it. A
 * final that opens its stage in the list also schedules a new state request, whose reply clears
 * the list for the fights that follow.
 */
#include "model/arena/QD_KingDataManager.h"

#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "actions/CCCallFunc.h"
#include "actions/CCDelayTime.h"
#include "actions/CCSequence.h"
#include "model/arena/QD_KingData.h"
#include "cocoa/CCArray.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCCommon.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"

namespace {

QD_KingDataManager* g_kingDataManager = nullptr;

// The replay, history, rank and new-fight ids are left out, as onServerMsgRecv has no case for
// them.
constexpr uint16_t kKingReplyIds[] = {QD_KingDataManager::kStateReply, QD_KingDataManager::kNotOpenPush,
                                      QD_KingDataManager::kSignReply, QD_KingDataManager::kBuffReply};
constexpr int32_t kRegisterMax = 512;
constexpr uint8_t kVipLimit = 2;

}  // namespace

QD_KingDataManager* QD_KingDataManager::getInstance()
{
    if (!g_kingDataManager) g_kingDataManager = new QD_KingDataManager();
    return g_kingDataManager;
}

bool QD_KingDataManager::hasInstance() { return g_kingDataManager != nullptr; }

void QD_KingDataManager::destroyInstance()
{
    if (g_kingDataManager) g_kingDataManager->release();
    g_kingDataManager = nullptr;
}

QD_KingDataManager::QD_KingDataManager()
{
    // Stands until a state reply carries a state byte, so "not told yet" differs from a real
    // state. RegisterMax and VipLimit below are fixed here; no handler in this class changes them.
    m_nState = kUnknownState;
    m_nRegisterMax = kRegisterMax;
    m_nVipLimit = kVipLimit;
    lastChampionName = "--";
    m_pFightList = new engine::CCArray();
    m_pFightList->init();
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_KingDataManager::onServerMsgRecv);
    for (uint16_t id : kKingReplyIds) socket->registerResponseObject(id, handler, this);
}

QD_KingDataManager::~QD_KingDataManager()
{
    if (SocketClient::isAlive())
        for (uint16_t id : kKingReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    setNowReplayData(nullptr);
    m_pFightList->release();
}

void QD_KingDataManager::setNowReplayData(QD_KingFightUnit* unit)
{
    // Retain comes first: with the same unit passed in again, releasing first could destroy it.
    if (unit) unit->retain();
    if (m_pNowReplayData) m_pNowReplayData->release();
    m_pNowReplayData = unit;
}

void QD_KingDataManager::cs_king_enter() { playermsg::send(kEnterRequest, kStateReply); }

void QD_KingDataManager::cs_king_quit() { playermsg::send(kQuitRequest, kQuitRequest); }

void QD_KingDataManager::cs_king_sign() { playermsg::send(kSignRequest, kSignReply); }

void QD_KingDataManager::cs_king_buff(uint8_t kind)
{
    playermsg::send(kBuffRequest, kBuffReply, [kind](SerBuffer& out) { out.WriteUINT8(kind); });
}

void QD_KingDataManager::cs_king_replay(uint64_t replayId)
{
    playermsg::send(kReplayRequest, kReplayReply, [replayId](SerBuffer& out) { out.WriteUINT64(replayId); });
}

void QD_KingDataManager::cs_king_history(uint8_t type, uint8_t round, uint16_t start, uint8_t count)
{
    playermsg::send(kHistoryRequest, kHistoryReply, [=](SerBuffer& out) {
        out.WriteUINT8(type);
        out.WriteUINT8(round);
        out.WriteUINT16(start);
        out.WriteUINT8(count);
    });
    // Type and start are shared with cs_king_rank, so they describe whichever of the two requests
    // was sent last. The round is written only here and keeps its value across rank requests.
    setLastRequestType(type);
    setLastStartPos(start);
    setLastRequestRound(round);
}

void QD_KingDataManager::cs_king_rank(uint8_t type, uint16_t start, uint8_t count)
{
    playermsg::send(kRankRequest, kRankReply, [=](SerBuffer& out) {
        out.WriteUINT8(type);
        out.WriteUINT16(start);
        out.WriteUINT8(count);
    });
    setLastRequestType(type);
    setLastStartPos(start);
}

void QD_KingDataManager::sc_king_enter(SerBuffer* buffer)
{
    // Reset before any read, so even an empty state body cancels the sign-up time an earlier
    // kNotOpenPush stored.
    setFirstSignTime(0);
    playermsg::WireReader in(buffer);
    uint32_t beginTime = 0, lastPeriod = 0;
    uint8_t state = 0, round = 0, buffer8 = 0, joined = 0;
    uint16_t score = 0, lastRank = 0, curRank = 0;
    std::string champion;
    // Each field whole is stored; the first one the body lacks ends the read.
    if (in.u32(beginTime)) setBeginTime(static_cast<int32_t>(beginTime));
    if (in.u8(state)) setState(state);
    if (in.u8(round)) setRound(round);
    if (in.u16(score)) setScore(score);
    if (in.u32(lastPeriod)) setLastPeriodId(static_cast<int32_t>(lastPeriod));
    // An empty name is replaced by "--", but a name the body lacks leaves the previous champion in
    // place.
    if (in.text(champion)) lastChampionName = champion.empty() ? "--" : champion;
    if (in.u16(lastRank)) setMyLastRank(lastRank);
    if (in.u8(buffer8)) setBufferLevel(buffer8);
    if (in.u8(joined)) setIsJoin(joined == 1);
    if (in.u16(curRank)) setMyCurRank(curRank);
    // The next push then finds a count of 0 and opens the list with a stage header.
    m_pFightList->removeAllObjects();
}

void QD_KingDataManager::sc_king_sign(SerBuffer* buffer)
{
    uint8_t result = 0;
    if (!playermsg::WireReader(buffer).u8(result)) return;
    switch (result) {
    case 1:
        QD_Message::toast("报名成功");
        // Marks the player as joined at once, without another state request.
        setIsJoin(true);
        break;
    case 2: QD_Message::toast("报名失败，报名人数已满"); break;
    case 3: QD_Message::toast("报名失败，报名时间已过"); break;
    default: break;
    }
}

void QD_KingDataManager::sc_king_buff(SerBuffer* buffer)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    playermsg::WireReader in(buffer);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    switch (result) {
    case 1: {
        uint8_t unused = 0, level = 0;
        // This byte has to be consumed to reach the level behind it. If either is missing, the
        // level keeps its value.
        in.u8(unused);
        if (in.u8(level)) setBufferLevel(level);
        break;
    }
    case 2: QD_Message::toast("激励已满，不能再激励"); break;
    case 3: QD_Message::toast("资源不足"); break;
    case 4: QD_Message::toast("未报名皇权"); break;
    default: QD_Message::toast("现在不能激励"); break;
    }
}

bool QD_KingDataManager::sc_king_new_fight(SerBuffer* buffer)
{
    QD_KingFightUnit* fight = QD_KingFightUnit::create();
    playermsg::WireReader in(buffer);
    uint8_t type = 0;
    uint64_t uid = 0;
    in.text(fight->nameA);
    in.text(fight->nameB);
    in.u8(type);
    // The uid is the last field, so this one check covers the names and the type before it. The
    // fight is autoreleased and not yet in the list, so returning here leaks nothing.
    if (!in.u64(uid)) {
        engine::CCLog("[Error]:king fight push 12130 cut short; not listed");
        return false;
    }
    fight->setType(type);
    fight->setFightReplayUID(uid);

    // Taken before the fight is added, so it is also the index the fight will get.
    const unsigned int count = m_pFightList->count();
    // The cast yields null for a text line, which is how a list ending in one is told from a list
    // ending in a fight.
    auto* last = count > 0 ? dynamic_cast<QD_KingFightUnit*>(m_pFightList->objectAtIndex(count - 1)) : nullptr;
    // After a text line (a header or a champion line) no header goes in.
    const bool lastIsText = count > 0 && !last;
    const bool needsHeader = count == 0 || (last && last->stage() != fight->stage());
    m_pFightList->addObject(fight);
    if (needsHeader && !lastIsText) {
        // Inserting at count pushes the new fight down one place. With five entries ending in a
        // stage 3 fight, a stage 2 fight lands at index 5, then its header takes index 5 and the
        // fight moves to 6.
        m_pFightList->insertObject(
                QD_KingFightUnitDescrible::create(QD_KingFightUnitDescrible::kStageHeader,
                                                  kingtext::stageHeader(fight->stage())),
                count);
        // Sits inside the header branch, so only a final that opens its stage adds a champion
        // line. A type of 0x81 is stage 1 with bit 7 set, so nameA is named champion.
        if (fight->stage() == 1) {
            m_pFightList->addObject(QD_KingFightUnitDescrible::create(
                    QD_KingFightUnitDescrible::kChampionLine, "恭喜" + fight->winner() + "获得了本轮的冠军"));
            scheduleReenter();
        }
    }
    fight->setIsNew(true);
    return true;
}

void QD_KingDataManager::scheduleReenter()
{
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    // With no running scene there is nothing to carry the delay, and the state is not asked again.
    if (!scene) return;
    scene->runAction(engine::CCSequence::create(
            engine::CCDelayTime::create(kReenterDelay),
            engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&QD_KingDataManager::reenter)),
            nullptr));
}

void QD_KingDataManager::reenter()
{
    // A manager replaced since (a new login) asks nothing.
    if (g_kingDataManager == this) cs_king_enter();
}

void QD_KingDataManager::onServerMsgRecv(engine::CCNode*, void* response)
{
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    switch (playermsg::openReply(data)) {
    case kStateReply: sc_king_enter(data); break;
    // Stores only the first sign-up time and leaves State as it was.
    case kNotOpenPush: {
        uint32_t firstSign = 0;
        if (playermsg::WireReader(data).u32(firstSign)) setFirstSignTime(static_cast<int32_t>(firstSign));
        break;
    }
    case kSignReply: sc_king_sign(data); break;
    case kBuffReply: sc_king_buff(data); break;
    default: break;
    }
}
