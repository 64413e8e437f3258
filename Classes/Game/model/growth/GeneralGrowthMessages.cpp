/*
 * Builds the restore and sale requests and decodes their replies into plain structs, with a text
 * lookup for the refusals of each. The two replies use different success codes, so a result must
 * be judged by the rules of its own message. Nothing is kept between calls.
 */
#include "model/growth/GeneralGrowthMessages.h"

#include "Common/SerBuffer.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"

namespace generalgrowth {

RestoreReply readRestoreReply(SerBuffer* body)
{
    RestoreReply reply;
    if (!body) return reply;
    playermsg::WireReader reader(body);
    // The default result is 0, which here means success, so callers must check hasResult before
    // trusting the result.
    reply.hasResult = reader.u8(reply.result);
    if (!reply.hasResult || reply.result != 0) return reply;
    uint16_t count = 0;
    if (!reader.u16(count)) return reply;
    for (uint16_t i = 0; i < count; ++i) {
        ReturnedGeneral general;
        // The record is a local that is appended only after all three reads succeed, so a cut
        // leaves no half-filled general in the list.
        if (!reader.u16(general.rank) || !reader.u16(general.level) || !reader.u16(general.typeId)) break;
        reply.generals.push_back(general);
    }
    return reply;
}

SaleReply readSaleReply(SerBuffer* body)
{
    SaleReply reply;
    if (!body) return reply;
    playermsg::WireReader reader(body);
    reply.hasResult = reader.u8(reply.result);
    // Success is 1 here, not 0 as in the restore reply; only then does a reward list follow.
    if (!reply.hasResult || reply.result != 1) return reply;
    uint16_t count = 0;
    if (!reader.u16(count)) return reply;
    for (uint16_t i = 0; i < count; ++i) {
        SaleReward reward;
        if (!reader.u8(reward.type) || !reader.u16(reward.valueId) || !reader.u32(reward.number)) break;
        reply.rewards.push_back(reward);
    }
    return reply;
}

const char* restoreRefusalText(uint8_t result)
{
    switch (result) {
    case 1: return "卡牌不存在";
    case 2: return "经验卡牌不能退化";
    case 3: return "品阶为0，无法退化";
    case 4: return "钻石不足";
    // Success also ends up here, so a null does not by itself mean an unknown code.
    default: return nullptr;
    }
}

const char* saleRefusalText(uint8_t result)
{
    switch (result) {
    case 2: return "精灵不存在";
    case 3: return "某个精灵不能卖";
    case 4: return "未知原因";
    default: return nullptr;
    }
}

void sendRestore(unsigned long long uid)
{
    playermsg::send(10475, 10476, [&](SerBuffer& data) { data.WriteUINT64(uid); });
}

void sendSale(const std::vector<unsigned long long>& uids)
{
    playermsg::send(10414, 10415, [&](SerBuffer& data) {
        // The count goes ahead of the uids; an empty list sends just a count of 0.
        data.WriteUINT16(static_cast<uint16_t>(uids.size()));
        for (unsigned long long uid : uids) data.WriteUINT64(uid);
    });
}

}  // namespace generalgrowth
