/*
 * Turns a fight reply into a fight record and a reward record adjusted for the dungeon battle, and
 * supplies the texts for refused fights and starts. The records reach the members only after both
 * have been decoded, and stay owned here until the take functions hand them out.
 */
#include "model/endless/QD_HuarongFightReply.h"

#include <cstring>

#include "Common/SerBuffer.h"
#include "model/battle/QD_NetStructFight.h"
#include "model/campaign/QD_DungeonData.h"
#include "model/player/detail/WireReader.h"

namespace {
constexpr uint32_t kDungeonFightKind = 6;
constexpr std::size_t kBossMarks = 6;
}  // namespace

QD_HuarongFightReply::~QD_HuarongFightReply()
{
    // The take functions null these members, so a record that was handed over is not freed here a
    // second time.
    freeFightRecord(m_fight);
    freeRewardRecord(m_reward);
}

bool QD_HuarongFightReply::read(SerBuffer* body, const QD_DungeonData* stage)
{
    if (!body) return false;
    playermsg::WireReader in(body);
    if (!in.u8(m_result)) return false;
    // Only result 1 is followed by a fight; any other result is a complete reply that leaves the
    // records unset.
    if (m_result != 1) return true;
    uint16_t unused = 0;
    if (!in.u16(unused)) return false;
    QD_NetStructFight reader;
    sc_fight* fight = reader.sc_fight_request(body);
    if (!fight) return false;
    // The reward's presence value must be there; a present reward cut short is null.
    p_reward* reward = body->remaining() >= 2 ? reader.sc_fight_reward(body) : nullptr;
    // The fight is still held only by the local pointer, so it must be freed here before giving
    // up.
    if (!reward) {
        freeFightRecord(fight);
        return false;
    }
    fight->kind = kDungeonFightKind;
    reward->coin = 0;
    if (stage) {
        const std::string marks = bossMarksOf(stage->bossPosition);
        // The extra byte is the terminator. bossMarksOf gives exactly six characters, so seven
        // bytes can be read, and the destination must have room for them.
        std::memcpy(fight->bossMarks, marks.c_str(), kBossMarks + 1);
        // A negative gain becomes 0; converted directly to unsigned, -1 would turn into
        // 4294967295.
        reward->coin = stage->getAddMorale() > 0 ? static_cast<uint32_t>(stage->getAddMorale()) : 0;
    }
    m_fight = fight;
    m_reward = reward;
    return true;
}

sc_fight* QD_HuarongFightReply::takeFight()
{
    sc_fight* fight = m_fight;
    m_fight = nullptr;
    return fight;
}

p_reward* QD_HuarongFightReply::takeReward()
{
    p_reward* reward = m_reward;
    m_reward = nullptr;
    return reward;
}

std::string QD_HuarongFightReply::refusalText(uint8_t result)
{
    switch (result) {
    case 2: return "活动结束了";
    case 3: return "当前不拥有该关卡";
    case 5: return "未知原因";
    case 6: return "剩余生命不足";
    case 7: return "你已经通关";
    default: return {};
    }
}

std::string QD_HuarongFightReply::startRefusalText(uint8_t code)
{
    switch (code) {
    case 1: return "活动未开始";
    case 2: return "你探险次数不够";
    case 3: return "你正在进行活动中，请继续上一次探险";
    default: return {};
    }
}

std::string QD_HuarongFightReply::bossMarksOf(const std::string& position)
{
    // "101" becomes "101000" and "10110111" becomes "101101".
    std::string marks = position.substr(0, kBossMarks);
    marks.resize(kBossMarks, '0');
    return marks;
}
