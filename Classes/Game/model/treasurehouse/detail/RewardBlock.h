#pragma once

// Reading a reward block (QD_RewardData's wire form) only when the body holds
// all of it, so a reply cut inside a block can be refused whole: 20 bytes of
// amounts, u16 n and n item views of 6 bytes, u16 m and m general views of
// 6 bytes.

#include <cstdint>

#include "Common/SerBuffer.h"
#include "model/player/QD_RewardData.h"

namespace treasurewire {

/// Whether the bytes from the read position hold one whole reward block.
inline bool rewardBlockFits(const SerBuffer* buf)
{
    const uint32_t left = buf->remaining();
    const uint8_t* at = buf->m_vecData.data() + buf->m_nReadPos;
    auto u16At = [at](uint32_t offset) { return static_cast<uint32_t>(at[offset] << 8 | at[offset + 1]); };
    uint32_t need = 22;
    if (left < need) return false;
    need += 6 * u16At(20) + 2;
    if (left < need) return false;
    need += 6 * u16At(need - 2);
    return left >= need;
}

/// A new retained reward read from a whole block; null (nothing consumed)
/// when the block is cut short.
inline QD_RewardData* readReward(SerBuffer* buf)
{
    if (!rewardBlockFits(buf)) return nullptr;
    QD_RewardData* reward = QD_RewardData::create(buf);
    if (reward) reward->retain();
    return reward;
}

/// Gives `target` the contents of `source`; the target keeps its identity,
/// so windows that hold it see the new contents.
inline void copyReward(QD_RewardData* target, const QD_RewardData* source)
{
    target->coin = source->coin;
    target->roleExp = source->roleExp;
    target->gerExp = source->gerExp;
    target->gold = source->gold;
    target->reputation = source->reputation;
    target->itemViews = source->itemViews;
    target->gerViews = source->gerViews;
}

/// Stores a freshly read reward (retained, owned by the caller) into a slot:
/// the first time the slot takes it, after that the slot's reward is
/// refilled with its contents. The fresh reward is released either way.
inline void storeReward(QD_RewardData*& slot, QD_RewardData* fresh)
{
    if (!fresh) return;
    if (!slot) {
        slot = fresh;
        return;
    }
    copyReward(slot, fresh);
    fresh->release();
}

}  // namespace treasurewire
