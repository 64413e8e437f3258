// Feeds arbitrary bytes to the fight reader. The first byte chooses the
// reader: 0 the fight body, 1 the reward body, 2 the whole campaign reply
// 10207, 3 the whole encounter reply 10508 (both from the body on). Whatever
// is decoded must be a well-formed record: bounded target lists, terminated
// boss marks, lists that end. Decoded fights are freed as the battle would.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Common/SerBuffer.h"
#include "FuzzSupport.h"
#include "battle/FightRecords.h"
#include "battle/QD_NetStructFight.h"
#include "cocoa/CCPoolManager.h"

namespace {

void checkFight(const sc_fight* fight)
{
    if (fight->bossMarks[6] != '\0' || std::strlen(fight->bossMarks) != 6) std::abort();
    for (const p_action* a = fight->actions; a; a = a->next)
        if (a->targets[kFightMaxTargets] != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceEngineLog();
    QD_NetStructFight::setBattleLauncher([](sc_fight* fight, p_reward* reward, unsigned short, const char*, bool) {
        checkFight(fight);
        if (fight->kind != 1) std::abort();
        freeFightRecord(fight);
        freeRewardRecord(reward);
        return true;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > SerBuffer::kMaxLength) return 0;
    SerBuffer buffer;
    buffer.m_vecData.assign(data + 1, data + size);
    engine::CCPoolManager::sharedPoolManager()->push();
    {
        QD_NetStructFight reader(10, 100, "010000", 5, 1, 2, 3);
        switch (data[0] % 4) {
        case 0:
            if (sc_fight* fight = reader.sc_fight_request(&buffer)) {
                checkFight(fight);
                freeFightRecord(fight);
            }
            break;
        case 1:
            freeRewardRecord(reader.sc_fight_reward(&buffer));
            break;
        case 2:
            reader.sc_battle_challenge(&buffer, "bg");
            break;
        default:
            reader.sc_explore_challenge_encounter(&buffer);
            reader.sc_explore_challenge_state(&buffer);
            break;
        }
    }
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
