/*
 * Connects the World King event to the server and to its windows. Requests go out through
 * playermsg::send; answers and pushes come back through onMsgDeliver, which reads them into the
 * model objects created in the constructor. Those models are handed to the windows built here, so
 * they live as long as the interface. An entry click stores a direction and asks for the event's
 * info; the answer, either the field or the sign-up form, decides which page opens.
 */
#include "features/worldking/JN_WorldKingInterface.h"

#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "cocoa/CCString.h"
#include "ui/frame/QD_LayerWindow.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/player/QD_RoleData.h"
#include "model/player/RoleEventsPort.h"
#include "model/player/detail/Request.h"
#include "features/team/JN_SceneTeamCompare.h"
#include "model/player/QD_DataTeamCompare.h"
#include "features/worldking/JN_LayerWorldKingGuess.h"
#include "features/worldking/JN_LayerWorldKingJoin.h"
#include "features/worldking/JN_LayerWorldKingMain.h"
#include "features/worldking/JN_NodeWorldWarEntry.h"
#include "model/worldking/JN_WorldKingConfigure.h"
#include "model/worldking/JN_WorldKingGuessInfo.h"
#include "model/worldking/JN_WorldKingInfo.h"
#include "model/worldking/JN_WorldKingRecord.h"
#include "model/worldking/JN_WorldKingSelfRecord.h"
#include "model/worldking/JN_WorldKingSignInfo.h"
#include "model/worldking/JN_WorldKingTopFive.h"

namespace {

// Requests and the answers they await.
constexpr uint16_t kKingInfo = 13601;
constexpr uint16_t kKingInfoReply = 13602;
// Has no request of its own: it can arrive in answer to 13601 in place of 13602.
constexpr uint16_t kKingSignInfoReply = 13603;
constexpr uint16_t kKingFirstFive = 13604;
constexpr uint16_t kKingFirstFiveReply = 13605;
constexpr uint16_t kKingKillRank = 13607;
// The rank answers, like those to guess, reset, fight, sign, own replay and purchase, are not in
// kReplies and have no case in onMsgDeliver.
constexpr uint16_t kKingKillRankReply = 13608;
constexpr uint16_t kKingStreakRank = 13610;
constexpr uint16_t kKingStreakRankReply = 13611;
constexpr uint16_t kKingGuessInfo = 13613;
constexpr uint16_t kKingGuessInfoReply = 13614;
constexpr uint16_t kKingGuess = 13615;
constexpr uint16_t kKingGuessReply = 13616;
constexpr uint16_t kKingReset = 13617;
constexpr uint16_t kKingResetReply = 13618;
constexpr uint16_t kKingFight = 13619;
constexpr uint16_t kKingFightReply = 13620;
constexpr uint16_t kKingSign = 13621;
constexpr uint16_t kKingSignReply = 13622;
constexpr uint16_t kKingSelfRecord = 13623;
constexpr uint16_t kKingSelfRecordReply = 13624;
constexpr uint16_t kKingRecord = 13625;
constexpr uint16_t kKingRecordReply = 13626;
// A push: no request in this list asks for it. The same holds for 13634 and 13636.
constexpr uint16_t kKingTimesPush = 13629;
constexpr uint16_t kKingSelfReplay = 13630;
constexpr uint16_t kKingSelfReplayReply = 13631;
// Sent with 0 where the other calls name an answer, as are 13635 and 13639.
constexpr uint16_t kKingReplay = 13632;
constexpr uint16_t kKingFightersPush = 13634;
constexpr uint16_t kKingLeave = 13635;
constexpr uint16_t kKingNewRecordPush = 13636;
constexpr uint16_t kKingViewOther = 13637;
constexpr uint16_t kKingViewOtherReply = 13638;
constexpr uint16_t kKingViewOtherDetail = 13639;
constexpr uint16_t kKingBuyTimes = 13640;
constexpr uint16_t kKingBuyTimesReply = 13641;
constexpr uint16_t kKingActive = 13642;
constexpr uint16_t kKingActiveReply = 13643;

engine::NodeDataSelector kingReplyHandler()
{
    // The cast turns the member function into the general selector type that the socket registers.
    return static_cast<engine::NodeDataSelector>(&JN_WorldKingInterface::onServerMsgRecv);
}

/// Whether a whole team record stands at the read position: u32 role id,
/// string name, u16 level, u64 fight power, u16 count and count entries of
/// three u16. Nothing is consumed.
bool wholeTeamRecordAt(const SerBuffer* buf)
{
    // Looks straight into the bytes, so that a record cut short is noticed before any reading
    // moves the position. The smallest record, with an empty name and no entries, takes 4 + 2 + 2
    // + 8 + 2 = 18 bytes; a name of 5 bytes and 3 entries make it 18 + 5 + 18 = 41.
    const std::vector<uint8_t>& data = buf->m_vecData;
    size_t pos = buf->m_nReadPos;
    // High byte first: the bytes 1 and 44 give 1 * 256 + 44 = 300. There is no bounds check
    // inside, so each use must follow a size test that covers both bytes.
    auto u16At = [&](size_t at) { return static_cast<size_t>(data[at] << 8 | data[at + 1]); };
    // Six bytes are the role id and the length of the name; the name itself is covered by the next
    // test.
    if (pos + 6 > data.size()) return false;
    pos += 4;
    // Skips the length field and as many bytes as it states. The position may now lie past the
    // end, which the next test catches before anything is read there.
    pos += 2 + u16At(pos);
    if (pos + 2 + 8 + 2 > data.size()) return false;
    pos += 2 + 8;
    const size_t generals = u16At(pos);
    pos += 2;
    // Equality is allowed: the record may end exactly where the data ends. Bytes after it do not
    // matter, since a second record can follow.
    return pos + generals * 6 <= data.size();
}

}  // namespace

// Registered in this order: 13602, 13605, 13614, 13624, 13626, 13603, 13634,
// 13629, 13636, 13638, 13643.
const int JN_WorldKingInterface::kReplies[11] = {
        kKingInfoReply,     kKingFirstFiveReply, kKingGuessInfoReply, kKingSelfRecordReply,
        kKingRecordReply,   kKingSignInfoReply,  kKingFightersPush,   kKingTimesPush,
        kKingNewRecordPush, kKingViewOtherReply, kKingActiveReply,
};

// The models are built before any reply is registered, so a message always finds an object to read
// into. Each starts with the one reference that the destructor gives back.
JN_WorldKingInterface::JN_WorldKingInterface()
    : m_pConfigure(JN_WorldKingConfigure::getInstance()),
      m_pInfo(new JN_WorldKingInfo()),
      m_pSignInfo(new JN_WorldKingSignInfo()),
      m_pTopFive(new JN_WorldKingTopFive()),
      m_pGuessInfo(new JN_WorldKingGuessInfo()),
      m_pSelfRecord(new JN_WorldKingSelfRecord()),
      m_pRecord(new JN_WorldKingRecord())
{
    SocketClient* socket = SocketClient::getInstance();
    for (int id : kReplies) socket->registerResponseObject(id, kingReplyHandler(), this);
}

JN_WorldKingInterface::~JN_WorldKingInterface()
{
    // The registrations hold a pointer to this object and must go before it does. The test keeps
    // the destructor from using a socket that is already gone at shutdown.
    if (SocketClient::isAlive()) {
        for (int id : kReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    }
    // m_pConfigure is missing here on purpose of ownership: it is the shared instance and was not
    // created by this class.
    m_pInfo->release();
    m_pSignInfo->release();
    m_pTopFive->release();
    m_pGuessInfo->release();
    m_pSelfRecord->release();
    m_pRecord->release();
}

void JN_WorldKingInterface::requestReplayAgain(int fightKind)
{
    // Kind 10 is an own fight and goes out as 13630; every other kind goes out as 13632. The
    // replay id is the one stored by the time of the call.
    if (fightKind == 10)
        cs_alien_self_fight_replay(getNowReplayID());
    else
        cs_alien_fight_replay(getNowReplayID());
}

JN_WorldKingInterface* JN_WorldKingInterface::current()
{
    // Null is a normal result here, when there is no registry or it holds no such function, so
    // callers have to test for it.
    if (!JN_FunctionManager::hasInstance()) return nullptr;
    return JN_FunctionManager::getInstance()->queryFunctionByType<JN_WorldKingInterface>(kType);
}

void JN_WorldKingInterface::installHooks()
{
    // The hooks find the interface through the registry each time, so they
    // never reach an interface that a reconnect has dropped.
    roleevents::hooks().worldKingInfo = [](uint8_t leftTimes, int restoreTimes) {
        // Writes the same two fields as the 13629 push, so whichever comes last is what the info
        // holds.
        JN_WorldKingInterface* king = current();
        if (!king) return;
        king->getInfo()->setLeftTimes(leftTimes);
        king->getInfo()->setRestoreTimes(restoreTimes);
    };
    WorldKingCompareHooks& compare = JN_NodeTeamCompare::worldKing();
    // The lambdas capture nothing, so they stay valid when one interface replaces another.
    compare.available = [] { return current() != nullptr; };
    compare.isSigned = [] {
        JN_WorldKingInterface* king = current();
        // Without an interface the answer is false, the same as for a player who has not signed
        // up.
        return king && king->getInfo()->getIsSign();
    };
    compare.requestDetail = [](uint32_t roleID) {
        if (JN_WorldKingInterface* king = current()) king->cs_alien_view_other_dtl(static_cast<int>(roleID));
    };
}

const char* JN_WorldKingInterface::errorstr(int code)
{
    // The index is the server's code: 3 gives the text about too few challenges left. Slot 0 only
    // keeps the numbering aligned; code 0 is outside the accepted range and gets the fallback
    // text.
    static const char* const kTexts[18] = {
            "",
            "成功",
            "发起挑战失败，对方的排位已经变化，请稍后重试。",
            "发起挑战失败，挑战次数不足。",
            "发起挑战失败，点的太快了，上一次战斗还在计算中",
            "发起挑战失败，该主攻正在被别的玩家挑战中",
            "发起挑战失败，不能挑战自己",
            "发起挑战失败，钻石不足",
            "发起挑战失败，挑战玩家不存在",
            "发起挑战失败，等级不足",
            "发起挑战失败，vip等级不足",
            "发起挑战失败，不在可挑战的活动状态",
            "发起挑战失败，系统错误",
            "发起挑战失败，未参加报名",
            "发起挑战失败，不在同一个战场",
            "发起挑战失败，挑战玩家不在自己可挑战的排名范围",
            "发起挑战失败，你在冷却时间内",
            "发起挑战失败，目标在冷却时间内",
    };
    // The bounds must grow together with the table, or a new text would never be returned.
    if (code >= 1 && code <= 17) return kTexts[code];
    return "为定义错误";
}

// ---- Windows -------------------------------------------------------------

QD_LayerWindow* JN_WorldKingInterface::createEntryDialog() { return JN_NodeWorldWarEntry::create(this); }

QD_LayerWindow* JN_WorldKingInterface::createFunctionDialog()
{
    auto* window = new JN_LayerWorldKingMain();
    // The source is set before init, and init is skipped when the source is refused. On either
    // failure the release drops the only reference, and the caller gets null. The guess and join
    // dialogs follow the same pattern with their own models.
    if (!window->setDataSource(this) || !window->init(m_pInfo)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}
QD_LayerWindow* JN_WorldKingInterface::createGuessDialog()
{
    auto* window = new JN_LayerWorldKingGuess();
    if (!window->setDataSource(this) || !window->init(m_pGuessInfo)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

QD_LayerWindow* JN_WorldKingInterface::createJoinDialog()
{
    auto* window = new JN_LayerWorldKingJoin();
    if (!window->setDataSource(this) || !window->init(m_pSignInfo)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

void JN_WorldKingInterface::onEntryClicked(engine::CCObject*)
{
    const int limit = m_pConfigure->getLimitLevel();
    // The limit itself is enough: with a limit of 30, level 29 gets the toast "30级开启" and level 30
    // goes on.
    if (QD_RoleData::getInstance()->getLevel() < limit) {
        QD_Message::toast(engine::CCString::createWithFormat("%d级开启", limit)->getCString());
        return;
    }
    setDirection(kWorldKingEnter);
    // The waiting message goes up before the request; sc_alien_info or sc_alien_sign_info takes it
    // down when the answer comes.
    QD_Message::sharedQD_Message()->showMessage("", kWaitSeconds);
    cs_alien_info(kWorldKingEnter);
}

void JN_WorldKingInterface::goSignLayer()
{
    // When the window cannot be built, the page on screen stays.
    if (QD_LayerWindow* window = createJoinDialog()) replaceMainSceneSubLayer(window);
}

void JN_WorldKingInterface::goMainLayer()
{
    // A refresh only wants new data in m_pInfo, so the page on screen is not replaced.
    if (m_eDirection == kWorldKingRefresh) return;
    // A closed event can still be entered while the info lists fighters; only closed and empty
    // together are refused.
    if (!m_pInfo->getisOpen() && m_pInfo->getFighters()->count() == 0) {
        QD_Message::toast("活动尚未开启");
        return;
    }
    if (QD_LayerWindow* window = createFunctionDialog()) replaceMainSceneSubLayer(window);
}

// Asks early for the open flag, which the banner entrance reads when it refreshes.
void JN_WorldKingInterface::onLoadingScene() { cs_alien_active(); }

// ---- Requests ------------------------------------------------------------

void JN_WorldKingInterface::cs_alien_active() { playermsg::send(kKingActive, kKingActiveReply); }

void JN_WorldKingInterface::cs_alien_info(WorldKingDirection direction)
{
    // Must be stored before sending: goMainLayer takes the direction from here when the answer
    // arrives, to tell an entry from a refresh.
    setDirection(direction);
    playermsg::send(kKingInfo, kKingInfoReply);
}

void JN_WorldKingInterface::cs_alien_first_five() { playermsg::send(kKingFirstFive, kKingFirstFiveReply); }

void JN_WorldKingInterface::cs_alien_kill_num_rank(signed char start, signed char count)
{
    // Both values travel as single bytes, start first. A start of 0 and a count of 20 are sent as
    // the bytes 0 and 20; a negative value would arrive as its unsigned form, -1 as 255.
    playermsg::send(kKingKillRank, kKingKillRankReply, [&](SerBuffer& body) {
        body.WriteUINT8(static_cast<uint8_t>(start));
        body.WriteUINT8(static_cast<uint8_t>(count));
    });
}

void JN_WorldKingInterface::cs_alien_kill_continuous_rank(signed char start, signed char count)
{
    playermsg::send(kKingStreakRank, kKingStreakRankReply, [&](SerBuffer& body) {
        body.WriteUINT8(static_cast<uint8_t>(start));
        body.WriteUINT8(static_cast<uint8_t>(count));
    });
}

void JN_WorldKingInterface::cs_alien_guess_info() { playermsg::send(kKingGuessInfo, kKingGuessInfoReply); }

void JN_WorldKingInterface::cs_alien_guess(int coin, signed char type)
{
    // Five bytes: the coin in four, then the type in one. The order is part of the protocol.
    playermsg::send(kKingGuess, kKingGuessReply, [&](SerBuffer& body) {
        body.WriteUINT32(static_cast<uint32_t>(coin));
        body.WriteUINT8(static_cast<uint8_t>(type));
    });
}

void JN_WorldKingInterface::cs_alien_reset() { playermsg::send(kKingReset, kKingResetReply); }

void JN_WorldKingInterface::cs_alien_fight(int roleID, short rank)
{
    // Six bytes: the role id in four, then the rank in two.
    playermsg::send(kKingFight, kKingFightReply, [&](SerBuffer& body) {
        body.WriteUINT32(static_cast<uint32_t>(roleID));
        body.WriteUINT16(static_cast<uint16_t>(rank));
    });
}

void JN_WorldKingInterface::cs_alien_sign() { playermsg::send(kKingSign, kKingSignReply); }

void JN_WorldKingInterface::cs_alien_self_record(signed char start, signed char count)
{
    playermsg::send(kKingSelfRecord, kKingSelfRecordReply, [&](SerBuffer& body) {
        body.WriteUINT8(static_cast<uint8_t>(start));
        body.WriteUINT8(static_cast<uint8_t>(count));
    });
}

void JN_WorldKingInterface::cs_alien_record(signed char start, signed char count)
{
    playermsg::send(kKingRecord, kKingRecordReply, [&](SerBuffer& body) {
        body.WriteUINT8(static_cast<uint8_t>(start));
        body.WriteUINT8(static_cast<uint8_t>(count));
    });
}

void JN_WorldKingInterface::cs_alien_self_fight_replay(long long replayID)
{
    // The replay id takes all 64 bits; a narrower write would cut it and shift the body's length.
    playermsg::send(kKingSelfReplay, kKingSelfReplayReply,
                    [&](SerBuffer& body) { body.WriteUINT64(static_cast<uint64_t>(replayID)); });
}

void JN_WorldKingInterface::cs_alien_fight_replay(long long replayID)
{
    // Differs from the own replay in its message number and in naming no answer to wait for; the
    // body is the same.
    playermsg::send(kKingReplay, 0, [&](SerBuffer& body) { body.WriteUINT64(static_cast<uint64_t>(replayID)); });
}

void JN_WorldKingInterface::cs_alien_leave() { playermsg::send(kKingLeave, 0); }

void JN_WorldKingInterface::cs_alien_view_other(int roleID)
{
    playermsg::send(kKingViewOther, kKingViewOtherReply,
                    [&](SerBuffer& body) { body.WriteUINT32(static_cast<uint32_t>(roleID)); });
}

void JN_WorldKingInterface::cs_alien_view_other_dtl(int roleID)
{
    // Carries the same body as 13637 but names no answer. The compare scene reaches it through the
    // requestDetail hook.
    playermsg::send(kKingViewOtherDetail, 0, [&](SerBuffer& body) { body.WriteUINT32(static_cast<uint32_t>(roleID)); });
}

void JN_WorldKingInterface::cs_alien_buy_times(signed char count)
{
    playermsg::send(kKingBuyTimes, kKingBuyTimesReply,
                    [&](SerBuffer& body) { body.WriteUINT8(static_cast<uint8_t>(count)); });
}

// ---- Answers and pushes --------------------------------------------------

void JN_WorldKingInterface::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    // Tested once here, so the handlers below can use the buffer without checking it again.
    if (!buffer) return;
    switch (messageId) {
        case kKingInfoReply: sc_alien_info(buffer); break;
        case kKingSignInfoReply:
            // The sign-up form answers the field's request in its place.
            if (SocketClient::isAlive()) SocketClient::getInstance()->settleAnsweredInPlace(kKingInfoReply);
            sc_alien_sign_info(buffer);
            break;
        // These answers only update their models; no window is opened or replaced.
        case kKingFirstFiveReply: m_pTopFive->read(buffer); break;
        case kKingGuessInfoReply: m_pGuessInfo->read(buffer); break;
        case kKingSelfRecordReply: m_pSelfRecord->read(buffer); break;
        case kKingRecordReply: m_pRecord->read(buffer); break;
        case kKingTimesPush: sc_alien_update_times(buffer); break;
        // Changes the fighters inside the same info object that 13602 fills, without going through
        // goMainLayer.
        case kKingFightersPush: m_pInfo->readFightersOnly(buffer); break;
        // The push carries nothing the client reads: one more unseen own record.
        case kKingNewRecordPush: m_pInfo->setNewSelfRecord(m_pInfo->getNewSelfRecord() + 1); break;
        case kKingViewOtherReply: sc_alien_view_other(buffer); break;
        case kKingActiveReply: {
            uint8_t open = 0;
            // A message without the byte leaves the flag as it was, rather than closing the event.
            if (buffer->ReadUINT8(&open)) m_pInfo->setisOpen(open != 0);
            break;
        }
        default: break;
    }
}

void JN_WorldKingInterface::sc_alien_info(SerBuffer* buf)
{
    // Read first: goMainLayer decides by the open flag and the fighters just received. The
    // messages are cleared before it runs, so that a toast it shows is not removed along with the
    // waiting message.
    m_pInfo->read(buf);
    QD_Message::sharedQD_Message()->removeALLMessage();
    goMainLayer();
}

void JN_WorldKingInterface::sc_alien_sign_info(SerBuffer* buf)
{
    // The form is filled before the join dialog is built over it. No direction is tested here, so
    // this answer leads to the sign-up page even after a refresh.
    m_pSignInfo->read(buf);
    QD_Message::sharedQD_Message()->removeALLMessage();
    goSignLayer();
}

void JN_WorldKingInterface::sc_alien_update_times(SerBuffer* buf)
{
    uint8_t left = 0;
    uint32_t restore = 0;
    // The fields are taken one at a time: a message that ends after the first byte still updates
    // the attempts left and keeps the old restore value.
    if (!buf->ReadUINT8(&left)) return;
    m_pInfo->setLeftTimes(left);
    if (buf->ReadUINT32(&restore)) m_pInfo->setRestoreTimes(static_cast<int>(restore));
}

void JN_WorldKingInterface::sc_alien_view_other(SerBuffer* buf)
{
    // The message holds two team records, the player's own first and the viewed one second. Each
    // is checked as a whole before it is read, so a message cut short opens no scene.
    if (!wholeTeamRecordAt(buf)) return;
    auto* own = new QD_DataTeamCompare();
    own->read(buf);
    // Looks at the second record, since reading the first has moved the read position past it.
    if (!wholeTeamRecordAt(buf)) {
        own->release();
        return;
    }
    auto* viewed = new QD_DataTeamCompare();
    viewed->read(buf);
    // A player who has signed up sees both teams side by side; anyone else gets the viewed team
    // alone, and the own record is dropped unused.
    engine::CCScene* scene = m_pInfo->getIsSign() ? JN_SceneTeamCompare::scene(viewed, own)
                                                  : JN_SceneTeamCompare::scene(viewed);
    if (scene && engine::CCDirector::hasSharedDirector()) engine::CCDirector::sharedDirector()->pushScene(scene);
    // Given back only after the scene has been made from them. Both are released on this path
    // whether or not a scene was pushed.
    own->release();
    viewed->release();
}
