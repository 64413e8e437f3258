/*
 * Allocates and frees the C records of a fight and its rewards, and reads the action id and type
 * of a row. The zero fill matters: it leaves each list head null, so a record can be freed at any
 * stage of being filled.
 */
#include "model/battle/FightRecords.h"

#include <cstdlib>

#include "model/battle/QD_Action.h"

namespace {

/// Zero-filled block of one record; a failed allocation is fatal, as for `new`.
template <typename T>
T* zeroed()
{
    void* block = std::calloc(1, sizeof(T));
    if (!block) std::abort();
    return static_cast<T*>(block);
}

template <typename T>
void freeList(T* head)
{
    while (head) {
        // The link is read before the node holding it is freed.
        T* next = head->next;
        std::free(head);
        head = next;
    }
}

}  // namespace

sc_fight* allocFightRecord() { return zeroed<sc_fight>(); }

void freeFightRecord(sc_fight* fight)
{
    if (!fight) return;
    // Only the rows go; the action template each one points to belongs to the action table.
    freeList(fight->actions);
    freeList(fight->fighters);
    std::free(fight);
}

p_reward* allocRewardRecord() { return zeroed<p_reward>(); }

void freeRewardRecord(p_reward* reward)
{
    if (!reward) return;
    freeList(reward->gerExps);
    freeList(reward->drops);
    std::free(reward);
}

uint8_t fightActionId(const p_action* action)
{
    if (!action) return 0;
    return action->action ? action->action->getActionID() : action->actionId;
}

int fightActionType(const p_action* action)
{
    return action && action->action ? action->action->getActionType() : -1;
}

p_reward* allocRewardRecords(uint16_t count)
{
    // calloc may return null for a size of zero, which would look like a failed allocation, so
    // count 0 still gets one record.
    void* block = std::calloc(count > 0 ? count : 1, sizeof(p_reward));
    if (!block) std::abort();
    return static_cast<p_reward*>(block);
}

void freeRewardRecords(p_reward* rewards, uint16_t count)
{
    if (!rewards) return;
    // The count must be the one given to allocRewardRecords: a smaller one leaks the later lists,
    // a larger one reads past the array.
    for (uint16_t i = 0; i < count; ++i) {
        freeList(rewards[i].gerExps);
        freeList(rewards[i].drops);
    }
    std::free(rewards);
}
