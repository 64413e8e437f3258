/*
 * Turns the bytes of a battle reply into a fight record and a reward record, then hands both to
 * the battle through callbacks installed beforehand. The whole-reply readers take a result byte
 * first; on 1 they decode fight, reward and score in wire order, note the player's earlier state
 * in the reward and launch. The other results end in a message, an energy offer or nothing. The
 * replay, ranking and rob functions skip the decoding and pass a finished fight to a scene maker.
 * Ownership moves with each hand-over, so a record is freed here only when nobody took it.
 */
#include "model/battle/QD_NetStructFight.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "Common/SerBuffer.h"
#include "model/battle/FightEnergyOffer.h"
#include "model/battle/QD_ActionData.h"
#include "model/base/QD_Message.h"
#include "platform/CCCommon.h"
#include "model/player/QD_RoleData.h"

namespace {

// A function-local static is built on first use, so a launcher can be set even while other static
// objects are still being initialised.
QD_NetStructFight::BattleLauncher& launcherSlot()
{
    static QD_NetStructFight::BattleLauncher launcher;
    return launcher;
}

/// Checked reads: the first failure sticks, so a decoder reads on and tests
/// once. Signed values are the wire's two's-complement bytes.
class Wire {
public:
    // The pointer is not tested here; structDatas and sc_fight_reward refuse a null buffer before
    // they build a Wire.
    explicit Wire(SerBuffer* buffer) : m_buffer(buffer) {}
    bool ok() const { return m_ok; }
    uint8_t u8()
    {
        uint8_t v = 0;
        // The short circuit leaves the buffer alone after a failure and yields 0, so a count read
        // later is 0 and its loop does not run.
        m_ok = m_ok && m_buffer->ReadUINT8(&v);
        return m_ok ? v : 0;
    }
    uint16_t u16()
    {
        uint16_t v = 0;
        m_ok = m_ok && m_buffer->ReadUINT16(&v);
        return m_ok ? v : 0;
    }
    uint32_t u32()
    {
        uint32_t v = 0;
        m_ok = m_ok && m_buffer->ReadUINT32(&v);
        return m_ok ? v : 0;
    }
    uint64_t u64()
    {
        uint64_t v = 0;
        m_ok = m_ok && m_buffer->ReadUINT64(&v);
        return m_ok ? v : 0;
    }
    // For example, byte 0xFF comes out as -1 and 0x80 as -128.
    int8_t i8() { return static_cast<int8_t>(u8()); }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    int32_t i32() { return static_cast<int32_t>(u32()); }

private:
    SerBuffer* m_buffer;
    bool m_ok = true;
};

/// Appends `item` at the tail `*tail` points to and moves the tail on.
template <typename T>
void append(T**& tail, T* item)
{
    *tail = item;
    // `tail` now addresses the new item's own link, so the next append needs no walk through the
    // list.
    tail = &item->next;
}

// Gives the address of the null link that ends the list. For an empty list that is `head` itself,
// so the first append needs no special case.
template <typename T>
T** tailOf(T** head)
{
    while (*head) head = &(*head)->next;
    return head;
}

// No constructor runs, so T must be a plain record. Running out of memory aborts, which is why
// callers do not test for null.
template <typename T>
T* allocZeroed()
{
    void* block = std::calloc(1, sizeof(T));
    if (!block) std::abort();
    return static_cast<T*>(block);
}

/// Appends a record-allocated copy of `read` (a wholly read entry) at the tail.
template <typename T>
void appendCopy(T**& tail, const T& read)
{
    T* entry = allocZeroed<T>();
    *entry = read;
    // Ends the list here whatever link `read` carried.
    entry->next = nullptr;
    append(tail, entry);
}

}  // namespace

void QD_NetStructFight::setBattleLauncher(BattleLauncher launcher) { launcherSlot() = std::move(launcher); }

namespace {

// Its entries start null, so the scene functions below take their fallback path until a set is
// installed.
QD_NetStructFight::SceneMakers g_sceneMakers;

}  // namespace

// Replaces the whole set: an entry left null in `makers` also clears the one installed before.
void QD_NetStructFight::setSceneMakers(const SceneMakers& makers) { g_sceneMakers = makers; }

const QD_NetStructFight::SceneMakers& QD_NetStructFight::sceneMakers() { return g_sceneMakers; }

engine::CCScene* QD_NetStructFight::replayScene(sc_fight* fight, const char* attacker, const char* defender,
                                                unsigned long long replayId, unsigned char table,
                                                unsigned char replayType)
{
    // The maker's answer is returned as it is. Freeing the fight after a null answer would free it
    // twice, since the maker already owns it.
    if (g_sceneMakers.replay) return g_sceneMakers.replay(fight, attacker, defender, replayId, table, replayType);
    engine::CCLog("no battle scene maker: the replay is dropped");
    freeFightRecord(fight);
    return nullptr;
}

engine::CCScene* QD_NetStructFight::rankingScene(sc_fight* fight, p_result_ranking* result, const char* background)
{
    if (g_sceneMakers.ranking) return g_sceneMakers.ranking(fight, result, background);
    engine::CCLog("no battle scene maker: the ranking fight is dropped");
    freeFightRecord(fight);
    // The outcome changes hands together with the fight, so `result` must come from `new` or be
    // null.
    delete result;
    return nullptr;
}

// Unlike the ranking outcome, `result` stays the caller's and is not freed on the fallback path.
engine::CCScene* QD_NetStructFight::robScene(sc_fight* fight, const sTreasureRobResult* result)
{
    if (g_sceneMakers.rob) return g_sceneMakers.rob(fight, result);
    engine::CCLog("no battle scene maker: the rob fight is dropped");
    freeFightRecord(fight);
    return nullptr;
}

bool QD_NetStructFight::hasBattleLauncher() { return static_cast<bool>(launcherSlot()); }

// The role is read once, here. Later changes to it do not reach fillBefore, which needs the values
// from before the fight.
QD_NetStructFight::QD_NetStructFight()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    m_level = role->getLevel();
    m_exp = static_cast<int64_t>(role->getEXP());
}

QD_NetStructFight::QD_NetStructFight(int32_t level, int64_t exp, const char* bossMarks, int32_t energy,
                                     int32_t exploreCount, int32_t bestScore, uint16_t dungeonLevel)
    : m_level(level),
      m_exp(exp),
      m_energy(energy),
      m_exploreCount(exploreCount),
      m_bestScore(bestScore),
      m_dungeonLevel(dungeonLevel)
{
    if (bossMarks) {
        // At most seven characters and the terminator.
        std::strncpy(m_bossMarks, bossMarks, sizeof m_bossMarks - 1);
        // strncpy writes no terminator when the source fills all seven places, so the eighth byte
        // is set by hand.
        m_bossMarks[sizeof m_bossMarks - 1] = '\0';
        m_hasBossMarks = true;
    }
}

sc_fight* QD_NetStructFight::sc_fight_request(SerBuffer* buffer)
{
    sc_fight* fight = allocFightRecord();
    // Six marks; a shorter string is padded with '0'.
    const char* marks = m_hasBossMarks ? m_bossMarks : "";
    // Latches at the terminator so that nothing past it is read. Marks "101" become "101000", and
    // a seventh character is left out.
    bool ended = false;
    for (int i = 0; i < 6; ++i) {
        if (!ended && marks[i] == '\0') ended = true;
        fight->bossMarks[i] = ended ? '0' : marks[i];
    }
    fight->bossMarks[6] = '\0';
    if (!structDatas(buffer, fight)) {
        freeFightRecord(fight);
        return nullptr;
    }
    return fight;
}

// Reads fighters, actions and the result byte in that order. Each row is read into a local and
// linked only once it is whole, so a body that breaks off inside a row leaves no half-filled entry
// in the lists.
bool QD_NetStructFight::structDatas(SerBuffer* buffer, sc_fight* fight)
{
    if (!buffer || !fight) return false;
    Wire wire(buffer);

    p_fighter** fighterTail = tailOf(&fight->fighters);
    const uint16_t fighterCount = wire.u16();
    for (uint32_t i = 0; wire.ok() && i < fighterCount; ++i) {
        p_fighter read{};
        read.id = wire.u64();
        read.typeId = wire.u16();
        read.position = wire.i8();
        read.hp = wire.i32();
        read.maxHp = wire.u32();
        read.sp = wire.i32();
        const int8_t rank = wire.i8();
        // Ranks below 1 are stored as 0: byte 0xFE reads as -2 and becomes 0, not 254.
        read.rank = rank < 1 ? 0 : static_cast<uint8_t>(rank);
        if (!wire.ok()) break;
        appendCopy(fighterTail, read);
    }

    const uint16_t actionCount = wire.u16();
    QD_ActionData* table = QD_ActionData::getInstance();
    for (uint32_t i = 0; wire.ok() && i < actionCount; ++i) {
        p_action read{};
        read.position = wire.i8();
        read.actionId = wire.u8();
        // After a failed read the id is 0 and the lookup still runs, but the row is then dropped
        // at the check below.
        read.action = table->getActionByID(read.actionId);
        // Signed, so a count of -1 reads no targets, just as 0 does.
        const int16_t targets = wire.i16();
        for (int t = 0; wire.ok() && t < targets; ++t) {
            const int8_t target = wire.i8();
            if (t < kFightMaxTargets) read.targets[t] = target;  // the rest keep the stream aligned
        }
        // The place after the last kept target is held at 0, so a row with all its places filled
        // still ends in 0.
        read.targets[kFightMaxTargets] = 0;
        read.spChange = wire.i8();
        read.hpChange = wire.i32();
        read.flags = wire.u8();
        if (!wire.ok()) break;
        auto* action = allocZeroed<p_action>();
        *action = read;
        // Play order is the reverse of wire order.
        action->next = fight->actions;
        // Wire rows A, B, C end up as C, B, A. A second body decoded into the same record puts its
        // actions in front of the earlier ones, while its fighters go behind.
        fight->actions = action;
    }

    // Stores 0 after an earlier short read, so a broken body cannot leave a result of 1.
    fight->result = wire.u8();
    return wire.ok();
}

p_reward* QD_NetStructFight::sc_fight_reward(SerBuffer* buffer)
{
    p_reward* reward = allocRewardRecord();
    if (!buffer) return reward;
    Wire wire(buffer);
    const int16_t present = wire.i16();
    // A missing presence value also lands here and looks like "no reward". readFightReply
    // therefore checks that two bytes are left before it calls this method.
    if (!wire.ok() || present < 1) return reward;

    reward->coin = wire.u32();
    reward->roleExp = wire.u32();
    p_ger_exp** expTail = &reward->gerExps;
    const int16_t expCount = wire.i16();
    for (int i = 0; wire.ok() && i < expCount; ++i) {
        p_ger_exp read{};
        read.teamPos = wire.u8();
        read.exp = wire.u32();
        read.levelUp = wire.u8();
        if (!wire.ok()) break;
        appendCopy(expTail, read);
    }
    // Sits between the experience rows and the drops on the wire, so it has to be read for the
    // item count to line up.
    reward->reserved = wire.u32();

    // Both loops below share this tail, so the single drop list holds the items first and the
    // generals after them.
    p_drop** dropTail = &reward->drops;
    const int16_t itemCount = wire.i16();
    for (int i = 0; wire.ok() && i < itemCount; ++i) {
        p_drop read{};
        read.typeId = wire.u16();
        read.level = wire.u8();
        read.rank = wire.u8();
        read.count = wire.u16();
        if (!wire.ok()) break;
        appendCopy(dropTail, read);
    }
    const int16_t generalCount = wire.i16();
    for (int i = 0; wire.ok() && i < generalCount; ++i) {
        p_drop read{};
        // General rows run rank, level, type with two bytes each, whereas item rows run type,
        // level, rank with one byte for level and rank.
        read.rank = wire.u16();
        read.level = wire.u16();
        read.typeId = wire.u16();
        // General rows carry no count on the wire; this marker takes its place in the shared list.
        read.count = kFightDropGeneral;
        if (!wire.ok()) break;
        appendCopy(dropTail, read);
    }
    // One test is enough for all the reads above, because a failure in an early list carries
    // through to the end.
    if (!wire.ok()) {
        freeRewardRecord(reward);
        return nullptr;
    }
    return reward;
}

p_reward* QD_NetStructFight::sc_fight_sore(SerBuffer* buffer, p_reward* reward)
{
    if (!buffer || !reward) return nullptr;
    uint8_t score = 0;
    if (!buffer->ReadUINT8(&score)) return nullptr;
    reward->score = score;
    return reward;
}

// Runs the three decoders in wire order, since each starts where the one before left the read
// position. Both outputs are written on success and on failure.
bool QD_NetStructFight::readFightReply(SerBuffer* buffer, const char* reply, sc_fight** fight, p_reward** reward)
{
    *fight = sc_fight_request(buffer);
    // A reply that ends where the reward should begin has lost its reward and
    // score: refused, not read as an absent reward.
    *reward = *fight && buffer->remaining() >= 2 ? sc_fight_reward(buffer) : nullptr;
    if (*reward && sc_fight_sore(buffer, *reward)) return true;
    engine::CCLog("[Error]:fight reply %s ends at byte %u before its last field; no battle", reply,
                  buffer->remaining() == 0 ? static_cast<unsigned>(buffer->m_vecData.size())
                                              : static_cast<unsigned>(buffer->m_nReadPos));
    // A short fight body leaves both pointers null here, a short reward body only the second.
    freeFightRecord(*fight);
    freeRewardRecord(*reward);
    *fight = nullptr;
    *reward = nullptr;
    return false;
}

// Needs a decoded fight, because the result decides what is filled: best score and experience for
// each outcome, the other three only for a win.
void QD_NetStructFight::fillBefore(const sc_fight* fight, p_reward* reward) const
{
    reward->bestScoreBefore = m_bestScore;
    reward->expBefore = static_cast<uint64_t>(m_exp);
    if (fight->result == 1) {
        reward->levelBefore = static_cast<int16_t>(m_level);
        reward->energyBefore = m_energy;
        reward->exploreCountBefore = m_exploreCount;
    } else {
        // -1 marks a fight that was not won; a win at level 12 stores 12.
        reward->levelBefore = -1;
        reward->energyBefore = 0;
        reward->exploreCountBefore = 0;
    }
}

// The last step of both reply readers. The caller gives up both records on either path, and the
// returned reward is only a borrowed pointer.
p_reward* QD_NetStructFight::launch(sc_fight* fight, p_reward* reward, const char* background, bool firstFailed)
{
    fight->kind = 1;
    BattleLauncher& launcher = launcherSlot();
    if (!launcher) {
        engine::CCLog("[Error]:no battle to play the fight in; fight dropped");
        freeFightRecord(fight);
        freeRewardRecord(reward);
        return nullptr;
    }
    // On false the launcher has still taken the records, so nothing is freed here.
    return launcher(fight, reward, m_dungeonLevel, background, firstFailed) ? reward : nullptr;
}

p_reward* QD_NetStructFight::sc_battle_challenge(SerBuffer* buffer, const char* background)
{
    if (!buffer) return nullptr;
    uint8_t result = 0;
    buffer->ReadUINT8(&result);  // a missing byte reads as 0: nothing follows
    // These two bytes are not used, but must be passed over so that the fight body begins at the
    // read position.
    buffer->SkipUINT16();
    QD_Message* message = QD_Message::sharedQD_Message();
    switch (result) {
    case 1: {
        sc_fight* fight = nullptr;
        p_reward* reward = nullptr;
        if (!readFightReply(buffer, "10207", &fight, &reward)) return nullptr;
        fillBefore(fight, reward);
        bool firstFailed = false;
        if (fight->result != 1) {
            QD_RoleData* role = QD_RoleData::getInstance();
            // The role's flag is set on the first loss, so later losses pass false. A lost
            // encounter sets the same flag.
            if (!role->getPveHasFailed()) {
                role->setPveHasFailed(true);
                firstFailed = true;
            }
        }
        return launch(fight, reward, background, firstFailed);
    }
    case 2:
        message->removeALLMessage();
        message->showMessage("此关卡已经达到今日的冒险上限");
        return nullptr;
    case 3:
        FightEnergyOffer::show();
        return nullptr;
    case 4:
        message->removeALLMessage();
        message->showMessage("", "训练师，您还不能决斗这个章节！", "确定");
        return nullptr;
    default:
        return nullptr;
    }
}

// Follows the same path as the campaign reply, but the refusal codes differ: the energy offer is 2
// here and 3 there.
p_reward* QD_NetStructFight::sc_explore_challenge_encounter(SerBuffer* buffer)
{
    if (!buffer) return nullptr;
    uint8_t result = 0;
    buffer->ReadUINT8(&result);
    buffer->SkipUINT16();
    QD_Message* message = QD_Message::sharedQD_Message();
    switch (result) {
    case 1: {
        sc_fight* fight = nullptr;
        p_reward* reward = nullptr;
        if (!readFightReply(buffer, "10508", &fight, &reward)) return nullptr;
        // The score byte is on the wire all the same. readFightReply consumes it, which leaves the
        // read position at the trailing state byte, and its value is dropped here.
        reward->score = 0;  // the encounter has no stars
        fillBefore(fight, reward);
        if (fight->result != 1) QD_RoleData::getInstance()->setPveHasFailed(true);
        return launch(fight, reward, nullptr, false);
    }
    case 2:
        FightEnergyOffer::show();
        return nullptr;
    case 3:
        message->removeALLMessage();
        message->showMessage("决斗成功不能再决斗");
        return nullptr;
    case 4:
        message->removeALLMessage();
        message->showMessage("该关卡未激活，请完成前面的关卡");
        return nullptr;
    case 5:
        message->removeALLMessage();
        message->showMessage("训练师您不拥有该关卡");
        return nullptr;
    default:
        return nullptr;
    }
}

// Reads at the current position, so call it on the same buffer after
// sc_explore_challenge_encounter.
uint8_t QD_NetStructFight::sc_explore_challenge_state(SerBuffer* buffer)
{
    uint8_t state = 0;
    if (buffer) buffer->ReadUINT8(&state);
    return state;
}
