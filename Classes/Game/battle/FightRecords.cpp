/*
 * Hands out fight and reward records as zeroed C blocks and frees them again, lists first and then
 * the record. Because a new record starts with null list heads, one that was never filled can be
 * freed as well.
 */
#include "battle/FightRecords.h"

#include <cstdlib>

#include "battle/QD_Action.h"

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
        // Read before the free, since the node's memory may not be touched afterwards.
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
    // An attached action object decides the id; the record's own number serves only without one.
    return action->action ? action->action->getActionID() : action->actionId;
}

int fightActionType(const p_action* action)
{
    return action && action->action ? action->action->getActionType() : -1;
}
