/*
 * Runs the client side of the three-against-three match: it sends the requests, keeps the state
 * the replies bring and creates the windows and cells that show it. One handler is registered for
 * all the reply ids, and onMsgDeliver picks the reader for each message. The match data and lists
 * are created once and refilled in place, so a window may hold on to them between replies.
 * Requests made through sendWaiting put up a waiting message, which the next delivered reply takes
 * down. Fight results and replays are read into a chain of fights and pushed as a battle scene.
 */
#include "features/team3/JN_3v3MatchInterface.h"

#include <algorithm>

#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "model/battle/FightRecords.h"
#include "model/battle/QD_NetStructFight.h"
#include "cocoa/CCArray.h"
#include "ui/frame/QD_LayerWindow.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "ui/nav/JN_FunctionManager.h"
#include "platform/CCCommon.h"
#include "model/player/detail/Request.h"
#include "model/team3/JN_1v3Record.h"
#include "model/team3/JN_3v3GainResult.h"
#include "model/team3/JN_3v3MatchConfig.h"
#include "model/team3/JN_3v3MatchData.h"
#include "features/team3/JN_3v3MatchMain.h"
#include "model/team3/JN_3v3MatchMember.h"
#include "model/team3/JN_3v3MatchMember2.h"
#include "features/team3/JN_3v3MatchTeamMemberUnit.h"
#include "model/team3/JN_3v3RankMember.h"
#include "features/team3/JN_3v3RankUnit.h"
#include "model/team3/JN_3v3Record.h"
#include "features/team3/JN_3v3ReportUnit.h"
#include "features/team3/JN_GroupPvpFightScene.h"
#include "features/team3/JN_Layer3v3MatchRule.h"
#include "features/team3/JN_Node3v3Entry.h"
#include "model/worldking/detail/Wire.h"

namespace {

// Requests and the replies they name.
constexpr uint16_t k3v3PkInfo = 13501;
constexpr uint16_t k3v3PkOpen = 13502;
constexpr uint16_t k3v3PkClose = 13504;
constexpr uint16_t k3v3Refresh = 13505;
constexpr uint16_t k3v3RefreshReply = 13506;
constexpr uint16_t k3v3Fight = 13507;
constexpr uint16_t k3v3FightResult = 13508;
constexpr uint16_t k3v3Rank = 13510;
constexpr uint16_t k3v3RankReply = 13511;
constexpr uint16_t k3v3Record = 13513;
constexpr uint16_t k3v3RecordReply = 13514;
constexpr uint16_t k3v3SelfRecord = 13516;
constexpr uint16_t k3v3SelfRecordReply = 13517;
constexpr uint16_t k3v3Move = 13519;
constexpr uint16_t k3v3MoveReply = 13520;
constexpr uint16_t k3v3StatusValue = 13521;
constexpr uint16_t k3v3FightError = 13522;
constexpr uint16_t k3v3Replay = 13523;
constexpr uint16_t k3v3ReplayReply = 13524;
constexpr uint16_t k3v3SelfReplay = 13525;
constexpr uint16_t k3v3SelfReplayReply = 13526;
constexpr uint16_t k3v3NewStatus = 13531;
constexpr uint16_t k3v3NewStatusReply = 13532;

// A single selector serves the whole reply table; the message id is told apart later, in
// onMsgDeliver.
engine::NodeDataSelector matchReplyHandler()
{
    return static_cast<engine::NodeDataSelector>(&JN_3v3MatchInterface::onServerMsgRecv);
}

/// A member list into `list`: a u16 count; when it is nonzero the list is
/// emptied and refilled, stopping at the first member whose role id is cut.
/// True when the list was refilled.
template <typename Member>
bool readTeamInto(SerBuffer* buf, engine::CCArray* list)
{
    uint16_t count = 0;
    // A count of zero keeps the old members, unlike readPageInto, and leaves the buffer just
    // behind the count, so the next field can still be read.
    if (!buf->ReadUINT16(&count) || count == 0) return false;
    list->removeAllObjects();
    // A count of 3 whose third member is cut leaves two members in the list, and the result is
    // still true.
    worldkingwire::readRows<Member>(buf, list, count);
    return true;
}

/// A page's rows into `list`, which always holds the reply's rows only (an
/// empty page empties it); rows stop at the first one that is cut.
template <typename Row>
void readPageInto(SerBuffer* buf, engine::CCArray* list)
{
    uint16_t count = 0;
    if (!buf->ReadUINT16(&count)) return;
    // Emptied only after the count has been read, so a reply that ends before it leaves the
    // previous page standing.
    list->removeAllObjects();
    worldkingwire::readRows<Row>(buf, list, count);
}

/// u16 count and that many fight records; false (every record read so far
/// freed, `fights` emptied) when a record is cut.
bool readFights(SerBuffer* buf, std::vector<sc_fight*>& fights, const char* message)
{
    uint16_t count = 0;
    // If the count is missing it stays 0: the loop is skipped and the result is true with no
    // fights.
    buf->ReadUINT16(&count);
    QD_NetStructFight reader;
    for (uint16_t i = 0; i < count; ++i) {
        sc_fight* fight = reader.sc_fight_request(buf);
        if (!fight) {
            engine::CCLog("[Error]:%s: fight %u of %u cannot be read; the match is not played", message,
                          static_cast<unsigned>(i + 1), static_cast<unsigned>(count));
            // The records are plain pointers that belong to the caller until a scene takes them,
            // so they must be freed here. With a count of 3 and the second record cut, the first
            // is freed and the caller gets an empty list. Whatever follows in the buffer can no
            // longer be located, which is why callers stop reading on false.
            for (sc_fight* read : fights) freeFightRecord(read);
            fights.clear();
            return false;
        }
        fights.push_back(fight);
    }
    return true;
}

/// Pushes the 3v3 battle scene for a chain; the scene owns the fights.
void playChain(std::vector<sc_fight*>& fights, JN_3v3GainResult* outcome, engine::CCArray* top,
               engine::CCArray* bottom)
{
    engine::CCScene* scene = JN_GroupPvpFightScene::scene(fights, outcome, top, bottom);
    if (scene && engine::CCDirector::hasSharedDirector()) engine::CCDirector::sharedDirector()->pushScene(scene);
}

}  // namespace

// Registered in this order.
const int JN_3v3MatchInterface::kReplies[13] = {
        k3v3NewStatusReply, k3v3PkOpen,      k3v3PkClose,         k3v3StatusValue, k3v3RefreshReply,
        k3v3FightResult,    k3v3RankReply,   k3v3RecordReply,     k3v3SelfRecordReply, k3v3MoveReply,
        k3v3FightError,     k3v3ReplayReply, k3v3SelfReplayReply,
};

// The objects made here are held by one reference each until the destructor releases them, so the
// readers use them without null checks.
JN_3v3MatchInterface::JN_3v3MatchInterface()
    : m_pMatchData(new JN_3v3MatchData()),
      m_pSelfTeamList(worldkingwire::newArray()),
      m_pOtherTeamList(worldkingwire::newArray()),
      m_pRankList(worldkingwire::newArray()),
      m_pSelfRecordList(worldkingwire::newArray()),
      m_pRecordList(worldkingwire::newArray()),
      m_pConfig(new JN_3v3MatchConfig())
{
    // A missing file leaves the configuration empty.
    m_pConfig->init(kConfigFile);
    // Registration comes last, when all the objects a reply may write into exist.
    SocketClient* socket = SocketClient::getInstance();
    for (int id : kReplies) socket->registerResponseObject(id, matchReplyHandler(), this);
}

JN_3v3MatchInterface::~JN_3v3MatchInterface()
{
    if (SocketClient::isAlive()) {
        // Walks the same table as the constructor, so an id added to kReplies is both registered
        // and withdrawn.
        for (int id : kReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    }
    m_pMatchData->release();
    m_pSelfTeamList->release();
    m_pOtherTeamList->release();
    m_pRankList->release();
    m_pSelfRecordList->release();
    m_pRecordList->release();
    m_pConfig->release();
}

// Callers must be ready for null, which is the answer as long as the function manager does not
// exist.
JN_3v3MatchInterface* JN_3v3MatchInterface::current()
{
    if (!JN_FunctionManager::hasInstance()) return nullptr;
    return JN_FunctionManager::getInstance()->queryFunctionByType<JN_3v3MatchInterface>(kType);
}

// ---- Windows -------------------------------------------------------------

QD_LayerWindow* JN_3v3MatchInterface::createEntryDialog() { return JN_Node3v3Entry::create(); }

QD_LayerWindow* JN_3v3MatchInterface::createFunctionDialog()
{
    auto* window = new JN_3v3MatchMain();
    // The window must be initialised before it is given its data source; if either step fails it
    // is destroyed and no request goes out.
    if (!window->init() || !window->setDataSource(this)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    // Sent only once the window stands. The window starts on the state already held, and the reply
    // brings the current standing.
    cs_team_pk_info();
    return window;
}

void JN_3v3MatchInterface::onEntryClicked(engine::CCObject*)
{
    // When the window cannot be built, the present page stays.
    if (QD_LayerWindow* window = createFunctionDialog()) replaceMainSceneSubLayer(window);
}

void JN_3v3MatchInterface::onLoadingScene() { cs_team_new_status(); }

// ---- Cells ---------------------------------------------------------------

JN_3v3MatchTeamMemberUnit* JN_3v3MatchInterface::createTeamMemberUnit(JN_3v3MatchMember* member, int order, bool flag)
{
    JN_3v3MatchTeamMemberUnit* cell = JN_3v3MatchTeamMemberUnit::create();
    // Creation takes no data, so the cell is filled in a second step; a failed creation is passed
    // on as null.
    if (cell) cell->setData(member, order, flag);
    return cell;
}

JN_3v3MatchOtherTeamMemberUnit* JN_3v3MatchInterface::createOtherTeamMemberUnit(JN_3v3MatchMember* member, int order,
                                                                                bool flag)
{
    JN_3v3MatchOtherTeamMemberUnit* cell = JN_3v3MatchOtherTeamMemberUnit::create();
    if (cell) cell->setData(member, order, flag);
    return cell;
}

JN_3v3RoleIconUnit* JN_3v3MatchInterface::createRoleIconUnit(ShowModel model, JN_3v3MatchMember* member, bool flag,
                                                             int order)
{
    JN_3v3RoleIconUnit* icon = JN_3v3RoleIconUnit::create();
    if (icon) icon->setData(model, member, flag, order);
    return icon;
}

JN_3v3RankUnit* JN_3v3MatchInterface::createRankUnit(JN_3v3RankMember* row) { return JN_3v3RankUnit::create(this, row); }

JN_3v3ReportUnit* JN_3v3MatchInterface::creatrSelfReportUnit(JN_3v3Record* record)
{
    return JN_3v3ReportUnit::create(record);
}

JN_3v3ReportUnit* JN_3v3MatchInterface::creatr1v3ReportUnit(JN_1v3Record* record)
{
    return JN_3v3ReportUnit::create(record);
}

JN_Layer3v3MatchRule* JN_3v3MatchInterface::creatr3v3MatchRule() { return JN_Layer3v3MatchRule::create(); }

// ---- Requests ------------------------------------------------------------

void JN_3v3MatchInterface::sendWaiting(uint16_t id, uint16_t replyId, const std::function<void(SerBuffer&)>& body)
{
    // Shown before sending, so that the removal in onMsgDeliver follows it.
    QD_Message::sharedQD_Message()->showMessage("", kWaitSeconds);
    // The bodies passed in capture their callers' arguments by reference, so they have to be run
    // before this call returns and must not be stored for later.
    playermsg::send(id, replyId, body);
}

// Waits under the closed reply's id even though an open match answers with 13502; onMsgDeliver
// settles the wait in that case.
void JN_3v3MatchInterface::cs_team_pk_info() { sendWaiting(k3v3PkInfo, k3v3PkClose, [](SerBuffer&) {}); }

// In the reply, sc_team_refresh takes 1 for the player's own team and 2 for the other.
void JN_3v3MatchInterface::cs_team_refresh(unsigned char which)
{
    sendWaiting(k3v3Refresh, k3v3RefreshReply, [&](SerBuffer& body) { body.WriteUINT8(which); });
}

void JN_3v3MatchInterface::cs_team_fight() { sendWaiting(k3v3Fight, k3v3FightResult, [](SerBuffer&) {}); }

void JN_3v3MatchInterface::cs_team_rank() { sendWaiting(k3v3Rank, k3v3RankReply, [](SerBuffer&) {}); }

void JN_3v3MatchInterface::cs_team_record() { sendWaiting(k3v3Record, k3v3RecordReply, [](SerBuffer&) {}); }

void JN_3v3MatchInterface::cs_team_self_record()
{
    sendWaiting(k3v3SelfRecord, k3v3SelfRecordReply, [](SerBuffer&) {});
}

// The reply, 13520, has no reader here, but it is in kReplies, so its arrival still takes down the
// waiting message.
void JN_3v3MatchInterface::cs_team_move(unsigned char first, unsigned char second)
{
    sendWaiting(k3v3Move, k3v3MoveReply, [&](SerBuffer& body) {
        body.WriteUINT8(first);
        body.WriteUINT8(second);
    });
}

// Sent without a waiting message, as it runs while a scene is loading; its reply changes nothing
// but the open flag.
void JN_3v3MatchInterface::cs_team_new_status() { playermsg::send(k3v3NewStatus, k3v3NewStatusReply); }

void JN_3v3MatchInterface::cs_team_fight_replay(const std::vector<uint64_t>& ids)
{
    sendWaiting(k3v3Replay, k3v3ReplayReply, [&](SerBuffer& body) {
        // The count field is a u16, so the count and the loop share one limit and always agree.
        // For 70000 ids both stop at 65535; the bare cast would announce 4464.
        body.WriteUINT16(static_cast<uint16_t>(std::min<size_t>(ids.size(), 0xFFFF)));
        for (size_t i = 0; i < ids.size() && i < 0xFFFF; ++i) body.WriteUINT64(ids[i]);
    });
}

void JN_3v3MatchInterface::cs_team_self_fight_replay(const std::vector<uint64_t>& ids)
{
    // Same body as cs_team_fight_replay under different message ids; both replies end in
    // sc_team_fight_replay.
    sendWaiting(k3v3SelfReplay, k3v3SelfReplayReply, [&](SerBuffer& body) {
        body.WriteUINT16(static_cast<uint16_t>(std::min<size_t>(ids.size(), 0xFFFF)));
        for (size_t i = 0; i < ids.size() && i < 0xFFFF; ++i) body.WriteUINT64(ids[i]);
    });
}

// ---- Replies -------------------------------------------------------------

void JN_3v3MatchInterface::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    // Has to come before the readers, or it would also remove the toasts they show. It runs even
    // when there is no buffer, so the wait ends in any case.
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (!buffer) return;
    switch (messageId) {
        case k3v3PkOpen:
            // The open match answers the standing's request in place of the closed one.
            if (SocketClient::isAlive()) SocketClient::getInstance()->settleAnsweredInPlace(k3v3PkClose);
            sc_team_pk_open(buffer);
            break;
        case k3v3PkClose: sc_team_pk_close(buffer); break;
        case k3v3RefreshReply: sc_team_refresh(buffer); break;
        case k3v3FightResult: sc_team_fight_result(buffer); break;
        case k3v3RankReply: sc_team_rank(buffer); break;
        case k3v3RecordReply: sc_team_record(buffer); break;
        case k3v3SelfRecordReply: sc_team_self_record(buffer); break;
        case k3v3StatusValue: buffer->ReadUINT16(&m_nStatusValue); break;
        case k3v3FightError: sc_team_fight_error(buffer); break;
        // The text is used only in the log line for a fight that cannot be read.
        case k3v3ReplayReply: sc_team_fight_replay(buffer, "13524"); break;
        case k3v3SelfReplayReply: sc_team_fight_replay(buffer, "13526"); break;
        case k3v3NewStatusReply: {
            uint8_t open = 0;
            // A reply without its byte leaves the flag as it was.
            if (buffer->ReadUINT8(&open)) m_bIsOpen = open != 0;
            break;
        }
        default: break;  // 13520 is the main window's
    }
}

void JN_3v3MatchInterface::sc_team_pk_open(SerBuffer* buf)
{
    // The message itself says that the match is open, so the flag is set even if the rest is cut.
    // The fields are then stored one by one: those that arrived are kept, and the ones behind the
    // cut hold their former values.
    m_bIsOpen = true;
    uint64_t power = 0;
    uint32_t rank = 0;
    uint32_t score = 0;
    uint8_t refreshSelf = 0;
    uint8_t refreshOther = 0;
    if (!buf->ReadUINT64(&power)) return;
    m_pMatchData->setSelfFightPower(power);
    if (!buf->ReadUINT32(&rank)) return;
    m_pMatchData->setSelfRank(rank);
    if (!buf->ReadUINT32(&score)) return;
    m_pMatchData->setSelfScore(score);
    if (!buf->ReadUINT8(&refreshSelf)) return;
    m_pMatchData->setRefreshSelf(refreshSelf);
    if (!buf->ReadUINT8(&refreshOther)) return;
    m_pMatchData->setRefreshOther(refreshOther);
    // A team sent with count 0 leaves the list from an earlier reply in place, and reading goes on
    // with the next field.
    readTeamInto<JN_3v3MatchMember>(buf, m_pSelfTeamList);
    readTeamInto<JN_3v3MatchMember>(buf, m_pOtherTeamList);
    uint32_t closeAt = 0;
    if (buf->ReadUINT32(&closeAt)) m_pMatchData->setColosTime(closeAt);
}

void JN_3v3MatchInterface::sc_team_pk_close(SerBuffer* buf)
{
    m_bIsOpen = false;
    uint64_t power = 0;
    uint32_t score = 0;
    uint32_t rank = 0;
    uint32_t next = 0;
    if (!buf->ReadUINT64(&power)) return;
    m_pMatchData->setSelfFightPower(power);
    // The score comes before the rank here, the reverse of sc_team_pk_open. Both are 32-bit
    // values, so mixing up the order would raise no error but swap the two.
    if (!buf->ReadUINT32(&score)) return;
    m_pMatchData->setSelfScore(score);
    if (!buf->ReadUINT32(&rank)) return;
    m_pMatchData->setSelfRank(rank);
    if (!buf->ReadUINT32(&next)) return;
    m_pMatchData->setNextTimeTamp(next);
    // This reply has no own team: m_pSelfTeamList keeps its members, while the list read here goes
    // into the one an open match uses for the other team.
    readTeamInto<JN_3v3MatchMember>(buf, m_pOtherTeamList);
}

void JN_3v3MatchInterface::sc_team_refresh(SerBuffer* buf)
{
    uint8_t which = 0;
    uint8_t result = 0;
    if (!buf->ReadUINT8(&which) || !buf->ReadUINT8(&result)) return;
    // Results 1 (not enough diamonds) and 2 (the event has ended) are told to the player and
    // change nothing; 0 is the only one followed by a team.
    if (result == 1) {
        QD_Message::toast("钻石不足");
        return;
    }
    if (result == 2) {
        QD_Message::toast("活动已结束");
        return;
    }
    if (result != 0 || (which != 1 && which != 2)) return;
    // Returning here when no team came keeps the refresh count from being lowered for a refresh
    // that brought nothing.
    if (!readTeamInto<JN_3v3MatchMember>(buf, which == 1 ? m_pSelfTeamList : m_pOtherTeamList)) return;
    // The remaining refreshes are counted down locally, because no new count is read from this
    // reply. The test stops at 0: 1 becomes 0, and 0 stays.
    if (which == 1 && m_pMatchData->getRefreshSelf() > 0)
        m_pMatchData->setRefreshSelf(m_pMatchData->getRefreshSelf() - 1);
    if (which == 2 && m_pMatchData->getRefreshOther() > 0)
        m_pMatchData->setRefreshOther(m_pMatchData->getRefreshOther() - 1);
}

void JN_3v3MatchInterface::sc_team_fight_result(SerBuffer* buf)
{
    auto* outcome = new JN_3v3GainResult();
    outcome->read(buf);
    m_pMatchData->setSelfRank(outcome->getNewRnak());
    // The reply gives the score as a gain, so it is added (1200 with a gain of 15 becomes 1215),
    // whereas the rank and both refresh counts replace the old values.
    m_pMatchData->setSelfScore(m_pMatchData->getSelfScore() + outcome->getAddScroe());
    m_pMatchData->setRefreshSelf(outcome->getRefreshSelf());
    m_pMatchData->setRefreshOther(outcome->getRefreshOther());

    engine::CCArray* top = worldkingwire::newArray();
    engine::CCArray* bottom = worldkingwire::newArray();
    // These two lists are made for this battle's scene and are separate from the stored teams,
    // which are refilled further down with a different member type.
    readTeamInto<JN_3v3MatchMember2>(buf, top);
    readTeamInto<JN_3v3MatchMember2>(buf, bottom);
    std::vector<sc_fight*> fights;
    // The next teams lie behind the fights, so they can be found only when all the fights were
    // read. After a cut the stored teams stay as they were, though the rank, score and refresh
    // counts above are already taken over.
    if (readFights(buf, fights, "13508")) {
        readTeamInto<JN_3v3MatchMember>(buf, m_pSelfTeamList);
        readTeamInto<JN_3v3MatchMember>(buf, m_pOtherTeamList);
        playChain(fights, outcome, top, bottom);
    }
    // Gives up the references made in this method; the scene must hold its own to whatever it goes
    // on using.
    top->release();
    bottom->release();
    outcome->release();
}

void JN_3v3MatchInterface::sc_team_rank(SerBuffer* buf)
{
    uint32_t rank = 0;
    // A reply without the rank ends here, leaving the previous ranking untouched.
    if (!buf->ReadUINT32(&rank)) return;
    m_pMatchData->setSelfRank(rank);
    readPageInto<JN_3v3RankMember>(buf, m_pRankList);
    // Reversed in place after reading, so the last row received becomes the first in the list.
    m_pRankList->reverseObjects();
}

// These pages hold JN_1v3Record rows, the player's own ones JN_3v3Record rows; the type must match
// the message, since it decides how the bytes are read.
void JN_3v3MatchInterface::sc_team_record(SerBuffer* buf) { readPageInto<JN_1v3Record>(buf, m_pRecordList); }

void JN_3v3MatchInterface::sc_team_self_record(SerBuffer* buf)
{
    readPageInto<JN_3v3Record>(buf, m_pSelfRecordList);
}

void JN_3v3MatchInterface::sc_team_fight_error(SerBuffer* buf)
{
    static const char* const kTexts[] = {"未开放此功能", "数据异常", "体力不足", "活动已关闭"};
    uint8_t reason = 0;
    // Reasons count from 1 and the texts from 0: reason 3 shows the third text, for lack of
    // stamina. Any other value is passed over silently, which also keeps the index inside the
    // table.
    if (buf->ReadUINT8(&reason) && reason >= 1 && reason <= 4) QD_Message::toast(kTexts[reason - 1]);
}

void JN_3v3MatchInterface::sc_team_fight_replay(SerBuffer* buf, const char* message)
{
    uint8_t result = 0;
    if (!buf->ReadUINT8(&result)) return;
    // Result 2 means that the report does not exist and 1 that the fights follow; any other value
    // ends without a word.
    if (result == 2) {
        QD_Message::toast("查询的战报不存在");
        return;
    }
    if (result != 1) return;
    std::vector<sc_fight*> fights;
    // The fights come before the two teams here, whereas in sc_team_fight_result they come after
    // them, so the reading order cannot be shared.
    if (!readFights(buf, fights, message)) return;
    engine::CCArray* top = worldkingwire::newArray();
    engine::CCArray* bottom = worldkingwire::newArray();
    readTeamInto<JN_3v3MatchMember2>(buf, top);
    readTeamInto<JN_3v3MatchMember2>(buf, bottom);
    // A replay has no outcome to show, hence the null; the stored rank, score and teams are not
    // touched.
    playChain(fights, nullptr, top, bottom);
    top->release();
    bottom->release();
}
