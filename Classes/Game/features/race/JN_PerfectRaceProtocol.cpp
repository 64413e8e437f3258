/*
 * Turns the race's network messages into record objects and carries replays from a record window
 * to the battle scene and back. The read methods fill records field by field in wire order, and
 * the match record then derives scores, names and single fights from its replay ids and win flags.
 * For replays, a delegate stores its request and sends it through the race interface, then builds
 * and pushes a battle scene from the answer. One file-wide call-back object links that scene to
 * the delegate, so a replay can be asked for again while the delegate still lives.
 */
#include "features/race/JN_PerfectRaceProtocol.h"

#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "features/race/JN_PerfectRaceInterface.h"
#include "model/battle/FightRecords.h"
#include "model/battle/QD_NetStructFight.h"
#include "features/battle/QD_SceneGame.h"
#include "cocoa/CCArray.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "ui/nav/JN_FunctionManager.h"
#include "platform/CCCommon.h"
#include "model/player/detail/WireReader.h"

namespace {

constexpr float kRaceProtocolWaitSeconds = 15.0f;
constexpr uint8_t kRaceReplayExpired = 2;

// Indexed directly by step, so the order is fixed and the size must agree with the upper bound 23
// checked in getStatusString.
const char* const kStepTexts[24] = {
        "下次报名倒计时:",     "火热报名中...",       "等待预选赛第一场:", "预选赛第一场直播中:",
        "等待预选赛第二场:",   "预选赛第二场直播中:", "等待预选赛第三场:", "预选赛第三场直播中:",
        "等待预选赛第四场:",   "预选赛第四场直播中:", "等待预选赛第五场:", "预选赛第五场直播中:",
        "等待预选赛第六场:",   "预选赛第六场直播中:", "等待预选赛第七场:", "预选赛第七场直播中:",
        "等待预选赛第八场:",   "预选赛第八场直播中:", "四强赛准备:",       "四强赛直播中:",
        "半决赛准备:",         "半决赛直播中:",       "决赛准备:",         "决赛场直播中:",
};

/// A u16 count and that many items, taken only whole (the list is left as it
/// was otherwise). A count larger than the body reads nothing and moves the
/// read position to the end, so no later field is read from the list's bytes.
template <typename T, typename Read>
bool readList(playermsg::WireReader& in, std::vector<T>& out, size_t itemBytes, Read readItem)
{
    uint16_t count = 0;
    if (!in.u16(count)) return false;
    SerBuffer* buf = in.buffer();
    // The size is checked before anything is reserved or read: a count of 3 with 8-byte items
    // needs 24 bytes left. itemBytes must equal what readItem consumes, or the check proves
    // nothing.
    if (buf->remaining() < static_cast<size_t>(count) * itemBytes) {
        buf->m_nReadPos = static_cast<uint32_t>(buf->m_vecData.size());
        return false;
    }
    std::vector<T> items;
    items.reserve(count);
    for (uint16_t i = 0; i < count; ++i) items.push_back(readItem(buf));
    // The swap comes last, so the old content is replaced only by a complete list.
    out.swap(items);
    return true;
}

/// The battle scene's replay target: it lives as long as the program, so the
/// scene's plain pointer to it never dangles, and it reaches the delegate
/// that pushed the replay only while that delegate exists.
class ReplayCallBack : public engine::CCObject {
public:
    void fire()
    {
        if (active) active->onReplayCallBack();
    }
    // Not owned. Set when a replay is pushed and cleared by that delegate's destructor.
    JN_RaceRecordDelegate* active = nullptr;
};

ReplayCallBack g_replayCallBack;

}  // namespace

std::string getStatusString(int step)
{
    if (step < 0 || step > 23) return "未知状态";
    return kStepTexts[step];
}

// Only the live steps of the bracket have a round name; the preparation steps 18, 20 and 22 give
// an empty string.
std::string getMatchRound(int step)
{
    switch (step) {
        case 19: return "四强赛";
        case 21: return "半决赛";
        case 23: return "决赛";
        default: return "";
    }
}

bool JN_RacePos::read(SerBuffer* buf)
{
    if (!buf) return false;
    playermsg::WireReader in(buf);
    // The order of these reads is the message layout: swapping two of them or leaving one out
    // shifts every field after it.
    in.u32(m_nRoleId);
    in.text(m_szRoleName);
    in.u8(m_nIsMale);
    in.u8(m_nTitle);
    in.u32(m_nHead);
    in.u8(m_nPos);
    return in.ok();
}

bool JN_RaceFighter::read(SerBuffer* buf)
{
    if (!buf) return false;
    playermsg::WireReader in(buf);
    in.u32(m_nRoleId);
    in.text(m_szRoleName);
    in.u64(m_nFightPower);
    in.u16(m_nRoleLevel);
    in.u8(m_nIsMale);
    in.u8(m_nTitle);
    in.u32(m_nHead);
    return in.ok();
}

bool JN_RaceRecord::read(SerBuffer* buf)
{
    if (!buf) return false;
    playermsg::WireReader in(buf);
    in.text(m_szAtkName);
    in.text(m_szDefName);
    // Kept apart from the reader's own state, because a list whose count is too large is refused
    // here without a failed read; the final result needs both.
    bool whole = in.ok();
    if (whole) {
        whole = readList(in, m_vecReplayIds, 8, [](SerBuffer* b) {
            uint64_t id = 0;
            b->ReadUINT64(&id);
            return id;
        });
    }
    in.u32(m_nAtkRoleId);
    in.u32(m_nDefRoleId);
    in.u64(m_nAtkFightPower);
    in.u64(m_nDefFightPower);
    in.u8(m_nStep);
    in.u8(m_nGroupId);
    in.u8(m_nAtkIsMale);
    in.u8(m_nDefIsMale);
    in.u8(m_nAtkTitle);
    in.u8(m_nDefTitle);
    in.u32(m_nAtkHead);
    in.u32(m_nDefHead);
    // The flags are read only if everything before them arrived. Their count is not compared with
    // the number of replay ids; winFlag covers a shorter list.
    if (whole && in.ok()) {
        whole = readList(in, m_vecWinFlags, 1, [](SerBuffer* b) {
            uint8_t flag = 0;
            b->ReadUINT8(&flag);
            return flag != 0;
        });
    }
    return whole && in.ok();
}

// Credits each fight to a side of the match, not to that fight's attacker. Flags 1, 1, 0 give atk
// the first fight, def the second (def attacked and won) and def the third (atk attacked and
// lost), so 1:2.
void JN_RaceRecord::countWins(int& atkWins, int& defWins) const
{
    atkWins = 0;
    defWins = 0;
    for (size_t i = 0; i < m_vecReplayIds.size(); ++i) {
        const bool attackerWon = winFlag(i);
        const bool atkSideAttacks = i % 2 == 0;
        if (attackerWon == atkSideAttacks) ++atkWins;
        else ++defWins;
    }
}

void JN_RaceRecord::getResult(int& winnerWins, int& loserWins, std::string& winnerName, std::string& loserName) const
{
    int atk = 0;
    int def = 0;
    countWins(atk, def);
    if (def > atk) {
        winnerWins = def;
        loserWins = atk;
        winnerName = m_szDefName;
        loserName = m_szAtkName;
    } else {
        winnerWins = atk;
        loserWins = def;
        winnerName = m_szAtkName;
        loserName = m_szDefName;
    }
}

void JN_RaceRecord::getScore(int& more, int& fewer) const
{
    int atk = 0;
    int def = 0;
    countWins(atk, def);
    more = atk > def ? atk : def;
    // Every fight counts for exactly one side, so the remainder is the other side's wins: 3 fights
    // with 2 won leave 1.
    fewer = static_cast<int>(m_vecReplayIds.size()) - more;
}

void JN_RaceRecord::getName(std::string& first, std::string& second) const
{
    int atk = 0;
    int def = 0;
    countWins(atk, def);
    if (atk > def) {
        first = m_szAtkName;
        second = m_szDefName;
    } else {
        first = m_szDefName;
        second = m_szAtkName;
    }
}

// Splits the match into fights, swapping the two players in odd ones so that each round's atk is
// the one who attacked. The running totals stay tied to the match sides and are swapped only when
// stored: flags 1, 1, 0 give the scores 1:0, 1:1 and 1:2, each from that round's attacker's view.
bool JN_RaceRecord::resolvRaceRecord(engine::CCArray** out) const
{
    if (!out || !*out) return false;
    int atkWins = 0;
    int defWins = 0;
    for (size_t i = 0; i < m_vecReplayIds.size(); ++i) {
        auto* round = new JN_RaceRoundRecord();
        const bool even = i % 2 == 0;
        round->m_szAtkName = even ? m_szAtkName : m_szDefName;
        round->m_szDefName = even ? m_szDefName : m_szAtkName;
        round->m_nAtkRoleId = even ? m_nAtkRoleId : m_nDefRoleId;
        round->m_nDefRoleId = even ? m_nDefRoleId : m_nAtkRoleId;
        round->m_nAtkIsMale = even ? m_nAtkIsMale : m_nDefIsMale;
        round->m_nDefIsMale = even ? m_nDefIsMale : m_nAtkIsMale;
        round->m_nAtkHead = even ? m_nAtkHead : m_nDefHead;
        round->m_nDefHead = even ? m_nDefHead : m_nAtkHead;
        const bool flag = winFlag(i);
        round->m_bIsAtkWin = flag;
        round->m_nStep = m_nStep;
        round->m_nGroupId = m_nGroupId;
        round->m_nRecordUID = m_vecReplayIds[i];
        if (even) {
            atkWins += flag ? 1 : 0;
            defWins += flag ? 0 : 1;
            round->m_nAtkScore = atkWins;
            round->m_nDefScore = defWins;
        } else {
            defWins += flag ? 1 : 0;
            atkWins += flag ? 0 : 1;
            round->m_nAtkScore = defWins;
            round->m_nDefScore = atkWins;
        }
        (*out)->addObject(round);
        // Gives up the reference from new; the array's own reference keeps the round alive.
        round->release();
    }
    return (*out)->count() > 0;
}

// ---- Replay road -----------------------------------------------------------

JN_RaceRecordDelegate::~JN_RaceRecordDelegate()
{
    // Only the delegate currently registered clears the link, so closing another window leaves a
    // running replay's call-back intact.
    if (g_replayCallBack.active == this) g_replayCallBack.active = nullptr;
}

JN_RaceRecordDelegate* JN_RaceRecordDelegate::replayingDelegate() { return g_replayCallBack.active; }

void JN_RaceRecordDelegate::onReplayCallBack()
{
    // An id of 0 means no replay was requested yet. The arguments are this object's own members,
    // so onRecrodRequest assigns them to themselves, which changes nothing.
    if (m_nReplayId != 0) onRecrodRequest(m_nReplayId, m_szFirstName, m_szSecondName);
}

void JN_RaceRecordDelegate::onRecrodRequest(uint64_t replayId, const std::string& firstName,
                                            const std::string& secondName)
{
    if (!JN_FunctionManager::hasInstance()) return;
    auto* race = JN_FunctionManager::getInstance()->queryFunctionByType<JN_PerfectRaceInterface>(
            JN_PerfectRaceInterface::kType);
    if (!race) return;
    m_nReplayId = replayId;
    m_szFirstName = firstName;
    m_szSecondName = secondName;
    QD_Message::sharedQD_Message()->showMessage("", kRaceProtocolWaitSeconds);
    race->cs_race_replay(replayId);
}

void JN_RaceRecordDelegate::sc_race_replay(SerBuffer* buffer)
{
    // Done before any parsing, so the waiting indicator also goes away when the answer is empty,
    // expired or broken.
    QD_Message::sharedQD_Message()->removeALLMessage();
    uint8_t result = 0;
    if (!buffer || !buffer->ReadUINT8(&result)) return;
    if (result == kRaceReplayExpired) {
        QD_Message::sharedQD_Message()->showMessage("战报已过期");
        return;
    }
    QD_NetStructFight reader;
    sc_fight* fight = reader.sc_fight_request(buffer);
    if (!fight) {
        engine::CCLog("[Error]:race replay answer without a whole fight; nothing played");
        return;
    }
    fight->kind = kReplayFightKind;
    fight->replayTarget = &g_replayCallBack;
    // The selector is typed on the base class, so it is valid only together with a target that
    // really is a ReplayCallBack.
    fight->replaySelector = static_cast<engine::CallFuncSelector>(&ReplayCallBack::fire);
    g_replayCallBack.active = this;
    engine::CCScene* scene = QD_SceneGame::scene(fight, m_szSecondName.c_str(), m_szFirstName.c_str(), nullptr);
    if (scene && engine::CCDirector::hasSharedDirector()) engine::CCDirector::sharedDirector()->pushScene(scene);
}
