/*
 * Keeps the three event records in step with the server. Requests go out through playermsg::send,
 * and replies come back to one handler, registered for the ids in replyIds(), which chooses a
 * record by id block and passes the body to an apply function. Those functions read into local
 * variables and touch the record after the last read succeeds; a false return makes the handler
 * log the cut. The tower and lab raids share one function, with lab ids shifted down to the
 * tower's. Raid reports are also written to their cache as they arrive.
 */
#include "model/raid/QD_EventManager.h"

#include <string>
#include <utility>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "model/raid/QD_EventData.h"
#include "model/raid/QD_EventData2.h"
#include "model/raid/QD_EventHarm.h"
#include "model/raid/QD_EventLastReport.h"
#include "model/raid/QD_EventRole.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/QD_Message.h"
#include "platform/CCCommon.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"

namespace {

// Holds the creation reference of the single store, which destroyInstance() gives back.
QD_EventManager* g_eventManager = nullptr;

/// The tower raid's display name.
constexpr const char* kTowerRaidName = "玲珑塔";
constexpr const char* kDungeonName = "无尽深渊";
constexpr const char* kLabRaidName = "战南蛮";

/// The raid ids are the tower's; the lab's twins are these plus 1200.
constexpr int kLabOffset = 12400 - 11200;

/// Size of a reply frame's head before the body: length, flag, id.
constexpr uint32_t kHeadBytes = 5;

using Rows = std::vector<std::pair<std::string, uint64_t>>;

/// n x {string name; u64 harm}; false when the body ends first.
bool readHarmRows(playermsg::WireReader& in, Rows& rows)
{
    // A count of 0 is a valid, empty list. On failure rows may hold the entries read so far, so
    // callers must drop it.
    uint16_t count = 0;
    if (!in.u16(count)) return false;
    for (int i = 0; i < count; ++i) {
        std::string name;
        uint64_t harm = 0;
        if (!in.text(name) || !in.u64(harm)) return false;
        rows.emplace_back(std::move(name), harm);
    }
    return true;
}

void fillHarmList(engine::CCArray* list, const Rows& rows)
{
    // The array is emptied and refilled rather than replaced, so a pointer to it stays good across
    // updates. It retains the autoreleased rows.
    list->removeAllObjects();
    for (const auto& row : rows) list->addObject(QD_EventHarm::create(row.first, row.second));
}

void failureBox(const char* title, const char* text) { QD_Message::sharedQD_Message()->showMessage(title, text, "确定"); }

}  // namespace

const std::vector<uint16_t>& QD_EventManager::replyIds()
{
    // Registration and unregistration both walk this list. A new case in an apply function has no
    // effect until its id is added here.
    static const std::vector<uint16_t> ids = {
            11202, 11203, 11206, 11212, 11213, 11214, 11218, 11217, 11220, 11221, 11227, 11251, 11242, 11244,
            11224, 12402, 12403, 12406, 12412, 12413, 12414, 12418, 12417, 12420, 12421, 12427, 12451, 12442,
            12444, 12424, 11302, 11303, 11305, 11312, 11314, 11322, 11341, 11361, 12501, 11371};
    return ids;
}

QD_EventManager* QD_EventManager::getInstence()
{
    if (!g_eventManager) {
        g_eventManager = new QD_EventManager();
        SocketClient* socket = SocketClient::getInstance();
        const auto handler = static_cast<engine::NodeDataSelector>(&QD_EventManager::onServerMsgRecv);
        // Registering waits until the constructor has built the records, because the handler
        // fetches them by index as soon as a reply comes.
        for (uint16_t id : replyIds()) socket->registerResponseObject(id, handler, g_eventManager);
    }
    return g_eventManager;
}

void QD_EventManager::destroyInstance()
{
    if (!g_eventManager) return;
    QD_EventManager* instance = g_eventManager;
    // Cleared before the release, so hasInstance() is already false while the destructor runs and
    // getInstence() cannot hand out the dying object.
    g_eventManager = nullptr;
    instance->release();
}

bool QD_EventManager::hasInstance() { return g_eventManager != nullptr; }

QD_EventManager::QD_EventManager()
{
    m_pEventList = new engine::CCArray();
    m_pEventList->init();

    // The records must be added in the order of EventIndex: the getters cast by position without
    // checking the type.
    auto* tower = new QD_EventData();
    m_pEventList->addObject(tower);
    // The list now holds the reference that keeps the raid alive, so the raw pointer may still be
    // used below.
    tower->release();
    tower->setEventID(1);
    tower->setEventName(kTowerRaidName);
    tower->loadRank();

    // The dungeon reads its tables in its own constructor and needs no load call here.
    auto* dungeon = new QD_EventData2();
    m_pEventList->addObject(dungeon);
    dungeon->release();
    dungeon->setEventName(kDungeonName);

    auto* lab = new QD_EventData();
    m_pEventList->addObject(lab);
    lab->release();
    lab->setEventID(2);
    lab->setEventName(kLabRaidName);
    lab->loadRank();

    setIsHulaoOnLine(false);
    setIsNanMOnLine(false);
}

QD_EventManager::~QD_EventManager()
{
    // Without a living socket client there is nothing to unregister from. Otherwise the ids must
    // be withdrawn, or replies would still be aimed at this object after its end.
    if (SocketClient::isAlive())
        for (uint16_t id : replyIds()) SocketClient::getInstance()->unregisterResponseObject(id, this);
    m_pEventList->release();
}

QD_EventData* QD_EventManager::towerRaid() const
{
    return static_cast<QD_EventData*>(m_pEventList->objectAtIndex(kTowerRaid));
}

QD_EventData2* QD_EventManager::endlessDungeon() const
{
    return static_cast<QD_EventData2*>(m_pEventList->objectAtIndex(kEndlessDungeon));
}

QD_EventData* QD_EventManager::labRaid() const
{
    return static_cast<QD_EventData*>(m_pEventList->objectAtIndex(kLabRaid));
}

void QD_EventManager::saveEvent()
{
    // The list mixes two record types. The cast gives null for the dungeon, which leaves just the
    // two raids to save.
    for (unsigned int i = 0; i < m_pEventList->count(); ++i)
        if (auto* raid = dynamic_cast<QD_EventData*>(m_pEventList->objectAtIndex(i))) raid->saveRank();
}

// --- Requests ---

bool QD_EventManager::cs_hula_open_time()
{
    playermsg::send(11250, 11251);
    return true;
}

bool QD_EventManager::cs_hula_close()
{
    // No answer follows, so the request's own id fills the reply argument. It is not in
    // replyIds(), and the same holds for 12404.
    playermsg::send(11204, 11204);
    return true;
}

bool QD_EventManager::cs_nanm_open_time()
{
    playermsg::send(12450, 12451);
    return true;
}

bool QD_EventManager::cs_nanm_close()
{
    playermsg::send(12404, 12404);
    return true;
}

bool QD_EventManager::cs_hron_open_time()
{
    playermsg::send(11360, 11361);
    return true;
}

bool QD_EventManager::cs_hron_info()
{
    // Names 11302 as the awaited reply although 11303 or 11305 may come instead; onServerMsgRecv()
    // settles the wait in those cases.
    playermsg::send(11301, 11302);
    return true;
}

bool QD_EventManager::cs_hron_last_rank_list(unsigned char star)
{
    // The body is a single byte. The star is captured by value, so the writer does not depend on
    // this call's parameter staying alive.
    playermsg::send(11311, 11312, [star](SerBuffer& out) { out.WriteUINT8(star); });
    return true;
}

bool QD_EventManager::cs_hron_cur_rank_list(unsigned char star)
{
    playermsg::send(11313, 11314, [star](SerBuffer& out) { out.WriteUINT8(star); });
    return true;
}

bool QD_EventManager::cs_hron_buy(unsigned char kind)
{
    playermsg::send(11321, 11322, [kind](SerBuffer& out) { out.WriteUINT8(kind); });
    return true;
}

bool QD_EventManager::cs_hron_succ_reward()
{
    playermsg::send(11370, 11371);
    return true;
}

// --- Replies ---

void QD_EventManager::onServerMsgRecv(engine::CCNode*, void* response)
{
    int messageId = 0;
    SerBuffer* body = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), messageId, body)) return;
    // The dungeon's state request waits for 11302, yet the server answers a
    // run under way with 11303 or 11305 in its place.
    if ((messageId == 11303 || messageId == 11305) && SocketClient::isAlive())
        SocketClient::getInstance()->settleAnsweredInPlace(11302);
    bool whole = true;
    // 12501 lies outside the lab's block and is tested by itself. Lab ids are lowered by 1200, so
    // 12413 runs the case for 11213 on the lab's record.
    if (messageId == 12501) whole = applyOnline(body);
    else if (messageId >= 11300 && messageId < 11400) whole = applyDungeon(messageId, body);
    else if (messageId >= 11200 && messageId < 11300) whole = applyRaid(messageId, towerRaid(), body);
    else if (messageId >= 12400 && messageId < 12500) whole = applyRaid(messageId - kLabOffset, labRaid(), body);
    // The read position counts the frame head, so 5 is taken off to give a place in the body:
    // position 17 is logged as byte 12. A position below 5 is logged as 0, since the unsigned
    // subtraction would wrap.
    if (!whole)
        engine::CCLog("boss events: reply %d cut short at byte %u; nothing applied", messageId,
                      body->m_nReadPos >= kHeadBytes ? body->m_nReadPos - kHeadBytes : 0u);
}

bool QD_EventManager::applyRaid(int id, QD_EventData* raid, SerBuffer* body)
{
    playermsg::WireReader in(body);
    switch (id) {
    case 11202: {
        // Message boxes are removed before the body is read, so this happens even when the body
        // turns out short.
        QD_Message::sharedQD_Message()->removeALLMessage();
        uint8_t open = 0, buffed = 0, offline = 0;
        uint64_t maxHp = 0;
        uint16_t level = 0, buff = 0;
        uint32_t begin = 0;
        // The operands stand in wire order and the chain stops at the first failed read, so
        // reordering them would misread the body. A whole one has 19 bytes: 1 + 8 + 2 + 1 + 2 + 1
        // + 4.
        if (!(in.u8(open) && in.u64(maxHp) && in.u16(level) && in.u8(buffed) && in.u16(buff) && in.u8(offline) &&
              in.u32(begin)))
            return false;
        raid->setIsOpen(open == 1);
        raid->setMaxHp(maxHp);
        raid->setbossLevel(level);
        raid->setIsBuffed(buffed == 1);
        raid->setBuffNum(buff);
        // One wire byte drives both this bonus and the offline flag. 11244 sets the same pair, so
        // the two must be changed together.
        raid->setBuffNumYuanJun(offline == 1 ? 100 : 0);
        raid->setOfflinePlay(offline == 1);
        raid->setBeginTime(static_cast<int32_t>(begin));
        return true;
    }
    case 11203: {
        uint64_t hp = 0, harm = 0;
        uint32_t rank = 0, reborn = 0;
        if (!(in.u64(hp) && in.u64(harm) && in.u32(rank) && in.u32(reborn))) return false;
        raid->setCurHp(hp);
        raid->setCurHarm(harm);
        // The rank has 32 bits here but 16 in 11227, and the low 16 are kept: 65537 would be
        // stored as 1.
        raid->setCurRank(static_cast<uint16_t>(rank & 0xFFFF));
        raid->setRebornTime(static_cast<int32_t>(reborn));
        return true;
    }
    case 11206: {
        uint8_t kind = 0, result = 0;
        if (!(in.u8(kind) && in.u8(result))) return false;
        // Any other result leaves the flag as it was, so a refused request does not cancel a buff
        // already held.
        if (result == 1) raid->setIsBuffed(true);
        return true;
    }
    case 11213: {
        uint16_t level = 0, lucky = 0;
        uint32_t interval = 0;
        uint64_t maxHp = 0;
        Rows rows;
        std::vector<std::string> names;
        if (!(in.u16(level) && in.u32(interval) && in.u64(maxHp) && readHarmRows(in, rows) && in.u16(lucky)))
            return false;
        // The names are collected aside first. Writing them straight into the report would leave
        // it half new if a later name were cut off.
        for (int i = 0; i < lucky; ++i) {
            std::string name;
            if (!in.text(name)) return false;
            names.push_back(std::move(name));
        }
        QD_EventLastReport* report = raid->getEventLastReport();
        report->setBossLevel(static_cast<int16_t>(level));
        report->setInterValSec(static_cast<int32_t>(interval));
        report->setBossMaxHp(maxHp);
        fillHarmList(report->getHuaInfoList(), rows);
        engine::CCArray* luckyList = report->getLuckyRoleList();
        luckyList->removeAllObjects();
        for (const std::string& name : names) luckyList->addObject(engine::CCString::create(name));
        // Saved last, once numbers and both lists belong to the same fight, so the cache does not
        // mix two reports.
        raid->saveRank();
        return true;
    }
    case 11214: {
        uint16_t level = 0;
        uint32_t interval = 0, unused = 0;
        // The third value is not used, but reading it makes a body that ends before it count as
        // cut short.
        if (!(in.u16(level) && in.u32(interval) && in.u32(unused))) return false;
        QD_EventLastReport* report = raid->getEventLastReport();
        report->setBossLevel(static_cast<int16_t>(level));
        report->setInterValSec(static_cast<int32_t>(interval));
        // This reply brings no rows, so both lists are emptied to keep an earlier fight's names
        // from standing beside the new level and time. The boss's HP maximum is not sent and keeps
        // its value.
        report->getHuaInfoList()->removeAllObjects();
        report->getLuckyRoleList()->removeAllObjects();
        raid->saveRank();
        return true;
    }
    case 11218: {
        Rows rows;
        if (!readHarmRows(in, rows)) return false;
        // Goes to the raid's own damage list, not to the last report, and is not saved to the
        // cache.
        fillHarmList(raid->getHarmList(), rows);
        return true;
    }
    case 11220: {
        uint64_t hp = 0;
        if (!in.u64(hp)) return false;
        raid->setCurHp(hp);
        return true;
    }
    case 11224: {
        uint16_t buff = 0;
        if (!in.u16(buff)) return false;
        raid->setBuffNum(buff);
        return true;
    }
    case 11227: {
        uint16_t rank = 0;
        if (!in.u16(rank)) return false;
        raid->setCurRank(rank);
        return true;
    }
    case 11242: {
        uint8_t result = 0;
        if (!in.u8(result)) return false;
        // Success ends the wait to be reborn at once; on any other result the time from 11203
        // stands.
        if (result == 1) raid->setRebornTime(0);
        return true;
    }
    case 11244: {
        uint8_t result = 0;
        if (!in.u8(result)) return false;
        // The offline byte is read after a success alone, so a refusal may end after its result
        // byte. If that byte is missing, the boxes are gone but the record is unchanged.
        if (result == 1) {
            QD_Message::sharedQD_Message()->removeALLMessage();
            uint8_t offline = 0;
            if (!in.u8(offline)) return false;
            raid->setBuffNumYuanJun(offline == 1 ? 100 : 0);
            raid->setOfflinePlay(offline == 1);
        } else if (result >= 2 && result <= 5) {
            static const char* const kTexts[] = {"设置以后将不能关闭", "vip等级不足", "钻石不足", "未知错误"};
            // Results start at 2 and the table at 0: result 2 shows the first text and 5 the
            // fourth. Other values pass without a box.
            failureBox("失败", kTexts[result - 2]);
        }
        return true;
    }
    case 11251: {
        uint32_t begin = 0;
        if (!in.u32(begin)) return false;
        raid->setBeginTime(static_cast<int32_t>(begin));
        return true;
    }
    default:  // 11212, 11217 and the hit broadcast 11221 change no record
        return true;
    }
}

bool QD_EventManager::applyDungeon(int id, SerBuffer* body)
{
    QD_EventData2* dungeon = endlessDungeon();
    playermsg::WireReader in(body);
    switch (id) {
    case 11302: {
        uint8_t times = 0, star = 0;
        uint16_t best = 0;
        if (!(in.u8(times) && in.u16(best) && in.u8(star))) return false;
        dungeon->setChallengeTimes(times);
        dungeon->setBestScore(static_cast<int16_t>(best));
        dungeon->setStar(star);
        // This reply carries no begin time, so one left by an earlier 11303 or 11361 is cleared.
        dungeon->setBeginTime(0);
        return true;
    }
    case 11303: {
        uint32_t begin = 0;
        if (!in.u32(begin)) return false;
        dungeon->setBeginTime(static_cast<int32_t>(begin));
        return true;
    }
    case 11305: {
        uint16_t number = 0, attack = 0, hp = 0, id1 = 0, id2 = 0, id3 = 0, reward = 0;
        uint32_t morale = 0;
        uint8_t times = 0, last = 0;
        // Ten values in wire order, 20 bytes in all. The begin time is not among them and keeps
        // its value.
        if (!(in.u16(number) && in.u16(attack) && in.u16(hp) && in.u32(morale) && in.u16(id1) && in.u16(id2) &&
              in.u16(id3) && in.u16(reward) && in.u8(times) && in.u8(last)))
            return false;
        dungeon->setCurDungeonNum(number);
        dungeon->setAttackAdd(attack);
        dungeon->setHpAdd(hp);
        dungeon->setMorale(morale);
        dungeon->setDungeonID1(id1);
        dungeon->setDungeonID2(id2);
        dungeon->setDungeonID3(id3);
        dungeon->setIsHaveSyccReward(reward);
        dungeon->setChallengeTimes(times);
        dungeon->setLastFightResult(last);
        return true;
    }
    case 11312:
    case 11314: {
        uint8_t star = 0;
        uint16_t count = 0;
        if (!(in.u8(star) && in.u16(count))) return false;
        // Holds a row in its wire types until the whole list has been read; list objects are made
        // after that.
        struct Row {
            std::string name;
            uint16_t score;
            uint32_t roleId;
        };
        std::vector<Row> rows;
        for (int i = 0; i < count; ++i) {
            Row row{std::string(), 0, 0};
            if (!(in.text(row.name) && in.u16(row.score) && in.u32(row.roleId))) return false;
            rows.push_back(std::move(row));
        }
        // Both replies have the same layout, and the id decides which list and which star level
        // change. The two are set together so that the star matches the rows shown.
        engine::CCArray* list = id == 11312 ? dungeon->lastRankList() : dungeon->curRankList();
        if (id == 11312) dungeon->setLastStar(star);
        else dungeon->setCurStar(star);
        list->removeAllObjects();
        for (const Row& row : rows)
            list->addObject(QD_EventRole::create(row.name, row.score, static_cast<int32_t>(row.roleId)));
        return true;
    }
    case 11322: {
        uint8_t result = 0;
        if (!in.u8(result)) return false;
        if (result == 1) {
            QD_Message::sharedQD_Message()->removeALLMessage();
            uint8_t unused = 0;
            uint32_t morale = 0;
            uint16_t attack = 0, hp = 0;
            // The values are new totals that replace the record's own; they are not added to them.
            // The first byte is read to reach them.
            if (!(in.u8(unused) && in.u32(morale) && in.u16(attack) && in.u16(hp))) return false;
            dungeon->setMorale(morale);
            dungeon->setAttackAdd(attack);
            dungeon->setHpAdd(hp);
        } else if (result >= 2 && result <= 4) {
            static const char* const kTexts[] = {"勇气不足", "活动已经结束", "你已经结束挑战"};
            // Result 2 picks the first text and 4 the third; 0 and values above 4 change nothing
            // and show nothing.
            failureBox("购买失败", kTexts[result - 2]);
        }
        return true;
    }
    case 11341: {
        uint16_t best = 0, rank = 0;
        if (!(in.u16(best) && in.u16(rank))) return false;
        dungeon->setBestScore(static_cast<int16_t>(best));
        dungeon->setRank(static_cast<int16_t>(rank));
        return true;
    }
    case 11361: {
        uint32_t begin = 0;
        uint8_t star = 0;
        if (!(in.u32(begin) && in.u8(star))) return false;
        dungeon->setBeginTime(static_cast<int32_t>(begin));
        dungeon->setStar(star);
        return true;
    }
    case 11371: {
        uint8_t result = 0;
        if (!in.u8(result)) return false;
        // Success is 0 here, unlike the other results in this file, where it is 1. A failure keeps
        // the reward waiting, so it can be asked for again.
        if (result == 0) dungeon->setIsHaveSyccReward(0);
        return true;
    }
    // The 113xx ids in replyIds() all have a case above. Another id counts as whole, so it is not
    // logged as cut short.
    default:
        return true;
    }
}

bool QD_EventManager::applyOnline(SerBuffer* body)
{
    playermsg::WireReader in(body);
    uint8_t which = 0;
    if (!in.u8(which)) return false;
    if (which != 1 && which != 2) return true;  // no raid of that kind: the state is not read
    uint8_t state = 0;
    if (!in.u8(state)) return false;
    // The two flags belong to the store itself, not to a raid record. A state other than 1 counts
    // as offline.
    if (which == 1) setIsHulaoOnLine(state == 1);
    else setIsNanMOnLine(state == 1);
    return true;
}
